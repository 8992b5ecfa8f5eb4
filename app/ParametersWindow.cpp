#include "app/ParametersWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

#include "app/Icons.h"
#include "app/ImageConvert.h"
#include "app/MainWindow.h"
#include "app/Opacity.h"
#include "app/Program.h"
#include "app/StyleList.h"
#include "core/Canvas.h"
#include "core/Resample.h"
#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/ParameterFile.h"
#include "engine/Preview.h"
#include "engine/PreviewPicture.h"
#include "engine/StyleCatalogue.h"

namespace vm {

// The 200 x 200 preview picture Image2; dragging in it pans the region.
class PreviewCanvas : public QWidget {
  public:
    PreviewCanvas(ParametersWindow& window, const Bitmap24& picture, QWidget* parent)
        : QWidget(parent), window_(window), picture_(picture) {
        setObjectName(QStringLiteral("Image2"));
        setFixedSize(200, 200);
        setCursor(Qt::OpenHandCursor);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, WrapAsQImage(picture_));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) window_.Image2MouseDown(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        window_.Image2MouseMove(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) window_.Image2MouseUp();
    }

  private:
    ParametersWindow& window_;
    const Bitmap24& picture_;
};

namespace {

// Slot k of the table sits at this row of the window (slot order TrackBar1, 2, 5, 3, 4).
const char* const kSliderNames[5] = {"TrackBar1", "TrackBar2", "TrackBar5", "TrackBar3",
                                     "TrackBar4"};
const char* const kCaptionNames[5] = {"Label1", "Label2", "Label4", "Label8", "Label16"};
const char* const kValueNames[5] = {"Label5", "Label6", "Label7", "Label9", "Label15"};

constexpr int kContentHeight = 516;
constexpr int kSliderLeft = 246;
constexpr int kRowTop = 58;
constexpr int kRowStep = 41;

bool LeftButtonHeld() {
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

QString Line(const Program& program, int n) {
    return QString::fromStdString(program.Parameters.Strings().Line(n));
}

}  // namespace

ParametersWindow::ParametersWindow(Program& program, MainWindow& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), program_(program), main_(main) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowIcon(ProgramIcon());
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Fully transparent until the first activation has drawn the picture.
    SetOpacity(this, 1);
    BuildControls();
    ApplyTexts();
    timer1_.OnTick = [this] { Timer1Timer(); };
    qApp->installEventFilter(this);
    Edit1Change(program_.Parameters.SelectedRow());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

ParametersWindow::~ParametersWindow() {
    qApp->removeEventFilter(this);
}

int ParametersWindow::SourceWidth() const {
    return program_.Images.Source.Width();
}
int ParametersWindow::SourceHeight() const {
    return program_.Images.Source.Height();
}

// ---------------------------------------------------------------------------
// Controls

void ParametersWindow::BuildControls() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = menuBar_->addMenu(QString());
    QAction* load = file->addAction(QString(), this, &ParametersWindow::Loadparameters1Click);
    load->setObjectName(QStringLiteral("Loadparameters1"));
    QAction* save = file->addAction(QString(), this, &ParametersWindow::Saveparameters1Click);
    save->setObjectName(QStringLiteral("Saveparameters1"));
    file->addSeparator();
    QAction* reset = file->addAction(QString(), this, &ParametersWindow::Resetparameters1Click);
    reset->setObjectName(QStringLiteral("Resetparameters1"));

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("Content"));

    label3_ = new QLabel(content_);
    label3_->setObjectName(QStringLiteral("Label3"));
    edit1_ = new QLineEdit(content_);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setReadOnly(true);
    edit1_->setCursor(Qt::PointingHandCursor);
    edit1_->setFocusPolicy(Qt::NoFocus);
    edit1_->installEventFilter(this);
    dropArrow_ = new QToolButton(content_);
    dropArrow_->setObjectName(QStringLiteral("Image1"));
    dropArrow_->setArrowType(Qt::DownArrow);
    dropArrow_->setFocusPolicy(Qt::NoFocus);
    connect(dropArrow_, &QToolButton::clicked, this,
            [this] { ShowListBox(listBox1_->isHidden()); });

    image2_ = new PreviewCanvas(*this, picture_, content_);
    trackBar6_ = new QSlider(Qt::Vertical, content_);
    trackBar6_->setObjectName(QStringLiteral("TrackBar6"));
    trackBar6_->setRange(PreviewRegion::kMinZoom, PreviewRegion::kMaxZoom);
    trackBar6_->setValue(PreviewRegion::kMinZoom);
    trackBar6_->setInvertedAppearance(true);
    trackBar6_->setFocusPolicy(Qt::NoFocus);
    trackBar6_->installEventFilter(this);
    connect(trackBar6_, &QSlider::valueChanged, this, &ParametersWindow::TrackBar6Change);

    for (int slot = 0; slot < kSlotCount; ++slot) {
        captions_[slot] = new QLabel(content_);
        captions_[slot]->setObjectName(QLatin1String(kCaptionNames[slot]));
        captions_[slot]->installEventFilter(this);
        trackBars_[slot] = new QSlider(Qt::Horizontal, content_);
        trackBars_[slot]->setObjectName(QLatin1String(kSliderNames[slot]));
        trackBars_[slot]->setPageStep(1);
        trackBars_[slot]->setTickPosition(QSlider::TicksBelow);
        // The sliders never keep the keyboard: arrow keys move the style selection.
        trackBars_[slot]->setFocusPolicy(Qt::NoFocus);
        trackBars_[slot]->installEventFilter(this);
        connect(trackBars_[slot], &QSlider::valueChanged, this,
                [this, slot] { TrackBarChange(slot); });
        values_[slot] = new QLabel(content_);
        values_[slot]->setObjectName(QLatin1String(kValueNames[slot]));
        values_[slot]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_[slot]->installEventFilter(this);
    }
    maxPicture_ = new QLabel(content_);
    maxPicture_->setObjectName(QStringLiteral("Image5"));
    maxPicture_->setPixmap(MaxPicture());
    maxPicture_->setCursor(Qt::PointingHandCursor);
    maxPicture_->installEventFilter(this);
    maxPicture_->hide();

    checkBox2_ = new QCheckBox(content_);
    checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
    connect(checkBox2_, &QCheckBox::clicked, this, &ParametersWindow::CheckBox2Click);
    checkBox3_ = new QCheckBox(content_);
    checkBox3_->setObjectName(QStringLiteral("CheckBox3"));
    connect(checkBox3_, &QCheckBox::clicked, this, &ParametersWindow::CheckBox3Click);
    upDownLeft_ = new QToolButton(content_);
    upDownLeft_->setObjectName(QStringLiteral("UpDown1Left"));
    upDownLeft_->setArrowType(Qt::LeftArrow);
    upDownRight_ = new QToolButton(content_);
    upDownRight_->setObjectName(QStringLiteral("UpDown1Right"));
    upDownRight_->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {upDownLeft_, upDownRight_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
    }
    connect(upDownLeft_, &QToolButton::pressed, this,
            [this] { UpDown1Click(std::max(0, upDownPosition_ - 1)); });
    connect(upDownRight_, &QToolButton::pressed, this,
            [this] { UpDown1Click(std::min(9, upDownPosition_ + 1)); });
    comboBox2_ = new QComboBox(content_);
    comboBox2_->setObjectName(QStringLiteral("ComboBox2"));
    comboBox2_->setFocusPolicy(Qt::NoFocus);
    connect(comboBox2_, &QComboBox::activated, this, &ParametersWindow::ComboBox2Change);

    checkBox1_ = new QCheckBox(content_);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox4_ = new QCheckBox(content_);
    checkBox4_->setObjectName(QStringLiteral("CheckBox4"));
    frameDots_ = new QPushButton(QStringLiteral("..."), content_);
    frameDots_->setObjectName(QStringLiteral("Button2"));
    textDots_ = new QPushButton(QStringLiteral("..."), content_);
    textDots_->setObjectName(QStringLiteral("Button3"));
    // The frame and text windows do not exist yet: their options wait for them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{checkBox1_, checkBox4_, frameDots_, textDots_})
        w->setEnabled(false);

    checkBox6_ = new QCheckBox(QStringLiteral("X 2"), content_);
    checkBox6_->setObjectName(QStringLiteral("CheckBox6"));
    checkBox6_->hide();
    connect(checkBox6_, &QCheckBox::clicked, this, &ParametersWindow::CheckBox6Click);
    loadBrush_ = new QPushButton(content_);
    loadBrush_->setObjectName(QStringLiteral("Button4"));
    loadBrush_->hide();
    connect(loadBrush_, &QPushButton::clicked, this, &ParametersWindow::LoadBrushClick);
    resetBrush_ = new QPushButton(content_);
    resetBrush_->setObjectName(QStringLiteral("Button5"));
    resetBrush_->hide();
    connect(resetBrush_, &QPushButton::clicked, this, &ParametersWindow::ResetBrushClick);

    speedButton1_ = new QPushButton(content_);
    speedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1_->setFocusPolicy(Qt::NoFocus);
    speedButton1_->setCursor(Qt::PointingHandCursor);
    connect(speedButton1_, &QPushButton::clicked, this, &ParametersWindow::SpeedButton1Click);
    // Out of sight but able to hold the focus, so that no other control keeps it.
    button1_ = new QPushButton(content_);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setDefault(true);
    button1_->setGeometry(-40, -40, 10, 10);
    connect(button1_, &QPushButton::clicked, this, &ParametersWindow::SpeedButton1Click);

    scriptButton_ = new QToolButton(content_);
    scriptButton_->setObjectName(QStringLiteral("SpeedButton2"));
    scriptButton_->setText(QStringLiteral("S"));
    scriptButton_->setEnabled(false);
    collapseButton_ = new QToolButton(content_);
    collapseButton_->setObjectName(QStringLiteral("SpeedButton3"));
    collapseButton_->setArrowType(Qt::DownArrow);
    collapseButton_->setFocusPolicy(Qt::NoFocus);
    collapseButton_->setToolTip(QStringLiteral("Collapse"));
    connect(collapseButton_, &QToolButton::clicked, this, &ParametersWindow::Collapse);

    listBox1_ = new StyleList(program_.Parameters, content_);
    listBox1_->hide();
    listBox1_->OnChoose = [this](int row) {
        const bool available = listBox1_->MergeAvailable();
        Edit1Change(ApplyMergeRowRule(row, available));
        ShowListBox(false);
    };
    listBox1_->OnLeave = [this] { ShowListBox(false); };

    collapsedPicture_ = new QLabel(this);
    collapsedPicture_->setObjectName(QStringLiteral("CollapsedPicture"));
    collapsedPicture_->setScaledContents(true);
    collapsedPicture_->hide();

    setFixedWidth(kClientWidth);
    LayoutControls();
}

void ParametersWindow::LayoutControls() {
    const int menuHeight = std::max(menuBar_->sizeHint().height(), fontMetrics().height() + 8);
    if (!collapsed_ && height() != menuHeight + kContentHeight)
        setFixedHeight(menuHeight + kContentHeight);
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    content_->setGeometry(0, menuHeight, width(), height() - menuHeight);
    const int w = content_->width();
    label3_->setGeometry(12, 6, 300, 18);
    edit1_->setGeometry(12, 26, w - 50, 26);
    dropArrow_->setGeometry(w - 36, 26, 24, 26);
    listBox1_->setGeometry(12, 52, w - 24, kRowCount * StyleList::kRowHeight + 2);
    image2_->move(12, 62);
    trackBar6_->setGeometry(216, 62, 22, 200);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int top = kRowTop + kRowStep * slot;
        captions_[slot]->setGeometry(kSliderLeft + 2, top, 200, 16);
        trackBars_[slot]->setGeometry(kSliderLeft, top + 16, 204, 24);
        values_[slot]->setGeometry(454, top + 16, 40, 24);
    }
    PlaceMaxPicture();
    const int finishTop = 284;
    checkBox2_->setGeometry(12, finishTop, 200, 22);
    checkBox3_->setGeometry(12, finishTop + 28, 104, 22);
    upDownLeft_->setGeometry(118, finishTop + 28, 20, 22);
    upDownRight_->setGeometry(138, finishTop + 28, 20, 22);
    comboBox2_->setGeometry(166, finishTop + 26, 150, 26);
    checkBox1_->setGeometry(330, finishTop, 120, 22);
    frameDots_->setGeometry(456, finishTop, 34, 22);
    checkBox4_->setGeometry(330, finishTop + 28, 120, 22);
    textDots_->setGeometry(456, finishTop + 28, 34, 22);
    loadBrush_->setGeometry(12, finishTop + 60, 160, 26);
    resetBrush_->setGeometry(178, finishTop + 60, 120, 26);
    checkBox6_->setGeometry(330, finishTop + 62, 80, 22);
    speedButton1_->setGeometry(12, 410, w - 24, 56);
    scriptButton_->setGeometry(0, content_->height() - 28, 28, 28);
    collapseButton_->setGeometry(w - 28, content_->height() - 28, 28, 28);
    collapsedPicture_->setGeometry(rect());
}

void ParametersWindow::resizeEvent(QResizeEvent*) {
    if (!collapsed_ && !animating_) LayoutControls();
    collapsedPicture_->setGeometry(rect());
}

void ParametersWindow::ApplyTexts() {
    auto line = [this](int n) { return Line(program_, n); };
    setWindowTitle(line(42));
    menuBar_->actions().at(0)->setText(line(0));
    findChild<QAction*>(QStringLiteral("Loadparameters1"))->setText(line(111));
    findChild<QAction*>(QStringLiteral("Saveparameters1"))->setText(line(112));
    findChild<QAction*>(QStringLiteral("Resetparameters1"))->setText(line(113));
    label3_->setText(line(75));
    checkBox2_->setText(line(76));
    checkBox1_->setText(line(78));
    checkBox4_->setText(line(79));
    speedButton1_->setText(QStringLiteral("       ") + line(80));
    comboBox2_->clear();
    comboBox2_->addItems({line(108), line(109), line(110)});
    comboBox2_->setPlaceholderText(line(107));
    const int strength = program_.Parameters.Finishing().TextureStrength;
    comboBox2_->setCurrentIndex(strength);
    loadBrush_->setText(line(176));
    resetBrush_->setText(line(177));
    scriptButton_->setToolTip(line(208));
    SetTextureTile(upDownPosition_);
    edit1_->setText(QString::fromStdString(program_.Parameters.StyleBoxText()));
    listBox1_->update();
}

void ParametersWindow::SetTheme(Theme theme) {
    theme_ = theme;
    listBox1_->SetTheme(theme);
}

// ---------------------------------------------------------------------------
// Selection and sliders

void ParametersWindow::SetSliderQuietly(int slot, int value) {
    const bool was = updating_;
    updating_ = true;
    trackBars_[slot]->setValue(value);
    updating_ = was;
}

void ParametersWindow::ShowValue(int slot) {
    values_[slot]->setText(QString::number(trackBars_[slot]->value()));
}

void ParametersWindow::Edit1Change(int row) {
    DrawingParameters& parameters = program_.Parameters;
    parameters.SelectRow(row);
    listBox1_->SetItemIndex(parameters.SelectedRow());
    edit1_->setText(QString::fromStdString(parameters.StyleBoxText()));
    checkBox6_->hide();
    program_.State.StopRequested = true;
    const int code = parameters.StyleCode();
    const StyleFacts& facts = StyleFactsFor(code);
    updating_ = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SlotFacts& slotFacts = facts.Slots[slot];
        captions_[slot]->setText(QString::fromStdString(parameters.SliderCaptions()[code][slot]));
        trackBars_[slot]->setRange(slotFacts.Minimum, slotFacts.Maximum);
        trackBars_[slot]->setTickInterval(slotFacts.Tick);
        trackBars_[slot]->setValue(parameters.Slot(slot));
        ShowValue(slot);
    }
    updating_ = false;
    PlaceMaxPicture();
    if (isVisible()) ArmPreview(program_.State.Busy ? 500 : 100);
}

void ParametersWindow::TrackBarChange(int slot) {
    if (updating_) return;
    DrawingParameters& parameters = program_.Parameters;
    parameters.SetSlot(slot, trackBars_[slot]->value());
    // StyleCode 10 and 11 keep slot 3 at or below slot 4.
    if (trackBars_[3]->value() != parameters.Slot(3)) SetSliderQuietly(3, parameters.Slot(3));
    ShowValue(slot);
    ShowValue(3);
    PlaceMaxPicture();
    if (!LeftButtonHeld()) {
        program_.State.StopRequested = true;
        ArmPreview(500);
    }
}

void ParametersWindow::TrackBarReleased(int) {
    program_.State.StopRequested = true;
    ArmPreview(500);
    button1_->setFocus();
}

void ParametersWindow::CaptionDblClick(int slot) {
    program_.Parameters.ResetSlot(slot);
    Edit1Change(program_.Parameters.SelectedRow());
}

void ParametersWindow::PlaceMaxPicture() {
    const int slot = StyleFactsFor(program_.Parameters.StyleCode()).MaxShortcutSlot;
    if (slot < 0 || maxPicture_->isHidden()) return;
    const QRect label = values_[slot]->geometry();
    const int x = trackBars_[slot]->value() < 100 ? 459 : 456;
    maxPicture_->setGeometry(x, label.top() - 8, maxPicture_->pixmap().width(),
                             maxPicture_->pixmap().height());
    maxPicture_->raise();
}

void ParametersWindow::MaxClick() {
    const int slot = StyleFactsFor(program_.Parameters.StyleCode()).MaxShortcutSlot;
    if (slot < 0) return;
    SetSliderQuietly(slot, trackBars_[slot]->maximum());
    program_.Parameters.SetSlot(slot, trackBars_[slot]->maximum());
    program_.State.StopRequested = true;
    values_[slot]->setText(QStringLiteral("MAX"));
    PlaceMaxPicture();
    ArmPreview(200);
}

// Step 6 of the preview run: which sliders, labels and extra controls the style shows.
void ParametersWindow::ApplyStyleControls() {
    const int code = program_.Parameters.StyleCode();
    const StyleFacts& facts = StyleFactsFor(code);
    captions_[0]->show();
    captions_[1]->show();
    maxPicture_->hide();
    values_[1]->unsetCursor();
    values_[2]->unsetCursor();
    updating_ = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool visible = facts.Slots[slot].Visible;
        trackBars_[slot]->setVisible(visible);
        captions_[slot]->setVisible(visible);
        values_[slot]->setVisible(visible);
        trackBars_[slot]->setValue(program_.Parameters.Slot(slot));
        if (values_[slot]->text() != QStringLiteral("MAX")) ShowValue(slot);
    }
    updating_ = false;
    loadBrush_->setVisible(facts.CustomBrushButtons);
    resetBrush_->setVisible(facts.CustomBrushButtons);
    checkBox6_->setVisible(facts.DoubleSizeOption);
    if (facts.MaxShortcutSlot >= 0) {
        maxPicture_->show();
        values_[facts.MaxShortcutSlot]->setCursor(Qt::PointingHandCursor);
        PlaceMaxPicture();
    }
}

// ---------------------------------------------------------------------------
// The style list and keys

void ParametersWindow::ShowListBox(bool show) {
    if (show) {
        const WorkingImages& images = program_.Images;
        listBox1_->SetMergeAvailable(
            MergeRowAvailable(images.Source.Width(), images.Source.Height(), images.Result.Width(),
                              images.Result.Height()));
        listBox1_->SetItemIndex(program_.Parameters.SelectedRow());
        listBox1_->show();
        listBox1_->raise();
    } else {
        listBox1_->hide();
    }
}

bool ParametersWindow::FormKeyDown(int key) {
    const bool busy = program_.State.Busy;
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            ShowListBox(true);
            int row = listBox1_->ItemIndex();
            if (key == Qt::Key_Up && row > 1) --row;
            if (key == Qt::Key_Down && row < kRowCount - 1) ++row;
            row = ApplyMergeRowRule(row, listBox1_->MergeAvailable(),
                                    key == Qt::Key_Up ? RowChoice::UpKey : RowChoice::Other);
            listBox1_->SetItemIndex(row);
            Edit1Change(row);
            return true;
        }
        case Qt::Key_Escape:
            ShowListBox(false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!busy) SpeedButton1Click();
            return true;
        case Qt::Key_Insert:
            if (!busy) main_.SetTheme(NextTheme(main_.CurrentTheme()));
            return true;
        default:
            return false;
    }
}

bool ParametersWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != this) return false;
        if (widget != this && widget != QApplication::focusWidget()) return false;
        return FormKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    if (watched == edit1_ && type == QEvent::MouseButtonPress) {
        ShowListBox(listBox1_->isHidden());
        return true;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (watched == trackBars_[slot] && type == QEvent::MouseButtonRelease) {
            // After the slider has taken the release itself.
            QTimer::singleShot(0, this, [this, slot] { TrackBarReleased(slot); });
            return false;
        }
        if (watched == captions_[slot] && type == QEvent::MouseButtonDblClick) {
            CaptionDblClick(slot);
            return true;
        }
        if (watched == values_[slot] &&
            (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            StyleFactsFor(program_.Parameters.StyleCode()).MaxShortcutSlot == slot) {
            MaxClick();
            return true;
        }
    }
    if (watched == maxPicture_ &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        MaxClick();
        return true;
    }
    if (watched == trackBar6_ && type == QEvent::MouseButtonPress) {
        program_.State.StopRequested = true;
        return false;
    }
    if ((watched == upDownLeft_ || watched == upDownRight_) && type == QEvent::MouseButtonRelease) {
        QTimer::singleShot(0, this, &ParametersWindow::UpDown1Release);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The preview

void ParametersWindow::RefreshPicture() {
    image2_->update();
}

void ParametersWindow::ShowInPreview(const Bitmap24& image) {
    StretchIntoPreview(picture_, image);
    image2_->repaint();
}

void ParametersWindow::PreviewProgressLine(int x) {
    DrawPreviewProgressLine(picture_, x);
    image2_->repaint();
}

void ParametersWindow::RedrawRegion() {
    const Bitmap24 region =
        CopyPreviewRegion(program_.Images.Source, region_.X(), region_.Y(), region_.Side());
    ShowRegionInPicture(picture_, region);
    image2_->repaint();
}

void ParametersWindow::Timer1Timer() {
    timer1_.Stop();
    RunState& state = program_.State;
    if (LeftButtonHeld() || state.Busy || !isVisible() || state.StopRequested ||
        state.PreviewBusyCode != 0)
        return;
    DrawingParameters& parameters = program_.Parameters;
    state.PreviewBusyCode = parameters.StyleCode();
    const int side = region_.Side();
    Bitmap24 region = CopyPreviewRegion(program_.Images.Source, region_.X(), region_.Y(), side);
    ShowRegionInPicture(picture_, region);
    previewResult_ = Bitmap24(side, side);
    image2_->repaint();

    const WorkingImages& images = program_.Images;
    if (StyleFactsFor(parameters.StyleCode()).MergesWithResult &&
        images.Source.Width() != images.Result.Width()) {
        // The merge cannot run on pictures of different widths: this preview, and the
        // selection, become "Frame, texture and text only" without a new request.
        const bool stop = state.StopRequested;
        Edit1Change(kNoEffectRow);
        state.StopRequested = stop;
        timer1_.Stop();
    }
    if (!collapsed_) {
        const int wide = StyleFactsFor(parameters.StyleCode()).CustomBrushButtons;
        setFixedWidth(wide ? kWideClientWidth : kClientWidth);
    }
    parameters.ApplyStrokeSizeRule();
    ApplyStyleControls();

    PreviewComputation computation(program_.MakePreviewSession(), region_.X(), region_.Y(), side);
    try {
        computation.Compute(region, previewResult_);
    } catch (const std::exception& error) {
        state.Busy = false;
        state.PreviewBusyCode = 0;
        ShowMessage(QString::fromLocal8Bit(error.what()));
        return;
    }
    ++previewsComputed_;
    state.Busy = false;
    state.PreviewBusyCode = 0;
    ShowPreviewResult(picture_, previewResult_, region_.Zoom(),
                      StyleFactsFor(parameters.StyleCode()).SoftensPreview);
    image2_->repaint();
}

void ParametersWindow::Image2MouseDown(QPoint position) {
    timer1_.SetEnabled(false);
    program_.State.StopRequested = true;
    dragging_ = true;
    lastDrag_ = position;
    region_.SetZoom(PreviewRegion::ZoomForSlider(trackBar6_->value()), SourceWidth(),
                    SourceHeight());
    image2_->setCursor(Qt::ClosedHandCursor);
}

void ParametersWindow::Image2MouseMove(QPoint position) {
    if (!dragging_) return;
    region_.Drag(position.x() - lastDrag_.x(), position.y() - lastDrag_.y(), SourceWidth(),
                 SourceHeight());
    RedrawRegion();
    lastDrag_ = position;
    timer1_.Increase(100, 500);
}

void ParametersWindow::Image2MouseUp() {
    timer1_.SetEnabled(true);
    dragging_ = false;
    timer1_.CapInterval(700);
    image2_->setCursor(Qt::OpenHandCursor);
}

void ParametersWindow::TrackBar6Change() {
    region_.SetZoom(PreviewRegion::ZoomForSlider(trackBar6_->value()), SourceWidth(),
                    SourceHeight());
    const QString hint = QString::number(region_.Zoom()) + QStringLiteral("%");
    trackBar6_->setToolTip(hint);
    if (trackBar6_->isVisible()) {
        const QPoint at(trackBar6_->width() + 4, trackBar6_->mapFromGlobal(QCursor::pos()).y());
        QToolTip::showText(trackBar6_->mapToGlobal(at), hint, trackBar6_);
    }
    RedrawRegion();
    timer1_.Increase(100, 700);
}

void ParametersWindow::ResetPreviewZoom() {
    const QSignalBlocker block(trackBar6_);
    trackBar6_->setValue(PreviewRegion::SliderForZoom(PreviewRegion::kMaxZoom));
    region_.ResetZoom();
}

void ParametersWindow::ResetPreviewRegion(bool clearFirst) {
    if (clearFirst) picture_.Fill(kWhite);
    region_.Centre(SourceWidth(), SourceHeight());
    CopySourceCorner(picture_, program_.Images.Source);
    RefreshPicture();
    ArmPreview(500);
}

// ---------------------------------------------------------------------------
// Finishing options and the brush

void ParametersWindow::SetTextureTile(int t) {
    upDownPosition_ = t;
    program_.ChooseTextureTile(t);
    checkBox3_->setText(Line(program_, 77) + QStringLiteral(" %1  ").arg(t + 1));
    checkBox3_->setChecked(program_.Parameters.Finishing().Texture);
    checkBox2_->setChecked(program_.Parameters.Finishing().SoftenEdges);
    comboBox2_->setEnabled(checkBox3_->isChecked());
    const bool haveSheet = program_.TextureSheet != nullptr;
    for (QWidget* w :
         std::initializer_list<QWidget*>{checkBox3_, upDownLeft_, upDownRight_, comboBox2_})
        if (!haveSheet) w->setEnabled(false);
}

void ParametersWindow::UpDown1Click(int t) {
    program_.Parameters.ChooseTexture(t);
    SetTextureTile(t);
    timer1_.Increase(500, 1500);
}

void ParametersWindow::UpDown1Release() {
    program_.Parameters.ChooseTexture(upDownPosition_);
    SetTextureTile(upDownPosition_);
    timer1_.Increase(100, 700);
}

void ParametersWindow::ComboBox2Change(int entry) {
    program_.Parameters.ChooseTextureStrength(entry);
    checkBox3_->setChecked(true);
    comboBox2_->setEnabled(true);
    timer1_.Increase(100, 500);
}

void ParametersWindow::CheckBox2Click() {
    program_.Parameters.Finishing().SoftenEdges = checkBox2_->isChecked();
    timer1_.Increase(100, 500);
}

void ParametersWindow::CheckBox3Click() {
    program_.Parameters.Finishing().Texture = checkBox3_->isChecked();
    comboBox2_->setEnabled(checkBox3_->isChecked());
    timer1_.Increase(100, 500);
}

void ParametersWindow::CheckBox6Click() {
    program_.Parameters.DoubleBrushSize = checkBox6_->isChecked();
    ArmPreview(500);
}

void ParametersWindow::LoadBrushClick() {
    hide();
    program_.State.StopRequested = true;
    QString path;
    if (BrushDialogOverride) {
        path = BrushDialogOverride();
    } else {
        const QString start = QDir(brushDirectory_).exists() ? brushDirectory_ : QString();
        path = QFileDialog::getOpenFileName(
            &main_, QString(), start,
            QStringLiteral("Image files (*.bmp, *.jpg, *.jpeg, *.png) (*.BMP *.JPG *.JPEG "
                           "*.PNG *.bmp *.jpg *.jpeg *.png)"));
    }
    if (!path.isEmpty()) {
        try {
            const std::vector<uint8_t> bytes = ReadWholeFile(path.toStdString());
            const std::string extension = LowerExtension(path.toStdString());
            Bitmap24 picture = extension == ".jpg" || extension == ".jpeg" ? DecodeJpeg(bytes)
                               : extension == ".png"                       ? DecodePng(bytes)
                                                                           : DecodeBmp(bytes);
            const int side = std::max(picture.Width(), picture.Height()) * 142 / 100;
            Bitmap24 brush(side, side);
            Canvas(brush).Draw((side - picture.Width()) / 2, (side - picture.Height()) / 2,
                               picture);
            program_.Parameters.Brush.CustomBrush = std::move(brush);
            program_.Parameters.Brush.UseCustomBrush = true;
            ArmPreview(500);
            brushDirectory_ = QFileInfo(path).absolutePath();
        } catch (const std::exception& error) {
            ShowMessage(QString::fromLocal8Bit(error.what()));
        }
    }
    ShowWindow();
}

void ParametersWindow::ResetBrushClick() {
    program_.State.StopRequested = true;
    if (program_.Parameters.Brush.UseCustomBrush) {
        program_.Parameters.Brush.UseCustomBrush = false;
        ArmPreview(500);
    }
}

// ---------------------------------------------------------------------------
// Parameter files

void ParametersWindow::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vellumaire"), text, QMessageBox::Ok, this);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

void ParametersWindow::Loadparameters1Click() {
    const QString filter = QStringLiteral("Vellumaire parameter files (*.vmp) (*.vmp)");
    const QString path = ParameterDialogOverride
                             ? ParameterDialogOverride(false, {})
                             : QFileDialog::getOpenFileName(this, Line(program_, 111), {}, filter);
    if (path.isEmpty()) return;
    try {
        LoadParameterFile(path.toStdString(), program_.Parameters);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
    Edit1Change(program_.Parameters.SelectedRow());
}

void ParametersWindow::Saveparameters1Click() {
    const QString filter = QStringLiteral("Vellumaire parameter files (*.vmp) (*.vmp)");
    QString path = ParameterDialogOverride
                       ? ParameterDialogOverride(true, QStringLiteral("Params.vmp"))
                       : QFileDialog::getSaveFileName(this, Line(program_, 112),
                                                      QStringLiteral("Params.vmp"), filter);
    if (path.isEmpty()) return;
    path = QString::fromStdString(ParameterFileSaveName(path.toStdString()));
    try {
        SaveParameterFile(path.toStdString(), program_.Parameters);
    } catch (const std::exception& error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
}

void ParametersWindow::Resetparameters1Click() {
    program_.Parameters.ResetAll();
    Edit1Change(program_.Parameters.SelectedRow());
}

// ---------------------------------------------------------------------------
// Showing, drawing, closing, collapsing

void ParametersWindow::MakeTopMost(bool topMost) {
    if (topMost == topMost_) return;
    topMost_ = topMost;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) show();
}

void ParametersWindow::FirstActivation() {
    firstActivationDone_ = true;
    SetTextureTile(program_.Parameters.Finishing().EffectiveTextureIndex());
    region_.FirstActivation(SourceWidth());
    ShowFirstRegion(picture_, program_.Images.Source, region_.X(), region_.Y());
    RefreshPicture();
    if (const StockPictures* stock = program_.Resources.Stock) {
        ProgressSink sink(program_.State, program_.Host);
        LoadPaintTextures(program_.Textures, stock->Get(StockPicture::WatercolourTexture),
                          stock->Get(StockPicture::ImpastoTexture), &sink);
        program_.Resources.Textures = &program_.Textures;
    }
    SetOpacity(this, 255);
}

void ParametersWindow::ShowWindow() {
    if (collapsed_) {
        Restore();
        return;
    }
    show();
    raise();
    RefreshPicture();
}

void ParametersWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (collapsed_ || animating_) return;
    if (!firstActivationDone_) FirstActivation();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const int screenHeight = screen->geometry().height();
        if (y() + 600 > screenHeight) move(x(), std::max(0, screenHeight - 600));
    }
    DrawingParameters& parameters = program_.Parameters;
    if (!StyleFactsFor(parameters.StyleCode()).MergesWithResult) {
        CopyRegionToPicture(picture_, program_.Images.Source, region_.X(), region_.Y());
        RefreshPicture();
    }
    const WorkingImages& images = program_.Images;
    const bool mergeAvailable = MergeRowAvailable(images.Source.Width(), images.Source.Height(),
                                                  images.Result.Width(), images.Result.Height());
    const int row = ApplyMergeRowRule(parameters.SelectedRow(), mergeAvailable);
    if (row != parameters.SelectedRow()) Edit1Change(row);
    ArmPreview(500);
}

void ParametersWindow::SpeedButton1Click() {
    if (main_.BatchWindowVisible()) {
        close();
        return;
    }
    program_.State.StopRequested = true;
    main_.RunTimer().Arm(400);
    hide();
    main_.activateWindow();
    main_.setFocus();
}

void ParametersWindow::closeEvent(QCloseEvent* event) {
    RunState& state = program_.State;
    if (state.Busy) {
        state.StopRequested = true;
        event->ignore();
        QTimer::singleShot(500, this, [this] { hide(); });
        return;
    }
    if (state.PreviewBusyCode == 22) state.StopRequested = true;
    event->accept();
}

void ParametersWindow::Collapse() {
    if (animating_) return;
    const QPixmap shot = grab();
    if (!collapsed_) rememberedGeometry_ = geometry();
    collapsed_ = true;
    animating_ = true;
    content_->hide();
    menuBar_->hide();
    collapsedPicture_->setPixmap(shot);
    collapsedPicture_->show();
    collapsedPicture_->raise();
    setMinimumSize(1, 1);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QPoint start = pos();
    const QPoint target(main_.x() + 11, main_.y() + 112);
    show();
    for (int step = 1; step <= 90; ++step) {
        const int s = 525 - (525 - 80) * step / 90;
        const QPoint at = start + (target - start) * step / 90;
        setGeometry(at.x(), at.y(), s, s);
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    // The thumbnail: an 80 x 80 reduction of the window's picture, half transparent.
    Bitmap24 full = FromQImage(shot.toImage());
    Bitmap24 small(80, 80);
    if (!full.Empty()) StretchBilinear(full, small);
    collapsedPicture_->setPixmap(QPixmap::fromImage(ToQImage(small)));
    setGeometry(target.x(), target.y(), 80, 80);
    SetOpacity(this, 180);
    animating_ = false;
}

void ParametersWindow::Restore() {
    if (!collapsed_ || animating_) return;
    animating_ = true;
    QRect goal = rememberedGeometry_;
    if (goal.width() < 100) goal.setWidth(525);
    if (goal.height() < 100) goal.setHeight(562);
    const QPoint start = pos();
    SetOpacity(this, 255);
    for (int step = 1; step <= 90; ++step) {
        const int s = 80 + (525 - 80) * step / 90;
        const QPoint at = start + (goal.topLeft() - start) * step / 90;
        setGeometry(at.x(), at.y(), s, s);
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    collapsed_ = false;
    collapsedPicture_->hide();
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    menuBar_->show();
    content_->show();
    setGeometry(goal);
    setFixedSize(goal.size());
    animating_ = false;
    LayoutControls();
    show();
}

void ParametersWindow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (collapsed_ && !animating_) Restore();
}

}  // namespace vm
