/*
 * Checks the paper-texture rule one pixel at a time through PaperTextureAt, and over a whole
 * picture through ApplyPaperTexture. The whole-picture pass must agree with the per-pixel rule,
 * leave row 0 and column 0 alone and never sample the texture's last row or column. It also checks
 * the bounds of the strength table, and that LoadPaintTextures builds the same per-position table
 * and means when it is run again.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/PaperTexture.h"

namespace vm {
namespace {

TEST(PaperTextureAt, StrengthAndTextureValue) {
    Bitmap24 texture(256, 256);
    texture.Fill(kBlack);
    uint8_t px[3] = {10, 200, 250};
    PaperTextureAt(64, 3, 3, px, texture);  // black texture: adds 64, clamped
    EXPECT_EQ(px[0], 74);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 255);

    texture.Fill(kWhite);
    uint8_t px2[3] = {100, 100, 100};
    PaperTextureAt(64, 3, 3, px2, texture);  // 100 + 64 - (255 * 5) div 10 = 37
    EXPECT_EQ(px2[0], 37);
    uint8_t px3[3] = {100, 100, 100};
    PaperTextureAt(256, 3, 3, px3, texture);  // g = 20: 100 + 256 - 510 -> 0
    EXPECT_EQ(px3[0], 0);
}

// The 4 x 3 texture is black except for a white last column and last row, so any pixel that
// sampled them would not come out at 100 + 128 = 228.
TEST(PaperTextureAt, LastColumnAndRowOfTheTextureAreNeverUsed) {
    Bitmap24 texture(4, 3);
    texture.Fill(kBlack);
    for (int y = 0; y < 3; ++y) texture.SetPixel(3, y, kWhite);
    for (int x = 0; x < 4; ++x) texture.SetPixel(x, 2, kWhite);
    Bitmap24 image(20, 20);
    image.Fill(Rgb{100, 100, 100});
    ApplyPaperTexture(image, texture, 128);
    // Row 0 and column 0 keep their values; every other pixel sees black texture.
    EXPECT_EQ(image.Pixel(0, 5), (Rgb{100, 100, 100}));
    EXPECT_EQ(image.Pixel(5, 0), (Rgb{100, 100, 100}));
    for (int y = 1; y < 20; ++y)
        for (int x = 1; x < 20; ++x) ASSERT_EQ(image.Pixel(x, y), (Rgb{228, 228, 228}));
    // The whole-image pass agrees with the per-pixel rule.
    Bitmap24 noisy(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) noisy.SetPixel(x, y, Rgb{uint8_t(x * 30), uint8_t(y * 50), 77});
    Bitmap24 tex(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) tex.SetPixel(x, y, Rgb{uint8_t(x * 60), uint8_t(y * 80), 200});
    // Reference result: the per-pixel rule at strength 256, applied to every pixel from (1, 1) on,
    // each found at byte 3 * x of its row.
    Bitmap24 expected = noisy;
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x) PaperTextureAt(256, x, y, expected.Row(y) + 3 * x, tex);
    ApplyPaperTexture(noisy, tex, 256);
    EXPECT_EQ(noisy, expected);
}

TEST(PaperTextureAt, OneByOneImageAndDegenerateTexture) {
    // A new picture is white, so the 1 x 1 result shows the pass changed nothing; a texture only
    // one pixel wide is refused.
    Bitmap24 one(1, 1);
    Bitmap24 texture(256, 256);
    ApplyPaperTexture(one, texture, 128);
    EXPECT_EQ(one.Pixel(0, 0), kWhite);
    Bitmap24 thin(1, 5);
    EXPECT_THROW(ApplyPaperTexture(one, thin, 128), ImageLimitError);
    EXPECT_THROW(TextureStrengthForEntry(3), IndexError);
    EXPECT_EQ(TextureStrengthForEntry(2), 256);
}

TEST(LoadPaintTextures, TablesAndMeansRepeatable) {
    Bitmap24 water(1024, 768), impasto(1024, 768);
    water.Fill(Rgb{100, 0, 0});
    impasto.Fill(Rgb{7, 99, 99});
    water.SetPixel(1023, 767, Rgb{200, 0, 0});
    PaintTextures t;
    LoadPaintTextures(t, water, impasto);
    // The table reads the red channel: the watercolour picture's one changed pixel shows up as 200
    // at its own position.
    EXPECT_EQ(t.WatercolourAt(1023, 767), 200);
    EXPECT_EQ(t.WatercolourAt(5, 6), 100);
    EXPECT_EQ(t.WatercolourAt(1024, 10), 0);  // outside the picture stays 0
    EXPECT_EQ(t.WatercolourAt(10, 768), 0);
    EXPECT_EQ(t.WatercolourMean, 100);  // (786431 * 100 + 200) div 786432
    EXPECT_EQ(t.ImpastoMean, 7);
    PaintTextures again;
    LoadPaintTextures(again, water, impasto);
    LoadPaintTextures(again, water, impasto);
    EXPECT_EQ(again.Watercolour, t.Watercolour);
    EXPECT_EQ(again.ImpastoMean, t.ImpastoMean);
}

}  // namespace
}  // namespace vm
