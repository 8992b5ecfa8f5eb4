/*
 * Checks that DecodeGif turns the first frame of a GIF built by MakeGif into a 24-bit picture.
 * Frame fills a frame with a repeating index pattern. ExpectFrame compares each frame pixel with
 * its palette colour, or with white where the index is the transparent one. The cases cover plain
 * and interlaced rows, local palettes, offsets, a second frame, and a frame that runs past the
 * screen.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/core/codecs/CodecFixtures.h"
#include "tests/core/codecs/CodecTestSupport.h"

namespace vm {
namespace {

using namespace fixtures;

const std::vector<Rgb> kColors = {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}};

GifFrame Frame(int left, int top, int w, int h) {
    GifFrame f;
    f.left = left;
    f.top = top;
    f.width = w;
    f.height = h;
    // Index (x + 2y) mod 4 uses all four palette entries and shifts each row by two, so swapped or
    // misplaced rows show up; at x = 3, y = 1 it is (3 + 2) mod 4 = 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.indexes.push_back(static_cast<uint8_t>((x + 2 * y) % 4));
    return f;
}

void ExpectFrame(const Bitmap24& img, const GifFrame& f, const std::vector<Rgb>& colors) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const int i = f.indexes[static_cast<size_t>(y) * f.width + x];
            const Rgb want = i == f.transparent ? kWhite : colors[i];
            ASSERT_EQ(img.Pixel(f.left + x, f.top + y), want) << x << ", " << y;
        }
}

TEST(GifCodec, FirstFrameWithGlobalColoursPlainAndInterlaced) {
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "plain");
        GifFrame f = Frame(0, 0, 11, 19);  // 19 rows reach every interlace pass
        f.interlaced = interlaced;
        const Bitmap24 img = DecodeGif(MakeGif(11, 19, kColors, {f}));
        ASSERT_EQ(img.Width(), 11);
        ASSERT_EQ(img.Height(), 19);
        ExpectFrame(img, f, kColors);
    }
}

TEST(GifCodec, TransparencyLocalColoursAndOffsetOnWhite) {
    GifFrame f = Frame(3, 2, 4, 3);
    f.transparent = 1;
    f.localColors = {Rgb{9, 9, 9}, Rgb{1, 2, 3}, Rgb{50, 60, 70}, Rgb{200, 100, 50}};
    const Bitmap24 img = DecodeGif(MakeGif(10, 8, kColors, {f}));
    ASSERT_EQ(img.Width(), 10);
    ASSERT_EQ(img.Height(), 8);
    ExpectFrame(img, f, f.localColors);
    EXPECT_EQ(img.Pixel(0, 0), kWhite);  // outside the frame
    EXPECT_EQ(img.Pixel(9, 7), kWhite);
}

TEST(GifCodec, OnlyTheFirstFrameCounts) {
    GifFrame first = Frame(0, 0, 6, 4);
    GifFrame second = Frame(0, 0, 6, 4);
    // Index 3 everywhere, so any pixel the second frame drew would come back blue instead of the
    // first frame's pattern.
    for (auto& i : second.indexes) i = 3;
    const Bitmap24 img = DecodeGif(MakeGif(6, 4, kColors, {first, second}));
    ExpectFrame(img, first, kColors);
}

TEST(GifCodec, FrameBeyondTheScreenEnlargesThePicture) {
    const GifFrame f = Frame(2, 1, 5, 5);
    const Bitmap24 img = DecodeGif(MakeGif(4, 4, kColors, {f}));
    // Five columns from left 2 end at 7, and five rows from top 1 end at 6, both past the 4 by 4
    // screen.
    EXPECT_EQ(img.Width(), 7);
    EXPECT_EQ(img.Height(), 6);
    ExpectFrame(img, f, kColors);
}

}  // namespace
}  // namespace vm
