#pragma once
// The tool bar's pictures: the desktop icon theme's picture where a standard name
// exists, otherwise (and as fallback) a picture of our own drawn for the theme.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "app/Themes.h"

namespace vm {

// Icon k = 1..17 of the tool bar (icon1 .. icon17).
QIcon ToolBarIcon(int k, Theme theme);
// Our own picture of icon k at the given side in pixels.
QPixmap OwnToolBarPicture(int k, Theme theme, int side);
// The window icon of the program.
QIcon ProgramIcon();
// The program's picture drawn at side x side pixels on a transparent ground; needs no
// display (the installed icons are written with it).
QImage ProgramIconImage(int side);
// The tool bar's 48 x 48 hover frame, with its transparency.
QPixmap HoverFramePicture();
// The small "MAX" picture of the drawing-parameters window.
QPixmap MaxPicture();

}  // namespace vm
