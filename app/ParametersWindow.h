#pragma once
// The drawing-parameters window TForm4: the style box and its owner-drawn list,
// the five sliders with captions and value labels, the finishing options, the
// 200 x 200 live preview with its zoom slider and panning, "Draw!", and the
// collapse to a thumbnail. The window is a view of the Program's
// DrawingParameters; the preview computation itself is Qt-free.
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

#include "app/CountdownTimer.h"
#include "app/Themes.h"
#include "core/Bitmap24.h"
#include "engine/PreviewRegion.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSlider;
class QToolButton;

namespace vm {

struct Program;
class MainWindow;
class StyleList;
class PreviewCanvas;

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
    void ArmPreview(int ms) { timer1_.Arm(ms); }
    bool IsCollapsed() const { return collapsed_; }
    void Collapse();
    void Restore();
    void SetTheme(Theme theme);
    // Applies the captions of the active string table.
    void ApplyTexts();

    // --- the controls' handlers ------------------------------------------------
    // The style box's change: the row becomes the selected row and its style is applied.
    void Edit1Change(int row);
    // The preview timer's tick: the preview run.
    void Timer1Timer();
    // "Draw!", its picture, Enter and the hidden default button.
    void SpeedButton1Click();
    void TrackBarChange(int slot);
    void TrackBarReleased(int slot);
    void CaptionDblClick(int slot);
    void MaxClick();
    void TrackBar6Change();
    void UpDown1Click(int t);
    void UpDown1Release();
    void ComboBox2Change(int entry);
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox6Click();
    void LoadBrushClick();
    void ResetBrushClick();
    void Loadparameters1Click();
    void Saveparameters1Click();
    void Resetparameters1Click();
    void Image2MouseDown(QPoint position);
    void Image2MouseMove(QPoint position);
    void Image2MouseUp();
    void ShowListBox(bool show);

    // Widgets and values the tests look at.
    CountdownTimer& PreviewTimer() { return timer1_; }
    const PreviewRegion& Region() const { return region_; }
    QSlider* Slider(int slot) const { return trackBars_[slot]; }
    QSlider* ZoomSlider() const { return trackBar6_; }
    QLabel* ValueLabel(int slot) const { return values_[slot]; }
    QLabel* CaptionLabel(int slot) const { return captions_[slot]; }
    QLineEdit* StyleBox() const { return edit1_; }
    StyleList* List() const { return listBox1_; }
    QPushButton* DrawButton() const { return speedButton1_; }
    int PreviewsComputed() const { return previewsComputed_; }
    // The dialogs the tests answer themselves; empty functions mean the real dialogs.
    std::function<QString(bool save, const QString& suggested)> ParameterDialogOverride;
    std::function<QString()> BrushDialogOverride;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

  private:
    void BuildControls();
    void LayoutControls();
    void FirstActivation();
    void ApplyStyleControls();
    void ShowValue(int slot);
    void PlaceMaxPicture();
    void SetTextureTile(int t);
    void SetSliderQuietly(int slot, int value);
    void RefreshPicture();
    void RedrawRegion();
    bool FormKeyDown(int key);
    void ShowMessage(const QString& text);
    int SourceWidth() const;
    int SourceHeight() const;

    Program& program_;
    MainWindow& main_;
    Theme theme_ = Theme::Charcoal;

    QWidget* content_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QLabel* label3_ = nullptr;  // "Drawing style"
    QLineEdit* edit1_ = nullptr;
    QToolButton* dropArrow_ = nullptr;
    StyleList* listBox1_ = nullptr;
    PreviewCanvas* image2_ = nullptr;
    QSlider* trackBar6_ = nullptr;
    std::array<QSlider*, 5> trackBars_{};
    std::array<QLabel*, 5> captions_{};
    std::array<QLabel*, 5> values_{};
    QCheckBox* checkBox2_ = nullptr;  // soften edges
    QCheckBox* checkBox3_ = nullptr;  // texture
    QCheckBox* checkBox1_ = nullptr;  // add a frame
    QCheckBox* checkBox4_ = nullptr;  // add text
    QCheckBox* checkBox6_ = nullptr;  // X 2
    QToolButton* upDownLeft_ = nullptr;
    QToolButton* upDownRight_ = nullptr;
    QComboBox* comboBox2_ = nullptr;
    QPushButton* frameDots_ = nullptr;
    QPushButton* textDots_ = nullptr;
    QPushButton* loadBrush_ = nullptr;
    QPushButton* resetBrush_ = nullptr;
    QLabel* maxPicture_ = nullptr;
    QPushButton* speedButton1_ = nullptr;
    QPushButton* button1_ = nullptr;  // the hidden default button that takes the focus
    QToolButton* collapseButton_ = nullptr;
    QToolButton* scriptButton_ = nullptr;
    QLabel* collapsedPicture_ = nullptr;

    CountdownTimer timer1_;
    PreviewRegion region_;
    Bitmap24 picture_{200, 200};
    Bitmap24 previewResult_{200, 200};
    int upDownPosition_ = 0;
    bool firstActivationDone_ = false;
    bool collapsed_ = false;
    bool animating_ = false;
    QRect rememberedGeometry_;
    bool dragging_ = false;
    QPoint lastDrag_;
    bool updating_ = false;
    bool topMost_ = true;
    int previewsComputed_ = 0;
    QString brushDirectory_;
};

}  // namespace vm
