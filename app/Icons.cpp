/*
 * Paints toolbar and program icons in code on a 32 × 32 grid scaled to the requested side, using
 * the theme's ink colours. Where the desktop icon theme has a named icon, ToolBarIcon uses that
 * icon instead. Each toolbar icon gets five sizes, each with a faded copy for the disabled state.
 * The hover frame and the shortcut picture are built from stock pictures.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>

#include "app/ImageConvert.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

// Freedesktop names of the icons that have one; empty where the naming scheme has none.
const char* ThemeNameOf(int k) {
    // Numbers 7, 8, 9 and 14 have no entry and return "", so ToolBarIcon always draws them itself.
    switch (k) {
        case 1:
            return "document-open";
        case 2:
            return "document-save-as";
        case 3:
            return "edit-copy";
        case 4:
            return "edit-paste";
        case 5:
            return "edit-undo";
        case 6:
            return "edit-redo";
        case 10:
            return "insert-text";
        case 11:
            return "document-print";
        case 12:
            return "help-about";
        case 13:
            return "help-contents";
        case 15:
            return "zoom-out";
        case 16:
            return "zoom-original";
        case 17:
            return "zoom-in";
        default:
            return "";
    }
}

// The four colour roles every drawing uses: outlines, fills, highlights and sheet paper.
struct Ink {
    QColor line, fill, accent, paper;
};

// Slate and Obsidian get their own sets. Any other theme gets the last set.
Ink InkOf(Theme theme) {
    if (theme == Theme::Slate)
        return {QColor(38, 52, 56), QColor(120, 170, 160), QColor(30, 140, 110),
                QColor(250, 250, 246)};
    if (theme == Theme::Obsidian)
        return {QColor(214, 220, 232), QColor(90, 110, 190), QColor(120, 150, 255),
                QColor(235, 236, 240)};
    return {QColor(222, 226, 230), QColor(70, 130, 190), QColor(80, 170, 255),
            QColor(240, 240, 236)};
}

// A lens centred at (13, 13) with radius 8.5, tinted with the accent at alpha 50, and a thick
// handle from (19.5, 19.5) to (27, 27).
void Magnifier(QPainter& p, const Ink& ink) {
    p.setPen(QPen(ink.line, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(ink.accent.red(), ink.accent.green(), ink.accent.blue(), 50));
    p.drawEllipse(QPointF(13, 13), 8.5, 8.5);
    p.setPen(QPen(ink.line, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19.5, 19.5), QPointF(27, 27));
}

void Sheet(QPainter& p, const Ink& ink, QRectF r) {
    p.setPen(QPen(ink.line, 1.6));
    p.setBrush(ink.paper);
    p.drawRoundedRect(r, 1.5, 1.5);
}

// s mirrors every x about cx = 16. Undo (s = 1) puts the arrow tip at x = 16 − 11 = 5. Redo (s =
// −1) puts it at 27.
void Arrow(QPainter& p, const Ink& ink, bool left) {
    QPainterPath path;
    // A half turn ending in an arrow head: undo points left, redo right.
    const qreal s = left ? 1 : -1;
    const qreal cx = 16;
    path.moveTo(cx + s * 9, 24);
    path.cubicTo(cx + s * 13, 14, cx + s * 4, 7, cx - s * 5, 11);
    p.setPen(QPen(ink.line, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPolygonF head;
    head << QPointF(cx - s * 11, 11) << QPointF(cx - s * 3, 5) << QPointF(cx - s * 3, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(ink.accent);
    p.drawPolygon(head);
}

// All coordinates are on the 32-unit grid that OwnToolBarPicture scales. An unknown number draws
// nothing.
void Draw(QPainter& p, int k, const Ink& ink) {
    switch (k) {
        case 1: {  // a folder
            p.setPen(QPen(ink.line, 1.6));
            p.setBrush(ink.fill.darker(120));
            p.drawRoundedRect(QRectF(3, 7, 26, 19), 2, 2);
            p.drawRoundedRect(QRectF(3, 5, 11, 5), 1.5, 1.5);
            p.setBrush(ink.fill);
            QPolygonF front;
            front << QPointF(6, 12) << QPointF(30, 12) << QPointF(27, 26) << QPointF(3, 26);
            p.drawPolygon(front);
            break;
        }
        case 2: {  // a picture going down into a tray
            p.setPen(QPen(ink.line, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF() << QPointF(4, 19) << QPointF(4, 27) << QPointF(28, 27)
                                       << QPointF(28, 19));
            p.setPen(QPen(ink.accent, 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, 4), QPointF(16, 19));
            p.setPen(Qt::NoPen);
            p.setBrush(ink.accent);
            p.drawPolygon(QPolygonF() << QPointF(9, 15) << QPointF(23, 15) << QPointF(16, 23));
            break;
        }
        case 3:  // two sheets
            Sheet(p, ink, QRectF(4, 4, 15, 19));
            Sheet(p, ink, QRectF(12, 10, 15, 19));
            p.setPen(QPen(ink.fill, 1.4));
            // Text lines at y 15, 18, 21 and 24 on the front sheet.
            for (int y = 15; y <= 24; y += 3) p.drawLine(QPointF(15, y), QPointF(24, y));
            break;
        case 4:  // a clipboard
            p.setPen(QPen(ink.line, 1.6));
            p.setBrush(ink.fill.darker(130));
            p.drawRoundedRect(QRectF(5, 5, 22, 24), 2, 2);
            Sheet(p, ink, QRectF(8, 9, 16, 17));
            p.setBrush(ink.accent);
            p.drawRoundedRect(QRectF(11, 3, 10, 5), 1.5, 1.5);
            break;
        case 5:
        case 6:
            // Number 5 points left, number 6 right.
            Arrow(p, ink, k == 5);
            break;
        case 7: {  // crop marks
            p.setPen(QPen(ink.line, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF() << QPointF(9, 3) << QPointF(9, 23) << QPointF(29, 23));
            p.drawPolyline(QPolygonF() << QPointF(3, 9) << QPointF(23, 9) << QPointF(23, 29));
            p.setPen(QPen(ink.accent, 1.4, Qt::DashLine));
            p.drawLine(QPointF(9, 23), QPointF(23, 9));
            break;
        }
        case 8: {  // sliders of the source adjustments
            p.setPen(QPen(ink.line, 2, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 3; ++i) p.drawLine(QPointF(4, 8 + 8 * i), QPointF(28, 8 + 8 * i));
            p.setPen(QPen(ink.line, 1.4));
            p.setBrush(ink.accent);
            const qreal knobs[3] = {11, 21, 15};
            for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(knobs[i], 8 + 8 * i), 3.2, 3.2);
            break;
        }
        case 9: {  // a brush over a palette
            p.setPen(QPen(ink.line, 1.5));
            p.setBrush(ink.paper);
            p.drawEllipse(QRectF(3, 9, 22, 18));
            // These three colours are fixed and do not follow the theme.
            const QColor dots[3] = {QColor(220, 70, 60), QColor(240, 190, 40),
                                    QColor(60, 140, 230)};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 3; ++i) {
                p.setBrush(dots[i]);
                p.drawEllipse(QPointF(9 + 5 * i, 15 + (i == 1 ? -2 : 0)), 2.4, 2.4);
            }
            p.setPen(QPen(ink.fill.darker(140), 3.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(29, 3), QPointF(18, 20));
            p.setPen(QPen(ink.accent, 4.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(18, 20), QPointF(15.5, 24));
            break;
        }
        case 10: {  // a letter T
            // The font is requested by family name. QFont substitutes another family when it is
            // not installed.
            QFont font(QStringLiteral("DejaVu Serif"));
            font.setPixelSize(26);
            font.setBold(true);
            p.setFont(font);
            p.setPen(ink.line);
            p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("T"));
            p.setPen(QPen(ink.accent, 2));
            p.drawLine(QPointF(6, 29), QPointF(26, 29));
            break;
        }
        case 11:  // a printer
            p.setPen(QPen(ink.line, 1.6));
            Sheet(p, ink, QRectF(9, 3, 14, 10));
            p.setBrush(ink.fill);
            p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
            Sheet(p, ink, QRectF(9, 19, 14, 10));
            p.setBrush(ink.accent);
            p.drawEllipse(QPointF(25, 15), 1.4, 1.4);
            break;
        case 12:
        // The symbol is drawn in white on the fill colour.
        case 13: {  // "i" and "?" in a circle
            p.setPen(QPen(ink.line, 2));
            p.setBrush(ink.fill);
            p.drawEllipse(QRectF(3, 3, 26, 26));
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(19);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter,
                       k == 12 ? QStringLiteral("i") : QStringLiteral("?"));
            break;
        }
        case 14: {  // a cup of coffee
            p.setPen(QPen(ink.line, 1.8));
            p.setBrush(ink.paper);
            QPainterPath cup;
            cup.moveTo(5, 12);
            cup.lineTo(23, 12);
            cup.lineTo(21, 26);
            cup.quadTo(14, 29, 7, 26);
            cup.closeSubpath();
            p.drawPath(cup);
            p.setBrush(Qt::NoBrush);
            // Qt arc angles are in sixteenths of a degree. This draws the right half of an
            // ellipse, from −90° through 180°, as the handle.
            p.drawArc(QRectF(19, 14, 9, 8), -90 * 16, 180 * 16);
            p.setPen(QPen(QColor(150, 100, 60), 2.2));
            p.drawLine(QPointF(6.5, 14.5), QPointF(21.5, 14.5));
            p.setPen(QPen(ink.accent, 1.6, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 2; ++i) {
                QPainterPath steam;
                steam.moveTo(11 + 6 * i, 9);
                steam.cubicTo(9 + 6 * i, 7, 13 + 6 * i, 5, 11 + 6 * i, 2);
                p.drawPath(steam);
            }
            break;
        }
        case 15:
        case 16:
        case 17: {
            Magnifier(p, ink);
            p.setPen(QPen(ink.line, 2.2, Qt::SolidLine, Qt::RoundCap));
            // Zoom-out gets a minus, zoom-in adds the vertical bar that makes a plus, and 16 shows
            // "1:1" inside the lens.
            if (k != 16) p.drawLine(QPointF(9, 13), QPointF(17, 13));
            if (k == 17) p.drawLine(QPointF(13, 9), QPointF(13, 17));
            if (k == 16) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPixelSize(9);
                font.setBold(true);
                p.setFont(font);
                p.drawText(QRectF(4, 4, 18, 18), Qt::AlignCenter, QStringLiteral("1:1"));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// A transparent pixmap scaled by side/32. For example, side 48 gives 1.5, so the lens centre (13,
// 13) lands at (19.5, 19.5).
QPixmap OwnToolBarPicture(int k, Theme theme, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(side / 32.0, side / 32.0);
    Draw(p, k, InkOf(theme));
    return pixmap;
}

namespace {

// A picture of an unavailable command: the same, faint.
QPixmap Faded(const QPixmap& picture) {
    // Painted at 30 % opacity onto a transparent copy, so the edges keep their transparency.
    QPixmap faded(picture.size());
    faded.fill(Qt::transparent);
    QPainter p(&faded);
    p.setOpacity(0.3);
    p.drawPixmap(0, 0, picture);
    return faded;
}

}  // namespace

QIcon ToolBarIcon(int k, Theme theme) {
    const char* name = ThemeNameOf(k);
    // A themed icon is looked up only for a non-empty name. A null result from QIcon::fromTheme
    // falls back to the own drawing.
    const QIcon themed = *name ? QIcon::fromTheme(QString::fromLatin1(name)) : QIcon();
    QIcon icon;
    // The same source is used at every size, so an icon never mixes themed and own pictures.
    for (int side : {16, 24, 32, 48, 64}) {
        const QPixmap picture =
            themed.isNull() ? OwnToolBarPicture(k, theme, side) : themed.pixmap(side, side);
        icon.addPixmap(picture, QIcon::Normal);
        icon.addPixmap(Faded(picture), QIcon::Disabled);
    }
    return icon;
}

// Premultiplied ARGB with a transparent fill, so the rounded corners stay clear.
QImage ProgramIconImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    // A sheet of paper with a pencil stroke across it.
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(250, 248, 240));
    p.drawRoundedRect(QRectF(3, 2, 22, 28), 2, 2);
    p.setPen(QPen(QColor(90, 90, 90), 1.3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stroke;
    stroke.moveTo(7, 22);
    stroke.cubicTo(11, 12, 15, 26, 20, 10);
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    p.setPen(QPen(QColor(230, 160, 40), 4.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(29, 5), QPointF(19, 21));
    p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 21), QPointF(17.5, 24));
    // Painting is ended before the image is returned.
    p.end();
    return image;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(side)));
    return icon;
}

QPixmap HoverFramePicture() {
    const StockPictures& stock = StockPictures::Shared();
    const Bitmap24& picture = stock.Get(StockPicture::HoverFrame);
    const std::vector<uint8_t>& alpha = stock.Alpha(StockPicture::HoverFrame);
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.Pixel(x, y);
            // The alpha bytes are row-major. In a 10-px-wide picture, pixel (3, 2) reads index 23.
            // Entries past the end of the vector count as opaque.
            const size_t i = static_cast<size_t>(y) * picture.Width() + x;
            row[x] = qRgba(c.r, c.g, c.b, i < alpha.size() ? alpha[i] : 255);
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap MaxPicture() {
    // The stock picture has no alpha, so it is fully opaque.
    return QPixmap::fromImage(ToQImage(StockPictures::Shared().Get(StockPicture::MaxShortcut)));
}

}  // namespace vm
