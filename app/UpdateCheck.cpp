/*
 * Runs the version-file check in two forms over shared helpers. Check4Update blocks in
 * FetchAndWait and always reports what it found. Check4Update2 starts a NetworkFetch parented to
 * the window and, when its Finished signal arrives, reports only a different version. Both read
 * the trimmed address from the model, hand the body to CompareWithPublished, and speak through
 * UpdateCheckUi's functions when they are set, otherwise through message boxes and the desktop's
 * URL handler. StartupUpdateCheck refreshes the command's availability before deciding on the
 * quiet check.
 */
#include "app/UpdateCheck.h"

#include <QAction>
#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkInformation>

#include "app/MainWindow.h"
#include "app/Program.h"

namespace vm {

namespace {

QString Line(MainWindow& main, int n) {
    return QString::fromStdString(main.Model().Parameters.Strings().Line(n));
}

// Surrounding white space is dropped, so an address made only of spaces counts as none.
QString Address(MainWindow& main) {
    return QString::fromStdString(main.Model().Links.VersionFileAddress).trimmed();
}

// The span borrows the byte array's storage and is valid only while that array lives unchanged.
std::span<const uint8_t> Bytes(const QByteArray& body) {
    return {reinterpret_cast<const uint8_t*>(body.constData()), static_cast<size_t>(body.size())};
}

// The download question (above all windows, empty caption) and, on OK, the download page.
void OfferDownload(MainWindow& main, const std::string& published, const UpdateCheckUi& ui) {
    const QString text = QString::fromStdString(
        UpdateQuestionText(main.Model().Parameters.Strings().Line(182), published));
    bool ok = false;
    if (ui.Ask) {
        ok = ui.Ask(text);
    } else {
        QMessageBox box(QMessageBox::Question, QString(), text,
                        QMessageBox::Ok | QMessageBox::Cancel, &main);
        // Stays-on-top and activation keep the question in front of other windows.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.raise();
        box.activateWindow();
        ok = box.exec() == QMessageBox::Ok;
    }
    // Even on OK, nothing is opened without a download page address.
    const QString page = QString::fromStdString(main.Model().Links.DownloadPageAddress).trimmed();
    if (!ok || page.isEmpty()) return;
    if (ui.OpenPage)
        ui.OpenPage(QUrl(page));
    else
        QDesktopServices::openUrl(QUrl(page));
}

void Tell(MainWindow& main, const QString& text, const UpdateCheckUi& ui) {
    if (ui.Tell) {
        ui.Tell(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vellumaire"), text, QMessageBox::Ok,
                    &main);
    box.exec();
}

// Whether the system says the computer is online; a system that cannot say counts as
// online (the fetch itself then finds out, quietly).
bool ConnectionReported() {
    // The default backend is loaded only when no instance exists yet; later calls find the
    // instance.
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* info = QNetworkInformation::instance();
    // With no backend, or a backend without reachability, the check goes ahead.
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) return true;
    const QNetworkInformation::Reachability reach = info->reachability();
    // Unknown counts as online too, so only Disconnected, Local or Site stop the quiet check.
    return reach == QNetworkInformation::Reachability::Online ||
           reach == QNetworkInformation::Reachability::Unknown;
}

}  // namespace

FetchLimits VersionFileLimits() {
    FetchLimits limits;
    limits.MaxBytes = kVersionFileReadLimit;
    limits.StopAtMaxBytes = true;
    // A version file is a few bytes: any arrival counts as progress.
    limits.ProgressBytes = 1;
    return limits;
}

void Check4Update(MainWindow& main, QNetworkAccessManager& manager, const UpdateCheckUi& ui,
                  const FetchLimits& limits) {
    const QString address = Address(main);
    if (address.isEmpty()) return;
    const FetchOutcome fetched =
        FetchAndWait(manager, QUrl(address, QUrl::StrictMode), limits, &main, Line(main, 180));
    // A cancelled wait ends silently; every other status, failed ones included, goes on to the
    // comparison with its success flag.
    if (fetched.Status == FetchStatus::Cancelled) return;
    const UpdateCheckResult result =
        CompareWithPublished(fetched.Status == FetchStatus::Done, Bytes(fetched.Body));
    switch (result.Verdict) {
        case UpdateVerdict::Different:
            OfferDownload(main, result.Published, ui);
            break;
        case UpdateVerdict::UpToDate:
            Tell(main, Line(main, 181), ui);
            break;
        case UpdateVerdict::CheckFailed:
            // A fetch that completed but still failed means the body did not start with a version
            // number; otherwise the fetch's own error text is shown.
            Tell(main,
                 QStringLiteral("The update check failed: %1")
                     .arg(fetched.Status == FetchStatus::Done
                              ? QStringLiteral("%1 does not begin with a version number.")
                                    .arg(address)
                              : fetched.Error),
                 ui);
            break;
    }
}

NetworkFetch* Check4Update2(MainWindow& main, QNetworkAccessManager& manager,
                            const UpdateCheckUi& ui, int timeLimitMs) {
    const QString address = Address(main);
    if (address.isEmpty()) return nullptr;
    FetchLimits limits = VersionFileLimits();
    // The whole-fetch limit and the stall limit both take timeLimitMs.
    limits.TotalMs = timeLimitMs;
    limits.StallMs = timeLimitMs;
    auto* fetch = new NetworkFetch(manager, &main);
    fetch->setObjectName(QStringLiteral("QuietUpdateCheck"));
    // ui is captured by value because the caller's copy may be gone when the fetch ends; with main
    // as the context, the connection is dropped if the window is destroyed first.
    QObject::connect(fetch, &NetworkFetch::Finished, &main, [&main, fetch, ui] {
        const UpdateCheckResult result =
            CompareWithPublished(fetch->Status() == FetchStatus::Done, Bytes(fetch->Body()));
        // The result is taken first, and the fetch is not touched after deleteLater; failures and
        // an up-to-date version end here without a word.
        fetch->deleteLater();
        if (result.Verdict == UpdateVerdict::Different) OfferDownload(main, result.Published, ui);
    });
    fetch->Start(QUrl(address, QUrl::StrictMode), limits);
    return fetch;
}

void RefreshUpdateCommand(MainWindow& main) {
    if (QAction* action = main.Action(ActionId::CheckForUpdate))
        action->setEnabled(!Address(main).isEmpty());
}

void StartupUpdateCheck(MainWindow& main) {
    RefreshUpdateCommand(main);
    // Returning before the draw leaves the random sequence untouched when there is no address.
    if (Address(main).isEmpty()) return;
    Program& program = main.Model();
    // The conditions short-circuit, so a number is drawn only when the setting is on and a
    // connection is reported; the returned fetch is owned by the window and not kept here.
    if (program.Settings.AutoUpdateCheck && ConnectionReported() && program.Rng.Draw(3) == 0)
        Check4Update2(main, ProgramNetwork());
}

void MainWindow::onCheckForUpdate() {
    // Uses the default UI and VersionFileLimits.
    Check4Update(*this, ProgramNetwork());
}

}  // namespace vm
