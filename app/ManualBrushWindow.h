#pragma once
// The manual brush's window TForm13: the brush size and opacity, "X 2", the brush's
// preview and its stock shape. The painting itself happens on the main window's result
// picture while the brush is on.
#include <QDialog>
#include <functional>

#include "core/Bitmap24.h"

class QCheckBox;
class QLabel;
class QSlider;

namespace vm {

class ManualBrushWindow : public QDialog {
    Q_OBJECT
  public:
    ManualBrushWindow(const Bitmap24& brush, QWidget* parent = nullptr);

    int BrushSize() const;
    int Opacity() const;
    bool Doubled() const;
    QSlider* SizeSlider() const { return size_; }
    QSlider* OpacitySlider() const { return opacity_; }
    QCheckBox* DoubleBox() const { return double_; }
    // The preview as shown.
    const Bitmap24& Preview() const { return preview_; }

    // The size, opacity or "X 2" changed (the main window rebuilds the cursor).
    std::function<void()> OnBrushChanged;
    // The window was closed by the user or by the program.
    std::function<void()> OnClosed;
    // Placed beside the main window the first time it is shown.
    bool Placed = false;

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void UpdatePreview();

    const Bitmap24& brush_;
    QSlider* size_;           // TrackBar1
    QSlider* opacity_;        // TrackBar2
    QCheckBox* double_;       // CheckBox1
    QLabel* previewPicture_;  // Image1
    QLabel* brushPicture_;    // Image4
    Bitmap24 preview_;
};

}  // namespace vm
