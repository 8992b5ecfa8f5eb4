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
        if (event->button() == Qt::LeftButton)
            window_.onPreviewPressed(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        window_.onPreviewDragged(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) window_.onPreviewReleased();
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
    previewTimer_.OnTick = [this] { onPreviewTimer(); };
    qApp->installEventFilter(this);
    onStyleRowChosen(program_.Parameters.SelectedRow());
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
    fileMenu_ = menuBar_->addMenu(QString());
    loadAction_ = fileMenu_->addAction(QString(), this, &ParametersWindow::onLoadParameters);
    loadAction_->setObjectName(QStringLiteral("Loadparameters1"));
    saveAction_ = fileMenu_->addAction(QString(), this, &ParametersWindow::onSaveParameters);
    saveAction_->setObjectName(QStringLiteral("Saveparameters1"));
    fileMenu_->addSeparator();
    resetAction_ = fileMenu_->addAction(QString(), this, &ParametersWindow::onResetParameters);
    resetAction_->setObjectName(QStringLiteral("Resetparameters1"));

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("Content"));

    styleCaption_ = new QLabel(content_);
    styleCaption_->setObjectName(QStringLiteral("Label3"));
    styleBox_ = new Hooked<QLineEdit>(content_);
    styleBox_->setObjectName(QStringLiteral("Edit1"));
    styleBox_->setReadOnly(true);
    styleBox_->setCursor(Qt::PointingHandCursor);
    styleBox_->setFocusPolicy(Qt::NoFocus);
    dropArrow_ = new QToolButton(content_);
    dropArrow_->setObjectName(QStringLiteral("Image1"));
    dropArrow_->setArrowType(Qt::DownArrow);
    dropArrow_->setFocusPolicy(Qt::NoFocus);
    connect(dropArrow_, &QToolButton::clicked, this,
            [this] { ShowStyleList(styleList_->isHidden()); });

    previewCanvas_ = new PreviewCanvas(*this, picture_, content_);
    previewZoomSlider_ = new Hooked<QSlider>(Qt::Vertical, content_);
    previewZoomSlider_->setObjectName(QStringLiteral("TrackBar6"));
    previewZoomSlider_->setRange(PreviewRegion::kMinZoom, PreviewRegion::kMaxZoom);
    previewZoomSlider_->setValue(PreviewRegion::kMinZoom);
    previewZoomSlider_->setInvertedAppearance(true);
    previewZoomSlider_->setFocusPolicy(Qt::NoFocus);
    connect(previewZoomSlider_, &QSlider::valueChanged, this,
            &ParametersWindow::onPreviewZoomMoved);

    for (int slot = 0; slot < kSlotCount; ++slot) {
        captions_[slot] = new Hooked<QLabel>(content_);
        captions_[slot]->setObjectName(QLatin1String(kCaptionNames[slot]));
        sliders_[slot] = new Hooked<QSlider>(Qt::Horizontal, content_);
        sliders_[slot]->setObjectName(QLatin1String(kSliderNames[slot]));
        sliders_[slot]->setPageStep(1);
        sliders_[slot]->setTickPosition(QSlider::TicksBelow);
        // The sliders never keep the keyboard: arrow keys move the style selection.
        sliders_[slot]->setFocusPolicy(Qt::NoFocus);
        connect(sliders_[slot], &QSlider::valueChanged, this,
                [this, slot] { onSliderMoved(slot); });
        valueLabels_[slot] = new Hooked<QLabel>(content_);
        valueLabels_[slot]->setObjectName(QLatin1String(kValueNames[slot]));
        valueLabels_[slot]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    maxPicture_ = new Hooked<QLabel>(content_);
    maxPicture_->setObjectName(QStringLiteral("Image5"));
    maxPicture_->setPixmap(MaxPicture());
    maxPicture_->setCursor(Qt::PointingHandCursor);
    maxPicture_->hide();

    softenEdgesBox_ = new QCheckBox(content_);
    softenEdgesBox_->setObjectName(QStringLiteral("CheckBox2"));
    connect(softenEdgesBox_, &QCheckBox::clicked, this, &ParametersWindow::onSoftenEdgesClicked);
    textureBox_ = new QCheckBox(content_);
    textureBox_->setObjectName(QStringLiteral("CheckBox3"));
    connect(textureBox_, &QCheckBox::clicked, this, &ParametersWindow::onTextureClicked);
    texturePrevious_ = new Hooked<QToolButton>(content_);
    texturePrevious_->setObjectName(QStringLiteral("UpDown1Left"));
    texturePrevious_->setArrowType(Qt::LeftArrow);
    textureNext_ = new Hooked<QToolButton>(content_);
    textureNext_->setObjectName(QStringLiteral("UpDown1Right"));
    textureNext_->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {texturePrevious_, textureNext_}) b->setFocusPolicy(Qt::NoFocus);
    connect(texturePrevious_, &QToolButton::pressed, this,
            [this] { onTextureStep(std::max(0, textureNumber_ - 1)); });
    connect(textureNext_, &QToolButton::pressed, this,
            [this] { onTextureStep(std::min(9, textureNumber_ + 1)); });
    textureStrengthBox_ = new QComboBox(content_);
    textureStrengthBox_->setObjectName(QStringLiteral("ComboBox2"));
    textureStrengthBox_->setFocusPolicy(Qt::NoFocus);
    connect(textureStrengthBox_, &QComboBox::activated, this,
            &ParametersWindow::onTextureStrengthChosen);

    frameBox_ = new QCheckBox(content_);
    frameBox_->setObjectName(QStringLiteral("CheckBox1"));
    textBox_ = new QCheckBox(content_);
    textBox_->setObjectName(QStringLiteral("CheckBox4"));
    frameSettingsButton_ = new QPushButton(QStringLiteral("..."), content_);
    frameSettingsButton_->setObjectName(QStringLiteral("Button2"));
    textSettingsButton_ = new QPushButton(QStringLiteral("..."), content_);
    textSettingsButton_->setObjectName(QStringLiteral("Button3"));
    // The frame and text windows do not exist yet: their options wait for them.
    for (QWidget* w : std::initializer_list<QWidget*>{frameBox_, textBox_, frameSettingsButton_,
                                                      textSettingsButton_})
        w->setEnabled(false);

    doubleSizeBox_ = new QCheckBox(QStringLiteral("X 2"), content_);
    doubleSizeBox_->setObjectName(QStringLiteral("CheckBox6"));
    doubleSizeBox_->hide();
    connect(doubleSizeBox_, &QCheckBox::clicked, this, &ParametersWindow::onDoubleSizeClicked);
    loadBrushButton_ = new QPushButton(content_);
    loadBrushButton_->setObjectName(QStringLiteral("Button4"));
    loadBrushButton_->hide();
    connect(loadBrushButton_, &QPushButton::clicked, this, &ParametersWindow::onLoadBrush);
    resetBrushButton_ = new QPushButton(content_);
    resetBrushButton_->setObjectName(QStringLiteral("Button5"));
    resetBrushButton_->hide();
    connect(resetBrushButton_, &QPushButton::clicked, this, &ParametersWindow::onResetBrush);

    drawButton_ = new QPushButton(content_);
    drawButton_->setObjectName(QStringLiteral("SpeedButton1"));
    drawButton_->setFocusPolicy(Qt::NoFocus);
    drawButton_->setCursor(Qt::PointingHandCursor);
    connect(drawButton_, &QPushButton::clicked, this, &ParametersWindow::onDraw);
    // Out of sight but able to hold the focus, so that no other control keeps it.
    focusKeeper_ = new QPushButton(content_);
    focusKeeper_->setObjectName(QStringLiteral("Button1"));
    focusKeeper_->setDefault(true);
    focusKeeper_->setGeometry(-40, -40, 10, 10);
    connect(focusKeeper_, &QPushButton::clicked, this, &ParametersWindow::onDraw);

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

    styleList_ = new StyleList(program_.Parameters, content_);
    styleList_->hide();
    styleList_->OnChoose = [this](int row) {
        const bool available = styleList_->MergeAvailable();
        onStyleRowChosen(ApplyMergeRowRule(row, available));
        ShowStyleList(false);
    };
    styleList_->OnLeave = [this] { ShowStyleList(false); };

    collapsedPicture_ = new QLabel(this);
    collapsedPicture_->setObjectName(QStringLiteral("CollapsedPicture"));
    collapsedPicture_->setScaledContents(true);
    collapsedPicture_->hide();

    HookControls();
    setFixedWidth(kClientWidth);
    LayoutControls();
}

// The clicks the controls do not handle themselves.
void ParametersWindow::HookControls() {
    styleBox_->On(QEvent::MouseButtonPress, [this](QEvent*) {
        ShowStyleList(styleList_->isHidden());
        return true;
    });
    const auto maxClick = [this](QEvent*) {
        onMaxClicked();
        return true;
    };
    for (int slot = 0; slot < kSlotCount; ++slot) {
        sliders_[slot]->On(QEvent::MouseButtonRelease, [this, slot](QEvent*) {
            // After the slider has taken the release itself.
            QTimer::singleShot(0, this, [this, slot] { onSliderReleased(slot); });
            return false;
        });
        captions_[slot]->On(QEvent::MouseButtonDblClick, [this, slot](QEvent*) {
            onCaptionDoubleClicked(slot);
            return true;
        });
        // The value label carries "MAX" for the style whose facts say so.
        const auto valueClick = [this, slot](QEvent*) {
            if (StyleFactsFor(program_.Parameters.StyleCode()).MaxShortcutSlot != slot)
                return false;
            onMaxClicked();
            return true;
        };
        valueLabels_[slot]->On(QEvent::MouseButtonPress, valueClick);
        valueLabels_[slot]->On(QEvent::MouseButtonDblClick, valueClick);
    }
    maxPicture_->On(QEvent::MouseButtonPress, maxClick);
    maxPicture_->On(QEvent::MouseButtonDblClick, maxClick);
    // Dragging the zoom slider stops a computing preview.
    previewZoomSlider_->On(QEvent::MouseButtonPress, [this](QEvent*) {
        program_.State.StopRequested = true;
        return false;
    });
    for (Hooked<QToolButton>* button : {texturePrevious_, textureNext_}) {
        button->On(QEvent::MouseButtonRelease, [this](QEvent*) {
            QTimer::singleShot(0, this, &ParametersWindow::onTextureStepReleased);
            return false;
        });
    }
}

void ParametersWindow::LayoutControls() {
    const int menuHeight = std::max(menuBar_->sizeHint().height(), fontMetrics().height() + 8);
    if (!collapsed_ && height() != menuHeight + kContentHeight)
        setFixedHeight(menuHeight + kContentHeight);
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    content_->setGeometry(0, menuHeight, width(), height() - menuHeight);
    const int w = content_->width();
    styleCaption_->setGeometry(12, 6, 300, 18);
    styleBox_->setGeometry(12, 26, w - 50, 26);
    dropArrow_->setGeometry(w - 36, 26, 24, 26);
    styleList_->setGeometry(12, 52, w - 24, kRowCount * StyleList::kRowHeight + 2);
    previewCanvas_->move(12, 62);
    previewZoomSlider_->setGeometry(216, 62, 22, 200);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int top = kRowTop + kRowStep * slot;
        captions_[slot]->setGeometry(kSliderLeft + 2, top, 200, 16);
        sliders_[slot]->setGeometry(kSliderLeft, top + 16, 204, 24);
        valueLabels_[slot]->setGeometry(454, top + 16, 40, 24);
    }
    PlaceMaxPicture();
    const int finishTop = 284;
    softenEdgesBox_->setGeometry(12, finishTop, 200, 22);
    textureBox_->setGeometry(12, finishTop + 28, 104, 22);
    texturePrevious_->setGeometry(118, finishTop + 28, 20, 22);
    textureNext_->setGeometry(138, finishTop + 28, 20, 22);
    textureStrengthBox_->setGeometry(166, finishTop + 26, 150, 26);
    frameBox_->setGeometry(330, finishTop, 120, 22);
    frameSettingsButton_->setGeometry(456, finishTop, 34, 22);
    textBox_->setGeometry(330, finishTop + 28, 120, 22);
    textSettingsButton_->setGeometry(456, finishTop + 28, 34, 22);
    loadBrushButton_->setGeometry(12, finishTop + 60, 160, 26);
    resetBrushButton_->setGeometry(178, finishTop + 60, 120, 26);
    doubleSizeBox_->setGeometry(330, finishTop + 62, 80, 22);
    drawButton_->setGeometry(12, 410, w - 24, 56);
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
    fileMenu_->setTitle(line(0));
    loadAction_->setText(line(111));
    saveAction_->setText(line(112));
    resetAction_->setText(line(113));
    styleCaption_->setText(line(75));
    softenEdgesBox_->setText(line(76));
    frameBox_->setText(line(78));
    textBox_->setText(line(79));
    drawButton_->setText(QStringLiteral("       ") + line(80));
    textureStrengthBox_->clear();
    textureStrengthBox_->addItems({line(108), line(109), line(110)});
    textureStrengthBox_->setPlaceholderText(line(107));
    const int strength = program_.Parameters.Finishing().TextureStrength;
    textureStrengthBox_->setCurrentIndex(strength);
    loadBrushButton_->setText(line(176));
    resetBrushButton_->setText(line(177));
    scriptButton_->setToolTip(line(208));
    SetTextureTile(textureNumber_);
    styleBox_->setText(QString::fromStdString(program_.Parameters.StyleBoxText()));
    styleList_->update();
}

void ParametersWindow::SetTheme(Theme theme) {
    theme_ = theme;
    styleList_->SetTheme(theme);
}

// ---------------------------------------------------------------------------
// Selection and sliders

void ParametersWindow::SetSliderQuietly(int slot, int value) {
    const bool was = updating_;
    updating_ = true;
    sliders_[slot]->setValue(value);
    updating_ = was;
}

void ParametersWindow::ShowValue(int slot) {
    valueLabels_[slot]->setText(QString::number(sliders_[slot]->value()));
}

void ParametersWindow::onStyleRowChosen(int row) {
    DrawingParameters& parameters = program_.Parameters;
    parameters.SelectRow(row);
    styleList_->SetItemIndex(parameters.SelectedRow());
    styleBox_->setText(QString::fromStdString(parameters.StyleBoxText()));
    doubleSizeBox_->hide();
    program_.State.StopRequested = true;
    const int code = parameters.StyleCode();
    const StyleFacts& facts = StyleFactsFor(code);
    updating_ = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SlotFacts& slotFacts = facts.Slots[slot];
        captions_[slot]->setText(QString::fromStdString(parameters.SliderCaptions()[code][slot]));
        sliders_[slot]->setRange(slotFacts.Minimum, slotFacts.Maximum);
        sliders_[slot]->setTickInterval(slotFacts.Tick);
        sliders_[slot]->setValue(parameters.Slot(slot));
        ShowValue(slot);
    }
    updating_ = false;
    PlaceMaxPicture();
    if (isVisible()) ArmPreview(program_.State.Busy ? 500 : 100);
}

void ParametersWindow::onSliderMoved(int slot) {
    if (updating_) return;
    DrawingParameters& parameters = program_.Parameters;
    parameters.SetSlot(slot, sliders_[slot]->value());
    // A style with ordered sizes keeps slot 3 at or below slot 4.
    if (sliders_[3]->value() != parameters.Slot(3)) SetSliderQuietly(3, parameters.Slot(3));
    ShowValue(slot);
    ShowValue(3);
    PlaceMaxPicture();
    if (!LeftButtonHeld()) {
        program_.State.StopRequested = true;
        ArmPreview(500);
    }
}

void ParametersWindow::onSliderReleased(int) {
    program_.State.StopRequested = true;
    ArmPreview(500);
    focusKeeper_->setFocus();
}

void ParametersWindow::onCaptionDoubleClicked(int slot) {
    program_.Parameters.ResetSlot(slot);
    onStyleRowChosen(program_.Parameters.SelectedRow());
}

void ParametersWindow::PlaceMaxPicture() {
    const int slot = StyleFactsFor(program_.Parameters.StyleCode()).MaxShortcutSlot;
    if (slot < 0 || maxPicture_->isHidden()) return;
    const QRect label = valueLabels_[slot]->geometry();
    const int x = sliders_[slot]->value() < 100 ? 459 : 456;
    maxPicture_->setGeometry(x, label.top() - 8, maxPicture_->pixmap().width(),
                             maxPicture_->pixmap().height());
    maxPicture_->raise();
}

void ParametersWindow::onMaxClicked() {
    const int slot = StyleFactsFor(program_.Parameters.StyleCode()).MaxShortcutSlot;
    if (slot < 0) return;
    SetSliderQuietly(slot, sliders_[slot]->maximum());
    program_.Parameters.SetSlot(slot, sliders_[slot]->maximum());
    program_.State.StopRequested = true;
    valueLabels_[slot]->setText(QStringLiteral("MAX"));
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
    valueLabels_[1]->unsetCursor();
    valueLabels_[2]->unsetCursor();
    updating_ = true;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool visible = facts.Slots[slot].Visible;
        sliders_[slot]->setVisible(visible);
        captions_[slot]->setVisible(visible);
        valueLabels_[slot]->setVisible(visible);
        sliders_[slot]->setValue(program_.Parameters.Slot(slot));
        if (valueLabels_[slot]->text() != QStringLiteral("MAX")) ShowValue(slot);
    }
    updating_ = false;
    loadBrushButton_->setVisible(facts.CustomBrushButtons);
    resetBrushButton_->setVisible(facts.CustomBrushButtons);
    doubleSizeBox_->setVisible(facts.DoubleSizeOption);
    if (facts.MaxShortcutSlot >= 0) {
        maxPicture_->show();
        valueLabels_[facts.MaxShortcutSlot]->setCursor(Qt::PointingHandCursor);
        PlaceMaxPicture();
    }
}

// ---------------------------------------------------------------------------
// The style list and keys

void ParametersWindow::ShowStyleList(bool show) {
    if (show) {
        const WorkingImages& images = program_.Images;
        styleList_->SetMergeAvailable(
            MergeRowAvailable(images.Source.Width(), images.Source.Height(), images.Result.Width(),
                              images.Result.Height()));
        styleList_->SetItemIndex(program_.Parameters.SelectedRow());
        styleList_->show();
        styleList_->raise();
    } else {
        styleList_->hide();
    }
}

bool ParametersWindow::onKeyDown(int key) {
    const bool busy = program_.State.Busy;
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            ShowStyleList(true);
            int row = styleList_->ItemIndex();
            if (key == Qt::Key_Up && row > 1) --row;
            if (key == Qt::Key_Down && row < kRowCount - 1) ++row;
            row = ApplyMergeRowRule(row, styleList_->MergeAvailable(),
                                    key == Qt::Key_Up ? RowChoice::UpKey : RowChoice::Other);
            styleList_->SetItemIndex(row);
            onStyleRowChosen(row);
            return true;
        }
        case Qt::Key_Escape:
            ShowStyleList(false);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!busy) onDraw();
            return true;
        case Qt::Key_Insert:
            if (!busy) main_.SetTheme(NextTheme(main_.CurrentTheme()));
            return true;
        default:
            return false;
    }
}

bool ParametersWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    if (widget != this && widget != QApplication::focusWidget()) return false;
    return onKeyDown(static_cast<QKeyEvent*>(event)->key());
}

// ---------------------------------------------------------------------------
// The preview

void ParametersWindow::RefreshPicture() {
    previewCanvas_->update();
}

void ParametersWindow::ShowInPreview(const Bitmap24& image) {
    StretchIntoPreview(picture_, image);
    previewCanvas_->repaint();
}

void ParametersWindow::PreviewProgressLine(int x) {
    DrawPreviewProgressLine(picture_, x);
    previewCanvas_->repaint();
}

void ParametersWindow::RedrawRegion() {
    const Bitmap24 region =
        CopyPreviewRegion(program_.Images.Source, region_.X(), region_.Y(), region_.Side());
    ShowRegionInPicture(picture_, region);
    previewCanvas_->repaint();
}

void ParametersWindow::onPreviewTimer() {
    previewTimer_.Stop();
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
    previewCanvas_->repaint();

    const WorkingImages& images = program_.Images;
    if (StyleFactsFor(parameters.StyleCode()).MergesWithResult &&
        images.Source.Width() != images.Result.Width()) {
        // The merge cannot run on pictures of different widths: this preview, and the
        // selection, become "Frame, texture and text only" without a new request.
        const bool stop = state.StopRequested;
        onStyleRowChosen(kNoEffectRow);
        state.StopRequested = stop;
        previewTimer_.Stop();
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
    previewCanvas_->repaint();
}

void ParametersWindow::onPreviewPressed(QPoint position) {
    previewTimer_.SetEnabled(false);
    program_.State.StopRequested = true;
    dragging_ = true;
    lastDrag_ = position;
    region_.SetZoom(PreviewRegion::ZoomForSlider(previewZoomSlider_->value()), SourceWidth(),
                    SourceHeight());
    previewCanvas_->setCursor(Qt::ClosedHandCursor);
}

void ParametersWindow::onPreviewDragged(QPoint position) {
    if (!dragging_) return;
    region_.Drag(position.x() - lastDrag_.x(), position.y() - lastDrag_.y(), SourceWidth(),
                 SourceHeight());
    RedrawRegion();
    lastDrag_ = position;
    previewTimer_.Increase(100, 500);
}

void ParametersWindow::onPreviewReleased() {
    previewTimer_.SetEnabled(true);
    dragging_ = false;
    previewTimer_.CapInterval(700);
    previewCanvas_->setCursor(Qt::OpenHandCursor);
}

void ParametersWindow::onPreviewZoomMoved() {
    region_.SetZoom(PreviewRegion::ZoomForSlider(previewZoomSlider_->value()), SourceWidth(),
                    SourceHeight());
    const QString hint = QString::number(region_.Zoom()) + QStringLiteral("%");
    previewZoomSlider_->setToolTip(hint);
    if (previewZoomSlider_->isVisible()) {
        const QPoint at(previewZoomSlider_->width() + 4,
                        previewZoomSlider_->mapFromGlobal(QCursor::pos()).y());
        QToolTip::showText(previewZoomSlider_->mapToGlobal(at), hint, previewZoomSlider_);
    }
    RedrawRegion();
    previewTimer_.Increase(100, 700);
}

void ParametersWindow::ResetPreviewZoom() {
    const QSignalBlocker block(previewZoomSlider_);
    previewZoomSlider_->setValue(PreviewRegion::SliderForZoom(PreviewRegion::kMaxZoom));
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
    textureNumber_ = t;
    program_.ChooseTextureTile(t);
    textureBox_->setText(Line(program_, 77) + QStringLiteral(" %1  ").arg(t + 1));
    textureBox_->setChecked(program_.Parameters.Finishing().Texture);
    softenEdgesBox_->setChecked(program_.Parameters.Finishing().SoftenEdges);
    textureStrengthBox_->setEnabled(textureBox_->isChecked());
    const bool haveSheet = program_.TextureSheet != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{textureBox_, texturePrevious_, textureNext_,
                                                      textureStrengthBox_})
        if (!haveSheet) w->setEnabled(false);
}

void ParametersWindow::onTextureStep(int t) {
    program_.Parameters.ChooseTexture(t);
    SetTextureTile(t);
    previewTimer_.Increase(500, 1500);
}

void ParametersWindow::onTextureStepReleased() {
    program_.Parameters.ChooseTexture(textureNumber_);
    SetTextureTile(textureNumber_);
    previewTimer_.Increase(100, 700);
}

void ParametersWindow::onTextureStrengthChosen(int entry) {
    program_.Parameters.ChooseTextureStrength(entry);
    textureBox_->setChecked(true);
    textureStrengthBox_->setEnabled(true);
    previewTimer_.Increase(100, 500);
}

void ParametersWindow::onSoftenEdgesClicked() {
    program_.Parameters.Finishing().SoftenEdges = softenEdgesBox_->isChecked();
    previewTimer_.Increase(100, 500);
}

void ParametersWindow::onTextureClicked() {
    program_.Parameters.Finishing().Texture = textureBox_->isChecked();
    textureStrengthBox_->setEnabled(textureBox_->isChecked());
    previewTimer_.Increase(100, 500);
}

void ParametersWindow::onDoubleSizeClicked() {
    program_.Parameters.DoubleBrushSize = doubleSizeBox_->isChecked();
    ArmPreview(500);
}

void ParametersWindow::onLoadBrush() {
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

void ParametersWindow::onResetBrush() {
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

void ParametersWindow::onLoadParameters() {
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
    onStyleRowChosen(program_.Parameters.SelectedRow());
}

void ParametersWindow::onSaveParameters() {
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

void ParametersWindow::onResetParameters() {
    program_.Parameters.ResetAll();
    onStyleRowChosen(program_.Parameters.SelectedRow());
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
    if (row != parameters.SelectedRow()) onStyleRowChosen(row);
    ArmPreview(500);
}

void ParametersWindow::onDraw() {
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
