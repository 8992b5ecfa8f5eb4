/*
 * Checks that a JPEG round trip keeps the gradient's size with no byte off by more than 12, and
 * that a PNG round trip is exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {
namespace {

// Red runs 0 to 255 across, green 0 to 255 down, blue up to 127 along the diagonal; max(1, ...)
// stops a one-pixel side from dividing by zero.
Bitmap24 Gradient(int w, int h) {
    Bitmap24 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y,
                         Rgb{static_cast<uint8_t>(x * 255 / std::max(1, w - 1)),
                             static_cast<uint8_t>(y * 255 / std::max(1, h - 1)),
                             static_cast<uint8_t>((x + y) * 127 / std::max(1, w + h - 2))});
    return img;
}

// Walks a's byte count over both pictures, so the sizes must be checked equal first, as the JPEG
// test does.
int MaxDifference(const Bitmap24& a, const Bitmap24& b) {
    int worst = 0;
    for (size_t i = 0; i < a.ByteCount(); ++i)
        worst = std::max(worst, std::abs(a.Data()[i] - b.Data()[i]));
    return worst;
}

TEST(JpegCodec, RoundTripStaysCloseAtQuality95) {
    const Bitmap24 img = Gradient(37, 23);
    const Bitmap24 back = DecodeJpeg(EncodeJpeg(img));
    ASSERT_EQ(back.Width(), 37);
    ASSERT_EQ(back.Height(), 23);
    EXPECT_LE(MaxDifference(img, back), 12);
}

TEST(PngCodec, RoundTripIsExact) {
    const Bitmap24 img = Gradient(41, 17);
    EXPECT_EQ(DecodePng(EncodePng(img)), img);
}

}  // namespace
}  // namespace vm
