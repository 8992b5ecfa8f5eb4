/*
 * Fetches a picture from an address and, on success, makes it the new source. DownloadImage waits
 * on FetchAndWait with a progress window and folds its outcome into three cases: cancelled, an
 * error text, or a decoded picture. DownloadSource raises a stop request, then reports errors
 * through the given function or a stay-on-top box. Otherwise it installs the picture and refreshes
 * the main window's view, status and undo state.
 */
#include "app/Download.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <exception>

#include "app/MainWindow.h"
#include "app/Program.h"
#include "engine/HistoryCommands.h"
#include "engine/PictureDownload.h"

namespace vm {

DownloadOutcome DownloadImage(QNetworkAccessManager& manager, const QString& address,
                              QWidget* progressParent, const FetchLimits& limits) {
    // Strict mode turns a malformed address into an invalid URL rather than a repaired one.
    const QUrl url(address, QUrl::StrictMode);
    const FetchOutcome fetched =
        FetchAndWait(manager, url, limits, progressParent,
                     QStringLiteral("Downloading %1").arg(url.toDisplayString()));
    DownloadOutcome outcome;
    // A cancel yields neither a picture nor an error, so callers stay silent.
    if (fetched.Status == FetchStatus::Cancelled) {
        outcome.Cancelled = true;
        return outcome;
    }
    if (fetched.Status != FetchStatus::Done) {
        outcome.Error =
            QStringLiteral("Cannot download %1: %2").arg(url.toDisplayString(), fetched.Error);
        return outcome;
    }
    try {
        const auto* bytes = reinterpret_cast<const uint8_t*>(fetched.Body.constData());
        outcome.Picture = DecodeDownloadedPicture(
            std::span<const uint8_t>(bytes, static_cast<size_t>(fetched.Body.size())));
    } catch (const std::exception& error) {
        // "Unrecognized file format!" and the decoders' messages, as they are.
        outcome.Error = QString::fromLocal8Bit(error.what());
    }
    return outcome;
}

bool DownloadSource(MainWindow& main, QNetworkAccessManager& manager, const QString& address,
                    const std::function<void(const QString&)>& showError,
                    const FetchLimits& limits) {
    Program& program = main.Model();
    // The stop request is raised before the download and stays set whatever the outcome.
    program.State.StopRequested = true;
    DownloadOutcome outcome = DownloadImage(manager, address, &main, limits);
    if (!outcome.Picture) {
        if (outcome.Cancelled) return false;
        if (showError) {
            showError(outcome.Error);
        } else {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Vellumaire"), outcome.Error,
                            QMessageBox::Ok, &main);
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            box.exec();
        }
        return false;
    }
    WorkingImages& images = program.Images;
    main.SetZoom(100);
    images.SourceName = std::string(kUnnamedSourceName);
    images.SourceMetadata = std::move(outcome.Picture->Metadata);
    // TakeNewPicture receives the image, and UndoRedoChanged then shows the undo and redo
    // availability it leaves.
    images.TakeNewPicture(std::move(outcome.Picture->Image));
    main.RefreshPictures();
    main.SetZoom(100);
    QCoreApplication::processEvents();
    main.ShowStatusLine(SourceStatusLine(images));
    main.ShowStatusLabel({});
    main.CenterImages();
    main.UndoRedoChanged(images.UndoEnabled(), images.RedoEnabled());
    main.TextResultReplaced();
    return true;
}

}  // namespace vm
