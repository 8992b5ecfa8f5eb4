/*
 * Moves pixels between Bitmap24 and QImage. WrapAsQImage and WrapRectAsQImage borrow the bitmap's
 * rows, and only ToQImage and FromQImage copy them. Passing the bitmap's stride lets QImage step
 * over any row padding.
 */
#include "app/ImageConvert.h"

#include <QPainter>
#include <cstring>

namespace vm {

QImage WrapAsQImage(const Bitmap24& bitmap) {
    if (bitmap.Empty()) return {};
    return QImage(bitmap.Data(), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Stride()), QImage::Format_BGR888);
}

QImage WrapRectAsQImage(const Bitmap24& bitmap, const QRect& area) {
    const QRect inside = area & QRect(0, 0, bitmap.Width(), bitmap.Height());
    if (inside.isEmpty()) return {};
    // The rectangle's first pixel is at its row plus 3 bytes per pixel across, so x = 10 starts 30
    // bytes in. The stride stays the whole bitmap's, so each image row steps to the next bitmap
    // row.
    const uint8_t* first = bitmap.Row(inside.y()) + static_cast<ptrdiff_t>(inside.x()) * 3;
    return QImage(first, inside.width(), inside.height(), static_cast<qsizetype>(bitmap.Stride()),
                  QImage::Format_BGR888);
}

QImage ScaledForDisplay(const Bitmap24& bitmap, const QSize& size) {
    if (bitmap.Empty() || size.isEmpty()) return {};
    // From 32-bit pixels, as a pixmap holds them: Qt's smoothing of a reduction (and its
    // choice of algorithm) depends on the layout it starts from.
    const bool smaller = size.width() < bitmap.Width();
    return WrapAsQImage(bitmap)
        .convertToFormat(QImage::Format_RGB32)
        .scaled(size, Qt::IgnoreAspectRatio,
                smaller ? Qt::SmoothTransformation : Qt::FastTransformation);
}

QImage ToQImage(const Bitmap24& bitmap) {
    return WrapAsQImage(bitmap).copy();
}

Bitmap24 FromQImage(const QImage& image) {
    if (image.isNull()) return {};
    QImage flat;
    // A plain conversion drops the alpha and keeps the colour under it. Painting onto white blends
    // each pixel instead, so a fully transparent pixel comes out white.
    if (image.hasAlphaChannel()) {
        flat = QImage(image.size(), QImage::Format_BGR888);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    } else {
        flat = image.convertToFormat(QImage::Format_BGR888);
    }
    Bitmap24 bitmap(flat.width(), flat.height());
    // The copy goes row by row because the image and the bitmap each keep their own line length.
    for (int y = 0; y < flat.height(); ++y)
        std::memcpy(bitmap.Row(y), flat.constScanLine(y), bitmap.Stride());
    return bitmap;
}

}  // namespace vm
