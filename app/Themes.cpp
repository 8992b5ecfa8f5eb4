/*
 * Maps each Theme to colours and installs them for the whole application. SchemeOf picks fifteen
 * colours for a theme, and PaletteOf and StyleSheetOf turn that one Scheme into a QPalette and a
 * style sheet. ApplyTheme sets both on the application, after setting the hint-timed Fusion style
 * once per process. The smaller lookups beside it (next theme, name, number, list colours, window
 * colours, backdrop picture) share no state and may be called in any order. ColoursOf reads the
 * same Scheme as ApplyTheme, so its outline and divider follow the palette.
 */
#include "app/Themes.h"

#include <QApplication>
#include <QPalette>

#include "app/HintTiming.h"
#include "core/StockPictures.h"

namespace vm {

// Cycles Charcoal, Obsidian, Slate and back to Charcoal; the return after the switch catches a
// value outside the three named ones.
Theme NextTheme(Theme theme) {
    switch (theme) {
        case Theme::Charcoal:
            return Theme::Obsidian;
        case Theme::Obsidian:
            return Theme::Slate;
        case Theme::Slate:
            return Theme::Charcoal;
    }
    return Theme::Charcoal;
}

// A value outside the three named themes yields an empty string.
QString ThemeName(Theme theme) {
    switch (theme) {
        case Theme::Charcoal:
            return QStringLiteral("Charcoal");
        case Theme::Slate:
            return QStringLiteral("Slate");
        case Theme::Obsidian:
            return QStringLiteral("Obsidian");
    }
    return {};
}

// Reads the stored number: 2 gives Slate and 3 gives Obsidian, and every other value, 1 but also
// 0, negative or unknown numbers, falls back to Charcoal.
Theme ThemeFromNumber(int number) {
    if (number == 2) return Theme::Slate;
    if (number == 3) return Theme::Obsidian;
    return Theme::Charcoal;
}

namespace {

// One theme's colours, in the order SchemeOf's braced lists fill them; adding or moving a field
// shifts every colour after it in all three lists.
struct Scheme {
    QColor window, windowText, base, alternateBase, text, button, buttonText, highlight,
        highlightedText, light, mid, dark, disabledText, toolBar, accent;
};

// Charcoal breaks out of the switch into the final return, which also serves any value outside the
// enum, so Charcoal is the default scheme.
Scheme SchemeOf(Theme theme) {
    switch (theme) {
        case Theme::Slate:
            return {QColor(222, 228, 231), QColor(28, 40, 42),    QColor(255, 255, 255),
                    QColor(240, 244, 245), QColor(20, 28, 30),    QColor(204, 214, 218),
                    QColor(24, 36, 38),    QColor(46, 150, 118),  QColor(255, 255, 255),
                    QColor(246, 249, 250), QColor(170, 182, 187), QColor(120, 134, 140),
                    QColor(130, 140, 145), QColor(208, 217, 221), QColor(46, 150, 118)};
        case Theme::Obsidian:
            return {QColor(22, 23, 27),    QColor(214, 218, 226), QColor(14, 15, 18),
                    QColor(28, 29, 34),    QColor(214, 218, 226), QColor(36, 38, 45),
                    QColor(214, 218, 226), QColor(92, 124, 250),  QColor(255, 255, 255),
                    QColor(58, 61, 70),    QColor(40, 42, 50),    QColor(8, 8, 10),
                    QColor(105, 108, 118), QColor(30, 31, 37),    QColor(120, 150, 255)};
        case Theme::Charcoal:
            break;
    }
    return {QColor(45, 48, 53),    QColor(224, 224, 224), QColor(35, 35, 35),
            QColor(42, 42, 42),    QColor(220, 220, 220), QColor(58, 61, 66),
            QColor(224, 224, 224), QColor(51, 153, 255),  QColor(255, 255, 255),
            QColor(82, 86, 92),    QColor(48, 50, 55),    QColor(20, 20, 22),
            QColor(120, 120, 120), QColor(52, 56, 62),    QColor(51, 153, 255)};
}

QPalette PaletteOf(const Scheme& s) {
    QPalette p;
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::WindowText, s.windowText);
    p.setColor(QPalette::Base, s.base);
    p.setColor(QPalette::AlternateBase, s.alternateBase);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::Button, s.button);
    p.setColor(QPalette::ButtonText, s.buttonText);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, s.highlight);
    p.setColor(QPalette::HighlightedText, s.highlightedText);
    p.setColor(QPalette::Light, s.light);
    // Midlight takes the light colour as well, so both roles share one colour.
    p.setColor(QPalette::Midlight, s.light);
    p.setColor(QPalette::Mid, s.mid);
    p.setColor(QPalette::Dark, s.dark);
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Link, s.accent);
    // Hints are light grey (237) with black text in every theme.
    p.setColor(QPalette::ToolTipBase, QColor(237, 237, 237));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::PlaceholderText, s.disabledText);
    // setColor without a group writes every colour group, so this loop must come after those
    // calls; it overrides only the Disabled group of these three text roles, and every other role
    // looks the same when disabled.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, s.disabledText);
    return p;
}

// QString::arg with several strings fills the lowest-numbered placeholders in turn: %1 tool bar,
// %2 highlight, %3 translucent highlight, %4 mid, %5 base, %6 button, %7 button text; a
// placeholder may appear more than once.
QString StyleSheetOf(const Scheme& s) {
    const QString hover = s.highlight.name();
    QString sheet = QStringLiteral(
        "QToolTip { color: black; background: rgb(237,237,237); border: 1px solid #888; }\n"
        "#Panel1 { background: %1; border-radius: 3px; }\n"
        "#Panel1 QToolButton { border: none; background: transparent; padding: 3px; }\n"
        "#Panel1 QToolButton:pressed { background: %3; border-radius: 6px; }\n"
        "#Panel2 { background: %1; }\n"
        "#Panel2 QLabel { padding: 0 6px; }\n"
        "QProgressBar { border: 1px solid %4; border-radius: 3px; background: %5; "
        "max-height: 12px; }\n"
        "QProgressBar::chunk { background: %2; border-radius: 2px; }\n"
        "#SpeedButton1 { font-weight: bold; font-size: 14px; padding: 6px 18px; "
        "border-radius: 5px; border: 1px solid %4; background: %6; color: %7; }\n"
        "#SpeedButton1:hover { background: %2; color: white; }\n"
        "#Edit1 { padding: 3px; }\n");
    // The pressed background is the highlight at alpha 60 written out as rgba(), because name()
    // drops the alpha; for Charcoal this gives rgba(51,153,255,60).
    QColor hoverBack = s.highlight;
    hoverBack.setAlpha(60);
    return sheet.arg(s.toolBar.name(), hover,
                     QStringLiteral("rgba(%1,%2,%3,60)")
                         .arg(hoverBack.red())
                         .arg(hoverBack.green())
                         .arg(hoverBack.blue()),
                     s.mid.name(), s.base.name(), s.button.name(), s.buttonText.name());
}

}  // namespace

void ApplyTheme(QApplication& app, Theme theme) {
    // The style is set only on the first call; later calls change just the palette and the style
    // sheet, which are set again every time.
    static bool styled = false;
    if (!styled) {
        app.setStyle(MakeHintTimedStyle(QStringLiteral("Fusion")));
        styled = true;
    }
    const Scheme scheme = SchemeOf(theme);
    app.setPalette(PaletteOf(scheme));
    app.setStyleSheet(StyleSheetOf(scheme));
}

// Slate and Obsidian share one set and Charcoal gets the other; only the unavailable text colour
// is the same in both.
ListColours StyleListColours(Theme theme) {
    if (theme == Theme::Slate || theme == Theme::Obsidian)
        return {Qt::white, Qt::black, QColor(102, 187, 255), Qt::black, QColor(128, 128, 128)};
    return {QColor(35, 35, 35), QColor(192, 192, 192), QColor(51, 153, 255), Qt::white,
            QColor(128, 128, 128)};
}

// darker(130) divides the brightness by 1.3 and keeps the hue, so Charcoal's mid (48,50,55) yields
// an outline whose brightest channel is about 42; the backdrop is one fixed colour for every
// theme.
ThemeColours ColoursOf(Theme theme) {
    const Scheme s = SchemeOf(theme);
    return {s.mid.darker(130), s.window, QColor(42, 42, 42)};
}

// Slate takes Image11 and the other two themes take Image10; the reference points into the shared
// stock picture store.
const Bitmap24& BackdropPicture(Theme theme) {
    return StockPictures::Shared().Get(theme == Theme::Slate ? StockPicture::Image11
                                                             : StockPicture::Image10);
}

}  // namespace vm
