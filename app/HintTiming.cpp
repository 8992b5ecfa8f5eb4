/*
 * Replaces the application style with a proxy style that answers the tooltip wake-up delay with an
 * adjustable value. SetHintPause installs it on first use and afterwards only changes that value.
 */
#include "app/HintTiming.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace vm {

namespace {

class HintTimedStyle : public QProxyStyle {
  public:
    explicit HintTimedStyle(const QString& base) : QProxyStyle(base) {}
    int Pause = kHintPause;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Every other style question goes to the wrapped base style.
        if (hint == SH_ToolTip_WakeUpDelay) return Pause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The application owns its style; a style sheet wraps it, so the style is kept here.
QPointer<HintTimedStyle> installed;

}  // namespace

QStyle* MakeHintTimedStyle(const QString& base) {
    installed = new HintTimedStyle(base);
    return installed;
}

void SetHintPause(int ms) {
    // If no hint-timed style exists, or it has been destroyed (QPointer turns null), a new one
    // wrapping the current style's kind is installed. QApplication takes ownership of it.
    if (!installed) QApplication::setStyle(MakeHintTimedStyle(QApplication::style()->name()));
    installed->Pause = ms;
}

int HintPause() {
    // Asks whatever style is installed now, so the answer is only the set pause while the
    // hint-timed style is in place.
    return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
}

}  // namespace vm
