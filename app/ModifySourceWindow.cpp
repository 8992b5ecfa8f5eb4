/*
 * Runs the modify-source dialog: five sliders whose values, read together by Adjustments, are
 * applied either to a sample cut from the source or to the whole source. Slider changes and sample
 * drags restart a 200 ms single-shot timer. Its tick calls Proceed in sample mode, which cuts,
 * adjusts and shows the sample again, while "Apply" calls Proceed in apply mode on the source
 * itself. changesPending_ is -1 while there is nothing to apply and 1 once a slider changed. The
 * program's State.Busy is raised around each Proceed, and while it is set onApply returns without
 * doing anything.
 */
#include "app/ModifySourceWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "app/ImageConvert.h"
#include "app/Program.h"
#include "i18n/StringTable.h"

namespace vm {

namespace {

// One slider's object name, its range and the StringTable line of its caption, which ApplyTexts
// reads.
struct SliderFacts {
    const char* name;
    int minimum, maximum, captionLine;
};
constexpr SliderFacts kSliders[5] = {
    {"TrackBar1", -100, 100, 159}, {"TrackBar2", -100, 100, 160}, {"TrackBar3", -100, 100, 161},
    {"TrackBar4", -5, 5, 162},     {"TrackBar5", 0, 9, 163},
};

}  // namespace

ModifySourceWindow::ModifySourceWindow(Program& program, QWidget* parent)
    : QDialog(parent), program_(program) {
    setObjectName(QStringLiteral("TForm11"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* grid = new QGridLayout(this);
    // Each slider takes two grid rows: its caption across both columns in row 2i, then the slider
    // and its value label in row 2i+1, so slider 3 (i = 2) uses rows 4 and 5.
    for (int i = 0; i < 5; ++i) {
        const SliderFacts& facts = kSliders[i];
        captions_[i] = new QLabel(this);
        sliders_[i] = new QSlider(Qt::Horizontal, this);
        sliders_[i]->setObjectName(QLatin1String(facts.name));
        sliders_[i]->setRange(facts.minimum, facts.maximum);
        sliders_[i]->setMinimumWidth(220);
        values_[i] = new QLabel(QStringLiteral("0"), this);
        values_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        values_[i]->setMinimumWidth(36);
        grid->addWidget(captions_[i], 2 * i, 0, 1, 2);
        grid->addWidget(sliders_[i], 2 * i + 1, 0);
        grid->addWidget(values_[i], 2 * i + 1, 1);
        // i is captured by value, so each slider reports its own index.
        connect(sliders_[i], &QSlider::valueChanged, this,
                [this, i](int value) { SliderMoved(i, value); });
        // A release after a drag computes the sample; the focus goes to the OK button.
        connect(sliders_[i], &QSlider::sliderReleased, this, [this] {
            // A release always counts as a change, since SliderMoved held back the timer while the
            // button was down.
            changesPending_ = 1;
            timer_.start(200);
            applyButton_->setFocus();
        });
    }
    samplePicture_ = new QLabel(this);
    samplePicture_->setObjectName(QStringLiteral("Image1"));
    samplePicture_->setFixedSize(kSampleSide, kSampleSide);
    samplePicture_->setCursor(Qt::OpenHandCursor);
    // The filter turns presses, moves and releases on the sample into drags of it.
    samplePicture_->installEventFilter(this);
    // The sample spans rows 0 to 7 in column 2, beside the first four sliders.
    grid->addWidget(samplePicture_, 0, 2, 8, 1, Qt::AlignTop);
    resetButton_ = new QPushButton(this);
    resetButton_->setObjectName(QStringLiteral("Button3"));
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("Button1"));
    applyButton_ = new QPushButton(this);
    applyButton_->setObjectName(QStringLiteral("Button2"));
    applyButton_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetButton_);
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addWidget(applyButton_);
    // Row 10 puts the buttons below the last slider's rows 8 and 9.
    grid->addLayout(buttons, 10, 0, 1, 3);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ModifySourceWindow::onTimer);
    connect(resetButton_, &QPushButton::clicked, this, &ModifySourceWindow::onReset);
    connect(cancelButton_, &QPushButton::clicked, this, &ModifySourceWindow::close);
    connect(applyButton_, &QPushButton::clicked, this, &ModifySourceWindow::onApply);
    // The default reads the real pointer's buttons; as a public member it can be replaced.
    LeftButtonHeld = [] { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; };
}

void ModifySourceWindow::ApplyTexts(const StringTable& strings) {
    // Every text comes from the string table by line number.
    auto line = [&strings](int n) { return QString::fromStdString(strings.Line(n)); };
    setWindowTitle(line(158));
    for (int i = 0; i < 5; ++i) captions_[i]->setText(line(kSliders[i].captionLine));
    resetButton_->setText(line(164));
    cancelButton_->setText(line(137));
    applyButton_->setText(line(165));
}

SourceAdjustments ModifySourceWindow::Adjustments() const {
    // Ranges come from kSliders: -100 to 100 for the first three, -5 to 5 for blur or sharpen, 0
    // to 9 for simplification.
    return {.Luminosity = sliders_[0]->value(),
            .Contrast = sliders_[1]->value(),
            .Saturation = sliders_[2]->value(),
            .BlurSharpen = sliders_[3]->value(),
            .Simplification = sliders_[4]->value()};
}

void ModifySourceWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    changesPending_ = -1;
    const Bitmap24& source = program_.Images.Source;
    // The sample starts at (110, 0), moved inside a source too small for it there.
    origin_ = ClampSampleOrigin(SampleOrigin{}, source.Width(), source.Height());
    sample_ = CutSample(source, origin_);
    OutlineSample(sample_);
    ShowSample();
    // onReset moves any slider not at 0 back to it, and its valueChanged sets changesPending_ to 1
    // and starts the timer; the next two lines undo both, so opening the window counts as no
    // change.
    onReset();
    changesPending_ = -1;
    timer_.stop();
    if (OnActivated) OnActivated();
    resetButton_->setFocus();
    program_.State.StopRequested = true;
}

void ModifySourceWindow::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
}

void ModifySourceWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A pending recomputation is dropped and any drag ended; OnClosed runs on every hide, whether
    // from Cancel, Apply or the window's close button.
    timer_.stop();
    dragging_ = false;
    if (OnClosed) OnClosed();
}

void ModifySourceWindow::onReset() {
    // setValue emits valueChanged only for a slider not already at 0.
    for (QSlider* slider : sliders_) slider->setValue(0);
}

void ModifySourceWindow::SliderMoved(int i, int value) {
    values_[static_cast<size_t>(i)]->setText(QString::number(value));
    // While the left button is held (a slider drag) only the number follows; the sample waits for
    // sliderReleased. Any other change restarts the 200 ms timer, so a run of key presses computes
    // the sample once, 200 ms after the last.
    if (LeftButtonHeld && LeftButtonHeld()) return;
    changesPending_ = 1;
    timer_.start(200);
}

void ModifySourceWindow::ShowSample() {
    samplePicture_->setPixmap(QPixmap::fromImage(ToQImage(sample_)));
}

void ModifySourceWindow::onTimer() {
    timer_.stop();
    // Busy is raised before Proceed, which raises it again and drops it at its end.
    program_.State.Busy = true;
    Proceed(Mode::Sample);
}

void ModifySourceWindow::Proceed(Mode mode) {
    RunState& state = program_.State;
    state.Busy = true;
    WorkingImages& images = program_.Images;
    ProgressSink progress(state, program_.Host);
    if (mode == Mode::Sample) {
        // Sample mode starts from a fresh cut of the unadjusted source each time, so adjustments
        // never stack on the sample; the outline is drawn again after adjusting, so the shown
        // outline does not carry the adjustments.
        sample_ = CutSample(images.Source, origin_);
        OutlineSample(sample_);
        ApplySourceAdjustments(sample_, Adjustments(), images.SourceMeanColour, progress);
        OutlineSample(sample_);
    } else {
        // Apply mode changes the source in place and cuts the sample from the result;
        // changesPending_ goes back to -1 because nothing is left to apply.
        ApplySourceAdjustments(images.Source, Adjustments(), images.SourceMeanColour, progress);
        sample_ = CutSample(images.Source, origin_);
        OutlineSample(sample_);
        changesPending_ = -1;
    }
    ShowSample();
    state.Busy = false;
}

void ModifySourceWindow::onApply() {
    timer_.stop();
    // While a computation runs, the click does nothing and the window stays open.
    if (program_.State.Busy) return;
    // With no change pending the source is left as it is, yet OnSourceApplied still runs and the
    // window closes.
    if (changesPending_ > 0) Proceed(Mode::Apply);
    if (OnSourceApplied) OnSourceApplied();
    close();
}

void ModifySourceWindow::DragSample(int dx, int dy) {
    const Bitmap24& source = program_.Images.Source;
    // The origin moves against the pointer: dragging 10 pixels right makes X 10 smaller, so the
    // picture follows the hand, and clamping keeps the sample inside the source.
    origin_ = ClampSampleOrigin({origin_.X - dx, origin_.Y - dy}, source.Width(), source.Height());
    // During a drag the sample is shown cut and outlined but unadjusted; the timer started on
    // release brings the adjustments back.
    sample_ = CutSample(source, origin_);
    OutlineSample(sample_);
    ShowSample();
}

bool ModifySourceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != samplePicture_) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            dragging_ = true;
            // Deltas are taken between global screen positions.
            lastDrag_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            return true;
        case QEvent::MouseMove:
            if (dragging_) {
                const QPoint p = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                DragSample(p.x() - lastDrag_.x(), p.y() - lastDrag_.y());
                lastDrag_ = p;
            }
            // Moves without a press on the sample are swallowed as well.
            return true;
        case QEvent::MouseButtonRelease:
            if (dragging_) {
                dragging_ = false;
                // The release starts the timer without setting changesPending_: moving the sample
                // alone leaves nothing to apply to the source.
                timer_.start(200);
            }
            return true;
        default:
            return QDialog::eventFilter(watched, event);
    }
}

}  // namespace vm
