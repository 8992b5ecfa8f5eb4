#pragma once
// The resize window TForm10: the new width and height in pixels (boxes and scroll
// bars) and in percent of the source, "Keep image ratio", "Desktop size", OK and
// Cancel. Modal; the boxes follow the engine's ResizeForm. OK hands the size to the
// main window, which resamples both pictures.
#include <QDialog>
#include <functional>

#include "engine/ResizeForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vm {

class StringTable;

class ResizeWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ResizeWindow(QWidget* parent = nullptr);

    // The captions of the active string table.
    void ApplyTexts(const StringTable& strings);
    // Activation for a source of this size (the form's boxes, the focus on the width
    // percent box with its text selected).
    void Prepare(int sourceWidth, int sourceHeight);

    // OK pressed with the size in the boxes; the window stays open when it answers false.
    std::function<bool(PictureSize size)> OnOk;
    // The desktop's size for "Desktop size" (the primary screen's by default).
    std::function<QSize()> DesktopSize;

    ResizeForm& Form() { return form_; }
    QLineEdit* WidthBox() const { return widthBox_; }
    QLineEdit* HeightBox() const { return heightBox_; }
    QLineEdit* WidthPercentBox() const { return widthPercent_; }
    QLineEdit* HeightPercentBox() const { return heightPercent_; }
    QScrollBar* WidthBar() const { return widthBar_; }
    QScrollBar* HeightBar() const { return heightBar_; }
    QCheckBox* KeepRatioBox() const { return keepRatio_; }
    QCheckBox* DesktopSizeBox() const { return desktopSize_; }

    void onOk();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The controls show the form's fields.
    void Show();

    ResizeForm form_;
    QLineEdit* widthBox_;        // Edit1
    QLineEdit* heightBox_;       // Edit2
    QLineEdit* widthPercent_;    // Edit3
    QLineEdit* heightPercent_;   // Edit4
    QScrollBar* widthBar_;       // ScrollBar1
    QScrollBar* heightBar_;      // ScrollBar2
    QCheckBox* keepRatio_;       // CheckBox1
    QCheckBox* desktopSize_;     // CheckBox2
    QPushButton* okButton_;      // Button1
    QPushButton* cancelButton_;  // Button2
};

}  // namespace vm
