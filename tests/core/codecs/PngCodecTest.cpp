/*
 * Tests PNG reading and writing in three ways. A written picture must read back exactly and be
 * seen by libpng itself as opaque 8-bit RGBA. Files built by the fixtures' MakePng from a PngSpec
 * cover every colour type and legal depth, plain and interlaced. Their decoded pixels are compared
 * with values worked out here from the same Sample formula, scaled to 8 bits by To8, with alpha
 * and tRNS transparency expected to be blended onto white. Sample must stay the formula handed to
 * the fixture as layout.sample, or the expected values drift from the written ones.
 */
#include <gtest/gtest.h>

#include <png.h>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/core/codecs/CodecFixtures.h"
#include "tests/core/codecs/CodecTestSupport.h"

namespace vm {
namespace {

using namespace fixtures;

TEST(PngCodec, RoundTripIsExactAndOpaque) {
    const Bitmap24 picture = TestPicture(41, 17);
    const std::vector<uint8_t> bytes = EncodePng(picture);
    EXPECT_EQ(DecodePng(bytes), picture);
    // Read back with libpng itself: RGBA at 8 bits, every alpha 255.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // After begin_read, image.format describes the file's own layout, so this checks that the
    // encoder stored an alpha channel rather than plain RGB.
    EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGBA));
    // With a row stride of 0 in finish_read, rows are packed, so byte 4 * i + c is channel c of
    // pixel i on row 0.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    // Starting at 3 and stepping by 4 visits exactly the alpha byte of each pixel.
    for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255);
    EXPECT_EQ(rgba[0], picture.Pixel(0, 0).r);
    // Pixel (5, 0) starts at byte 20, and its blue channel is at offset 2.
    EXPECT_EQ(rgba[4 * 5 + 2], picture.Pixel(5, 0).b);
}

// The sample the fixture writes for channel c of (x, y) at a given depth.
int Sample(int x, int y, int c, int depth) {
    // The modulo keeps every sample in 0 to 2^depth - 1; for example, depth 1 gives only 0 or 1,
    // which is also a valid palette index.
    const int top = (1 << depth) - 1;
    return (x * 37 + y * 101 + c * 53 + x * y * 7) % (top + 1);
}

uint8_t To8(int v, int depth) {
    // At 16 bits the conversion rounds to the nearest value: (1001 x 255 + 32767) / 65535 = 4.
    // Lower depths scale down by truncating: depth 4, value 7 gives 7 x 255 / 15 = 119.
    if (depth == 16) return static_cast<uint8_t>((v * 255 + 32767) / 65535);
    return static_cast<uint8_t>(v * 255 / ((1 << depth) - 1));
}

// Each of the 15 cases is written both plain and interlaced, so every Adam7 pass path is read at
// every depth.
TEST(PngCodec, EveryColourTypeAndDepthInterlacedOrNot) {
    struct Case {
        int colorType, depth;
    };
    const Case cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1},        {PNG_COLOR_TYPE_GRAY, 2},
        {PNG_COLOR_TYPE_GRAY, 4},        {PNG_COLOR_TYPE_GRAY, 8},
        {PNG_COLOR_TYPE_GRAY, 16},       {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGB, 8},
        {PNG_COLOR_TYPE_RGB, 16},        {PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {PNG_COLOR_TYPE_RGB_ALPHA, 16},  {PNG_COLOR_TYPE_PALETTE, 1},
        {PNG_COLOR_TYPE_PALETTE, 2},     {PNG_COLOR_TYPE_PALETTE, 4},
        {PNG_COLOR_TYPE_PALETTE, 8},
    };
    const int w = 13, h = 11;
    for (const Case& k : cases)
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE("colour type " + std::to_string(k.colorType) + ", depth " +
                         std::to_string(k.depth) + (interlaced ? ", interlaced" : ""));
            PngSpec layout;
            layout.width = w;
            layout.height = h;
            layout.colorType = k.colorType;
            layout.bitDepth = k.depth;
            layout.interlaced = interlaced;
            const int depth = k.depth;
            layout.sample = [depth](int x, int y, int c) { return Sample(x, y, c, depth); };
            // The palette holds 2^depth entries, so any index Sample can produce lies inside it.
            if (k.colorType == PNG_COLOR_TYPE_PALETTE)
                for (int i = 0; i < (1 << k.depth); ++i)
                    layout.palette.push_back(Rgb{static_cast<uint8_t>(i * 3),
                                                 static_cast<uint8_t>(255 - i),
                                                 static_cast<uint8_t>(i * 7 % 256)});
            const Bitmap24 img = DecodePng(MakePng(layout));
            ASSERT_EQ(img.Width(), w);
            ASSERT_EQ(img.Height(), h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    Rgb want;
                    // Each expected channel is the fixture's raw sample for (x, y) scaled to 8
                    // bits the same way the decoder is expected to scale it.
                    auto s = [&](int c) { return To8(Sample(x, y, c, depth), depth); };
                    switch (k.colorType) {
                        case PNG_COLOR_TYPE_GRAY:
                            want = Rgb{s(0), s(0), s(0)};
                            break;
                        case PNG_COLOR_TYPE_GRAY_ALPHA: {
                            // The alpha is scaled to 8 bits before blending, just as the grey is,
                            // and the expected value must match that exactly.
                            const uint8_t g = CompositeOnWhite(s(0), s(1));
                            want = Rgb{g, g, g};
                            break;
                        }
                        case PNG_COLOR_TYPE_RGB:
                            want = Rgb{s(0), s(1), s(2)};
                            break;
                        case PNG_COLOR_TYPE_RGB_ALPHA:
                            want = Rgb{CompositeOnWhite(s(0), s(3)), CompositeOnWhite(s(1), s(3)),
                                       CompositeOnWhite(s(2), s(3))};
                            break;
                        default:
                            // For a palette file the raw sample is the index itself, unscaled.
                            want = layout.palette[Sample(x, y, 0, depth)];
                    }
                    ASSERT_EQ(img.Pixel(x, y), want) << "at " << x << ", " << y;
                }
        }
}

TEST(PngCodec, TransparentAreasLoadWhiteAndTranslucentOnesBlend) {
    PngSpec layout;
    layout.width = 4;
    layout.height = 1;
    layout.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Black at opacity 0, 255, 128 and 64, then red at 0.
    const int alpha[] = {0, 255, 128, 64};
    // Colour channels are 0, so every pixel is black, and only its alpha differs; each result is
    // the white background showing through, 255 x (255 - alpha) / 255.
    layout.sample = [&](int x, int, int c) { return c == 3 ? alpha[x] : 0; };
    const Bitmap24 img = DecodePng(MakePng(layout));
    EXPECT_EQ(img.Pixel(0, 0), kWhite);
    EXPECT_EQ(img.Pixel(1, 0), kBlack);
    EXPECT_EQ(img.Pixel(2, 0), (Rgb{127, 127, 127}));  // 255 x 127 / 255
    EXPECT_EQ(img.Pixel(3, 0), (Rgb{191, 191, 191}));  // 255 x 191 / 255
}

TEST(PngCodec, TransparencyChunkOnPaletteGreyAndRgb) {
    {
        SCOPED_TRACE("palette");
        PngSpec layout;
        layout.width = 3;
        layout.height = 1;
        layout.colorType = PNG_COLOR_TYPE_PALETTE;
        layout.palette = {Rgb{10, 20, 30}, Rgb{0, 0, 0}, Rgb{200, 100, 0}};
        layout.trns = {255, 0, 128};  // the third entry translucent
        layout.sample = [](int x, int, int) { return x; };
        const Bitmap24 img = DecodePng(MakePng(layout));
        EXPECT_EQ(img.Pixel(0, 0), (Rgb{10, 20, 30}));
        // Index 1 has alpha 0 in tRNS, so it loads white even though its palette colour is black.
        EXPECT_EQ(img.Pixel(1, 0), kWhite);
        EXPECT_EQ(img.Pixel(2, 0), (Rgb{CompositeOnWhite(200, 128), CompositeOnWhite(100, 128),
                                        CompositeOnWhite(0, 128)}));
    }
    {
        SCOPED_TRACE("grey 16-bit");
        PngSpec layout;
        layout.width = 2;
        layout.height = 1;
        layout.bitDepth = 16;
        layout.colorType = PNG_COLOR_TYPE_GRAY;
        // The 16-bit grey key 1000 makes only pixel 0 transparent; pixel 1, with value 1001,
        // scales to 4.
        layout.trns = {1000};
        layout.sample = [](int x, int, int) { return x == 0 ? 1000 : 1001; };
        const Bitmap24 img = DecodePng(MakePng(layout));
        EXPECT_EQ(img.Pixel(0, 0), kWhite);
        EXPECT_EQ(img.Pixel(1, 0), (Rgb{4, 4, 4}));
    }
    {
        SCOPED_TRACE("RGB, interlaced");
        PngSpec layout;
        layout.width = 9;
        layout.height = 9;
        layout.colorType = PNG_COLOR_TYPE_RGB;
        layout.interlaced = true;
        layout.trns = {1, 2, 3};
        // Pixels with x + y even carry exactly the tRNS key (1, 2, 3) and turn white; the rest are
        // grey 50. The image is interlaced so the key must hold across Adam7 passes.
        layout.sample = [](int x, int y, int c) { return (x + y) % 2 == 0 ? c + 1 : 50; };
        const Bitmap24 img = DecodePng(MakePng(layout));
        EXPECT_EQ(img.Pixel(0, 0), kWhite);
        EXPECT_EQ(img.Pixel(1, 0), (Rgb{50, 50, 50}));
        EXPECT_EQ(img.Pixel(8, 8), kWhite);
    }
}

}  // namespace
}  // namespace vm
