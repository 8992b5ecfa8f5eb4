#pragma once
// The add-text window TForm9: the line of text, its font, colour and shadow, one of
// nine positions or coordinates, the live preview on the result, OK and Cancel. A
// view of the Program's TextSettings; the pixel work is the engine's TextPreview.
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

#include "engine/TextOverlay.h"

class QCheckBox;
class QComboBox;
class QFont;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vm {

struct Program;
class MainWindow;

class TextWindow : public QWidget {
    Q_OBJECT
  public:
    TextWindow(Program& program, MainWindow& main, QWidget* parent = nullptr);

    // Replace the font and colour dialogs (tests).
    std::function<std::optional<TextFont>(const TextFont& current)> FontDialogOverride;
    std::function<std::optional<Rgb>(Rgb current)> ColourDialogOverride;

    const TextPreview& Preview() const { return preview_; }
    void ApplyTexts();
    void onOk();      // Button1
    void onCancel();  // Button3

    // The preview and the other commands on the result.
    // Takes the preview off the result before something else draws on it (a run).
    void TakeOffPreview();
    // The result was replaced (a run ended, a new picture came). A preview no longer on
    // it is dropped without putting its kept part back, which belongs to the old result;
    // while the window is open the preview is drawn afresh on the new result.
    void ResultReplaced();

    // Moving the text with the mouse on the result picture, in picture coordinates.
    // Whether the point lies in the rectangle of the text alone at the preview's place.
    bool TextContains(QPoint point) const;
    // A drag starts: the user-defined position.
    void BeginTextDrag();
    // The text centred on the point: the scroll bars move, and with them the preview.
    void DragTextTo(QPoint point);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A change of language re-labels the window.
    void changeEvent(QEvent* event) override;

  private:
    void BuildControls();
    void Activate();
    void Redraw();
    void SetPos();
    void SetScrollRanges();
    TextLayout Layout() const;
    void onFont();
    void onColour();
    void onPositionChosen(int index);
    void onScrolled();
    void onNumberBoxEdited(QLineEdit* box, QScrollBar* bar);
    void ChooseUserDefined();
    void RefreshResult();
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString Line(int n) const;

    Program& program_;
    MainWindow& main_;
    TextPreview preview_;
    QLineEdit* textBox_ = nullptr;         // Edit1
    QPushButton* fontButton_ = nullptr;    // BitBtn1
    QPushButton* colourButton_ = nullptr;  // BitBtn2
    QCheckBox* shadowBox_ = nullptr;       // CheckBox1
    QComboBox* positionBox_ = nullptr;     // ComboBox1
    QScrollBar* xBar_ = nullptr;           // ScrollBar1
    QScrollBar* yBar_ = nullptr;           // ScrollBar2
    QLineEdit* xBox_ = nullptr;            // Edit2
    QLineEdit* yBox_ = nullptr;            // Edit3
    QPushButton* okButton_ = nullptr;      // Button1
    QPushButton* cancelButton_ = nullptr;  // Button3
    bool closingByOk_ = false;
};

}  // namespace vm
