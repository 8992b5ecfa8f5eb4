// The frame routines on small made-up pictures and on the stock frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/StockPictures.h"
#include "frames/FrameRoutines.h"

namespace vm {
namespace {

// Builds a deterministic pseudo-random picture. The seed is mixed once, and then each pixel
// advances the 32-bit state by one multiply-add step that wraps around. Red, green and blue come
// from the state's top three bytes. Equal seeds and sizes therefore give equal pictures, which
// lets the tests keep a copy of an original and compare against it.
Bitmap24 Noise(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16),
                               static_cast<uint8_t>(s >> 8)});
        }
    return image;
}

Bitmap24 Filled(int w, int h, Rgb c) {
    Bitmap24 image(w, h);
    image.Fill(c);
    return image;
}

// A dark frame picture with a white opening (left .. right - 1, top .. bottom - 1).
Bitmap24 FramePictureWithOpening(int w, int h, int left, int top, int right, int bottom) {
    Bitmap24 frame = Filled(w, h, Rgb{90, 60, 30});
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) frame.SetPixel(x, y, kWhite);
    return frame;
}

// Expected darkening at offset (dx, dy) from a panel's top-left corner. There is a band ten pixels
// deep along the top and along the left, losing 8 per step nearer the edge. The top band owns the
// pixels strictly right of the diagonal (dy < dx); the left band owns the diagonal and everything
// below it. Examples: (5, 2) gives (10 - 2) x 8 = 64, (2, 5) also gives 64, (3, 3) falls to the
// left band and gives 56, and (10, 10) or (11, 11) gives 0.
int Darkening(int dx, int dy) {
    if (dy <= 10 && dy < dx) return (10 - dy) * 8;
    if (dx <= 10 && dy >= dx) return (10 - dx) * 8;
    return 0;
}

TEST(ShadePanelEdges, DarkensTopAndLeftEdgesSplitAlongTheDiagonal) {
    struct Case {
        int dx, dy, darker;
    };
    // Points far along one edge, such as (30, 0) and (0, 30), stay at the full 80, because only
    // the distance to that edge counts.
    const std::vector<Case> cases = {
        {0, 0, 80},  {10, 10, 0}, {5, 2, 64},  {2, 5, 64},  {3, 3, 56},
        {30, 0, 80}, {0, 30, 80}, {30, 10, 0}, {11, 11, 0}, {10, 30, 0},
    };
    Bitmap24 image = Filled(50, 50, Rgb{200, 100, 40});
    ShadePanelEdges(image, 4, 6, 46, 44);
    for (const Case& c : cases) {
        const Rgb p = image.Pixel(4 + c.dx, 6 + c.dy);
        // Red 200 never reaches zero, but green and blue clamp: at a darkening of 80, green
        // becomes 20 and blue 40 - 80 clamps to 0.
        EXPECT_EQ(p, (Rgb{static_cast<uint8_t>(200 - c.darker),
                          static_cast<uint8_t>(std::max(0, 100 - c.darker)),
                          static_cast<uint8_t>(std::max(0, 40 - c.darker))}))
            << "dx " << c.dx << ", dy " << c.dy;
    }
    // These pixels sit just outside the rectangle. Offsets (40, 0) and (0, 40) would lose 80 if
    // shaded, so the shading must stop before column 44 and before row 46.
    EXPECT_EQ(image.Pixel(3, 6), (Rgb{200, 100, 40}));   // left of the rectangle
    EXPECT_EQ(image.Pixel(44, 6), (Rgb{200, 100, 40}));  // right is exclusive
    EXPECT_EQ(image.Pixel(4, 46), (Rgb{200, 100, 40}));  // bottom is exclusive
}

TEST(ShadePanelEdges, RectanglesReachingOutsideAreClipped) {
    Bitmap24 image = Filled(8, 6, Rgb{100, 100, 100});
    // The rectangle starts at (-3, -2), so image pixel (x, y) lies at offset (x + 3, y + 2). Pixel
    // (0, 0) sits at offset (3, 2), which is in the top band, so it loses 64 and keeps 36. Offsets
    // are still counted from the clipped-away corner.
    ShadePanelEdges(image, -3, -2, 20, 30);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image.Pixel(x, y).g, std::max(0, 100 - Darkening(x + 3, y + 2)));
}

// The triptych written pixel by pixel from its definition.
Bitmap24 LiteralTriptych(const Bitmap24& p, int m, int g, Rgb fill) {
    // Reference build. Panel width t is a third of the width and s is half the margin, both
    // rounded down. The canvas is w + 2g + m - 1 wide (at least 1) and h + m high. Panel k starts
    // at column s + k(t + g) and row s. It takes source columns k*t .. k*t + t - 1 and every row
    // but the last. For 300 x 200 with margin 150 and distance 75: t = 100, s = 75, the canvas is
    // 599 x 350, and the panels start at 75, 250 and 425.
    const int w = p.Width(), h = p.Height(), t = w / 3, s = m / 2;
    Bitmap24 q = Filled(std::max(1, w + 2 * g + m - 1), h + m, fill);
    for (int k = 0; k < 3; ++k) {
        const int xk = s + k * (t + g);
        for (int y = 0; y < h - 1; ++y)
            for (int x = 0; x < t; ++x)
                if (q.Contains(xk + x, s + y)) q.SetPixel(xk + x, s + y, p.Pixel(k * t + x, y));
        // Shading covers h rows, although only h - 1 rows were copied, so the ground under the
        // panel's last row is darkened too.
        for (int y = s; y < s + h; ++y)
            for (int x = xk; x < xk + t; ++x) {
                if (!q.Contains(x, y)) continue;
                const int d = Darkening(x - xk, y - s);
                const Rgb c = q.Pixel(x, y);
                q.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(std::max(0, c.r - d)),
                               static_cast<uint8_t>(std::max(0, c.g - d)),
                               static_cast<uint8_t>(std::max(0, c.b - d))});
            }
    }
    return q;
}

TEST(MakeTriptych, ThreePanelsOnTheGround) {
    Bitmap24 picture = Noise(300, 200, 1);
    const Bitmap24 original = picture;
    MakeTriptych(picture, 150, 75, Rgb{10, 20, 30});
    ASSERT_EQ(picture.Width(), 599);
    ASSERT_EQ(picture.Height(), 350);
    for (int k = 0; k < 3; ++k) {
        const int x = 75 + k * 175;
        EXPECT_EQ(x, std::vector<int>({75, 250, 425})[k]);
        // Offsets (50, 198) and (99, 75) lie beyond the ten-pixel band, so these pixels must equal
        // the source unshaded. Row 199 of a panel is ground because the last source row is never
        // copied. Column 100 is ground because each panel is t = 100 wide.
        EXPECT_EQ(picture.Pixel(x + 50, 75 + 198), original.Pixel(k * 100 + 50, 198));
        EXPECT_EQ(picture.Pixel(x + 50, 75 + 199), (Rgb{10, 20, 30}));  // last row not copied
        EXPECT_EQ(picture.Pixel(x + 100, 150), (Rgb{10, 20, 30}));      // each 100 wide
        EXPECT_EQ(picture.Pixel(x + 99, 150), original.Pixel(k * 100 + 99, 75));
    }
    EXPECT_EQ(picture, LiteralTriptych(original, 150, 75, Rgb{10, 20, 30}));
}

TEST(MakeTriptych, OddSizesFollowThePanelArithmetic) {
    struct Case {
        int w, h, margin, distance;
    };
    // 1 x 1 and 2 x 3 give t = 0, so no panel pixel is drawn and the canvas width max(1, w - 1) is
    // 1. 100 x 1 copies no rows, since h - 1 = 0. 31 x 17 with distance 0 puts its 10-wide panels
    // side by side at 75, 85 and 95.
    const std::vector<Case> cases = {
        {7, 5, 3, 1}, {8, 9, 1, 2}, {2, 3, 0, 0}, {1, 1, 0, 0}, {31, 17, 151, 0}, {100, 1, 5, 499},
    };
    for (const Case& c : cases) {
        Bitmap24 picture = Noise(c.w, c.h, c.w * 31 + c.h);
        const Bitmap24 expected = LiteralTriptych(picture, c.margin, c.distance, Rgb{200, 0, 90});
        MakeTriptych(picture, c.margin, c.distance, Rgb{200, 0, 90});
        const std::string label = std::to_string(c.w) + " x " + std::to_string(c.h) + ", margin " +
                                  std::to_string(c.margin);
        EXPECT_EQ(picture.Width(), std::max(1, c.w + 2 * c.distance + c.margin - 1)) << label;
        EXPECT_EQ(picture.Height(), c.h + c.margin) << label;
        EXPECT_EQ(picture, expected) << label;
    }
}

TEST(FrameOpening, LightPixelsByTheirColourNumber) {
    struct Case {
        Rgb c;
        bool light;
    };
    // Read as blue x 65536 + green x 256 + red, these cases fall on both sides of one boundary:
    // 13824000 is light and 13823999 is not. A red of 255 therefore cannot make up for one step
    // less of green.
    const std::vector<Case> cases = {
        {{0, 240, 210}, true}, {{0, 239, 210}, false},  {{255, 255, 209}, false},
        {{0, 0, 211}, true},   {{255, 255, 255}, true}, {{255, 239, 210}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLightFramePixel(c.c), c.light)
            << int(c.c.r) << "," << int(c.c.g) << "," << int(c.c.b);
}

TEST(FrameOpening, WalksOutFromAQuarterInward) {
    // Opening columns 8..31 and rows 6..23 of a 40 x 30 frame.
    const Bitmap24 frame = FramePictureWithOpening(40, 30, 8, 6, 32, 24);
    const FrameOpening o = FindFrameOpening(frame);
    EXPECT_EQ(o.Left, 8);
    // Left and top equal the first light column 8 and first light row 6. Right and bottom come out
    // as size minus the last light column or row minus 3: 40 - 31 - 3 = 6 and 30 - 23 - 3 = 4.
    EXPECT_EQ(o.Right, 40 - 31 - 3);
    EXPECT_EQ(o.Top, 6);
    EXPECT_EQ(o.Bottom, 30 - 23 - 3);
    // A frame whose quarter points are dark has thickness 0 everywhere.
    const FrameOpening none = FindFrameOpening(FramePictureWithOpening(40, 30, 15, 10, 25, 20));
    EXPECT_EQ(none.Left + none.Right + none.Top + none.Bottom, 0);
}

TEST(FramePicture, ScalesTheFrameSoItsOpeningTakesThePicture) {
    const Bitmap24 frame = FramePictureWithOpening(40, 30, 8, 6, 32, 24);
    Bitmap24 picture = Noise(52, 44, 3);
    const Bitmap24 original = picture;
    FramePicture(picture, frame, nullptr);
    // a 8, c 6, d 6, f 4: sx = 52 x 20000 div 26 = 40000, sy = 44 x 20000 div 20 = 44000.
    EXPECT_EQ(picture.Width(), 40 * 40000 / 20000);
    EXPECT_EQ(picture.Height(), 30 * 44000 / 20000 - 1);
    const int left = 8 * 40000 / 20000, top = 6 * 44000 / 20000;
    EXPECT_EQ(picture.Pixel(left, top), original.Pixel(0, 0));
    EXPECT_EQ(picture.Pixel(left + 51, top + 43), original.Pixel(51, 43));
    // Pixel (0, 0) lies in the scaled border, which keeps the frame's dark colour.
    EXPECT_EQ(picture.Pixel(0, 0), (Rgb{90, 60, 30}));
}

TEST(FramePicture, PortraitPictureTurnsALandscapeFrame) {
    // The opening is off centre, so the turn shows in the offsets.
    const Bitmap24 frame = FramePictureWithOpening(40, 30, 8, 6, 34, 24);
    Bitmap24 portrait = Noise(30, 50, 4);
    const Bitmap24 original = portrait;
    FramePicture(portrait, frame, nullptr);
    EXPECT_LT(portrait.Width(), portrait.Height());
    // Turned clockwise: the thick left edge (8) is now at the top, the top (6) at the right.
    const FrameOpening turned = FindFrameOpening(FramePictureWithOpening(30, 40, 6, 8, 24, 34));
    // The turned 30 x 40 frame finds Left 6, Right 30 - 23 - 3 = 4, Top 8 and Bottom 40 - 33 - 3 =
    // 4. So sx = 600000 / 20 = 30000 and sy = 1000000 / 28 = 35714. That gives 45 x 70, with the
    // picture's corner at (9, 14).
    const int64_t sx = 30 * 20000 / (30 - (turned.Left + turned.Right));
    const int64_t sy = 50 * 20000 / (40 - (turned.Top + turned.Bottom));
    EXPECT_EQ(portrait.Width(), 30 * sx / 20000);
    EXPECT_EQ(portrait.Height(), 40 * sy / 20000 - 1);
    EXPECT_EQ(portrait.Pixel(static_cast<int>(turned.Left * sx / 20000),
                             static_cast<int>(turned.Top * sy / 20000)),
              original.Pixel(0, 0));
}

TEST(FramePicture, TinyPicturesKeepAPixel) {
    const Bitmap24 frame = FramePictureWithOpening(400, 300, 80, 60, 320, 240);
    // This frame's opening is found as 400 - 158 = 242 by 300 - 118 = 182. A 1 x 1 picture then
    // gets sy = 109, and the height arithmetic above would give 300 x 109 / 20000 - 1 = 0, which
    // the test requires to stay at least 1.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 3}}) {
        Bitmap24 picture = Filled(w, h, Rgb{1, 2, 3});
        FramePicture(picture, frame, nullptr);
        EXPECT_GE(picture.Width(), 1);
        EXPECT_GE(picture.Height(), 1);
    }
}

TEST(FramePicture, HugePicturesAreRefusedBeforeDrawing) {
    const Bitmap24 frame = FramePictureWithOpening(40, 30, 8, 6, 32, 24);
    // At 30000 wide the scale is 30000 x 20000 / 26, about 23 million, which means a frame about
    // 46000 pixels wide. The throw must come while the picture is still untouched, as the width
    // check after it shows.
    Bitmap24 picture(30000, 2);
    EXPECT_THROW(FramePicture(picture, frame, nullptr), ImageLimitError);
    EXPECT_EQ(picture.Width(), 30000);
}

TEST(AddFrame, StockFramesHoldThePictureInTheirOpening) {
    const StockPictures& stock = StockPictures::Shared();
    for (int n = 1; n <= 12; ++n) {
        Bitmap24 picture = Noise(90, 60, static_cast<uint32_t>(n));
        const Bitmap24 original = picture;
        AddFrame(picture, n, stock);
        EXPECT_GT(picture.Width(), 90) << "frame " << n;
        EXPECT_GT(picture.Height(), 60) << "frame " << n;
        // Column 0 at half height lies on the outer border of the framed result, so it must hold a
        // dark frame pixel, not a light one.
        EXPECT_FALSE(IsLightFramePixel(picture.Pixel(0, picture.Height() / 2))) << "frame " << n;
    }
    Bitmap24 outside = Noise(90, 60, 1), first = Noise(90, 60, 1);
    AddFrame(outside, 13, stock);
    AddFrame(first, 1, stock);
    EXPECT_EQ(outside, first);  // any number outside 1..12 takes frame A
}

TEST(AddColorFrame, ShiftsTheFrameColoursWithinTheirRange) {
    const StockPictures& stock = StockPictures::Shared();
    Bitmap24 white = Noise(90, 60, 5), black = Noise(90, 60, 5), plain = Noise(90, 60, 5);
    // A shift of +255 or -255 drives every channel to its limit, so the frame corner becomes pure
    // white or pure black whatever the frame's own colours.
    AddColorFrame(white, 2, ColourShift{255, 255, 255}, stock);
    AddColorFrame(black, 2, ColourShift{-255, -255, -255}, stock);
    AddColorFrame(plain, 2, ColourShift{}, stock);
    EXPECT_EQ(white.Pixel(0, 0), kWhite);
    EXPECT_EQ(black.Pixel(0, 0), kBlack);
    Bitmap24 realistic = Noise(90, 60, 5);
    AddFrame(realistic, 2, stock);
    EXPECT_EQ(plain, realistic);  // frame B serves both lists; no shift, no difference
}

TEST(IsNumber, DigitsOnly) {
    struct Case {
        std::string text;
        bool number;
    };
    // The empty string counts as a number. Only the ASCII digits 0-9 pass; a sign, a space, a
    // letter or a multi-byte digit character fails.
    const std::vector<Case> cases = {{"", true},    {"0", true},   {"150", true}, {"-1", false},
                                     {"1 ", false}, {"1a", false}, {"+5", false}, {"٣", false}};
    for (const Case& c : cases) EXPECT_EQ(IsNumber(c.text), c.number) << '"' << c.text << '"';
}

}  // namespace
}  // namespace vm
