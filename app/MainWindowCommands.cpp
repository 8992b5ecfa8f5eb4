// The main window's commands: opening, dropping, pasting and saving pictures,
// undo, redo and swap, and the drawing-parameters, help and about commands.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>
#include <QUrl>

#include "app/AboutWindow.h"
#include "app/ImageConvert.h"
#include "app/ImageTools.h"
#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"
#include "app/TextWindow.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/HistoryCommands.h"
#include "engine/SilentMode.h"

namespace vm {

namespace {

// Waits without letting input through, as the program's fixed pauses do.
void Pause(int ms) {
    // Blocks the calling thread for ms milliseconds without handling events, so clicks and
    // repaints wait until it returns.
    QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace

// ---------------------------------------------------------------------------
// Messages

bool MainWindow::Question(const QString& caption, const QString& text, bool warning) {
    // Modal OK/Cancel box; the warning flag only picks the icon. Only OK gives true. Escape
    // answers Cancel, so it gives false.
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question, caption, text,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("QuestionBox"));
    // Kept above the program's other top-level windows, such as the parameters window, so the
    // question cannot end up behind them.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Enter answers OK.
    box.setDefaultButton(QMessageBox::Ok);
    box.raise();
    box.activateWindow();
    return box.exec() == QMessageBox::Ok;
}

// The exception's text is read in the local 8-bit encoding and shown in a modal critical box; the
// caller goes on once it is closed.
void MainWindow::ShowError(const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vellumaire"),
                    QString::fromLocal8Bit(error.what()), QMessageBox::Ok, this);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// ---------------------------------------------------------------------------
// Image files

void MainWindow::WriteStatusLine(const QString& name) {
    // The engine's status line, with the name the caller shows (a full path after a load).
    std::string line = SourceStatusLine(program_.Images);
    // Swaps the first SourceName.size() characters for the caller's name, so the line must begin
    // with the source name. For example, with SourceName "cat.jpg" (7 characters), "cat.jpg - 800
    // x 600 - 96 dpi" and the name "C:/pics/cat.jpg", the result is "C:/pics/cat.jpg - 800 x 600 -
    // 96 dpi".
    line.replace(0, program_.Images.SourceName.size(), name.toStdString());
    ShowStatusLine(line);
}

// WindowSide's status line goes to Label1, the source's description.
void MainWindow::ShowStatusLine(const std::string& text) {
    sourceLabel_->setText(QString::fromStdString(text));
}

// The order matters: a stop is requested, the manual brush is closed and the display is set to 100
// % natural size before anything is read. These steps stay in effect even when the method then
// returns false.
bool MainWindow::LoadImageFile(const QString& path) {
    RunState& state = program_.State;
    state.StopRequested = true;
    CloseManualBrush();
    SetZoom(100);
    NaturalSizeDisplay();
    const std::string file = path.toStdString();
    // The format check returns false quietly; only an exception from the loader below is shown to
    // the user.
    if (!LoadImageFileFormat(file)) return false;
    LoadedImage loaded;
    try {
        loaded = vm::LoadImageFile(file);
    } catch (const std::exception& error) {
        ShowError(error);
        return false;
    }
    openDialogFileName_ = path;
    // The metadata is stored next to the new picture, so a later JPEG save can carry it (see
    // WriteResult).
    program_.Images.SourceMetadata = std::move(loaded.Metadata);
    program_.Images.TakeNewPicture(std::move(loaded.Image));
    RefreshPictures();
    SetZoom(100);
    // Pending events run here, so the panels are updated before the status line is written and the
    // pictures are centred.
    QCoreApplication::processEvents();
    // The status line shows the full path, while the title below gets only the file name; the
    // recent list keeps the full path.
    WriteStatusLine(path);
    CenterImages();
    styleLabel_->clear();
    AfterHistoryStep();
    SetPictureFileName(QFileInfo(path).fileName());
    RememberPicture(path);
    TextResultReplaced();
    return true;
}

// Cancelling the discard question leaves everything untouched. From here on, a wait cursor is
// shown, except while the real file dialog waits for the user.
void MainWindow::onOpenPicture() {
    RunState& state = program_.State;
    if (!ConfirmDiscardWork()) return;
    CloseManualBrush();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With the parameters window open, a stop is requested and the window is closed. A blocking
    // pause of just over a second follows before the display is reset.
    if (parameters_ && parameters_->isVisible()) {
        state.StopRequested = true;
        parameters_->close();
        Pause(1001);
    }
    SetZoom(100);
    if (parameters_) parameters_->ResetPreviewZoom();
    NaturalSizeDisplay();

    const QString openDirectory = QString::fromStdString(program_.Settings.OpenDirectory);
    // The last open directory is used only while it still exists; otherwise an empty start lets
    // the dialog pick its own folder.
    const QString start =
        !openDirectory.isEmpty() && QDir(openDirectory).exists() ? openDirectory : QString();
    QString path;
    // The test hook replaces the dialog, and the wait cursor stays on throughout.
    if (OpenDialogOverride) {
        path = OpenDialogOverride(start);
    } else {
        QApplication::restoreOverrideCursor();
        path = QFileDialog::getOpenFileName(
            this, QString::fromStdString(program_.Parameters.Strings().Line(1)), start,
            QStringLiteral("Image files (*.bmp, *.jpg, *.jpeg, *.png, *.gif) (*.BMP *.JPG *.JPEG "
                           "*.PNG *.GIF *.bmp *.jpg *.jpeg *.png *.gif)"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // An empty path (dialog cancelled) skips the load, but the fit, the centring and the
    // parameters window below still happen.
    if (!path.isEmpty()) {
        try {
            // Unlike LoadImageFile, this path also takes the DPI, and it stores only the file name
            // as SourceName.
            LoadedImage loaded = OpenPictureFile(path.toStdString());
            WorkingImages& images = program_.Images;
            images.SourceDpi = loaded.Dpi;
            images.SourceMetadata = std::move(loaded.Metadata);
            images.SourceName = QFileInfo(path).fileName().toStdString();
            images.TakeNewPicture(std::move(loaded.Image));
            // The folder is remembered only after TakeNewPicture succeeded; a failing read keeps
            // the previous one.
            program_.Settings.OpenDirectory = QFileInfo(path).absolutePath().toStdString();
            RefreshPictures();
            SetZoom(100);
            if (parameters_) parameters_->ResetPreviewRegion(false);
            WriteStatusLine(QString::fromStdString(images.SourceName));
            styleLabel_->clear();
            AfterHistoryStep();
            SetPictureFileName(QFileInfo(path).fileName());
            RememberPicture(path);
            TextResultReplaced();
        } catch (const std::exception& error) {
            // When the exception comes from OpenPictureFile, the working images are untouched. The
            // return skips the fit and the parameters window.
            QApplication::restoreOverrideCursor();
            ShowError(error);
            return;
        }
    }
    // After an open, the zoom fits the window, replacing the 100 % set inside the try.
    FitZoom();
    CenterImages();
    QApplication::restoreOverrideCursor();
    // The parameters window comes back only while the batch window is hidden.
    if (!BatchWindowVisible() && parameters_) {
        parameters_->ShowWindow();
        QCoreApplication::processEvents();
    }
}

// Ignored while busy or for an empty list. Only the first path is used, cut to 260 characters. The
// source goes on the history before the load, and the steps after the load run whatever
// LoadImageFile returns.
void MainWindow::DropFiles(const QStringList& paths) {
    if (program_.State.Busy || paths.isEmpty()) return;
    if (!ConfirmDiscardWork()) return;
    program_.Images.SaveToHistory(kSourceSide);
    const QString first = paths.first().left(260);
    LoadImageFile(first);
    // After the load, the name becomes the unnamed-source name, so the status line and later
    // suggested save names use it. The title and the recent list keep the dropped file from
    // LoadImageFile.
    program_.Images.SourceName = std::string(kUnnamedSourceName);
    WriteStatusLine(QString::fromStdString(program_.Images.SourceName));
    AfterHistoryStep();
    // A visible parameters window has its preview armed again for the new source.
    if (parameters_ && parameters_->isVisible()) parameters_->ArmPreview(500);
}

namespace {
constexpr const char* kEmptyClipboardNote = "The clipboard holds no picture";
}  // namespace

// A clipboard without a picture leaves the source as it was, but every later step still runs. The
// result is kept when its size equals the source's. Pasting 640 x 480 over a 640 x 480 drawing
// keeps that drawing; an 800 x 600 paste replaces the result with a copy of the source.
void MainWindow::onPasteFromClipboard() {
    WorkingImages& images = program_.Images;
    const QImage clip = QGuiApplication::clipboard()->image();
    CloseManualBrush();
    // A result of the pasted picture's size stays and is pushed: without the preview.
    TakeOffTextPreview();
    if (!clip.isNull()) {
        images.Source = FromQImage(clip);
        images.SourceName = std::string(kUnnamedSourceName);
        images.SourceMetadata = {};
        images.ResultStyleName.clear();
        SetPictureFileName({});
    }
    // Events are handled three times, with blocking pauses of 300 and 200 ms between them.
    QCoreApplication::processEvents();
    Pause(300);
    QCoreApplication::processEvents();
    Pause(200);
    QCoreApplication::processEvents();
    if (images.Result.Width() != images.Source.Width() ||
        images.Result.Height() != images.Source.Height()) {
        images.Result = images.Source;
        // ResultIsCopy makes the next history command treat the result as nothing to save (see
        // AfterHistoryCommand).
        images.ResultIsCopy = true;
        styleLabel_->clear();
        images.ResultStyleName.clear();
    }
    SetZoom(100);
    if (parameters_) parameters_->ResetPreviewZoom();
    NaturalSizeDisplay();
    // Both recorded sizes follow the source, whether or not the result was replaced.
    images.SourceSize = {images.Source.Width(), images.Source.Height()};
    images.ResultSize = images.SourceSize;
    RefreshPictures();
    WriteStatusLine(QString::fromStdString(images.SourceName));
    // Nothing to paste: the steps still run, and the status line says why nothing changed.
    if (clip.isNull())
        ShowStatusLine(std::string(kEmptyClipboardNote) + " - " +
                       sourceLabel_->text().toStdString());
    CenterImages();
    // Both sides are pushed, the result labelled with the style box's text, so Undo can step back
    // over the paste.
    images.SaveToHistory(kSourceSide);
    images.SaveToHistory(kResultSide, program_.Parameters.StyleBoxText());
    AfterHistoryStep();
    TextResultReplaced();
    if (!BatchWindowVisible() && parameters_) {
        parameters_->ShowWindow();
        parameters_->ResetPreviewRegion(true);
    }
}

// The path and format are settled by ResolveSaveTarget before the existence check, so the
// overwrite question concerns the file that will really be written.
bool MainWindow::WriteResult(QString path, int filterEntry, const Bitmap24& image) {
    const SaveTarget target =
        ResolveSaveTarget(path.toStdString(), static_cast<SaveFilterEntry>(filterEntry));
    path = QString::fromStdString(target.Path);
    // A file the user may not write is replaced only once the question has been answered.
    ProtectedFiles protectedFiles = ProtectedFiles::Refuse;
    if (QFileInfo::exists(path)) {
        if (target.Format == ImageFormat::Jpeg && parameters_ && parameters_->isVisible())
            parameters_->close();
        const QString text = QString::fromStdString(program_.Parameters.Strings().Line(166));
        if (!Question(QStringLiteral("Vellumaire"), text, true)) return false;
        protectedFiles = ProtectedFiles::Replace;
    }
    try {
        const PhotoMetadata& metadata = program_.Images.SourceMetadata;
        // JPEG gets the source DPI, and also the source's EXIF data and profile when the keep box
        // is on and there is metadata. PNG and BMP get only pixels, and any format other than JPEG
        // and PNG is written as BMP.
        if (target.Format == ImageFormat::Jpeg)
            SaveJpegFile(target.Path, image, program_.Images.SourceDpi,
                         keepPhotoMetadata_ && !metadata.Empty() ? &metadata : nullptr,
                         protectedFiles);
        else if (target.Format == ImageFormat::Png)
            SavePngFile(target.Path, image, protectedFiles);
        else
            SaveBmpFile(target.Path, image, protectedFiles);
    } catch (const std::exception& error) {
        // A failed write returns false, so onSavePicture leaves the unsaved mark set.
        ShowError(error);
        return false;
    }
    return true;
}

namespace {

// The order fixes filter entries 1..3 and the suffix table in RunSaveDialog. The list is built
// once, on first call.
const QStringList& SaveFilters() {
    static const QStringList filters = {QStringLiteral("JPG Image files (*.jpg *.jpeg)"),
                                        QStringLiteral("PNG Image files (*.png)"),
                                        QStringLiteral("BMP Image files (*.bmp)")};
    return filters;
}

// The save dialog; the chosen filter entry (1..3) comes back in filterEntry. With
// keepMetadata, the dialog holds a box for it (only Qt's own dialog takes extra widgets).
QString RunSaveDialog(QWidget* parent, const QString& title, const QString& start,
                      const QString& suggested, int& filterEntry, bool* keepMetadata) {
    QFileDialog dialog(parent, title, start);
    QCheckBox* keepBox = nullptr;
    if (keepMetadata) {
        // The metadata box is added only to Qt's own dialog and only when its layout is a grid.
        // Otherwise keepBox stays null and *keepMetadata is never changed.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            keepBox = new QCheckBox(
                QStringLiteral("Keep the photograph's EXIF data and colour profile (JPG)"),
                &dialog);
            keepBox->setObjectName(QStringLiteral("KeepPhotoMetadata"));
            keepBox->setChecked(*keepMetadata);
            // The box gets a new bottom row spanning every column.
            grid->addWidget(keepBox, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own overwrite question once the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(SaveFilters());
    dialog.selectNameFilter(SaveFilters().at(0));
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    // On a filter change, the default suffix follows the filter, and an unknown filter (index -1)
    // falls back to jpg. The box is enabled for JPG and for an unknown filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, keepBox](const QString& filter) {
                         const int i = static_cast<int>(SaveFilters().indexOf(filter));
                         const char* suffixes[3] = {"jpg", "png", "bmp"};
                         dialog.setDefaultSuffix(QLatin1String(suffixes[i < 0 ? 0 : i]));
                         if (keepBox) keepBox->setEnabled(i <= 0);
                     });
    dialog.selectFile(suggested);
    // When the dialog is cancelled or nothing is selected, an empty string is returned and
    // filterEntry and *keepMetadata keep their values.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // indexOf plus one maps JPG, PNG and BMP to 1, 2 and 3; an unknown filter gives 0, which is
    // raised to 1.
    filterEntry = static_cast<int>(SaveFilters().indexOf(dialog.selectedNameFilter())) + 1;
    if (filterEntry < 1) filterEntry = 1;
    if (keepBox) *keepMetadata = keepBox->isChecked();
    return dialog.selectedFiles().first();
}

}  // namespace

// Null when the source has no metadata, so the save dialog shows no box.
bool* MainWindow::MetadataChoice() {
    return program_.Images.SourceMetadata.Empty() ? nullptr : &keepPhotoMetadata_;
}

// While busy, returns without a dialog after letting pending events run. The unsaved mark is
// cleared only when the file was written, but the directory is remembered even after a refused or
// failed write.
void MainWindow::onSavePicture() {
    QCoreApplication::processEvents();
    if (program_.State.Busy) return;
    SetZoom(100);
    const QString suggested = QString::fromStdString(SuggestedSaveName(program_.Images.SourceName));
    QCoreApplication::processEvents();
    int entry = 1;
    const QString title = QString::fromStdString(program_.Parameters.Strings().Line(2));
    const QString path = SaveDialogOverride ? SaveDialogOverride(saveDirectory_, suggested, entry)
                                            : RunSaveDialog(this, title, saveDirectory_, suggested,
                                                            entry, MetadataChoice());
    if (!path.isEmpty()) {
        lastSaveWritten_ = WriteResult(path, entry, program_.Images.Result);
        if (lastSaveWritten_) MarkDrawingUnsaved(false);
        saveDirectory_ = QFileInfo(path).absolutePath();
    }
}

// Unlike onSavePicture, nothing is refused while busy, and the zoom and the unsaved mark are left
// alone. The suggested name takes the progress bar's current value.
void MainWindow::onSaveInProgress() {
    const QString suggested = QString::fromStdString(
        SuggestedInProgressSaveName(program_.Images.SourceName, progressBar_->value()));
    int entry = 1;
    const QString title = QString::fromStdString(program_.Parameters.Strings().Line(2));
    const QString path = SaveDialogOverride ? SaveDialogOverride(saveDirectory_, suggested, entry)
                                            : RunSaveDialog(this, title, saveDirectory_, suggested,
                                                            entry, MetadataChoice());
    if (!path.isEmpty()) {
        // The picture as it stands at this moment of the run.
        const Bitmap24 snapshot = program_.Images.Result;
        lastSaveWritten_ = WriteResult(path, entry, snapshot);
        saveDirectory_ = QFileInfo(path).absolutePath();
    }
}

// ---------------------------------------------------------------------------
// Undo, redo and swap

void MainWindow::RefreshPreviewAfterChange(bool resetZoom) {
    if (!parameters_) return;
    if (resetZoom) parameters_->ResetPreviewZoom();
    parameters_->ResetPreviewRegion(false);
}

void MainWindow::AfterHistoryCommand(bool resetPreviewZoom) {
    // A result that is only a copy of the source counts as nothing unsaved.
    MarkDrawingUnsaved(!program_.Images.ResultIsCopy);
    RefreshPictures();
    CenterImages();
    RefreshPreviewAfterChange(resetPreviewZoom);
}

// The text preview is no part of a picture on the history or of the source.
void MainWindow::onUndo() {
    // Undo, Redo and Swap take the preview off before the step and call TextResultReplaced even
    // when the command did nothing. Only Swap resets the preview zoom.
    TakeOffTextPreview();
    if (UndoCommand(program_.Images, program_.State, *this)) AfterHistoryCommand(false);
    TextResultReplaced();
}

void MainWindow::onRedo() {
    TakeOffTextPreview();
    if (RedoCommand(program_.Images, program_.State, *this)) AfterHistoryCommand(false);
    TextResultReplaced();
}

void MainWindow::onSwap() {
    TakeOffTextPreview();
    if (SwapCommand(program_.Images, program_.State, *this)) AfterHistoryCommand(true);
    TextResultReplaced();
}

// ---------------------------------------------------------------------------
// Other commands

void MainWindow::onDrawingParameters() {
    if (!parameters_) return;
    // The window is raised even while busy or with the batch window open; only showing it is
    // refused then. Clearing the request keeps the idle handler from showing it again.
    parameters_->MakeTopMost();
    if (program_.State.Busy) return;
    if (BatchWindowVisible()) return;
    showParametersRequested_ = false;
    parameters_->ShowWindow();
}

TextWindow& MainWindow::Text() {
    // Made on first call with this window as its Qt parent; every later call returns the same
    // window.
    if (!textWindow_) textWindow_ = new TextWindow(program_, *this, this);
    return *textWindow_;
}

void MainWindow::TakeOffTextPreview() {
    // Before the add-text window exists, this and TextResultReplaced do nothing.
    if (textWindow_) textWindow_->TakeOffPreview();
}

void MainWindow::TextResultReplaced() {
    if (textWindow_) textWindow_->ResultReplaced();
}

void MainWindow::onAddText() {
    // Refused while busy; the window is created only once, on the first of the three Text() calls.
    if (program_.State.Busy) return;
    Text().show();
    Text().raise();
    Text().activateWindow();
}

void MainWindow::onAbout() {
    // Modal, on the stack, and destroyed when the method returns.
    AboutWindow about(program_.Parameters.Strings(), this);
    about.exec();
}

void MainWindow::onOnlineHelp() {
    const QString address = HelpAddress();
    if (address.isEmpty()) return;  // no address and no page installed: nothing to open
    const QString text = QString::fromStdString(program_.Parameters.Strings().Line(25));
    if (Question(QStringLiteral("Vellumaire"), text, false)) Tools().OpenAddress(address);
}
}  // namespace vm
