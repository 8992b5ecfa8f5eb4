/*
 * Runs a list of pictures through the ordinary drawing run. Process opens the first file and shows
 * the parameters window until the user closes it with a chosen style. Then, for each file, it
 * loads the file as the source, arms the main window's run timer, waits until a run has started or
 * can no longer start, and saves the result into the output folder. The shared run state carries
 * the Busy, StopRequested and BatchCancel flags between this window and the main and parameters
 * windows. processing_ keeps Process from re-entering and turns a close into a cancel.
 */
#include "app/BatchWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include "app/EventWait.h"
#include "app/Icons.h"
#include "app/MainWindow.h"
#include "app/ParametersWindow.h"
#include "app/Program.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/BatchCommand.h"

namespace vm {

// The window stays on top of the others. A stop request left over from earlier is cleared so it
// cannot hold back the first drawing run.
BatchWindow::BatchWindow(Program& program, MainWindow& main, ParametersWindow& parameters,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      program_(program),
      main_(main),
      parameters_(parameters) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowIcon(ProgramIcon());
    BuildControls();
    ApplyTexts();
    program_.State.StopRequested = false;
}

QString BatchWindow::Line(int n) const {
    return QString::fromStdString(program_.Parameters.Strings().Line(n));
}

void BatchWindow::BuildControls() {
    auto* layout = new QGridLayout(this);
    filesLabel_ = new QLabel(this);
    filesLabel_->setObjectName(QStringLiteral("Label1"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListBox1"));
    // Extended selection lets the Delete key, caught in eventFilter, remove several files at once.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setAcceptDrops(true);
    // Drops arrive at the viewport, so the viewport accepts them and is filtered along with the
    // list, which gets the Delete key.
    list_->viewport()->setAcceptDrops(true);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("Label2"));
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("Edit1"));
    folder_->installEventFilter(this);
    folderButton_ = new QPushButton(QStringLiteral("..."), this);
    folderButton_->setObjectName(QStringLiteral("Button2"));
    overwrite_ = new QCheckBox(this);
    overwrite_->setObjectName(QStringLiteral("CheckBox1"));
    addButton_ = new QPushButton(this);
    addButton_->setObjectName(QStringLiteral("Button1"));
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("Button4"));
    processButton_ = new QPushButton(this);
    processButton_->setObjectName(QStringLiteral("Button5"));
    // No button becomes the default, so Enter in the folder box does not press Process or any
    // other button.
    for (QPushButton* button : {addButton_, folderButton_, cancelButton_, processButton_})
        button->setAutoDefault(false);

    layout->addWidget(filesLabel_, 0, 0, 1, 3);
    layout->addWidget(list_, 1, 0, 1, 3);
    layout->addWidget(addButton_, 2, 0);
    layout->addWidget(folderLabel_, 3, 0, 1, 3);
    layout->addWidget(folder_, 4, 0, 1, 2);
    layout->addWidget(folderButton_, 4, 2);
    layout->addWidget(overwrite_, 5, 0, 1, 3);
    layout->addWidget(cancelButton_, 6, 1);
    layout->addWidget(processButton_, 6, 2);

    connect(addButton_, &QPushButton::clicked, this, &BatchWindow::onAddFiles);
    connect(folderButton_, &QPushButton::clicked, this, &BatchWindow::onChooseFolder);
    connect(cancelButton_, &QPushButton::clicked, this, &BatchWindow::onCancel);
    connect(processButton_, &QPushButton::clicked, this, &BatchWindow::onProcess);
    resize(420, 420);
}

void BatchWindow::ApplyTexts() {
    setWindowTitle(Line(36));
    filesLabel_->setText(Line(33));
    folderLabel_->setText(Line(34));
    overwrite_->setText(Line(35));
    addButton_->setText(Line(37));
    cancelButton_->setText(Line(38));
    processButton_->setText(Line(39));
}

void BatchWindow::UpdateScrollWidth() {
    // The width is at least 320 plus 30 and at most 800: a longest name 500 pixels wide gives 530,
    // and one of 900 gives 800.
    int widest = 320;
    for (int i = 0; i < list_->count(); ++i)
        widest = std::max(widest, list_->fontMetrics().horizontalAdvance(list_->item(i)->text()));
    list_->setMinimumWidth(std::min(widest + 30, 800));
}

void BatchWindow::AddFiles(const QStringList& paths) {
    for (const QString& path : paths) list_->addItem(path.left(255));
    UpdateScrollWidth();
    // The folder becomes the first listed file's directory, ending in the separator.
    if (folder_->text().isEmpty() && list_->count() > 0)
        folder_->setText(QFileInfo(list_->item(0)->text()).absolutePath() + QDir::separator());
}

void BatchWindow::onAddFiles() {
    if (program_.State.Busy) return;
    QStringList files;
    if (FilesDialogOverride) {
        files = FilesDialogOverride();
    } else {
        files = QFileDialog::getOpenFileNames(
            this, QString(), QString(),
            QStringLiteral("All Image Files (*.jpg, *.png, *.bmp) (*.jpg *.jpeg *.png *.bmp);;"
                           "PNG Image Files (*.png) (*.png);;BMP Image Files (*.bmp) (*.bmp);;"
                           "JPEG Image Files (*.jpg) (*.jpg *.jpeg)"));
    }
    if (files.isEmpty()) return;
    // When the box was empty, the folder follows the first newly chosen file rather than the first
    // listed one: with /a/x.jpg listed and the box cleared, adding /b/y.jpg sets it to /b/.
    const bool wasEmpty = folder_->text().isEmpty();
    AddFiles(files);
    if (wasEmpty) folder_->setText(QFileInfo(files.front()).absolutePath() + QDir::separator());
}

void BatchWindow::onChooseFolder() {
    if (program_.State.Busy) return;
    const QString folder = FolderDialogOverride
                               ? FolderDialogOverride()
                               : QFileDialog::getExistingDirectory(
                                     this, QStringLiteral("Select a directory"), folder_->text());
    if (!folder.isEmpty()) folder_->setText(folder + QDir::separator());
}

void BatchWindow::CheckOutputFolder() {
    if (!folder_->text().isEmpty() && !QFileInfo(folder_->text()).isDir()) folder_->clear();
}

void BatchWindow::onCancel() {
    RunState& state = program_.State;
    state.StopRequested = true;
    state.BatchCancel = true;
    if (processing_) return;  // the batch loop sees the flag and ends itself
    // Without a running batch the window closes one second later, and BatchCancel is cleared
    // before closing.
    QTimer::singleShot(1000, this, [this] {
        program_.State.BatchCancel = false;
        close();
    });
}

bool BatchWindow::OpenImage(const QString& path) {
    main_.SetZoom(100);
    LoadedImage loaded;
    try {
        // A file the loader gives back empty is decoded again from its raw bytes. Either failure
        // ends in a warning and false, and the current images stay as they were.
        loaded = vm::LoadImageFile(path.toStdString());
        if (loaded.Image.Empty()) loaded.Image = DecodeImage(ReadWholeFile(path.toStdString()));
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
        return false;
    }
    WorkingImages& images = program_.Images;
    // Kept for SaveBatchImage so each output carries its own photograph's density and metadata.
    openedDpi_ = loaded.Dpi;
    openedMetadata_ = std::move(loaded.Metadata);
    // The result is copied before the source takes the image by move; in the other order the
    // result would be a copy of a moved-from image.
    images.Result = loaded.Image;
    images.Source = std::move(loaded.Image);
    images.RefreshSizes();
    images.RecomputeSourceMeanColour();
    images.SourceName = QFileInfo(path).fileName().toStdString();
    main_.RefreshPictures();
    main_.CenterImages();
    return true;
}

void BatchWindow::ShowError(const QString& text) {
    // The warning stays on top too, so it is not hidden behind this stay-on-top window.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vellumaire"), text, QMessageBox::Ok,
                    this);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void BatchWindow::FinishBatch(bool cancelled) {
    // processing_ is cleared before close; otherwise closeEvent would take the close for a cancel
    // and ignore it.
    processing_ = false;
    list_->clear();
    if (!cancelled) {
        parameters_.hide();
        close();
        return;
    }
    // A cancelled batch closes one second later, with BatchCancel cleared first.
    QTimer::singleShot(1000, this, [this] {
        program_.State.BatchCancel = false;
        close();
    });
}

void BatchWindow::onProcess() {
    RunState& state = program_.State;
    // A second press while a drawing or a batch runs does nothing, and an empty list just closes
    // the window.
    if (state.Busy || processing_) return;
    if (list_->count() == 0) {
        close();
        return;
    }
    processing_ = true;
    state.StopRequested = false;
    parameters_.hide();
    // The first file is opened before the style is chosen, so the style is chosen on it. A failure
    // ends the batch as cancelled.
    if (!OpenImage(list_->item(0)->text())) {
        FinishBatch(true);
        return;
    }
    // The run timer is stopped so no drawing starts while the style is being chosen.
    main_.RunTimer().Stop();

    // The user chooses the style on the first picture; "Draw!" closes the window.
    if (ChooseStyleOverride) {
        ChooseStyleOverride();
    } else {
        // The preview region is reset and the window is shown, then polled every 50 ms with events
        // served until it hides itself.
        parameters_.ResetPreviewRegion(false);
        parameters_.ShowWindow();
        while (parameters_.isVisible()) WaitWithEvents(50);
    }
    parameters_.hide();

    // The folder is read once, so edits made during the batch do not change where files go.
    const QString folder = folder_->text();
    for (int i = 0; i < list_->count(); ++i) {
        list_->setCurrentRow(i);
        list_->clearSelection();
        list_->item(i)->setSelected(true);
        const QString path = list_->item(i)->text();
        // The first file was already opened above, so only later ones are opened here.
        if (i > 0 && !OpenImage(path)) return FinishBatch(true);
        // The wait below ends once RunsStarted passes this count, once the batch is cancelled, or
        // once the timer has no tick pending and Busy has been cleared.
        const int before = main_.RunsStarted();
        main_.RunTimer().Arm(100);
        state.Busy = true;
        // Until the drawing run has been (the idle handler may clear Busy before it starts),
        // or a run that failed left the timer stopped.
        while (main_.RunsStarted() == before && !state.BatchCancel &&
               (main_.RunTimer().Pending() || state.Busy)) {
            // The idle moment of this wait: a stop request left by the parameters window
            // would hold the run back (the idle handler serves only the outermost loop).
            if (main_.RunTimer().Pending()) main_.onApplicationIdle();
            WaitWithEvents(20);
        }
        if (state.BatchCancel) return FinishBatch(true);
        QApplication::processEvents();
        const std::string output = BatchOutputFile(path.toStdString(), folder.toStdString());
        try {
            // An existing file is kept unless the box is ticked; the batch goes on.
            SaveBatchImage(program_.Images.Result, output, overwrite_->isChecked(), openedDpi_,
                           openedMetadata_);
        } catch (const std::exception& error) {
            ShowError(QString::fromUtf8(error.what()));
            return FinishBatch(true);
        }
        // A cancel made during the save ends the batch before the next file.
        if (state.BatchCancel) return FinishBatch(true);
    }
    FinishBatch(false);
}

void BatchWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    program_.State.BatchCancel = false;
    program_.State.StopRequested = false;
    // R and L belong to the typing here while the window is open.
    main_.Action(ActionId::RotateLeft)->setShortcut({});
    main_.Action(ActionId::RotateRight)->setShortcut({});
}

void BatchWindow::closeEvent(QCloseEvent* event) {
    // Closing during a batch becomes a cancel, and FinishBatch closes the window once the loop has
    // ended.
    if (processing_) {
        onCancel();
        event->ignore();
        return;
    }
    program_.State.StopRequested = false;
    // Busy is cleared, and the L and R shortcuts that showEvent removed are given back.
    program_.State.Busy = false;
    main_.Action(ActionId::RotateLeft)->setShortcut(QKeySequence(Qt::Key_L));
    main_.Action(ActionId::RotateRight)->setShortcut(QKeySequence(Qt::Key_R));
    QDialog::closeEvent(event);
}

void BatchWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is the Cancel button: while a batch runs it stops the batch.
    if (event->key() == Qt::Key_Escape) {
        onCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool BatchWindow::eventFilter(QObject* watched, QEvent* event) {
    // Delete removes every selected file; deleting a QListWidgetItem takes it out of the list.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        for (QListWidgetItem* item : list_->selectedItems()) delete item;
        return true;
    }
    if (watched == folder_ && event->type() == QEvent::FocusOut) CheckOutputFolder();
    if (watched == list_->viewport()) {
        // Only drags carrying URLs are accepted; any other drag goes to the default handling.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList paths;
            // Only local files are added; any other URLs in the drop are ignored.
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile()) paths << url.toLocalFile();
            AddFiles(paths);
            drop->acceptProposedAction();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vm
