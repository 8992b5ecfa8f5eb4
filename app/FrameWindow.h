#pragma once
// The frame window TForm5: the frame style, the fill and line colours, the margin,
// the panel spacing, the realistic and coloured frame numbers, the colour shift and
// a 200 x 200 preview. A view of the Program's FinishingSettings.
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "core/Bitmap24.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace vm {

struct Program;

class FrameWindow : public QDialog {
    Q_OBJECT
  public:
    FrameWindow(Program& program, QWidget* parent = nullptr);

    // Replaces the colour dialog (tests): returns the chosen colour, or nothing.
    std::function<std::optional<Rgb>(Rgb current)> ColourDialogOverride;

    const Bitmap24& PreviewPicture() const { return preview_; }
    // The preview timer's pending delay in ms, -1 when it is not armed.
    int PendingPreviewDelay() const {
        return previewTimer_.isActive() ? previewTimer_.interval() : -1;
    }

    // Texts of the active language.
    void ApplyTexts();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A change of language re-labels the window.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void ShowStyleControls();
    void ArmPreview(int ms);
    void onPreviewTimer();
    void onStyleChosen(int index);
    void onSwatchClicked(bool line);
    void onSwapColours();
    void UpdateNumberItems();
    void ShowSwatches();
    QString Line(int n) const;

    Program& program_;
    QComboBox* styleBox_ = nullptr;      // ComboBox1
    QPushButton* fillSwatch_ = nullptr;  // Shape1
    QPushButton* lineSwatch_ = nullptr;  // Shape2
    QLabel* fillLabel_ = nullptr;
    QLabel* lineLabel_ = nullptr;
    QPushButton* swapButton_ = nullptr;  // the colour-swap picture
    QLabel* marginLabel_ = nullptr;
    QSpinBox* marginBox_ = nullptr;  // Edit1 with UpDown1
    QLabel* distanceLabel_ = nullptr;
    QSpinBox* distanceBox_ = nullptr;         // Edit2 with UpDown5
    QSpinBox* realisticBox_ = nullptr;        // UpDown2
    QSpinBox* colouredBox_ = nullptr;         // UpDown3
    std::array<QSlider*, 3> shiftSliders_{};  // TrackBar1..3
    std::array<QLabel*, 3> shiftMarks_{};
    QLabel* previewLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QTimer previewTimer_;
    Bitmap24 preview_;
};

}  // namespace vm
