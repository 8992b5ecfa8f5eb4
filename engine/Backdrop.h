#pragma once
// What each picture panel paints behind its picture: the stock backdrop picture
// on a dark ground, and a soft drop shadow under and right of the picture.
// Free of Qt; the panel draws the composed image in one piece.
#include "core/Bitmap24.h"
#include "engine/DisplayMath.h"

namespace vm {

// A w x h image filled with (42, 42, 42) and the stock picture on it: stretched
// over the whole area when it is narrower or lower than the area, otherwise
// unscaled and centred.
Bitmap24 ComposeBackdrop(const Bitmap24& stock, int width, int height);

// Darkens the rows under and the columns right of the picture (rectangle in
// backdrop coordinates) and softens the two shadow strips. The result panel's
// shadow starts 2d from the picture's corner without the diagonal step.
void AddDropShadow(Bitmap24& backdrop, const IntRect& picture, bool resultPanel);

}  // namespace vm
