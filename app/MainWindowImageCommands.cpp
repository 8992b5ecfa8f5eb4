// The main window's image commands: rotate, invert, automatic contrast, copy to the
// clipboard, set as wallpaper, resize, modify source, credits, help and donation.
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include "app/CreditsWindow.h"
#include "app/ImageConvert.h"
#include "app/ImageTools.h"
#include "app/MainWindow.h"
#include "app/ModifySourceWindow.h"
#include "app/ParametersWindow.h"
#include "app/PicturePanel.h"
#include "app/Program.h"
#include "app/ResizeWindow.h"
#include "app/TextWindow.h"
#include "app/ToolBar.h"
#include "engine/HistoryCommands.h"
#include "engine/ImageCommands.h"

namespace vm {

namespace {

// Where the help page shipped with the program lies, relative to the program and in
// the data folders.
const char* const kHelpPage = "vellumaire/help/index.html";

// Shows a modal message with only an OK button, kept above other windows. exec blocks until the
// box is dismissed.
void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vellumaire"), text, QMessageBox::Ok,
                    parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

}  // namespace

ImageTools& MainWindow::Tools() {
    // ImageTools is created on first use, with the window as its parent. Its Pause, Inform and
    // OpenAddress hooks are filled in only here, at creation.
    if (!tools_) {
        tools_ = new ImageTools(this);
        // Pause sleeps on the calling thread. Called from the GUI, no events are handled while it
        // sleeps.
        tools_->Pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
        tools_->Inform = [this](const QString& text) { ShowMessage(this, text); };
        tools_->OpenAddress = [](const QString& address) {
            // fromUserInput accepts plain addresses and local paths as well as full URLs.
            return QDesktopServices::openUrl(QUrl::fromUserInput(address));
        };
    }
    return *tools_;
}

// ---------------------------------------------------------------------------
// Rotate, invert, automatic contrast

void MainWindow::RotateCommand(int angle) {
    // Refused while a run is busy or the text window is open. Any open brush window is closed
    // first, which ends the brush mode.
    if (program_.State.Busy || (textWindow_ && textWindow_->isVisible())) return;
    CloseManualBrush();
    PictureView* pictures[2] = {sourcePanel_->Picture(), resultPanel_->Picture()};
    // Both views stay hidden while the images turn and are laid out again, so the in-between sizes
    // are never painted.
    for (PictureView* p : pictures) p->hide();
    RotateImages(program_.Images, angle);
    // The views go to natural size before the refresh. The zoom is then applied again and the
    // pictures recentred, because a quarter turn swaps width and height.
    NaturalSizeDisplay();
    RefreshPictures();
    ZoomedDisplay();
    ApplyZoom();
    CenterImages();
    for (PictureView* p : pictures) p->show();
    UpdatePanels();
}

void MainWindow::onRotateRight() {
    RotateCommand(90);
}

void MainWindow::onRotateLeft() {
    RotateCommand(-90);
}

void MainWindow::onInvert() {
    // Nothing on screen changes unless InvertCommand reports success.
    if (!InvertCommand(program_.Images, program_.State)) return;
    RefreshPictures();
    UpdatePanels();
    AfterHistoryStep();
    // An open parameters window is asked to refresh its preview.
    if (parameters_ && parameters_->isVisible()) parameters_->ArmPreview(500);
}

void MainWindow::onAutocontrast() {
    if (program_.State.Busy) return;
    // The wait cursor is restored on both paths. On error the pictures are not refreshed and no
    // history step is recorded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        AutoContrastCommand(program_.Images, program_.State);
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        ShowError(error);
        return;
    }
    RefreshPictures();
    UpdatePanels();
    QApplication::restoreOverrideCursor();
    AfterHistoryStep();
    if (parameters_ && parameters_->isVisible()) parameters_->ArmPreview(100);
}

// ---------------------------------------------------------------------------
// Clipboard and wallpaper

void MainWindow::onCopyToClipboard() {
    if (program_.State.Busy || (textWindow_ && textWindow_->isVisible())) return;
    // The view is set to 100 % and natural size before copying, and it stays that way afterwards.
    // Pause takes milliseconds, so the pauses are 200 ms and 500 ms.
    SetZoom(100);
    NaturalSizeDisplay();
    Tools().Pause(200);
    const Bitmap24& result = program_.Images.Result;
    // An empty result leaves the clipboard untouched.
    if (!result.Empty()) QGuiApplication::clipboard()->setImage(ToQImage(result));
    Tools().Pause(500);
}

void MainWindow::onWallpaper() {
    if (program_.State.Busy) return;
    ImageTools& tools = Tools();
    QString path;
    try {
        // The result is first written to a file. A write error is shown and nothing is applied.
        path = tools.Wallpaper.Write(program_.Images.Result);
    } catch (const std::exception& error) {
        ShowError(error);
        return;
    }
    // Pending events are handled and half a second passes before the file is handed to
    // Wallpaper.Apply.
    QCoreApplication::processEvents();
    tools.Pause(500);
    const WallpaperResult result = tools.Wallpaper.Apply(path);
    // The user is told only when the wallpaper was not set and the user did not cancel.
    if (!result.Set && !result.Cancelled) tools.Inform(result.Message);
}

// ---------------------------------------------------------------------------
// Resize

ResizeWindow& MainWindow::Resizer() {
    // The resize dialog is created on first use. OnOk returns whether the resize went through.
    ImageTools& tools = Tools();
    if (!tools.Resize) {
        tools.Resize = new ResizeWindow(this);
        tools.Resize->ApplyTexts(program_.Parameters.Strings());
        tools.Resize->OnOk = [this](PictureSize size) {
            const std::string refusal = ResizeRefusal(size.Width, size.Height);
            // A non-empty refusal text from ResizeRefusal is shown to the user, and nothing is
            // resized.
            if (!refusal.empty()) {
                Tools().Inform(QString::fromStdString(refusal));
                return false;
            }
            SetZoom(100);
            NaturalSizeDisplay();
            Tools().Pause(200);
            if (!ResizeSourcePictures(size.Width, size.Height)) return false;
            WorkingImages& images = program_.Images;
            if (parameters_) {
                parameters_->ResetPreviewZoom();
                parameters_->ResetPreviewRegion(true);
                parameters_->ArmPreview(300);
            }
            // After a resize the status line shows the name and new size, e.g. "photo - 800x600".
            ShowStatusLine(images.SourceName + " - " + std::to_string(images.SourceSize.Width) +
                           "x" + std::to_string(images.SourceSize.Height));
            // Both sides are stored in history, the result under its style name, before
            // AfterHistoryStep runs.
            images.SaveToHistory(kSourceSide);
            images.SaveToHistory(kResultSide, images.ResultStyleName);
            AfterHistoryStep();
            return true;
        };
    }
    return *tools.Resize;
}

bool MainWindow::ResizeSourcePictures(int width, int height) {
    // An open text window is closed during the resize and shown again afterwards, whether or not
    // the resize happened.
    const bool textOpen = textWindow_ && textWindow_->isVisible();
    if (textOpen) textWindow_->close();
    bool resized = false;
    // A width or height of 1 or less does nothing and returns false. An exception from
    // ResizeSource is shown and counts as not resized.
    if (width > 1 && height > 1) {
        QCoreApplication::processEvents();
        try {
            resized = ResizeSource(program_.Images, width, height);
        } catch (const std::exception& error) {
            ShowError(error);
        }
        if (resized) {
            RefreshPictures();
            // The file name from the open dialog goes to the status line only when one is known.
            if (!openDialogFileName_.isEmpty())
                WriteStatusLine(QFileInfo(openDialogFileName_).fileName());
            CenterImages();
            UpdatePanels();
            if (parameters_ && parameters_->isVisible()) parameters_->ArmPreview(500);
        }
    }
    if (textOpen) textWindow_->show();
    return resized;
}

void MainWindow::onResizeSource() {
    if (program_.State.Busy) return;
    // A stop is requested and pending events are handled before the dialog is built.
    program_.State.StopRequested = true;
    QCoreApplication::processEvents();
    ResizeWindow& window = Resizer();
    // Activation: the other picture windows go away while the size is chosen.
    program_.State.StopRequested = true;
    QCoreApplication::processEvents();
    // tools_ is non-null here because Resizer() went through Tools().
    if (tools_->Modify && tools_->Modify->isVisible()) tools_->Modify->close();
    if (parameters_ && parameters_->isVisible()) parameters_->close();
    const PictureSize size = program_.Images.SourceSize;
    window.ApplyTexts(program_.Parameters.Strings());  // the language may have changed
    window.Prepare(size.Width, size.Height);
    // Modal. The parameters window comes back afterwards unless the batch window is showing.
    window.exec();
    if (parameters_ && !BatchWindowVisible()) parameters_->ShowWindow();
}

// ---------------------------------------------------------------------------
// Modify source

ModifySourceWindow& MainWindow::Modifier() {
    // Created on first use. Activating the window hides the parameters window, and closing it
    // brings that window back unless the batch window is showing or the main window is hidden.
    ImageTools& tools = Tools();
    if (!tools.Modify) {
        auto* window = new ModifySourceWindow(program_, this);
        tools.Modify = window;
        window->ApplyTexts(program_.Parameters.Strings());
        window->OnActivated = [this] {
            if (parameters_ && parameters_->isVisible()) parameters_->hide();
        };
        window->OnClosed = [this] {
            if (parameters_ && !BatchWindowVisible() && isVisible()) parameters_->ShowWindow();
        };
        // When a modified source is applied, the source is stored in history, the pictures are
        // redrawn and the preview is refreshed.
        window->OnSourceApplied = [this] {
            WorkingImages& images = program_.Images;
            images.SaveToHistory(kSourceSide);
            RefreshPictures();
            UpdatePanels();
            AfterHistoryStep();
            if (parameters_) parameters_->ArmPreview(100);
        };
    }
    return *tools.Modify;
}

void MainWindow::onModifySource() {
    if (program_.State.Busy) return;
    ModifySourceWindow& window = Modifier();
    // Texts are applied again on each show, because the language may have changed.
    window.ApplyTexts(program_.Parameters.Strings());
    window.show();
    window.raise();
    window.activateWindow();
}

// ---------------------------------------------------------------------------
// Credits, help and donation

void MainWindow::onCredits() {
    if (program_.State.Busy) return;
    // Modal, and built anew on each call.
    CreditsWindow credits(program_.Parameters.Strings(), this);
    credits.exec();
}

QString MainWindow::HelpAddress() const {
    // Lookup order: a configured address first, then the help page under ../share relative to the
    // program folder, then a search of the data folders. An empty string means no help is found.
    const std::string& address = program_.Links.HelpAddress;
    if (!address.empty()) return QString::fromStdString(address);
    // The page installed beside the program (share/vellumaire/help), then the data folders.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") +
                           QLatin1String(kHelpPage);
    if (QFileInfo(beside).isFile())
        return QUrl::fromLocalFile(QFileInfo(beside).canonicalFilePath()).toString();
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String(kHelpPage));
    return installed.isEmpty() ? QString() : QUrl::fromLocalFile(installed).toString();
}

void MainWindow::UpdateLinkCommands() {
    // Each command and its toolbar button are enabled only when their address is non-empty.
    const bool help = !HelpAddress().isEmpty();
    const bool donation = !program_.Links.DonationAddress.empty();
    Action(ActionId::OnlineHelp)->setEnabled(help);
    Action(ActionId::Coffee)->setEnabled(donation);
    toolBar_->Button(kToolOnlineHelp)->setEnabled(help);
    toolBar_->Button(kToolCoffee)->setEnabled(donation);
}

void MainWindow::onDonation() {
    const std::string& address = program_.Links.DonationAddress;
    // Does nothing when no donation address is configured.
    if (address.empty()) return;
    Tools().OpenAddress(QString::fromStdString(address));
}

}  // namespace vm
