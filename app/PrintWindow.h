#pragma once
// The print preview window TForm6: the printer (its name in a read-only box that opens
// the printer dialog), the orientation, the placement (full page, centred or at a
// user-defined offset), the scale, a small page showing where the result lands, and
// "OK", which prints the result on one page. A printer is any the system offers or a
// PDF file; without any system printer the window prints to a PDF file. The page
// arithmetic is the engine's (PrintLayout.h).
#include <QDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>

#include "engine/PrintLayout.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vm {

struct Program;

// An up-down control: two arrow buttons that step a position within a range.
class UpDownButtons : public QWidget {
    Q_OBJECT
  public:
    UpDownButtons(int minimum, int maximum, int position, QWidget* parent = nullptr);
    int Position() const { return position_; }
    // Within the range; emits nothing.
    void SetPosition(int position);
    // One step up (+1) or down (-1), as a click on an arrow does.
    void Step(int direction);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

  signals:
    void Clicked(int position);

  private:
    int minimum_, maximum_, position_;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

class PrintWindow : public QDialog {
    Q_OBJECT
  public:
    explicit PrintWindow(Program& program, QWidget* parent = nullptr);

    // Shows the window in front, oriented after the result's shape.
    void Open();
    // "OK": prints the result on one page and closes; false when nothing was printed (a
    // failure is said in a message; a cancelled PDF file name leaves the window open).
    bool PrintAndClose();

    QPrinter& Printer() { return printer_; }
    const PrintSettings& Settings() const { return settings_; }
    // The printer's printable page and resolutions, with this window's screen resolution.
    PrintPage CurrentPage() const;
    // Where the result lies on the preview's page picture, and that page's place in the
    // preview area.
    PageRect PreviewPicture() const;
    QRect PreviewPageArea() const;
    // Texts of the active language.
    void ApplyTexts();

    // Replaces the dialogs in tests: the PDF file's name (empty: cancelled), and the
    // message shown when printing fails.
    std::function<QString(const QString& suggested)> PdfFileDialogOverride;
    std::function<void(const QString& message)> ErrorOverride;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void SetOrientation(bool landscape);
    void SetPlacement(PrintPlacement placement);
    void onUpDown();
    void onScaleEdited(const QString& text);
    void onTimer();
    void onPrinterSetup();
    void onPageSetup();
    void ShowPrinterName();
    // Shows the settings in the controls and redraws the preview; the scale box is
    // rewritten only with rewriteScaleBox and when it does not already say the scale.
    void ShowValues(bool rewriteScaleBox = true);
    void PaintPreview(QWidget* area);
    QString Line(int n) const;
    void ShowPrintError(const QString& message);

    Program& program_;
    QPrinter printer_{QPrinter::HighResolution};
    PrintSettings settings_;

    QLabel* printerLabel_ = nullptr;
    QLineEdit* printerBox_ = nullptr;       // Memo1
    QToolButton* printerButton_ = nullptr;  // "..."
    QPushButton* pageSetupButton_ = nullptr;
    QGroupBox* orientationGroup_ = nullptr;
    QRadioButton* portrait_ = nullptr;   // RadioButton1
    QRadioButton* landscape_ = nullptr;  // RadioButton2
    QGroupBox* placementGroup_ = nullptr;
    QRadioButton* fullPage_ = nullptr;     // RadioButton3
    QRadioButton* centre_ = nullptr;       // RadioButton4
    QRadioButton* userDefined_ = nullptr;  // RadioButton5
    QLabel* scaleLabel_ = nullptr;
    QLineEdit* scaleBox_ = nullptr;           // Edit1
    UpDownButtons* scaleUpDown_ = nullptr;    // UpDown1
    UpDownButtons* offsetXUpDown_ = nullptr;  // UpDown2
    UpDownButtons* offsetYUpDown_ = nullptr;  // UpDown3
    QLabel* offsetXLabel_ = nullptr;
    QLabel* offsetYLabel_ = nullptr;
    QWidget* previewArea_ = nullptr;  // PaintBox1
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QTimer timer_;  // Timer1
};

}  // namespace vm
