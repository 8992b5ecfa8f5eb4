#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/Neighbourhood.h"

namespace vm {
namespace {

TEST(SoftenImage, InteriorBordersAndCorners) {
    // A 4 x 3 grey ramp, one channel value per pixel (all channels equal).
    const int v[3][4] = {{0, 30, 60, 90}, {120, 150, 180, 210}, {240, 250, 0, 9}};
    Bitmap24 img(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            img.SetPixel(x, y, Rgb{uint8_t(v[y][x]), uint8_t(v[y][x]), uint8_t(v[y][x])});
    SoftenImage(img);
    auto at = [&](int x, int y) { return int(img.Pixel(x, y).g); };
    // Interior (1,1): sum 0+30+60+120+150+180+240+250+0 = 1030; m = 114; (150 + 228) div 3 = 126.
    EXPECT_EQ(at(1, 1), 126);
    // (2,1): sum 30+60+90+150+180+210+250+0+9 = 979; m = 108; (180 + 216) div 3 = 132.
    EXPECT_EQ(at(2, 1), 132);
    // Top row along the row: (0+30+60) div 3 = 30; bottom row (240+250+0) div 3 = 163.
    EXPECT_EQ(at(1, 0), 30);
    EXPECT_EQ(at(1, 2), 163);
    // Side columns along the column: (0+120+240) div 3 = 120; (90+210+9) div 3 = 103.
    EXPECT_EQ(at(0, 1), 120);
    EXPECT_EQ(at(3, 1), 103);
    // Corners keep their values.
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(3, 0), 90);
    EXPECT_EQ(at(0, 2), 240);
    EXPECT_EQ(at(3, 2), 9);
}

TEST(SoftenImage, UniformAndTinyImagesUnchanged) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {1, 5}, {5, 1}, {6, 4}}) {
        Bitmap24 img(w, h);
        img.Fill(Rgb{77, 77, 77});
        const Bitmap24 before = img;
        SoftenImage(img);
        EXPECT_EQ(img, before) << w << " x " << h;
    }
}

TEST(CopyAndFinish, BothOptionsOffGiveAnExactCopy) {
    Bitmap24 src(5, 4);
    src.SetPixel(2, 2, Rgb{1, 2, 3});
    Bitmap24 dst(1, 1);
    CopyAndFinish(src, dst, FinishingOptions{});
    EXPECT_EQ(dst, src);
    FinishingOptions textured;
    textured.Texture = true;
    EXPECT_THROW(CopyAndFinish(src, dst, textured), Error);  // no paper chosen
}

}  // namespace
}  // namespace vm
