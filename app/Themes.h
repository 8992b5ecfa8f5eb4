#pragma once
// The three colour themes of the windows: a Qt palette and a style sheet each,
// the backdrop picture behind the two panels and the colours of the style list.
#include <QColor>
#include <QString>

#include "core/Bitmap24.h"

class QApplication;

namespace vm {

// The numbers are the ones the settings file keeps (SkinNumber).
enum class Theme { Charcoal = 1, Slate = 2, Obsidian = 3 };

// Insert steps through the themes in this order: Charcoal, Obsidian, Slate.
Theme NextTheme(Theme theme);
QString ThemeName(Theme theme);
Theme ThemeFromNumber(int number);

void ApplyTheme(QApplication& app, Theme theme);

// Colours of the drawing-style list (headings, rows, the selected row, the
// merge row while it is unavailable).
struct ListColours {
    QColor background, text, selectedBackground, selectedText, unavailableText;
};
ListColours StyleListColours(Theme theme);

// Colours the main window paints itself with.
struct ThemeColours {
    QColor outline;   // the one-pixel outlines around tool bar, panels and status bar
    QColor divider;   // the window colour the divider is filled with
    QColor backdrop;  // what shows where the backdrop picture does not reach
};
ThemeColours ColoursOf(Theme theme);

// The stock backdrop picture: Image10 (1920 x 1080) for Charcoal and Obsidian, Image11
// (1920 x 1200) for Slate.
const Bitmap24& BackdropPicture(Theme theme);

}  // namespace vm
