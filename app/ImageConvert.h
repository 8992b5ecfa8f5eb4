#pragma once
// Conversions between the raster core's Bitmap24 and Qt's QImage. Bitmap24 rows
// are blue, green, red, which is exactly QImage::Format_BGR888.
#include <QImage>

#include "core/Bitmap24.h"

namespace vm {

// An independent QImage holding the bitmap's pixels.
QImage ToQImage(const Bitmap24& bitmap);
// A QImage that borrows the bitmap's pixels; valid while the bitmap lives unchanged.
QImage WrapAsQImage(const Bitmap24& bitmap);
// A QImage that borrows the pixels of the rectangle area of the bitmap (clipped to it);
// valid while the bitmap lives unchanged.
QImage WrapRectAsQImage(const Bitmap24& bitmap, const QRect& area);
// The bitmap stretched to size for the screen: smoothed when the width shrinks, square
// pixels otherwise. The pixels are those of QPixmap::scaled on the bitmap's pixmap.
QImage ScaledForDisplay(const Bitmap24& bitmap, const QSize& size);
// A 24-bit bitmap of the picture; transparent pixels are laid on white first.
Bitmap24 FromQImage(const QImage& image);

}  // namespace vm
