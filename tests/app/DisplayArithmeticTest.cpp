// The arithmetic behind the main window's display and the preview region.
#include <QtTest>

#include "app/DisplayMath.h"
#include "app/PreviewRegion.h"

using namespace vm;

class DisplayArithmeticTest : public QObject {
    Q_OBJECT
  private slots:
    void ZoomStaysWithinLimits() {
        QCOMPARE(ClampZoom(4), 5);
        QCOMPARE(ClampZoom(1001), 1000);
        // The repeating zoom speeds up with the count and never leaves 5..1000.
        QCOMPARE(RepeatingZoomStep(100, 1, 3), 100 + 0 + 3);
        QCOMPARE(RepeatingZoomStep(100, 8, 3), 100 + 2 + 3);
        QCOMPARE(RepeatingZoomStep(100, 10, 1), 100 - 2 - 2);
        QCOMPARE(RepeatingZoomStep(6, 50, 1), 5);
        QCOMPARE(RepeatingZoomStep(990, 40, 3), 1000);
        QCOMPARE(RepeatingZoomStep(100, 40, -1), 100);
    }

    void RightClickZoomOutStopsAtTen() {
        QList<int> seen;
        int zoom = 300;
        for (int i = 0; i < 20; ++i) {
            seen << zoom;
            zoom = RightClickZoomOut(zoom);
        }
        QCOMPARE(seen.mid(0, 13),
                 (QList<int>{300, 200, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 10}));
        QCOMPARE(RightClickZoomIn(900), 1000);
        QCOMPARE(RightClickZoomIn(901), 901);
    }

    void BoundImagesKeepsPicturesInPlace_data() {
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("expected");
        // A small picture stays wholly inside its panel.
        QTest::newRow("small, left of panel") << -5 << 100 << 300 << 0;
        QTest::newRow("small, beyond right") << 250 << 100 << 300 << 200;
        QTest::newRow("small, inside") << 40 << 100 << 300 << 40;
        // A large picture keeps covering the panel.
        QTest::newRow("large, uncovering left") << 10 << 500 << 300 << 0;
        QTest::newRow("large, uncovering right") << -250 << 500 << 300 << -200;
        QTest::newRow("large, inside range") << -120 << 500 << 300 << -120;
        QTest::newRow("equal sizes") << 7 << 300 << 300 << 0;
    }
    void BoundImagesKeepsPicturesInPlace() {
        QFETCH(int, edge);
        QFETCH(int, picture);
        QFETCH(int, panel);
        QFETCH(int, expected);
        QCOMPARE(BoundEdge(edge, picture, panel), expected);
    }

    void FullScreenPlacement() {
        // 3000 x 2000 on 1920 x 1080: ratio difference 0.28, shown 1620 x 1080, 150 from the left.
        QCOMPARE(vm::FullScreenPlacement(1920, 1080, 3000, 2000), (IntRect{150, 0, 1620, 1080}));
        // Within 0.2 of the screen's ratio: the whole screen, distorted.
        QCOMPARE(vm::FullScreenPlacement(1920, 1080, 1600, 1000), (IntRect{0, 0, 1920, 1080}));
        // A wide panorama: full width, centred vertically.
        const IntRect wide = vm::FullScreenPlacement(1920, 1080, 4000, 1000);
        QCOMPARE(wide.width, 1920);
        QCOMPARE(wide.height, 25 * 1920 / 100);
        QCOMPARE(wide.top, (1080 - wide.height) / 2);
        // A portrait picture: full height, centred horizontally.
        const IntRect tall = vm::FullScreenPlacement(1920, 1080, 1000, 2000);
        QCOMPARE(tall.height, 1080);
        QCOMPARE(tall.width, 50 * 1080 / 100);
        QCOMPARE(tall.left, (1920 - tall.width) / 2);
    }

    void LayoutWithTheDividerAtTheLeft() {
        // A 1000-pixel window: the Left arrow's offset gives the source panel 3 pixels.
        int offset = 1000 / 2 - 10;
        const MainLayout l = ComputeMainLayout(1000, 700, 0, 50, 20, offset);
        QCOMPARE(offset, 490);
        QCOMPARE(l.sourcePanel.width, 3);
        QCOMPARE(l.resultPanel.left, 500 - 490 + 3);
        // An offset beyond the limits is brought back.
        int far = 900;
        ComputeMainLayout(1000, 700, 0, 50, 20, far);
        QCOMPARE(far, 490);
        int centre = 0;
        const MainLayout m = ComputeMainLayout(1001, 700, 0, 50, 20, centre);
        // Divider in the middle: both panels equally wide around it.
        QCOMPARE(m.sourcePanel.width, 493);
        QCOMPARE(m.resultPanel.width, 493);
        QCOMPARE(m.resultPanel.left, 503);
        QCOMPARE(m.statusBar.top, m.sourcePanel.top + m.sourcePanel.height + 5);
    }

    void CoastingSlowsDownAndStops() {
        QVERIFY(StartsCoasting(12, -15, 10));
        QVERIFY(!StartsCoasting(40, 0, 10));  // one axis alone does not coast
        QVERIFY(!StartsCoasting(10, 30, 10));
        QVERIFY(StartsCoasting(8, 8, 7));
        int vx = 40, vy = -30, ticks = 0;
        for (;;) {
            const CoastStep step = NextCoastStep(vx, vy);
            ++ticks;
            QCOMPARE(step.vx, vx * 85 / 100);
            QCOMPARE(step.vy, vy * 85 / 100);
            vx = step.vx;
            vy = step.vy;
            if (step.stop) break;
            QVERIFY(ticks < 100);
        }
        QVERIFY(std::abs(vx) <= 1 && std::abs(vy) <= 1);
    }

    void ShadowDepth() {
        QCOMPARE(vm::ShadowDepth(70), 2);
        QCOMPARE(vm::ShadowDepth(200), 5);
        QCOMPARE(vm::ShadowDepth(201), 7);
    }

    void PreviewRegionOfANarrowSource() {
        // A source 150 pixels wide: x stays 0 whatever the drag.
        PreviewRegion region;
        region.FirstActivation(150);
        QCOMPARE(region.X(), 0);
        for (int dx : {-300, -40, 25, 400}) {
            region.Drag(dx, 0, 150, 1000);
            QCOMPARE(region.X(), 0);
        }
        region.Drag(0, -90, 150, 1000);
        QCOMPARE(region.Y(), 90);
    }

    void PreviewZoomKeepsTheCentre() {
        PreviewRegion region;
        region.SetOrigin(500, 300);
        QCOMPARE(region.Side(), 200);
        // 100 % to 50 %: the side doubles and the origin moves by -100 in both directions.
        region.SetZoom(50, 2000, 2000);
        QCOMPARE(region.Side(), 400);
        QCOMPARE(region.X(), 400);
        QCOMPARE(region.Y(), 200);
        // Near the corner the move is clamped at 0.
        PreviewRegion corner;
        corner.SetOrigin(60, 20);
        corner.SetZoom(50, 2000, 2000);
        QCOMPARE(corner.X(), 0);
        QCOMPARE(corner.Y(), 0);
        QCOMPARE(PreviewRegion::ZoomForSlider(75), 50);
        QCOMPARE(PreviewRegion::SliderForZoom(100), 25);
    }

    void PreviewDragScalesWithZoomAndClamps() {
        PreviewRegion region;
        region.SetZoom(25, 3000, 2000);  // side 800
        region.SetOrigin(1000, 1000);
        region.Drag(10, 5, 3000, 2000);  // moves by 40 and 20 source pixels
        QCOMPARE(region.X(), 960);
        QCOMPARE(region.Y(), 980);
        region.Drag(-2000, -2000, 3000, 2000);  // far edge: width - side
        QCOMPARE(region.X(), 3000 - 800);
        QCOMPARE(region.Y(), 2000 - 800);
        region.Centre(3000, 2000);
        QCOMPARE(region.X(), 1400);
        QCOMPARE(region.Y(), 900);
    }
};

QTEST_APPLESS_MAIN(DisplayArithmeticTest)
#include "DisplayArithmeticTest.moc"
