// StretchBilinearAround: StretchBilinear's pixels everywhere but in the hole, which
// keeps what the destination held.
#include <gtest/gtest.h>

#include <vector>

#include "core/Resample.h"

namespace vm {
namespace {

// Fills a picture from a linear congruential sequence, with the seed first scrambled by a multiply
// so that nearby seeds start far apart; each channel takes different bits of the state.
Bitmap24 Noise(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16),
                               static_cast<uint8_t>(s >> 8)});
        }
    return image;
}

TEST(StretchBilinearAround, MatchesTheStretchOutsideTheHole) {
    struct Case {
        int sw, sh, dw, dh, left, top, right, bottom;
    };
    // Holes inside the picture, past every edge, empty, and inverted (left 50 beyond right 40, so
    // no pixel is inside), on an enlargement, a shrink, a same-size copy and a 1 x 1 source.
    const std::vector<Case> cases = {
        {40, 30, 97, 71, 10, 8, 80, 60}, {40, 30, 97, 71, -5, -5, 200, 200},
        {40, 30, 97, 71, 0, 0, 0, 0},    {40, 30, 97, 71, 50, 10, 40, 60},
        {50, 40, 23, 17, 3, 2, 20, 15},  {30, 20, 30, 20, 5, 5, 25, 15},
        {1, 1, 9, 7, 2, 2, 5, 5},        {64, 48, 200, 150, 0, 20, 200, 130},
    };
    const Rgb marker{1, 2, 3};
    for (const Case& c : cases) {
        const Bitmap24 source = Noise(c.sw, c.sh, static_cast<uint32_t>(c.dw + c.left));
        Bitmap24 whole(c.dw, c.dh);
        StretchBilinear(source, whole);
        Bitmap24 around(c.dw, c.dh);
        // The marker fill shows which pixels the call left untouched.
        around.Fill(marker);
        StretchBilinearAround(source, around, c.left, c.top, c.right, c.bottom);
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // The hole is half-open: left and top are inside, right and bottom are outside.
                const bool hole = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                ASSERT_EQ(around.Pixel(x, y), hole ? marker : whole.Pixel(x, y))
                    << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " at " << x << ","
                    << y;
            }
    }
}

}  // namespace
}  // namespace vm
