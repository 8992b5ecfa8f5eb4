#pragma once
// The drawing-parameters window TForm4: the style box and its owner-drawn list,
// the five sliders with captions and value labels, the finishing options, the
// 200 x 200 live preview with its zoom slider and panning, "Draw!", and the
// collapse to a thumbnail. The window is a view of the Program's
// DrawingParameters; the preview computation itself is Qt-free.
//
// The class is written in three files: ParametersWindow.cpp (building, texts,
// keys, the style list), ParametersWindowSettings.cpp (selection, sliders,
// finishing, brush, parameter files) and ParametersWindowPreview.cpp (the preview,
// showing, "Draw!", closing and collapsing).
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QSlider>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>

#include "app/CountdownTimer.h"
#include "app/Themes.h"
#include "app/WidgetHooks.h"
#include "core/Bitmap24.h"
#include "engine/PreviewRegion.h"

class QCheckBox;
class QComboBox;
class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

namespace vm {

struct Program;
class MainWindow;
class StyleList;
class PreviewCanvas;
class FrameWindow;

class ParametersWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 502;
    static constexpr int kWideClientWidth = 530;

    ParametersWindow(Program& program, MainWindow& main, QWidget* parent = nullptr);
    ~ParametersWindow() override;

    // --- the host's preview services ------------------------------------------
    void ShowInPreview(const Bitmap24& image);
    void PreviewProgressLine(int x);
    const Bitmap24& PreviewPicture() const { return picture_; }
    const Bitmap24& PreviewResult() const { return previewResult_; }
    FrameWindow& Frames() { return *frameWindow_; }

    // --- what the main window asks ---------------------------------------------
    // The drawing-parameters command's showing (restored when collapsed).
    void ShowWindow();
    void MakeTopMost(bool topMost = true);
    // The zoom slider to 25 (PreviewZoom 100 %).
    void ResetPreviewZoom();
    // The region to the source's centre; clearFirst empties the picture first (paste).
    // The source's top-left 200 x 200 pixels go into the picture and the preview is
    // armed with 500 ms.
    void ResetPreviewRegion(bool clearFirst);
    void ArmPreview(int ms) { previewTimer_.Arm(ms); }
    bool IsCollapsed() const { return collapsed_; }
    void Collapse();
    void Restore();
    void SetTheme(Theme theme);
    // Applies the captions of the active string table.
    void ApplyTexts();

    // --- the controls' handlers ------------------------------------------------
    // The style box's change: the row becomes the selected row and its style is applied.
    void onStyleRowChosen(int row);
    // The preview timer's tick: the preview run.
    void onPreviewTimer();
    // "Draw!", its picture, Enter and the hidden default button.
    void onDraw();
    void onSliderMoved(int slot);
    void onSliderReleased(int slot);
    void onCaptionDoubleClicked(int slot);
    void onMaxClicked();
    void onPreviewZoomMoved();
    void onTextureStep(int t);
    void onTextureStepReleased();
    void onTextureStrengthChosen(int entry);
    void onSoftenEdgesClicked();
    // The frame "..." button: the frame box ticked, the frame window shown modally.
    void onFrameSettings();
    void onTextureClicked();
    void onDoubleSizeClicked();
    void onLoadBrush();
    void onResetBrush();
    void onLoadParameters();
    void onSaveParameters();
    void onResetParameters();
    void onPreviewPressed(QPoint position);
    void onPreviewDragged(QPoint position);
    void onPreviewReleased();
    void ShowStyleList(bool show);

    // Widgets and values the tests look at.
    CountdownTimer& PreviewTimer() { return previewTimer_; }
    const PreviewRegion& Region() const { return region_; }
    QSlider* Slider(int slot) const { return sliders_[slot]; }
    QSlider* ZoomSlider() const { return previewZoomSlider_; }
    QLabel* ValueLabel(int slot) const { return valueLabels_[slot]; }
    QLabel* CaptionLabel(int slot) const { return captions_[slot]; }
    QLineEdit* StyleBox() const { return styleBox_; }
    StyleList* List() const { return styleList_; }
    QPushButton* DrawButton() const { return drawButton_; }
    int PreviewsComputed() const { return previewsComputed_; }
    // The dialogs the tests answer themselves; empty functions mean the real dialogs.
    std::function<QString(bool save, const QString& suggested)> ParameterDialogOverride;
    std::function<QString()> BrushDialogOverride;

  protected:
    // Keys of any control of this window pass here first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A change of language re-labels the window.
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

  private:
    void BuildControls();
    void HookControls();
    void LayoutControls();
    void FirstActivation();
    void ApplyStyleControls();
    void ShowValue(int slot);
    void PlaceMaxPicture();
    void SetTextureTile(int t);
    void SetSliderQuietly(int slot, int value);
    void RefreshPicture();
    void RedrawRegion();
    bool onKeyDown(int key);
    void ShowMessage(const QString& text);
    // Line n of the active string table.
    QString Line(int n) const;
    static bool LeftButtonHeld();
    int SourceWidth() const;
    int SourceHeight() const;

    Program& program_;
    MainWindow& main_;
    Theme theme_ = Theme::Charcoal;

    // Controls; their toolkit names are their object names.
    QWidget* content_ = nullptr;
    QMenuBar* menuBar_ = nullptr;  // MainMenu1
    QMenu* fileMenu_ = nullptr;
    QAction* loadAction_ = nullptr;                   // Loadparameters1
    QAction* saveAction_ = nullptr;                   // Saveparameters1
    QAction* resetAction_ = nullptr;                  // Resetparameters1
    QLabel* styleCaption_ = nullptr;                  // Label3: "Drawing style"
    Hooked<QLineEdit>* styleBox_ = nullptr;           // Edit1
    QToolButton* dropArrow_ = nullptr;                // Image1
    StyleList* styleList_ = nullptr;                  // ListBox1
    PreviewCanvas* previewCanvas_ = nullptr;          // Image2
    Hooked<QSlider>* previewZoomSlider_ = nullptr;    // TrackBar6
    std::array<Hooked<QSlider>*, 5> sliders_{};       // TrackBar1, 2, 5, 3, 4
    std::array<Hooked<QLabel>*, 5> captions_{};       // Label1, 2, 4, 8, 16
    std::array<Hooked<QLabel>*, 5> valueLabels_{};    // Label5, 6, 7, 9, 15
    QCheckBox* softenEdgesBox_ = nullptr;             // CheckBox2
    QCheckBox* textureBox_ = nullptr;                 // CheckBox3
    QCheckBox* frameBox_ = nullptr;                   // CheckBox1: add a frame
    QCheckBox* textBox_ = nullptr;                    // CheckBox4: add text
    QCheckBox* doubleSizeBox_ = nullptr;              // CheckBox6: "X 2"
    Hooked<QToolButton>* texturePrevious_ = nullptr;  // UpDown1, left
    Hooked<QToolButton>* textureNext_ = nullptr;      // UpDown1, right
    QComboBox* textureStrengthBox_ = nullptr;         // ComboBox2
    QPushButton* frameSettingsButton_ = nullptr;      // Button2
    FrameWindow* frameWindow_ = nullptr;              // TForm5
    QPushButton* textSettingsButton_ = nullptr;       // Button3
    QPushButton* loadBrushButton_ = nullptr;          // Button6
    QPushButton* manualBrushButton_ = nullptr;        // Button4
    QPushButton* resetBrushButton_ = nullptr;         // Button5
    Hooked<QLabel>* maxPicture_ = nullptr;            // Image5: "MAX"
    QPushButton* drawButton_ = nullptr;               // SpeedButton1: "Draw!"
    QPushButton* focusKeeper_ = nullptr;              // Button1, the hidden default button
    QToolButton* collapseButton_ = nullptr;           // SpeedButton3
    QToolButton* scriptButton_ = nullptr;             // SpeedButton2
    QLabel* collapsedPicture_ = nullptr;

    CountdownTimer previewTimer_;
    PreviewRegion region_;
    Bitmap24 picture_{200, 200};
    Bitmap24 previewResult_{200, 200};
    int textureNumber_ = 0;
    bool firstActivationDone_ = false;
    bool collapsed_ = false;
    bool animating_ = false;
    // Shown at least once, so its place is the user's to keep.
    bool placeShown_ = false;
    // Stores where the window stands, for the next time it is made.
    void RememberPlace();
    QRect rememberedGeometry_;
    bool dragging_ = false;
    QPoint lastDrag_;
    bool updating_ = false;
    bool topMost_ = true;
    int previewsComputed_ = 0;
};

}  // namespace vm
