// The arithmetic behind the main window's display.
#include "engine/DisplayMath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

namespace vm {
namespace {

TEST(DisplayMath, ZoomStaysWithinLimits) {
    EXPECT_EQ(ClampZoom(4), 5);
    EXPECT_EQ(ClampZoom(1001), 1000);
    // The repeating zoom speeds up with the count and never leaves 5..1000.
    EXPECT_EQ(RepeatingZoomStep(100, 1, 3), 100 + 0 + 3);
    EXPECT_EQ(RepeatingZoomStep(100, 8, 3), 100 + 2 + 3);
    EXPECT_EQ(RepeatingZoomStep(100, 10, 1), 100 - 2 - 2);
    EXPECT_EQ(RepeatingZoomStep(6, 50, 1), 5);
    EXPECT_EQ(RepeatingZoomStep(990, 40, 3), 1000);
    EXPECT_EQ(RepeatingZoomStep(100, 40, -1), 100);
}

TEST(DisplayMath, RightClickZoomOutStopsAtTen) {
    std::vector<int> seen;
    int zoom = 300;
    for (int i = 0; i < 20; ++i) {
        seen.push_back(zoom);
        zoom = RightClickZoomOut(zoom);
    }
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 13),
              (std::vector<int>{300, 200, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 10}));
    EXPECT_EQ(RightClickZoomIn(900), 1000);
    EXPECT_EQ(RightClickZoomIn(901), 901);
}

TEST(DisplayMath, ZoomLadderFromAndBetweenRungs) {
    const std::tuple<int, int, int> cases[] = {
        // zoom, one rung up, one rung down
        {100, 150, 67},  {67, 100, 50}, {33, 50, 25},      {25, 33, 20},
        {120, 150, 100}, {99, 100, 67}, {101, 150, 100},   {350, 400, 300},
        {5, 10, 5},      {7, 10, 5},    {1000, 1000, 800}, {999, 1000, 800},
    };
    for (const auto& [zoom, up, down] : cases) {
        EXPECT_EQ(ZoomLadderUp(zoom), up) << zoom;
        EXPECT_EQ(ZoomLadderDown(zoom), down) << zoom;
    }
    // Climbing from the bottom visits every rung once and ends at the top.
    std::vector<int> rungs{kMinZoom};
    while (ZoomLadderUp(rungs.back()) != rungs.back()) rungs.push_back(ZoomLadderUp(rungs.back()));
    EXPECT_EQ(rungs, (std::vector<int>{5, 10, 15, 20, 25, 33, 50, 67, 100, 150, 200, 300, 400, 600,
                                       800, 1000}));
}

TEST(DisplayMath, BoundImagesKeepsPicturesInPlace) {
    struct Case {
        const char* name;
        int edge, picture, panel, expected;
    };
    const Case cases[] = {
        // A small picture stays wholly inside its panel.
        {"small, left of panel", -5, 100, 300, 0},
        {"small, beyond right", 250, 100, 300, 200},
        {"small, inside", 40, 100, 300, 40},
        // A large picture keeps covering the panel.
        {"large, uncovering left", 10, 500, 300, 0},
        {"large, uncovering right", -250, 500, 300, -200},
        {"large, inside range", -120, 500, 300, -120},
        {"equal sizes", 7, 300, 300, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundEdge(c.edge, c.picture, c.panel), c.expected) << c.name;
}

TEST(DisplayMath, FullScreenPlacement) {
    // 3000 x 2000 on 1920 x 1080: ratio difference 0.28, shown 1620 x 1080, 150 from the left.
    EXPECT_EQ(FullScreenPlacement(1920, 1080, 3000, 2000), (IntRect{150, 0, 1620, 1080}));
    // Within 0.2 of the screen's ratio: the whole screen, distorted.
    EXPECT_EQ(FullScreenPlacement(1920, 1080, 1600, 1000), (IntRect{0, 0, 1920, 1080}));
    // A wide panorama: full width, centred vertically.
    const IntRect wide = FullScreenPlacement(1920, 1080, 4000, 1000);
    EXPECT_EQ(wide.width, 1920);
    EXPECT_EQ(wide.height, 25 * 1920 / 100);
    EXPECT_EQ(wide.top, (1080 - wide.height) / 2);
    // A portrait picture: full height, centred horizontally.
    const IntRect tall = FullScreenPlacement(1920, 1080, 1000, 2000);
    EXPECT_EQ(tall.height, 1080);
    EXPECT_EQ(tall.width, 50 * 1080 / 100);
    EXPECT_EQ(tall.left, (1920 - tall.width) / 2);
}

TEST(DisplayMath, LayoutWithTheDividerAtTheLeft) {
    // A 1000-pixel window: the Left arrow's offset gives the source panel 3 pixels.
    int offset = 1000 / 2 - 10;
    const MainLayout l = ComputeMainLayout(1000, 700, 0, 50, 20, offset);
    EXPECT_EQ(offset, 490);
    EXPECT_EQ(l.sourcePanel.width, 3);
    EXPECT_EQ(l.resultPanel.left, 500 - 490 + 3);
    // An offset beyond the limits is brought back.
    int far = 900;
    ComputeMainLayout(1000, 700, 0, 50, 20, far);
    EXPECT_EQ(far, 490);
    int centre = 0;
    const MainLayout m = ComputeMainLayout(1001, 700, 0, 50, 20, centre);
    // Divider in the middle: both panels equally wide around it.
    EXPECT_EQ(m.sourcePanel.width, 493);
    EXPECT_EQ(m.resultPanel.width, 493);
    EXPECT_EQ(m.resultPanel.left, 503);
    EXPECT_EQ(m.statusBar.top, m.sourcePanel.top + m.sourcePanel.height + 5);
}

TEST(DisplayMath, CoastingSlowsDownAndStops) {
    EXPECT_TRUE(StartsCoasting(12, -15, 10));
    EXPECT_FALSE(StartsCoasting(40, 0, 10));  // one axis alone does not coast
    EXPECT_FALSE(StartsCoasting(10, 30, 10));
    EXPECT_TRUE(StartsCoasting(8, 8, 7));
    int vx = 40, vy = -30, ticks = 0;
    for (;;) {
        const CoastStep step = NextCoastStep(vx, vy);
        ++ticks;
        EXPECT_EQ(step.vx, vx * 85 / 100);
        EXPECT_EQ(step.vy, vy * 85 / 100);
        vx = step.vx;
        vy = step.vy;
        if (step.stop) break;
        ASSERT_LT(ticks, 100);
    }
    EXPECT_TRUE(std::abs(vx) <= 1 && std::abs(vy) <= 1);
}

TEST(DisplayMath, ShadowDepth) {
    EXPECT_EQ(ShadowDepth(70), 2);
    EXPECT_EQ(ShadowDepth(200), 5);
    EXPECT_EQ(ShadowDepth(201), 7);
}

}  // namespace
}  // namespace vm
