// The square of the source that the live preview shows, under drag and zoom.
#include "engine/PreviewRegion.h"

#include <gtest/gtest.h>

namespace vm {
namespace {

TEST(PreviewRegion, ANarrowSourceKeepsXAtZero) {
    // A source 150 pixels wide: x stays 0 whatever the drag.
    PreviewRegion region;
    region.FirstActivation(150);
    EXPECT_EQ(region.X(), 0);
    for (int dx : {-300, -40, 25, 400}) {
        region.Drag(dx, 0, 150, 1000);
        EXPECT_EQ(region.X(), 0) << "drag by " << dx;
    }
    region.Drag(0, -90, 150, 1000);
    EXPECT_EQ(region.Y(), 90);
}

TEST(PreviewRegion, ZoomKeepsTheCentre) {
    PreviewRegion region;
    region.SetOrigin(500, 300);
    EXPECT_EQ(region.Side(), 200);
    // 100 % to 50 %: the side doubles and the origin moves by -100 in both directions.
    region.SetZoom(50, 2000, 2000);
    EXPECT_EQ(region.Side(), 400);
    EXPECT_EQ(region.X(), 400);
    EXPECT_EQ(region.Y(), 200);
    // Near the corner the move is clamped at 0.
    PreviewRegion corner;
    corner.SetOrigin(60, 20);
    corner.SetZoom(50, 2000, 2000);
    EXPECT_EQ(corner.X(), 0);
    EXPECT_EQ(corner.Y(), 0);
    EXPECT_EQ(PreviewRegion::ZoomForSlider(75), 50);
    EXPECT_EQ(PreviewRegion::SliderForZoom(100), 25);
}

TEST(PreviewRegion, DragScalesWithZoomAndClamps) {
    PreviewRegion region;
    region.SetZoom(25, 3000, 2000);  // side 800
    region.SetOrigin(1000, 1000);
    region.Drag(10, 5, 3000, 2000);  // moves by 40 and 20 source pixels
    EXPECT_EQ(region.X(), 960);
    EXPECT_EQ(region.Y(), 980);
    region.Drag(-2000, -2000, 3000, 2000);  // far edge: width - side
    EXPECT_EQ(region.X(), 3000 - 800);
    EXPECT_EQ(region.Y(), 2000 - 800);
    region.Centre(3000, 2000);
    EXPECT_EQ(region.X(), 1400);
    EXPECT_EQ(region.Y(), 900);
}

}  // namespace
}  // namespace vm
