// The main window's care for the user's work: the title with the picture's name and
// a mark while the drawing is unsaved, the question before unsaved work or a run is
// thrown away, and the File menu's "Recent pictures".
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include "app/MainWindow.h"
#include "app/Program.h"

namespace vm {

// ---------------------------------------------------------------------------
// Title and unsaved mark

void MainWindow::UpdateTitle() {
    // Qt shows the "[*]" as the desktop's modified mark while the window is modified.
    const QString title = pictureFileName_.isEmpty()
                              ? QStringLiteral("Vellumaire[*]")
                              : pictureFileName_ + QStringLiteral("[*] \u2014 Vellumaire");
    setWindowTitle(title);
    setWindowModified(drawingUnsaved_);
}

// Stores the name and redraws the title. An empty name gives the bare program title; any other
// name shows first, as in "cat.png[*] — Vellumaire".
void MainWindow::SetPictureFileName(const QString& name) {
    pictureFileName_ = name;
    UpdateTitle();
}

// Records whether the drawing has unsaved changes and redraws the title, so the modified mark in
// the title follows drawingUnsaved_.
void MainWindow::MarkDrawingUnsaved(bool unsaved) {
    drawingUnsaved_ = unsaved;
    UpdateTitle();
}

// Returns true when the caller may go on and throw the work away. That happens when nothing is
// running and nothing is unsaved, when Discard is chosen, or when Save is chosen and the save is
// written. Cancel, or closing the box, returns false.
bool MainWindow::ConfirmDiscardWork() {
    const bool running = program_.State.Busy;
    if (!running && !drawingUnsaved_) return true;
    // DiscardQuestionOverride takes the place of the box. It is given whether a run is going and
    // returns a QMessageBox button code, which is read like the box's answer. Any code other than
    // Save or Discard keeps the work.
    if (DiscardQuestionOverride) {
        const int answer = DiscardQuestionOverride(running);
        if (answer == QMessageBox::Save) return SaveBeforeDiscard(running);
        return answer == QMessageBox::Discard;
    }
    // The wording depends on the run. While a run is going, Save writes the picture as it stands
    // mid-run instead of the finished drawing.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vellumaire"),
                    running ? QStringLiteral("A drawing is in progress. Save the picture as it "
                                             "stands before it is lost?")
                            : QStringLiteral("The drawing has not been saved. Save it before "
                                             "it is lost?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("DiscardQuestion"));
    // Enter answers Save and Escape answers Cancel, so neither quick key discards the work.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Save) return SaveBeforeDiscard(running);
    return answer == QMessageBox::Discard;
}

bool MainWindow::SaveBeforeDiscard(bool running) {
    // Cleared first so that an earlier successful save cannot count for this one. The result is
    // whatever the save handler leaves in lastSaveWritten_.
    lastSaveWritten_ = false;
    if (running)
        onSaveInProgress();
    else
        onSavePicture();
    // A cancelled or failed save keeps the work.
    return lastSaveWritten_;
}

// ---------------------------------------------------------------------------
// Recent pictures

QString MainWindow::RecentPicturesFile() const {
    // A file set explicitly takes precedence. Otherwise the list lives in the user's generic
    // config folder. An empty return means there is nowhere to keep the list, and callers then
    // skip loading and saving.
    if (!recentPicturesFile_.isEmpty()) return recentPicturesFile_;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) return {};
    return config + QStringLiteral("/vellumaire/recent-pictures");
}

void MainWindow::SetRecentPicturesFile(const QString& file) {
    recentPicturesFile_ = file;
    // Switching files reloads the list from the new file at once, so the menu shows its contents
    // rather than the previous list.
    recent_ = RecentPictures::Load(file.toStdString());
    RebuildRecentMenu();
}

void MainWindow::BuildRecentMenu() {
    // Created once, with the window as its Qt parent, which owns it.
    recentMenu_ = new QMenu(this);
    recentMenu_->setObjectName(QStringLiteral("RecentPictures1"));
    recentMenu_->setTitle(QStringLiteral("Recent pictures"));
    // Right under "Open a picture".
    menus_[0]->insertMenu(Action(ActionId::Save), recentMenu_);
    const QString file = RecentPicturesFile();
    if (!file.isEmpty()) recent_ = RecentPictures::Load(file.toStdString());
    RebuildRecentMenu();
}

void MainWindow::RebuildRecentMenu() {
    // Does nothing until BuildRecentMenu has created the menu.
    if (!recentMenu_) return;
    // The menu is rebuilt from scratch each time. clear() removes the old actions together with
    // their connections.
    recentMenu_->clear();
    int n = 0;
    for (const std::string& path : recent_.Paths()) {
        const QString file = QString::fromStdString(path);
        ++n;
        // "&1 name" gives the first nine their digit key; the tip holds the whole path.
        QString caption = QFileInfo(file).fileName();
        // Without doubling, a literal & in a file name would be taken as a mnemonic marker.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // For example, the third entry "a&b.png" becomes "&3 a&&b.png" and answers to key 3. The
        // tenth and later entries get no prefix.
        if (n <= 9) caption = QStringLiteral("&%1 ").arg(n) + caption;
        QAction* action = recentMenu_->addAction(caption);
        action->setToolTip(QDir::toNativeSeparators(file));
        action->setStatusTip(QDir::toNativeSeparators(file));
        // The path is captured by value, so each action opens its own file even after recent_
        // changes.
        connect(action, &QAction::triggered, this, [this, file] { OpenRecentPicture(file); });
    }
    // The submenu is greyed out while the list is empty.
    recentMenu_->setEnabled(n > 0);
}

void MainWindow::RememberPicture(const QString& path) {
    // Stored as an absolute path, so the same picture reached through different relative paths
    // gives one entry. The list is written to disk right after each addition.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent_.Add(absolute.toStdString());
    RebuildRecentMenu();
    const QString file = RecentPicturesFile();
    if (!file.isEmpty()) recent_.Save(file.toStdString());
}

void MainWindow::OpenRecentPicture(const QString& path) {
    // Ignored while a run is busy.
    if (program_.State.Busy) return;
    // A file that has vanished is dropped from the list, the list is saved, and the user is told.
    // Nothing is opened.
    if (!QFileInfo(path).isFile()) {
        recent_.Remove(path.toStdString());
        RebuildRecentMenu();
        const QString file = RecentPicturesFile();
        if (!file.isEmpty()) recent_.Save(file.toStdString());
        QMessageBox box(QMessageBox::Information, QStringLiteral("Vellumaire"),
                        QStringLiteral("\"%1\" no longer exists; it is taken off the list of "
                                       "recent pictures.")
                            .arg(QDir::toNativeSeparators(path)),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("RecentPictureMissing"));
        box.exec();
        return;
    }
    // As the open command does with this file chosen in its dialog.
    const auto saved = OpenDialogOverride;
    OpenDialogOverride = [path](const QString&) { return path; };
    onOpenPicture();
    OpenDialogOverride = saved;
}

}  // namespace vm
