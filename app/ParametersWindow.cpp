/*
 * Builds the drawing-parameters window's controls, lays them out at fixed pixel positions, labels
 * them from the active string table and routes keys and special clicks to the window's handlers.
 * BuildControls creates every widget and connects its signals, HookControls adds the clicks that
 * signals do not deliver, and LayoutControls places everything from the window's width and a fixed
 * content height. All control state is read from and written to the shared Program's
 * DrawingParameters, so the constructor first builds and labels the controls and only then applies
 * the selected style row. An application-wide event filter sends the key presses of this window's
 * controls to onKeyDown, where the arrow keys move the style selection.
 */
#include "app/ParametersWindow.h"

#include "app/FrameWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/Icons.h"
#include "app/MainWindow.h"
#include "app/Opacity.h"
#include "app/PreviewCanvas.h"
#include "app/Program.h"
#include "app/StyleList.h"
#include "app/WindowPlaces.h"
#include "engine/StyleCatalogue.h"

namespace vm {

namespace {

// Slot k of the table sits at this row of the window (slot order TrackBar1, 2, 5, 3, 4).
const char* const kSliderNames[5] = {"TrackBar1", "TrackBar2", "TrackBar5", "TrackBar3",
                                     "TrackBar4"};
// Caption labels in the same slot order as the sliders, so captions_[k] sits above sliders_[k].
const char* const kCaptionNames[5] = {"Label1", "Label2", "Label4", "Label8", "Label16"};
// Value labels, again in slot order, placed to the right of each slider.
const char* const kValueNames[5] = {"Label5", "Label6", "Label7", "Label9", "Label15"};

// Height of everything below the menu bar; the window's fixed height is this plus the menu bar's
// height.
constexpr int kContentHeight = 516;
// Left edge of the slider column, which the captions also use, two pixels further right.
constexpr int kSliderLeft = 246;
// Top of slot 0's row inside the content area, where the caption sits; the slider is 16 pixels
// lower.
constexpr int kRowTop = 58;
// Vertical distance between slot rows: slot 2 starts at 58 + 2 * 41 = 140 and its slider at 156.
constexpr int kRowStep = 41;

// The key of the window's place in the file of window places.
const QString kPlaceKey = QStringLiteral("DrawingParameters");

}  // namespace

// Creates the window as a top-level, always-on-top window owned by the Program and the main window
// it refers to for its whole life.
ParametersWindow::ParametersWindow(Program& program, MainWindow& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), program_(program), main_(main) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowIcon(ProgramIcon());
    // Showing the window does not take activation from the window that was active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Fully transparent until the first activation has drawn the picture.
    SetOpacity(this, 1);
    // Texts are applied only after every control exists, because ApplyTexts writes to each of
    // them.
    BuildControls();
    ApplyTexts();
    previewTimer_.OnTick = [this] { onPreviewTimer(); };
    // The filter is installed on the whole application, so it sees key presses for every widget;
    // eventFilter keeps only those of this window.
    qApp->installEventFilter(this);
    // Sets the style box, captions and sliders from the row already selected in the parameters.
    onStyleRowChosen(program_.Parameters.SelectedRow());
    // Without a primary screen the window stays wherever the toolkit puts it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window on the available area first, so a missing stored place still gives a
        // sensible position.
        move(area.center() - QPoint(width() / 2, height() / 2));
        // Where the user left it last time, within today's screen.
        if (const std::optional<QPoint> place = StoredWindowPlace(kPlaceKey))
            move(KeepOnScreen(*place, size(), area));
    }
}

// The filter is removed before destruction because the application would otherwise keep calling
// into this object.
ParametersWindow::~ParametersWindow() {
    qApp->removeEventFilter(this);
    RememberPlace();
}

// Writes the window's current position under kPlaceKey.
void ParametersWindow::RememberPlace() {
    // The thumbnail's place belongs to the main window, not to the user's choice.
    if (collapsed_ || animating_ || !placeShown_) return;
    StoreWindowPlace(kPlaceKey, pos());
}

// Saves the position while the window still has its shown place; RememberPlace skips the thumbnail
// and animation cases.
void ParametersWindow::hideEvent(QHideEvent* event) {
    RememberPlace();
    QWidget::hideEvent(event);
}

QString ParametersWindow::Line(int n) const {
    return QString::fromStdString(program_.Parameters.Strings().Line(n));
}

// Reads the live button state from the application, not from an event, so it is right even between
// events.
bool ParametersWindow::LeftButtonHeld() {
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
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
    // The menu bar is a plain child placed by LayoutControls, not part of a layout; its height
    // decides where the content begins.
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
    // Read-only and unfocusable, so the box only shows the style; a press on it opens the list
    // through HookControls.
    styleBox_ = new Hooked<QLineEdit>(content_);
    styleBox_->setObjectName(QStringLiteral("Edit1"));
    styleBox_->setReadOnly(true);
    styleBox_->setCursor(Qt::PointingHandCursor);
    styleBox_->setFocusPolicy(Qt::NoFocus);
    dropArrow_ = new QToolButton(content_);
    dropArrow_->setObjectName(QStringLiteral("Image1"));
    dropArrow_->setArrowType(Qt::DownArrow);
    dropArrow_->setFocusPolicy(Qt::NoFocus);
    // Toggles: a hidden list is shown, a shown one is hidden.
    connect(dropArrow_, &QToolButton::clicked, this,
            [this] { ShowStyleList(styleList_->isHidden()); });

    // The canvas is handed the window's own picture_ bitmap and draws from it; presses, drags and
    // releases come back through these callbacks for panning.
    previewCanvas_ = new PreviewCanvas(picture_, content_);
    previewCanvas_->OnPressed = [this](QPoint at) { onPreviewPressed(at); };
    previewCanvas_->OnDragged = [this](QPoint at) { onPreviewDragged(at); };
    previewCanvas_->OnReleased = [this] { onPreviewReleased(); };
    previewZoomSlider_ = new Hooked<QSlider>(Qt::Vertical, content_);
    previewZoomSlider_->setObjectName(QStringLiteral("TrackBar6"));
    // The range is inverted in appearance, so the minimum zoom sits at the slider's bottom.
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
        // A page step of 1 makes a click on the track move the slider by one value.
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
    // The MAX picture stays hidden until PlaceMaxPicture decides to show it.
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
    // activated fires only on a user choice, so filling the box in ApplyTexts does not reach the
    // handler.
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
    // The frame and text boxes write straight into the finishing parameters, without a separate
    // handler.
    connect(frameBox_, &QCheckBox::clicked, this,
            [this](bool on) { program_.Parameters.Finishing().AddFrame = on; });
    connect(textBox_, &QCheckBox::clicked, this,
            [this](bool on) { program_.Parameters.Finishing().AddText = on; });
    frameWindow_ = new FrameWindow(program_, this);
    connect(frameSettingsButton_, &QPushButton::clicked, this, &ParametersWindow::onFrameSettings);
    // The text "..." button turns text on in both the parameters and the check box before the main
    // window's text dialog opens.
    connect(textSettingsButton_, &QPushButton::clicked, this, [this] {
        program_.Parameters.Finishing().AddText = true;
        textBox_->setChecked(true);
        main_.onAddText();
    });

    // The brush-related controls start hidden; style changes decide when they appear.
    doubleSizeBox_ = new QCheckBox(QStringLiteral("X 2"), content_);
    doubleSizeBox_->setObjectName(QStringLiteral("CheckBox6"));
    doubleSizeBox_->hide();
    connect(doubleSizeBox_, &QCheckBox::clicked, this, &ParametersWindow::onDoubleSizeClicked);
    loadBrushButton_ = new QPushButton(content_);
    loadBrushButton_->setObjectName(QStringLiteral("Button6"));
    loadBrushButton_->hide();
    connect(loadBrushButton_, &QPushButton::clicked, this, &ParametersWindow::onLoadBrush);
    resetBrushButton_ = new QPushButton(content_);
    resetBrushButton_->setObjectName(QStringLiteral("Button5"));
    resetBrushButton_->hide();
    connect(resetBrushButton_, &QPushButton::clicked, this, &ParametersWindow::onResetBrush);

    // The manual brush paints the selected style with the mouse on the result.
    manualBrushButton_ = new QPushButton(content_);
    manualBrushButton_->setObjectName(QStringLiteral("Button4"));
    manualBrushButton_->setFocusPolicy(Qt::NoFocus);
    connect(manualBrushButton_, &QPushButton::clicked, this, [this] { main_.ToggleManualBrush(); });

    drawButton_ = new QPushButton(content_);
    drawButton_->setObjectName(QStringLiteral("SpeedButton1"));
    drawButton_->setFocusPolicy(Qt::NoFocus);
    drawButton_->setCursor(Qt::PointingHandCursor);
    connect(drawButton_, &QPushButton::clicked, this, &ParametersWindow::onDraw);
    // Out of sight but able to hold the focus, so that no other control keeps it.
    focusKeeper_ = new QPushButton(content_);
    focusKeeper_->setObjectName(QStringLiteral("Button1"));
    focusKeeper_->setDefault(true);
    // The geometry lies outside the content widget, so the button can take focus and act as the
    // default button without being seen.
    focusKeeper_->setGeometry(-40, -40, 10, 10);
    // Clicking the hidden default button draws, like the visible draw button.
    connect(focusKeeper_, &QPushButton::clicked, this, &ParametersWindow::onDraw);

    scriptButton_ = new QToolButton(content_);
    scriptButton_->setObjectName(QStringLiteral("SpeedButton2"));
    scriptButton_->setText(QStringLiteral("S"));
    // The script button is created disabled and only carries a tooltip.
    scriptButton_->setEnabled(false);
    collapseButton_ = new QToolButton(content_);
    collapseButton_->setObjectName(QStringLiteral("SpeedButton3"));
    collapseButton_->setArrowType(Qt::DownArrow);
    collapseButton_->setFocusPolicy(Qt::NoFocus);
    collapseButton_->setToolTip(QStringLiteral("Collapse"));
    connect(collapseButton_, &QToolButton::clicked, this, &ParametersWindow::Collapse);

    styleList_ = new StyleList(program_.Parameters, content_);
    styleList_->hide();
    // A chosen row passes through ApplyMergeRowRule with the list's current merge availability
    // before it becomes the selected row; the list then closes.
    styleList_->OnChoose = [this](int row) {
        const bool available = styleList_->MergeAvailable();
        onStyleRowChosen(ApplyMergeRowRule(row, available));
        ShowStyleList(false);
    };
    styleList_->OnLeave = [this] { ShowStyleList(false); };

    // The thumbnail is a child of the window itself, not of content_, so it can cover the whole
    // window including the menu bar.
    collapsedPicture_ = new QLabel(this);
    collapsedPicture_->setObjectName(QStringLiteral("CollapsedPicture"));
    collapsedPicture_->setScaledContents(true);
    collapsedPicture_->hide();

    HookControls();
    // Width is fixed before layout because LayoutControls derives all right-aligned positions from
    // it.
    setFixedWidth(kClientWidth);
    LayoutControls();
}

// The clicks the controls do not handle themselves.
void ParametersWindow::HookControls() {
    // Returning true keeps the press from the read-only line edit.
    styleBox_->On(QEvent::MouseButtonPress, [this](QEvent*) {
        ShowStyleList(styleList_->isHidden());
        return true;
    });
    const auto maxClick = [this](QEvent*) {
        onMaxClicked();
        return true;
    };
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Returns false so the slider handles the release itself; the zero-delay timer runs
        // onSliderReleased afterwards, once the slider's value is final.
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
    // A preview that came due while the button was still held on the slider gave way
    // at once (a held button defers it); the zoom rule arms it again on release.
    previewZoomSlider_->On(QEvent::MouseButtonRelease, [this](QEvent* event) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            QTimer::singleShot(0, this, [this] {
                // Re-arms the preview only when no countdown is already pending, so a preview
                // armed by the zoom handler is left alone.
                if (!previewTimer_.Pending()) previewTimer_.Increase(100, 700);
            });
        return false;
    });
    // Both texture arrows report their release after the button has handled it, through
    // onTextureStepReleased.
    for (Hooked<QToolButton>* button : {texturePrevious_, textureNext_}) {
        button->On(QEvent::MouseButtonRelease, [this](QEvent*) {
            QTimer::singleShot(0, this, &ParametersWindow::onTextureStepReleased);
            return false;
        });
    }
}

void ParametersWindow::LayoutControls() {
    // The menu height is at least the font height plus 8, so a menu bar with a small size hint
    // still gets room.
    const int menuHeight = std::max(menuBar_->sizeHint().height(), fontMetrics().height() + 8);
    // Collapsed windows keep their thumbnail height; otherwise the height is forced to menu plus
    // content.
    if (!collapsed_ && height() != menuHeight + kContentHeight)
        setFixedHeight(menuHeight + kContentHeight);
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    content_->setGeometry(0, menuHeight, width(), height() - menuHeight);
    const int w = content_->width();
    styleCaption_->setGeometry(12, 6, 300, 18);
    styleBox_->setGeometry(12, 26, w - 50, 26);
    dropArrow_->setGeometry(w - 36, 26, 24, 26);
    // The list opens below the style box, over the preview, with room for every row plus a
    // two-pixel border.
    styleList_->setGeometry(12, 52, w - 24, kRowCount * StyleList::kRowHeight + 2);
    previewCanvas_->move(12, 62);
    previewZoomSlider_->setGeometry(216, 62, 22, 200);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slot 4's row starts at 58 + 4 * 41 = 222, so its slider ends at 262, just above the
        // finishing options at 284.
        const int top = kRowTop + kRowStep * slot;
        captions_[slot]->setGeometry(kSliderLeft + 2, top, 200, 16);
        sliders_[slot]->setGeometry(kSliderLeft, top + 16, 204, 24);
        valueLabels_[slot]->setGeometry(454, top + 16, 40, 24);
    }
    // The MAX picture's place depends on the style, so PlaceMaxPicture decides it rather than
    // fixed coordinates.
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
    manualBrushButton_->setGeometry(w - 152, finishTop + 94, 140, 28);
    drawButton_->setGeometry(12, 410, w - 24, 56);
    // The script and collapse buttons are anchored to the content's bottom corners, so they follow
    // its height.
    scriptButton_->setGeometry(0, content_->height() - 28, 28, 28);
    collapseButton_->setGeometry(w - 28, content_->height() - 28, 28, 28);
    collapsedPicture_->setGeometry(rect());
}

void ParametersWindow::resizeEvent(QResizeEvent*) {
    // While collapsed or animating, controls keep their places; only the thumbnail is stretched to
    // the new size.
    if (!collapsed_ && !animating_) LayoutControls();
    collapsedPicture_->setGeometry(rect());
}

// Every text comes from a numbered line of the active string table, so a language change only
// needs this method to run again.
void ParametersWindow::ApplyTexts() {
    auto line = [this](int n) { return Line(n); };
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
    // The strength entries are rebuilt in full, so a language change leaves no old entries behind.
    textureStrengthBox_->clear();
    textureStrengthBox_->addItems({line(108), line(109), line(110)});
    textureStrengthBox_->setPlaceholderText(line(107));
    const int strength = program_.Parameters.Finishing().TextureStrength;
    // The stored TextureStrength is used directly as the entry index: 0, 1 and 2 are the three
    // entries just added.
    textureStrengthBox_->setCurrentIndex(strength);
    loadBrushButton_->setText(line(176));
    resetBrushButton_->setText(line(177));
    manualBrushButton_->setText(line(203));
    scriptButton_->setToolTip(line(208));
    SetTextureTile(textureNumber_);
    const DrawingParameters& parameters = program_.Parameters;
    styleBox_->setText(QString::fromStdString(parameters.StyleBoxText()));
    // Captions come from the table for the current style code, one per slot, so each style shows
    // its own slider names.
    for (int slot = 0; slot < kSlotCount; ++slot)
        captions_[slot]->setText(
            QString::fromStdString(parameters.SliderCaptions()[parameters.StyleCode()][slot]));
    styleList_->update();
}

void ParametersWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) ApplyTexts();
    QWidget::changeEvent(event);
}

// The theme is kept for the window's own drawing and passed to the owner-drawn list.
void ParametersWindow::SetTheme(Theme theme) {
    theme_ = theme;
    styleList_->SetTheme(theme);
}

// ---------------------------------------------------------------------------
// The style list and keys

void ParametersWindow::ShowStyleList(bool show) {
    // Merge availability is recomputed from the source and result sizes each time the list opens,
    // since either image may have changed.
    if (show) {
        const WorkingImages& images = program_.Images;
        styleList_->SetMergeAvailable(
            MergeRowAvailable(images.Source.Width(), images.Source.Height(), images.Result.Width(),
                              images.Result.Height()));
        styleList_->SetItemIndex(program_.Parameters.SelectedRow());
        styleList_->show();
        // Raised because the list overlaps the preview and the sliders, which were created
        // earlier.
        styleList_->raise();
    } else {
        styleList_->hide();
    }
}

// Returns true when the key was used, which makes eventFilter consume it.
bool ParametersWindow::onKeyDown(int key) {
    const bool busy = program_.State.Busy;
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Arrow keys open the list and move its highlighted row, applying the new style at
            // once.
            ShowStyleList(true);
            int row = styleList_->ItemIndex();
            // Up stops at row 1 and Down at kRowCount - 1: Up on row 1 stays on row 1.
            if (key == Qt::Key_Up && row > 1) --row;
            if (key == Qt::Key_Down && row < kRowCount - 1) ++row;
            // Passing UpKey for the Up key lets the merge rule choose a different row when moving
            // upward.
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
            // Enter is consumed even while busy, so it reaches no other control.
            if (!busy) onDraw();
            return true;
        case Qt::Key_Insert:
            // Insert cycles the main window's theme, which then reaches this window through
            // SetTheme.
            if (!busy) main_.SetTheme(NextTheme(main_.CurrentTheme()));
            return true;
        default:
            return false;
    }
}

bool ParametersWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are examined; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Widgets of other windows, and non-widget objects, keep their keys.
    if (!widget || widget->window() != this) return false;
    // Besides the window itself, only the focus widget's copy is handled, so a key passed on to a
    // parent widget is not handled a second time.
    if (widget != this && widget != QApplication::focusWidget()) return false;
    return onKeyDown(static_cast<QKeyEvent*>(event)->key());
}

}  // namespace vm
