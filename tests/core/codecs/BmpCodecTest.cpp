/*
 * Checks DecodeBmp against pictures built by MakeBmp in every supported layout: 1 to 32 bits,
 * core, info, V4 and V5 headers, both row orders, RLE8, RLE4 and bit-field masks. Each pixel is
 * compared with its palette entry or with its colour cut to its channel's bits. Two hand-written
 * run-length streams check jumps, literal runs, clipping and early ends. A round trip through
 * EncodeBmp checks both the pixels and the plain 24-bit file layout.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/core/codecs/CodecFixtures.h"
#include "tests/core/codecs/CodecTestSupport.h"

namespace vm {
namespace {

using namespace fixtures;

// Gives each index its own colour: the green channel, 255 - i, differs for every i below 256.
std::vector<Rgb> Palette(int count) {
    std::vector<Rgb> p;
    for (int i = 0; i < count; ++i)
        p.push_back(Rgb{static_cast<uint8_t>(i * 41 % 256), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>(i * 97 % 256)});
    return p;
}

// Indexes with runs (for the run-length cases) and changes (for the packing).
std::vector<uint8_t> Indexes(int w, int h, int count) {
    std::vector<uint8_t> idx;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            idx.push_back(static_cast<uint8_t>((x < w / 2 ? y : x * 3 + y) % count));
    return idx;
}

// The value a channel of `bits` bits comes back as: the top bits, scaled to 0..255.
uint8_t Through(uint8_t v, int bits) {
    // For 5 bits and v = 200: raw is 25 and top is 31, so (25 * 255 + 15) / 31 = 206. Eight or
    // more bits come back unchanged, so the 10-bit fields expect exact values.
    if (bits >= 8) return v;
    const int raw = v >> (8 - bits), top = (1 << bits) - 1;
    return static_cast<uint8_t>((raw * 255 + top / 2) / top);
}

// Each case sets the layout fields MakeBmp reads; channelBits gives how many bits of each colour
// survive the encoding.
TEST(BmpCodec, EveryVariantDecodesToItsPixels) {
    struct Case {
        const char* name;
        int bits, headerSize, compression;
        bool topDown;
        uint32_t masks[3];
        int channelBits[3];
    };
    const Case cases[] = {
        {"1 bit", 1, 40, 0, false, {}, {}},
        {"1 bit, OS/2 core header", 1, 12, 0, false, {}, {}},
        {"4 bits", 4, 40, 0, false, {}, {}},
        {"4 bits, top-down", 4, 40, 0, true, {}, {}},
        {"8 bits", 8, 40, 0, false, {}, {}},
        {"8 bits, OS/2 core header", 8, 12, 0, false, {}, {}},
        {"8 bits, V5 header, top-down", 8, 124, 0, true, {}, {}},
        {"RLE4", 4, 40, 2, false, {}, {}},
        {"RLE8", 8, 40, 1, false, {}, {}},
        {"16 bits, 5-5-5", 16, 40, 0, false, {}, {5, 5, 5}},
        {"16 bits, 5-6-5 bit fields", 16, 40, 3, false, {0xF800, 0x07E0, 0x001F}, {5, 6, 5}},
        {"16 bits, 4-4-4 bit fields, V4 header",
         16,
         108,
         3,
         true,
         {0x0F00, 0x00F0, 0x000F},
         {4, 4, 4}},
        {"24 bits", 24, 40, 0, false, {}, {8, 8, 8}},
        {"24 bits, top-down", 24, 40, 0, true, {}, {8, 8, 8}},
        {"24 bits, OS/2 core header", 24, 12, 0, false, {}, {8, 8, 8}},
        {"32 bits", 32, 40, 0, false, {}, {8, 8, 8}},
        {"32 bits, bit fields in another order",
         32,
         40,
         3,
         false,
         {0x0000FF00, 0xFF000000, 0x00FF0000},
         {8, 8, 8}},
        {"32 bits, 10-10-10 bit fields, V5 header",
         32,
         124,
         3,
         true,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         {8, 8, 8}},
    };
    const int w = 13, h = 7;
    const Bitmap24 picture = TestPicture(w, h);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BmpLayout layout;
        layout.width = w;
        layout.height = h;
        layout.bits = k.bits;
        layout.headerSize = k.headerSize;
        layout.compression = k.compression;
        layout.topDown = k.topDown;
        for (int i = 0; i < 3; ++i) layout.masks[i] = k.masks[i];
        // Palette pictures take one palette entry per index, 2 to the power of bits colours;
        // deeper pictures take the test picture's pixels.
        if (k.bits <= 8) {
            const int count = 1 << k.bits;
            layout.palette = Palette(count);
            layout.indexes = Indexes(w, h, count);
        } else {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) layout.pixels.push_back(picture.Pixel(x, y));
        }
        const Bitmap24 img = DecodeBmp(MakeBmp(layout));
        ASSERT_EQ(img.Width(), w);
        ASSERT_EQ(img.Height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                Rgb want;
                if (k.bits <= 8) {
                    want = layout.palette[layout.indexes[i]];
                } else {
                    const Rgb c = layout.pixels[i];
                    want = Rgb{Through(c.r, k.channelBits[0]), Through(c.g, k.channelBits[1]),
                               Through(c.b, k.channelBits[2])};
                }
                // Decoded pictures come out top row first whichever row order the file stores.
                ASSERT_EQ(img.Pixel(x, y), want) << "at " << x << ", " << y;
            }
    }
}

// A hand-written RLE8 picture with a jump, a literal run and an early end: pixels the
// data never reaches stay white.
TEST(BmpCodec, RunLengthJumpsLiteralsAndSkippedPixels) {
    BmpLayout layout;
    layout.width = 6;
    layout.height = 3;
    layout.bits = 8;
    layout.compression = 1;
    layout.palette = {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}};
    layout.indexes.assign(18, 0);
    std::vector<uint8_t> bytes = MakeBmp(layout);
    // Keeps the headers and palette by cutting at the little-endian pixel offset, then appends a
    // hand-made stream in place of MakeBmp's pixels.
    const size_t offset = bytes[10] | bytes[11] << 8;
    bytes.resize(offset);
    const uint8_t rle[] = {
        2, 1,              // bottom row: two red
        0, 2, 1, 1,        // jump right 1 and up 1: (3, second row from the bottom)
        0, 3, 2, 3, 1, 0,  // literal run green, blue, red, padded to an even length
        0, 0,              // end of line
        9, 2,              // top row: green, cut off at the right edge
        0, 1,              // end of picture
    };
    bytes.insert(bytes.end(), std::begin(rle), std::end(rle));
    const Bitmap24 img = DecodeBmp(bytes);
    const Rgb R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W = kWhite;
    // In this top-first table the bottom row is R R then white, the middle row is white up to x 3
    // then G B R, and the top row is all green; pixels the stream skips stay white.
    const Rgb want[3][6] = {{G, G, G, G, G, G}, {W, W, W, G, B, R}, {R, R, W, W, W, W}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(img.Pixel(x, y), want[y][x]) << x << ", " << y;
}

TEST(BmpCodec, Rle4LiteralRunsUseNibbles) {
    BmpLayout layout;
    layout.width = 5;
    layout.height = 1;
    layout.bits = 4;
    layout.compression = 2;
    layout.palette = Palette(16);
    layout.indexes.assign(5, 0);
    std::vector<uint8_t> bytes = MakeBmp(layout);
    const size_t offset = bytes[10] | bytes[11] << 8;
    bytes.resize(offset);
    // The 3 literal nibbles fill 2 bytes, padded to an even count; the run of 2 alternates the
    // nibbles of 0x45, giving 4 then 5.
    const uint8_t rle[] = {0, 3, 0x12, 0x30, 2, 0x45, 0, 1};  // literal 1 2 3, run 4 5
    bytes.insert(bytes.end(), std::begin(rle), std::end(rle));
    const Bitmap24 img = DecodeBmp(bytes);
    const int want[] = {1, 2, 3, 4, 5};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(img.Pixel(x, 0), layout.palette[want[x]]) << x;
}

TEST(BmpCodec, RoundTripIsExactAndTheFileIsPlain24Bit) {
    const Bitmap24 picture = TestPicture(7, 5);  // 21 bytes a row: one byte of padding
    const std::vector<uint8_t> bytes = EncodeBmp(picture);
    EXPECT_EQ(DecodeBmp(bytes), picture);
    // 54 header bytes (14 + 40) plus 5 rows of 21 bytes, each padded to 24.
    ASSERT_EQ(bytes.size(), 54u + 24u * 5u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[14], 40);  // header size
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    EXPECT_EQ(bytes[30], 0);   // no compression
    EXPECT_EQ(bytes[22], 5);   // positive height: bottom-up
    // The first stored row is the bottom one, blue first.
    EXPECT_EQ(bytes[54], picture.Pixel(0, 4).b);
    EXPECT_EQ(bytes[56], picture.Pixel(0, 4).r);
}

}  // namespace
}  // namespace vm
