/*
 * Builds and runs the print window. Every control change writes settings_ and then calls
 * ShowValues, which copies settings_ back into the controls and repaints the preview area. Page
 * sizes come from the QPrinter's current layout through CurrentPage. The engine's ApplyPlacement,
 * PreviewPictureRect and PrintedPictureRect turn settings_ and the result's size into rectangles.
 * A half-second timer runs only while the window is visible and refits the full-page placement.
 * PrintAndClose paints the result on one page; for PDF output it writes a part file and renames it
 * into place.
 */
#include "app/PrintWindow.h"

#include <sys/stat.h>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "app/ImageConvert.h"
#include "app/MainWindow.h"
#include "app/Program.h"

namespace vm {

namespace {

// Period of the refresh timer, in milliseconds; the timer starts in showEvent and stops in
// hideEvent.
constexpr int kTimerMs = 500;

// The picture file's name without its extension, or "Vellumaire image", with ".pdf".
QString SuggestedPdfName(const std::string& sourceName) {
    // completeBaseName drops only the last extension, so "walk.v1.bmp" gives "walk.v1"; a name
    // with no file part gives an empty base.
    QString base = QFileInfo(QString::fromStdString(sourceName)).completeBaseName();
    if (base.isEmpty()) base = QStringLiteral("Vellumaire image");
    // Falls back to the home folder when the platform names no documents folder or that folder
    // does not exist.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(base + QStringLiteral(".pdf"));
}

}  // namespace

// ---------------------------------------------------------------------------
// The up-down control

UpDownButtons::UpDownButtons(int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(position) {
    // With no margins or spacing, the two 18 x 12 buttons stack into one 18 x 24 control.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    // Auto-repeat makes a held arrow emit clicked again and again, so Step runs once for each
    // repeat.
    up_->setAutoRepeat(true);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    for (QToolButton* button : {up_, down_}) {
        button->setFixedSize(18, 12);
        layout->addWidget(button);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

// std::clamp needs minimum <= maximum. ShowValues uses this to mirror settings_ without going back
// through Clicked.
void UpDownButtons::SetPosition(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
}

// At an end of the range the position stays but Clicked is still emitted; for example, Step(1) at
// the maximum emits the maximum again.
void UpDownButtons::Step(int direction) {
    SetPosition(position_ + direction);
    emit Clicked(position_);
}

// ---------------------------------------------------------------------------
// The window

PrintWindow::PrintWindow(Program& program, QWidget* parent) : QDialog(parent), program_(program) {
    // MainWindow::onPrint looks for this object name to reuse the window instead of building a
    // second one.
    setObjectName(QStringLiteral("Form6"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The system's default printer; without one, a PDF file.
    if (QPrinterInfo::defaultPrinter().isNull())
        printer_.setOutputFormat(QPrinter::PdfFormat);
    else
        printer_.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    // The controls must exist before the texts, the printer name and the values are put into them;
    // ShowValues starts from settings_' defaults.
    BuildControls();
    ApplyTexts();
    ShowPrinterName();
    ShowValues();
    // Only the interval is set here; the timer starts when the window is shown.
    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &PrintWindow::onTimer);
}

// n picks a line of the active language's strings; this window uses 126 to 137 and 190.
QString PrintWindow::Line(int n) const {
    return QString::fromStdString(program_.Parameters.Strings().Line(n));
}

void PrintWindow::BuildControls() {
    // Row 0 is the printer row across both columns, row 1 holds the settings on the left and the
    // stretching preview on the right, and row 2 holds the buttons.
    auto* grid = new QGridLayout(this);

    auto* printerRow = new QHBoxLayout;
    printerLabel_ = new QLabel(this);
    printerBox_ = new QLineEdit(this);
    printerBox_->setObjectName(QStringLiteral("Memo1"));
    // The box cannot be typed into; the event filter turns clicks and keys on it into the printer
    // dialog.
    printerBox_->setReadOnly(true);
    printerBox_->setMinimumWidth(220);
    printerBox_->installEventFilter(this);
    printerButton_ = new QToolButton(this);
    printerButton_->setObjectName(QStringLiteral("PrinterButton"));
    printerButton_->setText(QStringLiteral("..."));
    connect(printerButton_, &QToolButton::clicked, this, &PrintWindow::onPrinterSetup);
    pageSetupButton_ = new QPushButton(this);
    pageSetupButton_->setObjectName(QStringLiteral("PageSetupButton"));
    connect(pageSetupButton_, &QPushButton::clicked, this, &PrintWindow::onPageSetup);
    printerRow->addWidget(printerLabel_);
    printerRow->addWidget(printerBox_, 1);
    printerRow->addWidget(printerButton_);
    printerRow->addWidget(pageSetupButton_);
    grid->addLayout(printerRow, 0, 0, 1, 2);

    auto* controls = new QVBoxLayout;
    orientationGroup_ = new QGroupBox(this);
    orientationGroup_->setObjectName(QStringLiteral("GroupBox1"));
    auto* orientationLayout = new QVBoxLayout(orientationGroup_);
    portrait_ = new QRadioButton(orientationGroup_);
    portrait_->setObjectName(QStringLiteral("RadioButton1"));
    landscape_ = new QRadioButton(orientationGroup_);
    landscape_->setObjectName(QStringLiteral("RadioButton2"));
    orientationLayout->addWidget(portrait_);
    orientationLayout->addWidget(landscape_);
    connect(portrait_, &QRadioButton::clicked, this, [this] { SetOrientation(false); });
    connect(landscape_, &QRadioButton::clicked, this, [this] { SetOrientation(true); });
    controls->addWidget(orientationGroup_);

    placementGroup_ = new QGroupBox(this);
    placementGroup_->setObjectName(QStringLiteral("GroupBox2"));
    auto* placementLayout = new QGridLayout(placementGroup_);
    fullPage_ = new QRadioButton(placementGroup_);
    fullPage_->setObjectName(QStringLiteral("RadioButton3"));
    centre_ = new QRadioButton(placementGroup_);
    centre_->setObjectName(QStringLiteral("RadioButton4"));
    // Centre starts checked until ShowValues checks the button that matches settings_.Placement.
    centre_->setChecked(true);
    userDefined_ = new QRadioButton(placementGroup_);
    userDefined_->setObjectName(QStringLiteral("RadioButton5"));
    connect(fullPage_, &QRadioButton::clicked, this,
            [this] { SetPlacement(PrintPlacement::FullPage); });
    connect(centre_, &QRadioButton::clicked, this,
            [this] { SetPlacement(PrintPlacement::Centre); });
    connect(userDefined_, &QRadioButton::clicked, this,
            [this] { SetPlacement(PrintPlacement::UserDefined); });
    placementLayout->addWidget(fullPage_, 0, 0, 1, 4);
    placementLayout->addWidget(centre_, 1, 0, 1, 4);
    placementLayout->addWidget(userDefined_, 2, 0, 1, 4);
    // Both offsets range over kMinPrintOffset .. kMaxPrintOffset, and the scale control starts at
    // 100; ShowValues later sets all three from settings_.
    offsetXUpDown_ = new UpDownButtons(kMinPrintOffset, kMaxPrintOffset, 0, placementGroup_);
    offsetXUpDown_->setObjectName(QStringLiteral("UpDown2"));
    offsetYUpDown_ = new UpDownButtons(kMinPrintOffset, kMaxPrintOffset, 0, placementGroup_);
    offsetYUpDown_->setObjectName(QStringLiteral("UpDown3"));
    offsetXLabel_ = new QLabel(placementGroup_);
    offsetXLabel_->setObjectName(QStringLiteral("Label5"));
    offsetYLabel_ = new QLabel(placementGroup_);
    offsetYLabel_->setObjectName(QStringLiteral("Label6"));
    placementLayout->addWidget(new QLabel(QStringLiteral("X"), placementGroup_), 3, 0);
    placementLayout->addWidget(offsetXLabel_, 3, 1);
    placementLayout->addWidget(offsetXUpDown_, 3, 2);
    placementLayout->addWidget(new QLabel(QStringLiteral("Y"), placementGroup_), 4, 0);
    placementLayout->addWidget(offsetYLabel_, 4, 1);
    placementLayout->addWidget(offsetYUpDown_, 4, 2);
    placementLayout->setColumnStretch(3, 1);
    controls->addWidget(placementGroup_);

    auto* scaleRow = new QHBoxLayout;
    scaleLabel_ = new QLabel(this);
    scaleBox_ = new QLineEdit(this);
    scaleBox_->setObjectName(QStringLiteral("Edit1"));
    scaleBox_->setMaximumWidth(70);
    scaleUpDown_ = new UpDownButtons(kMinPrintScale, kMaxPrintScale, 100, this);
    scaleUpDown_->setObjectName(QStringLiteral("UpDown1"));
    scaleRow->addWidget(scaleLabel_);
    scaleRow->addWidget(scaleBox_);
    scaleRow->addWidget(scaleUpDown_);
    scaleRow->addStretch(1);
    controls->addLayout(scaleRow);
    controls->addStretch(1);
    grid->addLayout(controls, 1, 0);
    // All three controls share onUpDown, which reads all three positions at once.
    for (UpDownButtons* upDown : {scaleUpDown_, offsetXUpDown_, offsetYUpDown_})
        connect(upDown, &UpDownButtons::Clicked, this, &PrintWindow::onUpDown);
    // textEdited fires only for the user's edits, not for setText, so ShowValues rewriting the box
    // does not come back here.
    connect(scaleBox_, &QLineEdit::textEdited, this, &PrintWindow::onScaleEdited);

    previewArea_ = new QWidget(this);
    previewArea_->setObjectName(QStringLiteral("PaintBox1"));
    previewArea_->setMinimumSize(220, 220);
    // The filter turns this widget's paint events into PaintPreview.
    previewArea_->installEventFilter(this);
    grid->addWidget(previewArea_, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    // As the default button, OK takes the Enter key.
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // The result is dropped here; after a cancelled PDF name the window simply stays open.
    connect(okButton_, &QPushButton::clicked, this, [this] { PrintAndClose(); });
    // Cancel only hides the window, so the next Open reuses it with its settings; hiding also
    // stops the timer.
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::hide);
}

// Open calls this again, so a language changed while the window was hidden shows on the next
// opening.
void PrintWindow::ApplyTexts() {
    setWindowTitle(Line(126));
    printerLabel_->setText(Line(127));
    scaleLabel_->setText(Line(128));
    portrait_->setText(Line(129));
    landscape_->setText(Line(130));
    orientationGroup_->setTitle(Line(190));
    placementGroup_->setTitle(Line(131));
    fullPage_->setText(Line(132));
    centre_->setText(Line(133));
    userDefined_->setText(Line(134));
    pageSetupButton_->setText(QStringLiteral("Page setup…"));
    // The OK label depends on the language's name rather than on a string line.
    okButton_->setText(program_.Parameters.Strings().Name() == "Korean" ? QStringLiteral("확인")
                                                                        : QStringLiteral("OK"));
    cancelButton_->setText(Line(137));
}

// paintRectPixels gives the printable area inside the margins in printer pixels; both printer
// resolutions are the single resolution QPrinter reports.
PrintPage PrintWindow::CurrentPage() const {
    PrintPage page;
    const int dpi = printer_.resolution();
    const QRect printable = printer_.pageLayout().paintRectPixels(dpi);
    page.Width = printable.width();
    page.Height = printable.height();
    page.PrinterDpiX = page.PrinterDpiY = dpi;
    page.ScreenDpiX = logicalDpiX();
    page.ScreenDpiY = logicalDpiY();
    return page;
}

PageRect PrintWindow::PreviewPicture() const {
    const Bitmap24& result = program_.Images.Result;
    return PreviewPictureRect(CurrentPage(), settings_, result.Width(), result.Height());
}

// Centres the preview page in the area with integer halves; a page larger than the area gets a
// negative left or top.
QRect PrintWindow::PreviewPageArea() const {
    const PageSize paper = PreviewPageSize(CurrentPage(), settings_.Landscape);
    return {(previewArea_->width() - paper.Width) / 2, (previewArea_->height() - paper.Height) / 2,
            paper.Width, paper.Height};
}

// A result wider than tall turns the page to landscape, and a square one to portrait;
// SetOrientation also re-places the picture and refreshes the controls.
void PrintWindow::Open() {
    ApplyTexts();
    const Bitmap24& result = program_.Images.Result;
    SetOrientation(result.Width() > result.Height());
    show();
    raise();
    activateWindow();
    okButton_->setFocus();
}

void PrintWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    timer_.start();
}

void PrintWindow::hideEvent(QHideEvent* event) {
    timer_.stop();
    QDialog::hideEvent(event);
}

// Handles two watched widgets, the preview area and the printer box; all other events go to
// QDialog.
bool PrintWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == previewArea_ && event->type() == QEvent::Paint) {
        PaintPreview(previewArea_);
        return true;
    }
    // The cast is valid only because the lambda is called after the KeyPress test, through
    // short-circuit evaluation.
    const auto isFocusKey = [event] {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape;
    };
    // Any key opens the printer dialog, but the keys that move on or close stay theirs.
    if (watched == printerBox_ && (event->type() == QEvent::MouseButtonPress ||
                                   (event->type() == QEvent::KeyPress && !isFocusKey()))) {
        // After the event: the dialog must not open inside the box's own handling.
        QTimer::singleShot(0, this, &PrintWindow::onPrinterSetup);
        // The event is swallowed, so the box itself never handles the click or key.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// settings_.Landscape is read back from the printer, so it holds the orientation the printer took
// rather than the one requested.
void PrintWindow::SetOrientation(bool landscape) {
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    settings_.Landscape = printer_.pageLayout().orientation() == QPageLayout::Landscape;
    const Bitmap24& result = program_.Images.Result;
    // Turning the page swaps its width and height, so the placement is recomputed for the new
    // page.
    ApplyPlacement(settings_, CurrentPage(), result.Width(), result.Height());
    ShowValues();
}

void PrintWindow::SetPlacement(PrintPlacement placement) {
    settings_.Placement = placement;
    const Bitmap24& result = program_.Images.Result;
    ApplyPlacement(settings_, CurrentPage(), result.Width(), result.Height());
    ShowValues();
}

// Any arrow press makes the placement user-defined and takes the scale and both offsets as the
// three controls now show them.
void PrintWindow::onUpDown() {
    settings_.Placement = PrintPlacement::UserDefined;
    settings_.Scale = scaleUpDown_->Position();
    settings_.OffsetX = offsetXUpDown_->Position();
    settings_.OffsetY = offsetYUpDown_->Position();
    ShowValues();
}

// ShowValues(false) keeps the box's text as typed while the user edits it.
void PrintWindow::onScaleEdited(const QString& text) {
    // Text that is not a number leaves the scale as it was.
    if (ParseScaleText(text.toStdString(), settings_.Scale)) ShowValues(false);
}

// On each tick only a full-page placement is recomputed from the current page; the centred and
// user-defined placements keep their values.
void PrintWindow::onTimer() {
    const bool fullPage = settings_.Placement == PrintPlacement::FullPage;
    if (fullPage) {
        const Bitmap24& result = program_.Images.Result;
        ApplyPlacement(settings_, CurrentPage(), result.Width(), result.Height());
    }
    // Text being typed into the scale box stays while the user types it.
    ShowValues(fullPage);
}

void PrintWindow::ShowValues(bool rewriteScaleBox) {
    // The orientation buttons' signals are blocked while they are set from settings_.
    const QSignalBlocker blockPortrait(portrait_), blockLandscape(landscape_);
    portrait_->setChecked(!settings_.Landscape);
    landscape_->setChecked(settings_.Landscape);
    QRadioButton* placement = settings_.Placement == PrintPlacement::FullPage ? fullPage_
                              : settings_.Placement == PrintPlacement::Centre ? centre_
                                                                              : userDefined_;
    placement->setChecked(true);
    scaleUpDown_->SetPosition(settings_.Scale);
    offsetXUpDown_->SetPosition(settings_.OffsetX);
    offsetYUpDown_->SetPosition(settings_.OffsetY);
    offsetXLabel_->setText(QString::number(settings_.OffsetX));
    offsetYLabel_->setText(QString::number(settings_.OffsetY));
    // The box is rewritten only when its text does not parse to the current scale: with scale 150,
    // "150" stays as typed, while "abc" becomes "150%".
    int shown = 0;
    const bool saysScale =
        ParseScaleText(scaleBox_->text().toStdString(), shown) && shown == settings_.Scale;
    if (rewriteScaleBox && !saysScale)
        scaleBox_->setText(QStringLiteral("%1%").arg(settings_.Scale));
    // update only schedules a paint event, which the event filter passes to PaintPreview.
    previewArea_->update();
}

void PrintWindow::ShowPrinterName() {
    // PDF output shows "PDF file", followed by the file's name once one has been chosen.
    if (printer_.outputFormat() == QPrinter::PdfFormat)
        printerBox_->setText(printer_.outputFileName().isEmpty()
                                 ? QStringLiteral("PDF file")
                                 : QStringLiteral("PDF file %1").arg(printer_.outputFileName()));
    else
        printerBox_->setText(printer_.printerName());
}

void PrintWindow::onPrinterSetup() {
    QPrintDialog dialog(&printer_, this);
    // PrintToFile lets the dialog switch to PDF output; the Ok button is relabelled because this
    // dialog does not print.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Here the dialog only chooses the printer; this window's OK prints.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    // The dialog's answer is ignored; the printer name and orientation are read from printer_
    // again either way.
    dialog.exec();
    ShowPrinterName();
    // Calling SetOrientation with the printer's own orientation re-places the picture and redraws
    // for whatever page the dialog left.
    SetOrientation(printer_.pageLayout().orientation() == QPageLayout::Landscape);
}

void PrintWindow::onPageSetup() {
    QPageSetupDialog dialog(&printer_, this);
    dialog.exec();
    SetOrientation(printer_.pageLayout().orientation() == QPageLayout::Landscape);
}

void PrintWindow::PaintPreview(QWidget* area) {
    QPainter painter(area);
    const QRect page = PreviewPageArea();
    if (page.isEmpty()) return;
    // A dark rectangle offset by kPreviewShadowOffset lies under the white page and shows as its
    // shadow.
    painter.fillRect(page.translated(kPreviewShadowOffset, kPreviewShadowOffset),
                     QColor(64, 64, 64));
    painter.fillRect(page, Qt::white);
    const Bitmap24& result = program_.Images.Result;
    // An empty result leaves only the blank page.
    if (result.Width() == 0 || result.Height() == 0) return;
    const PageRect picture = PreviewPicture();
    // What lies beyond the page is not printed either.
    painter.setClipRect(page);
    // The picture's rectangle is relative to the page, so it is shifted by the page's corner and
    // the result is scaled into it.
    painter.drawImage(
        QRect(page.left() + picture.Left, page.top() + picture.Top, picture.Width, picture.Height),
        WrapAsQImage(result));
}

void PrintWindow::ShowPrintError(const QString& message) {
    // With an override set, no message box appears.
    if (ErrorOverride) {
        ErrorOverride(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vellumaire"), message, QMessageBox::Ok,
                    this);
    box.exec();
}

bool PrintWindow::PrintAndClose() {
    const bool toPdf = printer_.outputFormat() == QPrinter::PdfFormat;
    // chosenName is kept so that the printer's own file name, which may be empty, is restored
    // after printing to the part file; an empty name makes the next print ask again.
    const QString chosenName = printer_.outputFileName();
    QString target = chosenName;
    if (toPdf && target.isEmpty()) {
        const QString suggested = SuggestedPdfName(program_.Images.SourceName);
        target = PdfFileDialogOverride
                     ? PdfFileDialogOverride(suggested)
                     : QFileDialog::getSaveFileName(this, Line(126), suggested,
                                                    QStringLiteral("PDF files (*.pdf)"));
        // A cancelled file dialog returns before hide, so the window stays open.
        if (target.isEmpty()) return false;
        // The extension is added when missing: "pic" becomes "pic.pdf", while "pic.PDF" stays as
        // it is.
        if (!target.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            target += QStringLiteral(".pdf");
    }
    // A PDF is written beside its target under another name and put in its place once
    // complete, so a failure leaves no half-written file.
    QString partName;
    if (toPdf) {
        // The part file lies in the target's folder under a hidden name, where QTemporaryFile
        // replaces the X's with unique characters; being in the same folder keeps the later rename
        // inside one file system.
        QTemporaryFile part(QFileInfo(target).absolutePath() +
                            QStringLiteral("/.vellumaire-XXXXXX.pdf"));
        // The file must outlive the QTemporaryFile object at the end of this block, because the
        // printer writes it and rename moves it; on failure it is removed by hand below.
        part.setAutoRemove(false);
        if (!part.open()) {
            ShowPrintError(QStringLiteral("Cannot write %1: %2").arg(target, part.errorString()));
            return false;
        }
        partName = part.fileName();
        printer_.setOutputFileName(partName);
    }

    const Bitmap24& result = program_.Images.Result;
    const PrintPage page = CurrentPage();
    // The placement is fitted to the page as it is at print time, so a full-page picture matches
    // the printer's real page.
    ApplyPlacement(settings_, page, result.Width(), result.Height());
    const PageRect where = PrintedPictureRect(page, settings_, result.Width(), result.Height());
    bool printed = false;
    {
        QPainter painter;
        if (painter.begin(&printer_)) {
            // The coordinates are printer pixels inside the printable area, which is first filled
            // white.
            painter.fillRect(QRect(0, 0, page.Width, page.Height), Qt::white);
            painter.drawImage(QRect(where.Left, where.Top, where.Width, where.Height),
                              WrapAsQImage(result));
            // Success depends on end, the step where the painter finishes its page.
            printed = painter.end();
        }
    }
    if (toPdf) {
        printer_.setOutputFileName(chosenName);
        if (printed) {
            // The new file gets the permissions a newly created file gets, or the old one's.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            struct stat old {};
            const QByteArray targetName = QFile::encodeName(target);
            // The part file takes an existing target's permission bits, or else 0666 less the
            // umask; with umask 022 that gives 0644.
            const mode_t mode =
                ::stat(targetName.constData(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
            // A failed chmod skips the rename; on POSIX, rename replaces an existing target in one
            // step.
            printed =
                ::chmod(QFile::encodeName(partName).constData(), mode) == 0 &&
                std::rename(QFile::encodeName(partName).constData(), targetName.constData()) == 0;
        }
        // The part file is removed after any failure, whether in painting, chmod or rename.
        if (!printed) QFile::remove(partName);
    }
    // From here on the window hides on success and on failure alike.
    hide();
    if (!printed)
        ShowPrintError(toPdf ? QStringLiteral("Cannot write %1.").arg(target)
                             : QStringLiteral("Cannot print on %1.").arg(printer_.printerName()));
    return printed;
}

// ---------------------------------------------------------------------------
// The main window's print command

void MainWindow::onPrint() {
    // Searching only direct children by the name "Form6" finds this main window's print window; it
    // is built on the first print, owned by the main window and kept for reuse.
    auto* window = findChild<PrintWindow*>(QStringLiteral("Form6"), Qt::FindDirectChildrenOnly);
    if (!window) window = new PrintWindow(program_, this);
    window->Open();
}

}  // namespace vm
