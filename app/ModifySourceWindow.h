#pragma once
// The modify-source window TForm11: five sliders (luminosity, contrast, saturation,
// blur or sharpen, simplification) and a 150 x 150 live sample of the source with the
// adjustments applied, which the user may drag to another part of the picture.
// "Apply changes" adjusts the source itself; "Cancel" leaves it alone.
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

#include "engine/SourceAdjustments.h"

class QLabel;
class QPushButton;
class QSlider;

namespace vm {

struct Program;
class StringTable;

class ModifySourceWindow : public QDialog {
    Q_OBJECT
  public:
    ModifySourceWindow(Program& program, QWidget* parent = nullptr);

    void ApplyTexts(const StringTable& strings);

    // The sliders' values as adjustments.
    SourceAdjustments Adjustments() const;
    SampleOrigin Origin() const { return origin_; }
    int ChangesPending() const { return changesPending_; }
    // The sample as shown (adjusted and outlined).
    const Bitmap24& Sample() const { return sample_; }
    QSlider* Slider(int i) const { return sliders_.at(static_cast<size_t>(i - 1)); }
    QLabel* SampleLabel() const { return samplePicture_; }
    QTimer& Timer() { return timer_; }

    // "Reset values": all five sliders to 0.
    void onReset();
    // "Apply changes": the source adjusted when something changed, the source pushed,
    // the window closed.
    void onApply();
    // The timer's tick: the sample computed again.
    void onTimer();
    // Drags the sample by a pointer movement of (dx, dy) pixels.
    void DragSample(int dx, int dy);

    // The main window after the source changed (repaint and history push).
    std::function<void()> OnSourceApplied;
    // Closing the window (the drawing-parameters window comes back).
    std::function<void()> OnClosed;
    // Activation (the drawing-parameters window goes away).
    std::function<void()> OnActivated;
    // Whether the left mouse button is held (the real pointer's by default).
    std::function<bool()> LeftButtonHeld;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Mode { Sample, Apply };
    void Proceed(Mode mode);
    void ShowSample();
    void SliderMoved(int i, int value);

    Program& program_;
    std::array<QSlider*, 5> sliders_{};  // TrackBar1 .. TrackBar5
    std::array<QLabel*, 5> captions_{};
    std::array<QLabel*, 5> values_{};  // Label1 .. Label5
    QLabel* samplePicture_;            // Image1
    QPushButton* resetButton_;         // Button3
    QPushButton* cancelButton_;        // Button1
    QPushButton* applyButton_;         // Button2
    QTimer timer_;
    SampleOrigin origin_;
    int changesPending_ = -1;
    bool dragging_ = false;
    QPoint lastDrag_;
    Bitmap24 sample_{kSampleSide, kSampleSide};
};

}  // namespace vm
