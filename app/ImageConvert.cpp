#include "app/ImageConvert.h"

#include <QPainter>
#include <cstring>

namespace vm {

QImage WrapAsQImage(const Bitmap24& bitmap) {
    if (bitmap.Empty()) return {};
    return QImage(bitmap.Data(), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Stride()), QImage::Format_BGR888);
}

QImage ToQImage(const Bitmap24& bitmap) {
    return WrapAsQImage(bitmap).copy();
}

Bitmap24 FromQImage(const QImage& image) {
    if (image.isNull()) return {};
    QImage flat;
    if (image.hasAlphaChannel()) {
        flat = QImage(image.size(), QImage::Format_BGR888);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    } else {
        flat = image.convertToFormat(QImage::Format_BGR888);
    }
    Bitmap24 bitmap(flat.width(), flat.height());
    for (int y = 0; y < flat.height(); ++y)
        std::memcpy(bitmap.Row(y), flat.constScanLine(y), bitmap.Stride());
    return bitmap;
}

}  // namespace vm
