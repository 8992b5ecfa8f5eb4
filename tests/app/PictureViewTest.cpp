// The picture controls of the main window paint from the bitmap itself: the part of
// the picture on screen is converted at each refresh, and a stretched display is made
// from the bitmap directly. Both must show the pixels of the full-size pixmap they
// replace, whatever the rectangle, the stride (odd widths) or the stretch.
#include <QPixmap>
#include <QtTest>

#include "app/ImageConvert.h"
#include "app/PicturePanel.h"

using namespace vm;

namespace {

// Pixels that differ from their neighbours in every channel, so that any shift, swap
// of channels or smoothing shows.
Bitmap24 Noise(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16),
                               static_cast<uint8_t>(s >> 8)});
        }
    return image;
}

QImage Rgb32(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// What the controls showed before: the whole bitmap as a pixmap, stretched by the
// pixmap (smoothed when the width shrinks).
QImage PixmapStretch(const Bitmap24& bitmap, const QSize& size) {
    const QPixmap pixmap = QPixmap::fromImage(WrapAsQImage(bitmap));
    const bool smaller = size.width() < pixmap.width();
    return Rgb32(pixmap
                     .scaled(size, Qt::IgnoreAspectRatio,
                             smaller ? Qt::SmoothTransformation : Qt::FastTransformation)
                     .toImage());
}

}  // namespace

class PictureViewTest : public QObject {
    Q_OBJECT

  private slots:
    void RectangleWrapsTheRowsOfThatPart() {
        const Bitmap24 picture = Noise(37, 23, 5);  // 111-byte rows: no 4-byte alignment
        const QImage whole = ToQImage(picture);
        const QRect cases[] = {{0, 0, 37, 23},  {1, 2, 5, 7},     {36, 22, 1, 1},
                               {-4, -3, 10, 9}, {30, 20, 20, 20}, {13, 0, 1, 23}};
        for (const QRect& area : cases) {
            const QRect inside = area & QRect(0, 0, 37, 23);
            QCOMPARE(Rgb32(WrapRectAsQImage(picture, area)), Rgb32(whole.copy(inside)));
        }
        QVERIFY(WrapRectAsQImage(picture, QRect(40, 0, 5, 5)).isNull());
        QVERIFY(WrapRectAsQImage(Bitmap24(), QRect(0, 0, 5, 5)).isNull());
    }

    void StretchMatchesThePixmapStretch() {
        const Bitmap24 picture = Noise(161, 97, 9);
        const QSize cases[] = {{80, 48},   {160, 97},  {17, 3},   {1, 1},   {161, 50},
                               {100, 200}, {322, 194}, {200, 40}, {500, 97}};
        for (const QSize& size : cases) {
            const QImage actual = Rgb32(ScaledForDisplay(picture, size));
            QCOMPARE(actual.size(), size);
            QVERIFY2(actual == PixmapStretch(picture, size),
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
    }

    void ViewShowsThePictureAsAtTheLastRefresh() {
        // A panel smaller than the picture clips it; the control sits at (-30, -20).
        QWidget panel;
        panel.resize(70, 50);
        Bitmap24 picture = Noise(150, 120, 3);
        auto* view = new PictureView(&panel);
        view->move(-30, -20);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        view->SetImage(&picture);
        const QImage before = ToQImage(picture);
        QCOMPARE(view->size(), QSize(150, 120));
        // The whole control: the visible part and the clipped rest.
        QCOMPARE(Rgb32(view->grab().toImage()), Rgb32(before));

        // The pixels change; until the next refresh the visible part stays as it was.
        picture = Noise(150, 120, 4);
        const QRect visible(30, 20, 70, 50);
        QCOMPARE(Rgb32(view->grab(visible).toImage()), Rgb32(before.copy(visible)));
        view->Refresh();
        QCOMPARE(Rgb32(view->grab().toImage()), Rgb32(ToQImage(picture)));

        // Stretched display.
        view->SetNaturalSize(false);
        view->resize(60, 48);
        QCOMPARE(Rgb32(view->grab().toImage()), PixmapStretch(picture, QSize(60, 48)));
        view->resize(300, 240);
        QCOMPARE(Rgb32(view->grab().toImage()), PixmapStretch(picture, QSize(300, 240)));
    }
};

QTEST_MAIN(PictureViewTest)
#include "PictureViewTest.moc"
