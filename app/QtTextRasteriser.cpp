/*
 * Turns text-step fonts into QFonts, and measures and paints strings with them into a 24-bit
 * bitmap. Measure and Draw build the same QFont through MakeTextQFont, so a measured width matches
 * the width that gets painted. Draw converts the bitmap to a 32-bit QImage, paints the text there
 * with text antialiasing off, converts the result back and copies it row by row into the caller's
 * bitmap in place.
 */
#include "app/QtTextRasteriser.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <cstring>

#include "app/ImageConvert.h"
#include "core/IntMath.h"

namespace vm {

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QFont MakeTextQFont(const TextFont& font) {
    const QString name = ToQString(font.Name);
    // A size of 12 points gives MulDiv(12, 96, 72) = 16 pixels. A size of zero or less is read as
    // 1 point, and the pixel size is never below 1.
    QFont f =
        name.isEmpty() || !QFontDatabase::hasFamily(name) ? QGuiApplication::font() : QFont(name);
    // Points at the desktop's 96 dots per inch, as the result canvas measures them.
    f.setPixelSize(std::max(1, MulDiv(std::max(font.Size, 1), 96, 72)));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    // Antialiasing and kerning are off in the font as well as in the painter, so each glyph keeps
    // hard edges and a fixed advance.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setKerning(false);
    return f;
}

TextExtent QtTextRasteriser::Measure(const TextFont& font, std::string_view text) const {
    const QFontMetrics metrics(MakeTextQFont(font));
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void QtTextRasteriser::Draw(Bitmap24& image, const TextFont& font, int x, int y,
                            std::string_view text, Rgb colour) const {
    if (image.Empty() || text.empty()) return;
    // Painted on a 32-bit copy (the raster engine's own format), then copied back.
    QImage canvas = WrapAsQImage(image).convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        const QFont f = MakeTextQFont(font);
        painter.setFont(f);
        painter.setPen(QColor(colour.r, colour.g, colour.b));
        // drawText places the text's baseline at the point given. Adding the ascent makes y the
        // top of the text line, the same top that Measure's height counts from.
        painter.drawText(QPoint(x, y + QFontMetrics(f).ascent()), ToQString(text));
    }
    // Converting back to BGR888 gives rows in the 24-bit layout that WrapAsQImage read. Each row
    // is then copied Stride bytes at a time into the bitmap.
    const QImage back = canvas.convertToFormat(QImage::Format_BGR888);
    for (int row = 0; row < image.Height(); ++row)
        std::memcpy(image.Row(row), back.constScanLine(row), image.Stride());
}

}  // namespace vm
