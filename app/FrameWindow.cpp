/*
 * Edits the frame part of the program's finishing settings in a fixed-size modal dialog and shows
 * a preview of the result. Each editing control writes straight into
 * program_.Parameters.Finishing() and then arms one single-shot timer. When the timer fires,
 * onPreviewTimer rebuilds the preview from those settings, the source picture and the stock
 * pictures, so a burst of changes costs one render. showEvent brings the style box in line with
 * the settings and shows only the controls of the current style. hideEvent stops the timer and
 * sets the hint pause. Texts come from numbered language lines and are reapplied on a language
 * change.
 */
#include "app/FrameWindow.h"

#include <QGuiApplication>

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolTip>

#include "app/HintTiming.h"
#include "app/Icons.h"
#include "app/ImageConvert.h"
#include "app/LanguageTexts.h"
#include "app/Program.h"
#include "core/Host.h"
#include "core/Progress.h"
#include "core/StockPictures.h"
#include "engine/FrameFinishing.h"
#include "engine/FramePreview.h"
#include "engine/StyleContext.h"

namespace vm {

namespace {

QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The alpha channel is dropped. QColor's red, green and blue are 0–255, so the casts lose nothing.
Rgb FromQColor(const QColor& c) {
    return Rgb{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue())};
}

// The colour is shown through a style sheet built from QColor::name() ("#rrggbb"). Each call
// replaces the button's previous sheet.
void PaintSwatch(QPushButton* swatch, Rgb c) {
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid black;").arg(ToQColor(c).name()));
}

// The style-list lines in FrameStyle order.
constexpr std::array<int, 6> kStyleLines = {121, 122, 123, 124, 125, 232};

}  // namespace

FrameWindow::FrameWindow(Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), program_(program) {
    setObjectName(QStringLiteral("TForm5"));
    setWindowIcon(ProgramIcon());
    setModal(true);
    // BuildControls has to run first, because ApplyTexts fills styleBox_ and the labels it
    // creates, and ShowSwatches paints the swatch buttons.
    BuildControls();
    ApplyTexts();
    // Starting a running QTimer restarts it, so with single-shot mode rapid edits merge into one
    // render after the last edit.
    previewTimer_.setSingleShot(true);
    connect(&previewTimer_, &QTimer::timeout, this, &FrameWindow::onPreviewTimer);
    // At creation: the swatches show the colours, the preview a white square.
    ShowSwatches();
    preview_ = BlankFramePreview();
    previewLabel_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));
}

// Text n of the active language's string table, read from std::string as UTF-8.
QString FrameWindow::Line(int n) const {
    return QString::fromStdString(program_.Parameters.Strings().Line(n));
}

void FrameWindow::BuildControls() {
    setFixedSize(440, 300);
    styleBox_ = new QComboBox(this);
    styleBox_->setObjectName(QStringLiteral("ComboBox1"));
    styleBox_->setGeometry(12, 12, 200, 24);
    // activated is emitted only for a user's choice, not for setCurrentIndex. So showEvent and
    // ApplyTexts can move the selection without writing the style back.
    connect(styleBox_, &QComboBox::activated, this, &FrameWindow::onStyleChosen);

    fillLabel_ = new QLabel(this);
    fillLabel_->setGeometry(12, 48, 110, 22);
    fillSwatch_ = new QPushButton(this);
    fillSwatch_->setObjectName(QStringLiteral("Shape1"));
    fillSwatch_->setGeometry(130, 48, 40, 22);
    connect(fillSwatch_, &QPushButton::clicked, this, [this] { onSwatchClicked(false); });
    lineLabel_ = new QLabel(this);
    lineLabel_->setGeometry(12, 78, 110, 22);
    lineSwatch_ = new QPushButton(this);
    lineSwatch_->setObjectName(QStringLiteral("Shape2"));
    lineSwatch_->setGeometry(130, 78, 40, 22);
    connect(lineSwatch_, &QPushButton::clicked, this, [this] { onSwatchClicked(true); });
    swapButton_ = new QPushButton(QStringLiteral("\u21C5"), this);
    swapButton_->setObjectName(QStringLiteral("SwapColours"));
    swapButton_->setGeometry(178, 62, 28, 24);
    connect(swapButton_, &QPushButton::clicked, this, &FrameWindow::onSwapColours);

    FrameSettings& frame = program_.Parameters.Finishing().Frame;
    marginLabel_ = new QLabel(this);
    marginLabel_->setGeometry(12, 112, 110, 22);
    marginBox_ = new QSpinBox(this);
    marginBox_->setObjectName(QStringLiteral("Edit1"));
    marginBox_->setRange(0, FrameSettings::kMaxMargin);
    // Caps typing at four characters. Digits beyond that never reach the spin box's value.
    marginBox_->findChild<QLineEdit*>()->setMaxLength(4);
    marginBox_->setGeometry(130, 112, 76, 24);
    // setValue comes before connect, so the starting value neither writes back to the settings nor
    // arms the preview. The same order holds for the other spin boxes.
    marginBox_->setValue(frame.FrameMargin);
    connect(marginBox_, &QSpinBox::valueChanged, this, [this](int v) {
        FrameSettings& f = program_.Parameters.Finishing().Frame;
        f.SetFrameMargin(v);
        // The brushstroke preview waits for the button's release on the up-down.
        if (f.FrameStyle != kBrushstrokeFrame) ArmPreview(300);
    });
    // The filter lets Enter close the window from this box and re-arms the preview on other keys.
    // For the brushstroke style it renders on mouse release.
    marginBox_->installEventFilter(this);

    distanceLabel_ = new QLabel(this);
    distanceLabel_->setGeometry(12, 144, 110, 22);
    distanceBox_ = new QSpinBox(this);
    distanceBox_->setObjectName(QStringLiteral("Edit2"));
    distanceBox_->setRange(0, FrameSettings::kMaxPanelDistance);
    distanceBox_->findChild<QLineEdit*>()->setMaxLength(4);
    distanceBox_->setGeometry(130, 144, 76, 24);
    distanceBox_->setValue(frame.PanelDistance);
    connect(distanceBox_, &QSpinBox::valueChanged, this, [this](int v) {
        program_.Parameters.Finishing().Frame.SetPanelDistance(v);
        ArmPreview(300);
    });
    distanceBox_->installEventFilter(this);

    // The distance, realistic and coloured boxes share one position. ShowStyleControls shows at
    // most one of them, since each belongs to a different style value.
    realisticBox_ = new QSpinBox(this);
    realisticBox_->setObjectName(QStringLiteral("UpDown2"));
    realisticBox_->setRange(1, FrameSettings::kRealisticFrameCount);
    realisticBox_->setGeometry(130, 144, 76, 24);
    realisticBox_->setValue(frame.RealisticFrameNumber);
    connect(realisticBox_, &QSpinBox::valueChanged, this, [this](int v) {
        program_.Parameters.Finishing().Frame.SetRealisticFrameNumber(v);
        // The combo item for this style carries the number, so its text is refreshed before the
        // preview is armed.
        UpdateNumberItems();
        ArmPreview(300);
    });
    colouredBox_ = new QSpinBox(this);
    colouredBox_->setObjectName(QStringLiteral("UpDown3"));
    colouredBox_->setRange(1, FrameSettings::kColouredFrameCount);
    colouredBox_->setGeometry(130, 144, 76, 24);
    colouredBox_->setValue(frame.ColouredFrameNumber);
    connect(colouredBox_, &QSpinBox::valueChanged, this, [this](int v) {
        program_.Parameters.Finishing().Frame.SetColouredFrameNumber(v);
        UpdateNumberItems();
        ArmPreview(300);
    });

    static constexpr std::array<const char*, 3> kMarkColours = {"#e00000", "#00b000", "#0030e0"};
    static constexpr std::array<const char*, 3> kSliderNames = {"TrackBar1", "TrackBar2",
                                                                "TrackBar3"};
    // Slider i passes its index to SetColourShift(i, v). With a 26-px pitch the sliders sit at y
    // 178, 204 and 230, ending at 252 above the OK button at 256. Each mark is 6 px lower, which
    // centres a 10-px square on a 22-px slider.
    for (int i = 0; i < 3; ++i) {
        shiftMarks_[i] = new QLabel(this);
        shiftMarks_[i]->setGeometry(12, 184 + 26 * i, 10, 10);
        shiftMarks_[i]->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(QLatin1String(kMarkColours[i])));
        QSlider* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QLatin1String(kSliderNames[i]));
        slider->setRange(-FrameSettings::kMaxColourShift, FrameSettings::kMaxColourShift);
        slider->setGeometry(28, 178 + 26 * i, 180, 22);
        // The slider is captured so the value tooltip appears beside it while dragging.
        connect(slider, &QSlider::valueChanged, this, [this, i, slider](int v) {
            program_.Parameters.Finishing().Frame.SetColourShift(i, v);
            QToolTip::showText(QCursor::pos(), QString::number(v), slider);
            ArmPreview(200);
        });
        shiftSliders_[i] = slider;
    }

    previewLabel_ = new QLabel(this);
    previewLabel_->setObjectName(QStringLiteral("Image1"));
    previewLabel_->setGeometry(228, 12, kFramePreviewSide, kFramePreviewSide);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setGeometry(228, 256, 200, 30);
    okButton_->setDefault(true);
    // The settings were already written as each control changed, so accepting only closes the
    // window.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

// clear() loses the selection, so the index is saved and restored around the refill. On the first
// call the box is empty and -1 is restored; showEvent later selects the style.
void FrameWindow::ApplyTexts() {
    setWindowTitle(Line(115));
    const int selected = styleBox_->currentIndex();
    styleBox_->clear();
    for (int line : kStyleLines) styleBox_->addItem(Line(line));
    styleBox_->setCurrentIndex(selected);
    // Runs after the refill because the plain lines would otherwise overwrite the numbered item
    // texts.
    UpdateNumberItems();
    fillLabel_->setText(Line(117));
    lineLabel_->setText(Line(118));
    marginLabel_->setText(Line(119));
    distanceLabel_->setText(Line(120));
    okButton_->setText(OkCaption(program_.Parameters.Strings()));
}

void FrameWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) ApplyTexts();
    QDialog::changeEvent(event);
}

// The realistic and coloured items carry their frame numbers.
void FrameWindow::UpdateNumberItems() {
    const FrameSettings& f = program_.Parameters.Finishing().Frame;
    // Skips the update until all six items exist. The style constants double as item indices
    // because kStyleLines follows FrameStyle order. For example, realistic number 3 gives
    // Line(123) + " 3".
    if (styleBox_->count() < 6) return;
    styleBox_->setItemText(kRealisticFrame,
                           Line(123) + QStringLiteral(" %1").arg(f.RealisticFrameNumber));
    styleBox_->setItemText(kColouredFrame,
                           Line(124) + QStringLiteral(" %1").arg(f.ColouredFrameNumber));
}

// Colours are reread from the settings because the swap and the colour dialog change them there.
void FrameWindow::ShowSwatches() {
    PaintSwatch(fillSwatch_, program_.Parameters.Finishing().FrameFillColour);
    PaintSwatch(lineSwatch_, program_.Parameters.Finishing().FrameLineColour);
}

// The fill swatch and margin stay visible for every style. The line colour and swap button appear
// only for the lined style, the distance only for the triptych, and the sliders only for the
// coloured style.
void FrameWindow::ShowStyleControls() {
    const int style = program_.Parameters.Finishing().Frame.FrameStyle;
    lineLabel_->setVisible(style == kLinedFrame);
    lineSwatch_->setVisible(style == kLinedFrame);
    swapButton_->setVisible(style == kLinedFrame);
    distanceLabel_->setVisible(style == kTriptychFrame);
    distanceBox_->setVisible(style == kTriptychFrame);
    realisticBox_->setVisible(style == kRealisticFrame);
    colouredBox_->setVisible(style == kColouredFrame);
    for (int i = 0; i < 3; ++i) {
        shiftSliders_[i]->setVisible(style == kColouredFrame);
        shiftMarks_[i]->setVisible(style == kColouredFrame);
    }
}

void FrameWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Hints show at once while the window is open.
    SetHintPause(0);
    const FrameSettings& f = program_.Parameters.Finishing().Frame;
    // Only the style index is synchronised here. The spin boxes keep the values they were given or
    // edited to.
    styleBox_->setCurrentIndex(f.FrameStyle);
    ShowStyleControls();
    ShowSwatches();
    // Arms a render on every show so the preview reflects the current source picture.
    ArmPreview(200);
}

void FrameWindow::hideEvent(QHideEvent* event) {
    // Stops a pending render so nothing is painted after the window has closed.
    previewTimer_.stop();
    SetHintPause(kHintPauseAfterFrames);
    QDialog::hideEvent(event);
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == marginBox_ || watched == distanceBox_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter closes the window like OK. Returning true keeps the spin box from
        // handling the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        // The filter runs before the spin box handles the key. In most styles a key that changes
        // the value then emits valueChanged, which restarts the timer at 300 ms. In brushstroke
        // style the margin handler does not arm the timer, so the 500 ms delay stands.
        ArmPreview(500);
    }
    // In brushstroke style the margin's valueChanged does not arm the timer, so pressing the
    // up-down arrows renders once, 100 ms after the button is released, instead of on every step.
    if (watched == marginBox_ && event->type() == QEvent::MouseButtonRelease &&
        program_.Parameters.Finishing().Frame.FrameStyle == kBrushstrokeFrame)
        ArmPreview(100);
    return QDialog::eventFilter(watched, event);
}

void FrameWindow::ArmPreview(int ms) {
    // Restarting replaces any pending delay. PendingPreviewDelay reports the newest one.
    previewTimer_.start(ms);
}

void FrameWindow::onPreviewTimer() {
    // The program's own stock pictures are used when present, and the shared set otherwise.
    const StockPictures& stock =
        program_.Resources.Stock ? *program_.Resources.Stock : StockPictures::Shared();
    preview_ = FramePreview(program_.Parameters.Finishing(), program_.Images.Source, stock);
    if (program_.Parameters.Finishing().Frame.FrameStyle == kBrushstrokeFrame) {
        // The strokes of the corner view are painted as in the finishing, quietly and
        // without the drawing-parameters window's preview, which would otherwise make
        // the stroke routine draw nothing while that window is open behind this one.
        RunState quiet{.Quiet = true};
        HeadlessHost host;
        ProgressSink sink(quiet, host);
        EffectContext context = MakeStyleContext(program_.Rng, sink, program_.Parameters,
                                                 program_.Images, &stock, nullptr, nullptr);
        const QCursor wait(Qt::WaitCursor);
        // The override cursor is pushed only around the brushstroke painting, the slow step, and
        // popped right after it.
        QGuiApplication::setOverrideCursor(wait);
        PaintBrushstrokePreview(preview_, program_.Parameters, context);
        QGuiApplication::restoreOverrideCursor();
    }
    // The swatches are repainted as well, so a colour change and its preview appear together.
    ShowSwatches();
    previewLabel_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));
}

void FrameWindow::onStyleChosen(int index) {
    // The item index is the FrameStyle value, because the items were added in FrameStyle order.
    program_.Parameters.Finishing().Frame.SetFrameStyle(index);
    ShowStyleControls();
    ArmPreview(200);
}

void FrameWindow::onSwatchClicked(bool line) {
    FinishingSettings& f = program_.Parameters.Finishing();
    // A reference into the settings, so the assignment below writes the chosen colour straight
    // into them.
    Rgb& colour = line ? f.FrameLineColour : f.FrameFillColour;
    std::optional<Rgb> chosen;
    // ColourDialogOverride replaces the modal dialog whenever it is set.
    if (ColourDialogOverride) {
        chosen = ColourDialogOverride(colour);
    } else {
        const QColor c = QColorDialog::getColor(ToQColor(colour), this);
        if (c.isValid()) chosen = FromQColor(c);
    }
    // A cancelled dialog (invalid QColor or no value) keeps the colour, but the swatches are still
    // repainted and the preview re-armed.
    if (chosen) colour = *chosen;
    ShowSwatches();
    ArmPreview(200);
}

void FrameWindow::onSwapColours() {
    FinishingSettings& f = program_.Parameters.Finishing();
    std::swap(f.FrameFillColour, f.FrameLineColour);
    ShowSwatches();
    // The swap uses the shortest delay of the window's controls.
    ArmPreview(50);
}

}  // namespace vm
