/*
 * Edits the text settings held in the program's finishing parameters and keeps a live preview of
 * the text on the result picture through a TextPreview. Showing the window lifts some main-window
 * shortcuts and calls Activate, which saves the background under the text, sets TextReady and
 * draws the first preview. Each later edit writes straight into the settings and calls Redraw,
 * which recomputes ranges and position, erases the old preview and writes the new one. OK writes
 * the text for good and records it in the history. Hiding takes the preview off and restores the
 * shortcuts.
 */
#include "app/TextWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/Icons.h"
#include "app/LanguageTexts.h"
#include "app/MainActions.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/QtTextRasteriser.h"
#include "engine/WindowSide.h"
#include "frames/FrameRoutines.h"

namespace vm {

namespace {

// Every control reads and writes these settings directly, so Cancel keeps the edits in them; it
// only closes, and hideEvent takes the preview off.
TextSettings& Settings(Program& program) {
    return program.Parameters.Finishing().Text;
}

// The main menu's commands whose keys are typed into the text: their shortcuts are
// lifted while the window is shown.
constexpr ActionId kTypedKeyCommands[] = {ActionId::Paste, ActionId::Copy, ActionId::RotateLeft,
                                          ActionId::RotateRight};

}  // namespace

TextWindow::TextWindow(Program& program, MainWindow& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), program_(program), main_(main) {
    setObjectName(QStringLiteral("TForm9"));
    setWindowIcon(ProgramIcon());
    // ApplyTexts labels and fills the widgets, so they must exist first.
    BuildControls();
    ApplyTexts();
}

QString TextWindow::Line(int n) const {
    return QString::fromStdString(program_.Parameters.Strings().Line(n));
}

void TextWindow::BuildControls() {
    setFixedSize(420, 220);
    textBox_ = new QLineEdit(this);
    textBox_->setObjectName(QStringLiteral("Edit1"));
    textBox_->setGeometry(12, 12, 396, 26);
    // Setting the stored text here also emits textChanged. TextReady is still false at this point,
    // so the handler only stores the text back.
    textBox_->setText(QString::fromStdString(Settings(program_).Text));
    connect(textBox_, &QLineEdit::textChanged, this, [this](const QString& text) {
        Settings(program_).Text = text.toStdString();
        // Before the first Activate there is no saved background, so only the setting changes.
        if (preview_.TextReady) Redraw();
    });
    fontButton_ = new QPushButton(this);
    fontButton_->setObjectName(QStringLiteral("BitBtn1"));
    fontButton_->setGeometry(12, 48, 120, 28);
    connect(fontButton_, &QPushButton::clicked, this, &TextWindow::onFont);
    colourButton_ = new QPushButton(this);
    colourButton_->setObjectName(QStringLiteral("BitBtn2"));
    colourButton_->setGeometry(140, 48, 120, 28);
    connect(colourButton_, &QPushButton::clicked, this, &TextWindow::onColour);
    shadowBox_ = new QCheckBox(this);
    shadowBox_->setObjectName(QStringLiteral("CheckBox1"));
    shadowBox_->setGeometry(272, 50, 136, 24);
    shadowBox_->setChecked(Settings(program_).Shadow);
    // clicked and activated fire only on user action, not when the code sets the state.
    connect(shadowBox_, &QCheckBox::clicked, this, [this](bool on) {
        Settings(program_).Shadow = on;
        Redraw();
    });
    positionBox_ = new QComboBox(this);
    positionBox_->setObjectName(QStringLiteral("ComboBox1"));
    positionBox_->setGeometry(12, 88, 248, 26);
    connect(positionBox_, &QComboBox::activated, this, &TextWindow::onPositionChosen);

    xBar_ = new QScrollBar(Qt::Horizontal, this);
    xBar_->setObjectName(QStringLiteral("ScrollBar1"));
    xBar_->setGeometry(12, 126, 300, 20);
    yBar_ = new QScrollBar(Qt::Horizontal, this);
    yBar_->setObjectName(QStringLiteral("ScrollBar2"));
    yBar_->setGeometry(12, 154, 300, 20);
    xBox_ = new QLineEdit(this);
    xBox_->setObjectName(QStringLiteral("Edit2"));
    xBox_->setGeometry(322, 124, 86, 24);
    yBox_ = new QLineEdit(this);
    yBox_->setObjectName(QStringLiteral("Edit3"));
    yBox_->setGeometry(322, 152, 86, 24);
    for (QScrollBar* bar : {xBar_, yBar_}) {
        connect(bar, &QScrollBar::valueChanged, this, &TextWindow::onScrolled);
        // The filter switches to the user-defined position when the user turns to one of the
        // position controls.
        bar->installEventFilter(this);
    }
    connect(xBox_, &QLineEdit::editingFinished, this, [this] { onNumberBoxEdited(xBox_, xBar_); });
    connect(yBox_, &QLineEdit::editingFinished, this, [this] { onNumberBoxEdited(yBox_, yBar_); });
    xBox_->installEventFilter(this);
    yBox_->installEventFilter(this);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setGeometry(212, 184, 96, 28);
    connect(okButton_, &QPushButton::clicked, this, &TextWindow::onOk);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("Button3"));
    cancelButton_->setGeometry(312, 184, 96, 28);
    connect(cancelButton_, &QPushButton::clicked, this, &TextWindow::onCancel);
}

void TextWindow::ApplyTexts() {
    setWindowTitle(Line(138));
    textBox_->setPlaceholderText(Line(139));
    fontButton_->setText(Line(140));
    colourButton_->setText(Line(141));
    shadowBox_->setText(Line(152));
    okButton_->setText(OkCaption(program_.Parameters.Strings()));
    cancelButton_->setText(Line(137));
    const int selected = positionBox_->currentIndex();
    positionBox_->clear();
    for (int line = 142; line <= 151; ++line) positionBox_->addItem(Line(line));
    positionBox_->setCurrentIndex(selected);
}

void TextWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) ApplyTexts();
    QWidget::changeEvent(event);
}

TextLayout TextWindow::Layout() const {
    const FinishingSettings& f = program_.Parameters.Finishing();
    return MeasureLayout(f.Text, program_.Images.Result, program_.Images.Source.Width(),
                         program_.Images.Source.Height(), f.AddFrame, program_.TextGlyphs);
}

// The scroll bars reach from -(1.5 x the text's width) to the result's size.
void TextWindow::SetScrollRanges() {
    const TextLayout l = Layout();
    const QSignalBlocker bx(xBar_), by(yBar_);
    // For a text 200 pixels wide with its space, x runs from -300 to the result's width. Signals
    // are blocked because setRange can clamp the value, which would otherwise run onScrolled,
    // overwrite TextX and TextY, and recurse into Redraw.
    xBar_->setRange(-(l.WithSpace.Width * 150 / 100), l.ResultWidth);
    yBar_->setRange(-(l.WithSpace.Height * 150 / 100), l.ResultHeight);
}

void TextWindow::SetPos() {
    // The boxes show the bars' values read back after setValue, which clamps p into the ranges
    // just set.
    const TextPoint p = vm::SetPos(Settings(program_).EffectivePosition(), Layout(),
                                   {xBar_->value(), yBar_->value()});
    const QSignalBlocker bx(xBar_), by(yBar_);
    xBar_->setValue(p.X);
    yBar_->setValue(p.Y);
    xBox_->setText(QString::number(xBar_->value()));
    yBox_->setText(QString::number(yBar_->value()));
}

void TextWindow::Redraw() {
    if (!preview_.TextReady) return;
    // Ranges come first, so the new position is clamped to the current layout.
    SetScrollRanges();
    SetPos();
    // A run draws on the result: the preview waits until it has ended.
    if (program_.State.Busy) return;
    Bitmap24& result = program_.Images.Result;
    // The old preview comes off before the new one is written, so only one copy of the text is on
    // the result.
    if (preview_.TextPlaced) preview_.EraseText(result);
    preview_.WriteText(result, Settings(program_), {xBar_->value(), yBar_->value()},
                       Layout().WithSpace, program_.TextGlyphs);
    preview_.TextPlaced = true;
    RefreshResult();
}

void TextWindow::RefreshResult() {
    main_.RefreshPictures();
}

void TextWindow::Activate() {
    TextSettings& s = Settings(program_);
    positionBox_->setCurrentIndex(s.EffectivePosition());
    // A preview still on the result only needs redrawing with the current settings.
    if (preview_.TextPlaced) {
        Redraw();
        return;
    }
    SetScrollRanges();
    // Stored coordinates are restored only for the user-defined position, and only when
    // non-negative; SetPos in Redraw computes the other positions.
    if (s.EffectivePosition() == 0) {
        const QSignalBlocker bx(xBar_), by(yBar_);
        if (s.TextX >= 0) xBar_->setValue(s.TextX);
        if (s.TextY >= 0) yBar_->setValue(s.TextY);
    }
    // The background is saved before TextPlaced is set, so the first EraseText in Redraw has
    // something to put back.
    preview_.SaveBackground(program_.Images.Result, {xBar_->value(), yBar_->value()},
                            Layout().WithSpace);
    preview_.TextPlaced = true;
    xBox_->setText(QString::number(xBar_->value()));
    yBox_->setText(QString::number(yBar_->value()));
    // TextReady is set last because Redraw returns at once until it is set.
    preview_.TextReady = true;
    Redraw();
}

void TextWindow::showEvent(QShowEvent* event) {
    for (ActionId id : kTypedKeyCommands)
        if (QAction* action = main_.Action(id)) action->setShortcut(QKeySequence());
    QWidget::showEvent(event);
    Activate();
}

void TextWindow::hideEvent(QHideEvent* event) {
    for (ActionId id : kTypedKeyCommands)
        if (QAction* action = main_.Action(id))
            action->setShortcut(QKeySequence(ActionRowFor(id).Shortcut));
    // onOk clears TextPlaced before closing, so the text it wrote stays; otherwise the preview is
    // erased and the result shown without it.
    if (preview_.TextPlaced) {
        preview_.EraseText(program_.Images.Result);
        preview_.TextPlaced = false;
        RefreshResult();
    }
    QWidget::hideEvent(event);
}

void TextWindow::TakeOffPreview() {
    // Unlike hideEvent, this does not refresh the main window's pictures.
    if (!preview_.TextPlaced) return;
    preview_.EraseText(program_.Images.Result);
    preview_.TextPlaced = false;
}

void TextWindow::ResultReplaced() {
    // A preview still shown on the new result is kept. Otherwise the flag is cleared without
    // EraseText, because the kept background belongs to the old result.
    if (preview_.TextPlaced && preview_.ShowsPreview(program_.Images.Result)) return;
    preview_.TextPlaced = false;
    if (isVisible() && preview_.TextReady && !program_.State.Busy) Redraw();
}

bool TextWindow::TextContains(QPoint point) const {
    if (!preview_.TextPlaced) return false;
    const TextExtent alone = Layout().Alone;
    // Uses half-open bounds and the size of the text alone, not with its space. With TextLeft 100
    // and width 80, x from 100 to 179 hits.
    return point.x() >= preview_.TextLeft && point.x() < preview_.TextLeft + alone.Width &&
           point.y() >= preview_.TextTop && point.y() < preview_.TextTop + alone.Height;
}

void TextWindow::BeginTextDrag() {
    // Switching to the user-defined position first stops Redraw's SetPos from pulling the text
    // back to a fixed position.
    ChooseUserDefined();
}

void TextWindow::DragTextTo(QPoint point) {
    const TextExtent alone = Layout().Alone;
    // Bar values are the text's top-left corner. For point (300, 200) and a 100 x 40 text they
    // become 250 and 180, clamped to the ranges. These setValue calls are not blocked, so
    // onScrolled stores the coordinates and redraws.
    xBar_->setValue(point.x() - alone.Width / 2);
    yBar_->setValue(point.y() - alone.Height / 2);
    xBox_->setText(QString::number(xBar_->value()));
    yBox_->setText(QString::number(yBar_->value()));
}

void TextWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
}

void TextWindow::onOk() {
    // The preview comes off, then the text is written for good at the preview's last place,
    // TextLeft and TextTop. TextPlaced is cleared before close(), so hideEvent does not erase the
    // written text.
    Bitmap24& result = program_.Images.Result;
    preview_.EraseText(result);
    WriteTextAt(result, Settings(program_), preview_.TextLeft, preview_.TextTop,
                program_.TextGlyphs);
    preview_.TextPlaced = false;
    // The finished result is saved to the history, and the main window's undo and redo states are
    // brought up to date.
    program_.Images.SaveToHistory(kResultSide, program_.Parameters.StyleBoxText());
    main_.UndoRedoChanged(program_.Images.UndoEnabled(), program_.Images.RedoEnabled());
    RefreshResult();
    close();
}

void TextWindow::onCancel() {
    close();
}

void TextWindow::onFont() {
    TextSettings& s = Settings(program_);
    std::optional<TextFont> chosen;
    if (FontDialogOverride) {
        chosen = FontDialogOverride(s.EffectiveFont());
    } else {
        bool ok = false;
        QFont current = MakeTextQFont(s.EffectiveFont());
        current.setPointSize(s.EffectiveSize());
        const QFont f = QFontDialog::getFont(&ok, current, this);
        if (ok) {
            TextFont t;
            t.Name = f.family().toStdString();
            // Fonts sized in pixels report a point size of -1; the current size is kept then.
            t.Size = f.pointSize() > 0 ? f.pointSize() : s.EffectiveSize();
            t.Bold = f.bold();
            t.Italic = f.italic();
            t.Underline = f.underline();
            t.StrikeOut = f.strikeOut();
            chosen = t;
        }
    }
    if (chosen) {
        s.Font = *chosen;
        s.TextSize = chosen->Size;
    }
    // Redraw runs even when the dialog is cancelled and nothing changed.
    Redraw();
}

void TextWindow::onColour() {
    TextSettings& s = Settings(program_);
    const Rgb current = s.EffectiveColour();
    std::optional<Rgb> chosen;
    if (ColourDialogOverride) {
        chosen = ColourDialogOverride(current);
    } else {
        const QColor c = QColorDialog::getColor(QColor(current.r, current.g, current.b), this);
        // A cancelled colour dialog returns an invalid colour, which leaves the setting and
        // preview as they were.
        if (c.isValid())
            chosen = Rgb{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                         static_cast<uint8_t>(c.blue())};
    }
    if (chosen) {
        s.TextColour = ColourNumber(*chosen);
        Redraw();
    }
}

void TextWindow::onPositionChosen(int index) {
    // Index 0 is the user-defined position; for the others, SetPos in Redraw places the text.
    Settings(program_).TextPosition = index;
    Redraw();
}

void TextWindow::onScrolled() {
    TextSettings& s = Settings(program_);
    xBox_->setText(QString::number(xBar_->value()));
    yBox_->setText(QString::number(yBar_->value()));
    // Coordinates are stored on every move, so Activate can restore them on the next show.
    s.TextX = xBar_->value();
    s.TextY = yBar_->value();
    // While the window is hidden, only the controls and settings change.
    if (isVisible()) Redraw();
}

// A whole number from 0 to the bar's maximum moves the bar; anything else is
// replaced by the bar's position.
void TextWindow::onNumberBoxEdited(QLineEdit* box, QScrollBar* bar) {
    ChooseUserDefined();  // the box was entered to type into it
    const std::string text = box->text().toStdString();
    // At most nine characters keep toInt within int's range, up to 999999999. With a bar maximum
    // of 800, "500" moves the bar and redraws through onScrolled. "900", "" or "abc" put the bar's
    // value back in the box instead.
    bool ok = !text.empty() && IsNumber(text) && text.size() <= 9;
    const int value = ok ? box->text().toInt() : 0;
    if (ok && value <= bar->maximum())
        bar->setValue(value);
    else
        box->setText(QString::number(bar->value()));
}

void TextWindow::ChooseUserDefined() {
    // setCurrentIndex does not emit activated, so the setting is written here too; no redraw
    // follows.
    positionBox_->setCurrentIndex(0);
    Settings(program_).TextPosition = 0;
}

bool TextWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool positionControl =
        watched == xBar_ || watched == yBar_ || watched == xBox_ || watched == yBox_;
    // Focus entering any of the four controls switches to the user-defined position. So does the
    // pointer entering or pressing on a bar; merely hovering over a bar is enough.
    if (positionControl &&
        (event->type() == QEvent::FocusIn ||
         ((watched == xBar_ || watched == yBar_) &&
          (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress))))
        ChooseUserDefined();
    // Returning the base result lets every event go on to its normal handling.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vm
