#pragma once
// The main window's tool bar (Panel1): seventeen picture buttons (icon1 .. icon17),
// the hover frame drawn behind the button under the pointer, and at the right the
// zoom label (Label2) that opens the zoom entry box (SkinEdit1) when clicked. The
// window decides what a press or a release of a button does.
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <array>
#include <functional>

#include "app/Themes.h"
#include "app/WidgetHooks.h"

namespace vm {

// The tool bar's buttons, numbered as their pictures and object names are.
enum ToolButtonId : int {
    kToolOpen = 1,
    kToolSave,
    kToolCopy,
    kToolPaste,
    kToolUndo,
    kToolRedo,
    kToolCrop,
    kToolModifySource,
    kToolDrawingParameters,
    kToolAddText,
    kToolPrint,
    kToolAbout,
    kToolOnlineHelp,
    kToolCoffee,
    kToolZoomOut,
    kToolActualSize,
    kToolZoomIn,
};
inline constexpr int kToolButtonCount = 17;

class ToolBar : public Hooked<QWidget> {
  public:
    static constexpr int kHeight = 50;

    explicit ToolBar(QWidget* parent);

    QToolButton* Button(int id) const { return buttons_[id]; }
    void SetTheme(Theme theme);
    // The hints; those of the command buttons come from the window's actions.
    void SetTip(int id, const QString& text) { buttons_[id]->setToolTip(text); }
    // Places the command buttons from the left, the zoom buttons and the zoom label
    // at the right.
    void LayOut();

    void HideHoverFrame() { hoverFrame_->hide(); }

    // --- the zoom label and its entry box --------------------------------------
    // The label shows the zoom, "n %", once the window is visible.
    void ShowZoomValue();
    void OpenZoomEntry();
    // Hides the entry box, when it shows, and writes the label again.
    void CloseZoomEntry();
    QLineEdit* ZoomEntry() const { return zoomEntry_; }

    // The zoom the label and the entry box show.
    std::function<int()> CurrentZoom;
    // A mouse button went down on an enabled button.
    std::function<void(int id, Qt::MouseButton button)> OnButtonPressed;
    // A mouse button came up over an enabled button (or anywhere after pressing a zoom
    // button, which repeats while held).
    std::function<void(int id, Qt::MouseButton button)> OnButtonReleased;
    // Return in the zoom entry box.
    std::function<void()> OnZoomEntered;

  private:
    void HookButton(int id);

    std::array<Hooked<QToolButton>*, kToolButtonCount + 1> buttons_{};
    QLabel* hoverFrame_ = nullptr;
    Hooked<QLabel>* zoomLabel_ = nullptr;
    QLineEdit* zoomEntry_ = nullptr;
};

}  // namespace vm
