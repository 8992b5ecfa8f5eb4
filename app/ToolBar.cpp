/*
 * Builds the tool bar's widgets and routes their mouse events through Hooked handlers. Each
 * button's enter and leave events move the shared hover frame, while its press and release go out
 * through OnButtonPressed and OnButtonReleased instead of Qt's clicked signal. LayOut must run
 * after each resize to place the buttons, the entry box and the label. CurrentZoom must be set
 * before the zoom label is written or the entry box is opened, since both call it.
 */
#include "app/ToolBar.h"

#include <QIntValidator>
#include <QMouseEvent>

#include "app/Icons.h"

namespace vm {

namespace {

// Equal to a button's fixed width, so the command buttons sit edge to edge.
constexpr int kButtonStep = 38;

}  // namespace

ToolBar::ToolBar(QWidget* parent) : Hooked<QWidget>(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setAttribute(Qt::WA_StyledBackground);
    setMouseTracking(true);
    // Buttons are stored at their own id, 1 to kToolButtonCount; slot 0 of buttons_ stays null.
    for (int id = 1; id <= kToolButtonCount; ++id) {
        auto* button = new Hooked<QToolButton>(this);
        button->setObjectName(QStringLiteral("icon%1").arg(id));
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(38, 38);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        buttons_[id] = button;
        HookButton(id);
    }

    hoverFrame_ = new QLabel(this);
    hoverFrame_->setObjectName(QStringLiteral("highlight"));
    hoverFrame_->setPixmap(HoverFramePicture());
    hoverFrame_->setFixedSize(48, 48);
    hoverFrame_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hoverFrame_->hide();
    // Lowered so the frame draws beneath the buttons, which are earlier siblings; it is lowered
    // again each time it is shown.
    hoverFrame_->lower();

    zoomLabel_ = new Hooked<QLabel>(this);
    zoomLabel_->setObjectName(QStringLiteral("Label2"));
    zoomLabel_->setCursor(Qt::PointingHandCursor);
    zoomLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Returning true consumes the press, so the label does nothing more with it.
    zoomLabel_->On(QEvent::MouseButtonPress, [this](QEvent*) {
        OpenZoomEntry();
        return true;
    });
    zoomEntry_ = new QLineEdit(this);
    zoomEntry_->setObjectName(QStringLiteral("SkinEdit1"));
    // The validator accepts only whole numbers from 0 to 99999, so Return fires returnPressed only
    // for such text; the box stays open afterwards until the pointer moves away or CloseZoomEntry
    // is called.
    zoomEntry_->setValidator(new QIntValidator(0, 99999, zoomEntry_));
    zoomEntry_->setFixedWidth(56);
    zoomEntry_->hide();
    connect(zoomEntry_, &QLineEdit::returnPressed, this, [this] {
        if (OnZoomEntered) OnZoomEntered();
    });

    // The entry box closes once the pointer moves well away from it.
    On(QEvent::MouseMove, [this](QEvent* event) {
        if (!zoomEntry_->isVisible()) return false;
        // Only the horizontal distance counts: with the entry at x 607 and width 56, the box
        // closes once x falls below 597 or rises above 673. The event is never consumed.
        const int x = static_cast<int>(static_cast<QMouseEvent*>(event)->position().x());
        if (x < zoomEntry_->x() - 10 || x > zoomEntry_->x() + zoomEntry_->width() + 10)
            CloseZoomEntry();
        return false;
    });
}

void ToolBar::HookButton(int id) {
    Hooked<QToolButton>* button = buttons_[id];
    button->On(QEvent::Enter, [this, button](QEvent*) {
        if (button->isEnabled()) {
            // The hover frame sits 8 pixels left of the button's picture and around it.
            hoverFrame_->move(button->x() + 3 - 8, button->y() + 3 - 8);
            hoverFrame_->show();
            hoverFrame_->lower();
        }
        return false;
    });
    button->On(QEvent::Leave, [this](QEvent*) {
        hoverFrame_->hide();
        return false;
    });
    // The left button's press still reaches the button, which shows itself pressed.
    const auto press = [this, id, button](QEvent* event) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (button->isEnabled() && OnButtonPressed) OnButtonPressed(id, mouse->button());
        // Presses of the other mouse buttons are consumed, so a right click never shows the button
        // pressed.
        return mouse->button() != Qt::LeftButton;
    };
    button->On(QEvent::MouseButtonPress, press);
    button->On(QEvent::MouseButtonDblClick, press);
    // The release is the window's alone: the button never emits a click of its own.
    button->On(QEvent::MouseButtonRelease, [this, id, button](QEvent* event) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool inside = button->rect().contains(mouse->position().toPoint());
        // The zoom buttons report a release away from the button too, so the window learns that a
        // held repeat has ended.
        const bool repeating = id == kToolZoomOut || id == kToolZoomIn;
        if (button->isEnabled() && (inside || repeating) && OnButtonReleased)
            OnButtonReleased(id, mouse->button());
        // Because the release is consumed, the button cannot clear its own pressed state, so it is
        // cleared here.
        button->setDown(false);
        return true;
    });
}

void ToolBar::SetTheme(Theme theme) {
    for (int id = 1; id <= kToolButtonCount; ++id) buttons_[id]->setIcon(ToolBarIcon(id, theme));
}

void ToolBar::LayOut() {
    // (50 - 38) / 2 puts the 38-pixel buttons at y 6.
    const int top = (kHeight - 38) / 2;
    for (int id = kToolOpen; id <= kToolCoffee; ++id)
        buttons_[id]->move(5 + kButtonStep * (id - 1) - 3, top);
    // The zoom buttons fill in from the right edge: at width 800, zoom in lands at 760, actual
    // size at 722 and zoom out at 684.
    const int right = width() - 37;
    buttons_[kToolZoomIn]->move(right - 3, top);
    buttons_[kToolActualSize]->move(right - kButtonStep - 3, top);
    buttons_[kToolZoomOut]->move(right - 2 * kButtonStep - 3, top);
    // The entry box ends 24 pixels before zoom out's picture, so at width 800 it starts at 607;
    // the label spans the box plus 30 pixels to its left, at full height.
    zoomEntry_->move(buttons_[kToolZoomOut]->x() + 3 - zoomEntry_->width() - 24,
                     (kHeight - zoomEntry_->height()) / 2);
    zoomLabel_->setGeometry(zoomEntry_->x() - 30, 0, zoomEntry_->width() + 30, kHeight);
}

void ToolBar::ShowZoomValue() {
    // Before the window is shown, the label text is left as it is.
    if (window()->isVisible())
        zoomLabel_->setText(QString::number(CurrentZoom()) + QStringLiteral(" %"));
}

void ToolBar::OpenZoomEntry() {
    zoomEntry_->setText(QString::number(CurrentZoom()));
    zoomEntry_->show();
    zoomEntry_->raise();
    zoomEntry_->setFocus();
    zoomEntry_->selectAll();
}

void ToolBar::CloseZoomEntry() {
    // The guard keeps repeated mouse moves from rewriting the label once the box is already
    // hidden.
    if (!zoomEntry_->isVisible()) return;
    zoomEntry_->hide();
    ShowZoomValue();
}

}  // namespace vm
