/*
 * Checks the two edge sketches, SobelSketch and ColourSobelSketch, against LiteralSketch, a
 * pixel-by-pixel reference in this file, and then against hand-worked edge cases. LiteralSketch
 * starts from a white sheet of the source's size. For each interior pixel it takes a luminance
 * gradient: a strong gradient that is not close to diagonal draws a stroke along the edge, and any
 * other pixel draws a short hatch whose angle comes from the generator. The colour kind then
 * blends the drawing with the source and lowers the saturation, and the finishing options may
 * soften and texture the result. Every comparison checks both the bytes and the generator state,
 * which DrawsBetween turns into a count of draws.
 */
#include "effects/sketch/EdgeSketches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "SketchTestSupport.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/PaperTexture.h"

namespace vm {
namespace {

using testing::Harness;
using testing::PhotoLike;
using testing::Uniform;

// ---------------------------------------------------------------------------
// The sketches written out step by step, pixel by pixel, with the arctangent
// computed per edge pixel: the reference for the fast routines.

void LiteralSketch(const Bitmap24& s, Bitmap24& d, bool colour, EffectContext& context) {
    const int w = s.Width(), h = s.Height();
    // The slots are read out of order: Slots[2] scales stroke length and strength, Slots[3]
    // lightens the hatching, and Slots[4] weights the colour blend.
    const int t1 = context.Slots[0], t2 = context.Slots[1], t5 = context.Slots[2],
              t3 = context.Slots[3], t4 = context.Slots[4];
    // Assigning first gives d the source's size, so the fill covers exactly w x h whatever d held
    // before.
    d = s;
    d.Fill(kWhite);
    auto lum = [&](int x, int y) {
        const Rgb p = s.Pixel(x, y);
        return Luminance(p.r, p.g, p.b);
    };
    // Subtracts i from each channel, floored at 0, and ignores any target in the last row or
    // column or outside the picture, so those pixels stay white until finishing.
    auto darken = [&](int x, int y, int i) {
        if (x < 0 || x > w - 2 || y < 0 || y > h - 2) return;
        const Rgb p = d.Pixel(x, y);
        d.SetPixel(
            x, y,
            Rgb{static_cast<uint8_t>(Clamp255(p.r - i)), static_cast<uint8_t>(Clamp255(p.g - i)),
                static_cast<uint8_t>(Clamp255(p.b - i))});
    };
    for (int y = 1; y <= h - 2; ++y) {
        for (int x = 1; x <= w - 2; ++x) {
            const int tl = lum(x - 1, y - 1), t = lum(x, y - 1), tr = lum(x + 1, y - 1);
            const int l = lum(x - 1, y), ctr = lum(x, y), r = lum(x + 1, y);
            const int bl = lum(x - 1, y + 1), b = lum(x, y + 1), br = lum(x + 1, y + 1);
            // Left column minus right column with weights 1, 2, 1, divided by 4 and truncated
            // toward zero. Example: a left column of 255 and a right column of 0 give 1020 / 4 =
            // 255, the clamp's limit.
            const int gx = std::clamp(((tl + 2 * l + bl) - (tr + 2 * r + br)) / 4, -255, 255);
            const int gy = std::clamp(((tl + 2 * t + tr) - (bl + 2 * b + br)) / 4, -255, 255);
            const int m = (std::abs(gx) + std::abs(gy)) / 2;
            // Pixels below the threshold, and gradients whose |gx| and |gy| differ by at most 1
            // (near-diagonal or flat), go to hatching instead.
            if (m >= t1 && std::abs(std::abs(gx) - std::abs(gy)) > 1) {
                // atan lies in (-pi/2, pi/2), so adding 1.5707 turns the gradient's angle a
                // quarter turn into (0, pi). A purely vertical gradient (gx 0) uses pi.
                const double theta =
                    gx != 0 ? std::atan(static_cast<double>(gy) / gx) + 1.5707 : 3.14159;
                // Worked example for the grey kind with m 100, Slots[2] 30 and Slots[1] 127: len =
                // 25 x 30 / 50 = 15, p0 = 30, q = 23 / 4 = 5, so i runs from 25 at k = 0 down to
                // 10 at k = 15.
                const int len = (m / 4) * t5 / 50;
                const int p0 = colour ? (m / 2) * t5 / 50 : (t5 * m) / 100;
                const int q = ((colour ? 130 : 150) - t2) / 4;
                // At k = 0 both offsets are zero, so the centre pixel is darkened twice. floor
                // rounds negative products outward, so the two halves need not be mirror images.
                for (int k = 0; k <= len; ++k) {
                    const int i = p0 - k - q;
                    if (i <= 0) break;
                    const int dx = static_cast<int>(std::floor(std::cos(theta) * k));
                    const int dy = static_cast<int>(std::floor(std::sin(theta) * k));
                    darken(x - dx, y - dy, i);
                    darken(x + dx, y + dy, i);
                }
            } else {
                // Darker pixels hatch more. Example: Slots[3] 127 and luminance 100 give 382 - 127
                // - 200 = 55, so k runs 0 .. 1 with i = 4 and then 3. The max keeps bright pixels
                // at zero.
                const int tt = std::max(0, 382 - t3 - 2 * ctr);
                // The draw comes before tt is checked, so every hatching pixel advances the
                // generator, even one that draws nothing. The fast routines must match this count.
                const double theta = context.Rng.Draw(3) + ctr / 8;
                for (int k = 0; k <= tt / 32; ++k) {
                    const int i = tt / 12 - k;
                    if (i <= 0) break;
                    const int dx = static_cast<int>(std::floor(std::cos(theta) * k));
                    const int dy = static_cast<int>(std::floor(std::sin(theta) * k));
                    darken(x - dx, y - dy, i);
                    darken(x + dx, y + dy, i);
                }
            }
        }
    }
    // Only interior pixels are blended, so the outer frame stays white. For each channel: the
    // product d x c / 256 weighted by Slots[4], against the screen 255 - (255 - c)(255 - d) / 256
    // weighted by the rest.
    if (colour) {
        const Bitmap24 c = s;
        for (int y = 1; y <= h - 2; ++y)
            for (int x = 1; x <= w - 2; ++x) {
                const uint8_t* cp = c.Row(y) + 3 * x;
                uint8_t* dp = d.Row(y) + 3 * x;
                int screen[3];
                // Example: a white drawing (d 255) over a source channel of 90 gives a screen of
                // 165 x 0 / 256 = 0. With Slots[4] 0 the channel becomes 255 x 255 / 256 = 254.
                for (int k = 0; k < 3; ++k) screen[k] = ((255 - cp[k]) * (255 - dp[k])) / 256;
                for (int k = 0; k < 3; ++k)
                    dp[k] = static_cast<uint8_t>(Clamp255(
                        (((dp[k] * cp[k]) / 256) * t4 + (255 - t4) * (255 - screen[k])) / 256));
            }
        // Runs after the blend, on the whole picture. Its progress goes through the same sink,
        // which is where the colour kind's extra events come from.
        ChangeSaturation(d, 25, context.Progress);
    }
    // Finishing runs after all drawing and applies to pictures of any size, including those with
    // no interior.
    if (context.Finishing.SoftenEdges) SoftenImage(d);
    if (context.Finishing.Texture)
        for (int y = 1; y < h; ++y)
            for (int x = 1; x < w; ++x)
                PaperTextureAt(context.Finishing.TextureStrength, x, y, d.Row(y) + 3 * x,
                               *context.Finishing.PaperTexture);
}

using SketchFn = void (*)(const Bitmap24&, Bitmap24&, EffectContext&);

// Pairs a fast routine with the colour flag LiteralSketch needs and the slot values tested as that
// kind's defaults.
struct Kind {
    const char* name;
    SketchFn fast;
    bool colour;
    std::array<int, 5> factory;
};

const Kind kKinds[] = {
    {"SobelSketch", &SobelSketch, false, {7, 127, 30, 127, 0}},
    {"ColourSobelSketch", &ColourSobelSketch, true, {10, 200, 20, 50, 50}},
};

// Counts how far the generator moved from a seed to the state given.
int64_t DrawsBetween(uint32_t from, uint32_t to, int64_t limit) {
    Random r(from);
    for (int64_t n = 0; n <= limit; ++n) {
        if (r.Seed() == to) return n;
        r.Draw(1);
    }
    return -1;
}

// ---------------------------------------------------------------------------

TEST(EdgeSketches, MatchTheLiteralVersionByteForByte) {
    // The sets cover 0 and 255 extremes, thresholds of 191 and 192 on either side of the largest
    // gradient measure, and Slots[1] values of 130 and 150, where q becomes 0 for one of the
    // kinds.
    const std::array<int, 5> slotSets[] = {
        {0, 255, 100, 0, 255},  {50, 0, 1, 255, 0},    {191, 127, 30, 64, 128},
        {192, 200, 100, 0, 50}, {3, 130, 77, 127, 10}, {1, 150, 0, 30, 200},
    };
    const std::pair<int, int> sizes[] = {{61, 47}, {3, 3}, {4, 9}, {128, 5}};
    for (const Kind& kind : kKinds) {
        for (int set = 0; set < 8; ++set) {
            // Sets 6 and 7 use the kind's own defaults, making eight runs per size. Even sets also
            // soften and texture, with strengths 64, 256, 128 and 64 for sets 0, 2, 4 and 6.
            const std::array<int, 5> slots = set < 6 ? slotSets[set] : kind.factory;
            for (const auto& [w, h] : sizes) {
                const Bitmap24 source = PhotoLike(w, h, static_cast<uint32_t>(set * 31 + w));
                const FinishingOptions finishing =
                    set % 2 == 0 ? testing::SoftAndTextured(64 << (set % 3)) : FinishingOptions{};
                // Both harnesses start from the same seed, so any difference in the number of
                // draws shows up in the seed check below.
                Harness fast(99 + set), literal(99 + set);
                Bitmap24 a, b;
                EffectContext fc = fast.Context(slots, finishing);
                EffectContext lc = literal.Context(slots, finishing);
                kind.fast(source, a, fc);
                LiteralSketch(source, b, kind.colour, lc);
                ASSERT_EQ(a, b) << kind.name << " set " << set << " " << w << "x" << h;
                // Equal pictures are not enough: a routine that draws a different number of times
                // would shift every later effect's randomness.
                ASSERT_EQ(fast.rng.Seed(), literal.rng.Seed()) << kind.name << " set " << set;
            }
        }
    }
}

TEST(EdgeSketches, NoisePicturesMatchTheLiteralVersionToo) {
    // Every pixel an edge of some strength and angle: exercises the angle table.
    Bitmap24 noise(80, 60);
    // A linear congruential generator fills every byte, so nearly every pixel has some gradient at
    // some angle.
    uint32_t s = 5;
    for (size_t i = 0; i < noise.ByteCount(); ++i) {
        s = s * 1664525u + 1013904223u;
        noise.Data()[i] = static_cast<uint8_t>(s >> 24);
    }
    for (const Kind& kind : kKinds) {
        Harness fast, literal;
        Bitmap24 a, b;
        EffectContext fc = fast.Context(kind.factory), lc = literal.Context(kind.factory);
        kind.fast(noise, a, fc);
        LiteralSketch(noise, b, kind.colour, lc);
        EXPECT_EQ(a, b) << kind.name;
    }
}

TEST(EdgeSketches, UniformSourceWithLightHatchingGivesBlankWhite) {
    // No gradient, and t = 382 - 255 - 2 Y is 0 for every Y >= 64.
    for (int grey : {64, 128, 255}) {
        Harness harness;
        Bitmap24 d;
        EffectContext context = harness.Context({7, 127, 30, 255, 0});
        const uint32_t before = harness.rng.Seed();
        SobelSketch(Uniform(20, 12,
                            Rgb{static_cast<uint8_t>(grey), static_cast<uint8_t>(grey),
                                static_cast<uint8_t>(grey)}),
                    d, context);
        EXPECT_EQ(d, Uniform(20, 12, kWhite)) << grey;
        // Draw(3) still runs for every interior pixel, also when t = 0.
        EXPECT_EQ(DrawsBetween(before, harness.rng.Seed(), 1000), 18 * 10) << grey;
    }
}

TEST(EdgeSketches, BlackSourceHatchesTwelvePixelsEachSide) {
    // t = 382: i = 31 - k for k = 0 .. 11, so a stroke reaches 11 pixels from its centre.
    Harness harness;
    Bitmap24 d;
    EffectContext context = harness.Context({7, 127, 30, 0, 0});
    SobelSketch(Uniform(41, 41, kBlack), d, context);
    // Every interior pixel is the centre of a stroke darkened twice by 31 at least.
    for (int y = 1; y <= 39; ++y)
        for (int x = 1; x <= 39; ++x) ASSERT_LE(d.Pixel(x, y).r, 255 - 62) << x << "," << y;
    // A lone black pixel on white with every pixel a hatching pixel (T1 = 255): one
    // stroke through it, darkening its centre twice by 31 and reaching at most 11
    // pixels out (9 or more whichever of the three directions Draw(3) chose).
    Harness lone;
    EffectContext lc = lone.Context({255, 127, 30, 0, 0});
    Bitmap24 dot = Uniform(41, 41, kWhite), stroke;
    dot.SetPixel(20, 20, kBlack);
    SobelSketch(dot, stroke, lc);
    // 193 = 255 - 2 x 31: the centre is darkened twice at k = 0 with i = 382 / 12 = 31.
    EXPECT_EQ(stroke.Pixel(20, 20), (Rgb{193, 193, 193}));
    int reach = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            if (stroke.Pixel(x, y) != kWhite)
                reach = std::max({reach, std::abs(x - 20), std::abs(y - 20)});
    EXPECT_LE(reach, 11);
    EXPECT_GE(reach, 9);
}

TEST(EdgeSketches, ThresholdOf192OrMoreLeavesOnlyHatching) {
    // The gradient measure never exceeds 191, so every interior pixel draws Draw(3).
    const Bitmap24 source = PhotoLike(30, 20, 3);
    for (int t1 : {0, 192, 255}) {
        Harness harness;
        Bitmap24 d;
        EffectContext context = harness.Context({t1, 127, 30, 127, 0});
        const uint32_t before = harness.rng.Seed();
        SobelSketch(source, d, context);
        const int64_t draws = DrawsBetween(before, harness.rng.Seed(), 1000);
        if (t1 >= 192)
            EXPECT_EQ(draws, 28 * 18) << t1;
        else
            EXPECT_LT(draws, 28 * 18) << t1;  // every pixel of some slope is an edge
    }
}

TEST(EdgeSketches, LastRowAndColumnStayWhiteWithoutFinishing) {
    for (const Kind& kind : kKinds) {
        Harness harness;
        Bitmap24 d;
        EffectContext context = harness.Context(kind.factory);
        kind.fast(Uniform(25, 17, kBlack), d, context);
        // Column 24 and row 16 are the last ones, which darken never writes. Pixel (23, 15) is
        // inside and must be marked.
        for (int x = 0; x < 25; ++x) EXPECT_EQ(d.Pixel(x, 16), kWhite) << kind.name << " x " << x;
        for (int y = 0; y < 17; ++y) EXPECT_EQ(d.Pixel(24, y), kWhite) << kind.name << " y " << y;
        EXPECT_NE(d.Pixel(23, 15), kWhite) << kind.name;
    }
}

TEST(EdgeSketches, ColourSketchOnAWhiteDrawingMultipliesTheColours) {
    // No strokes (uniform) and no hatching (T3 = 255, Y >= 64): d = 255, and with
    // T4 = 255 each channel becomes ((255 c) div 256 x 255) div 256. Greys keep
    // their value through the saturation step.
    for (int c : {64, 200, 255}) {
        Harness harness;
        Bitmap24 d;
        EffectContext context = harness.Context({10, 200, 20, 255, 255});
        const auto g = static_cast<uint8_t>(c);
        ColourSobelSketch(Uniform(9, 7, Rgb{g, g, g}), d, context);
        // Example for c = 200: 255 x 200 / 256 = 199, then 199 x 255 / 256 = 198.
        const auto expected = static_cast<uint8_t>((255 * c / 256) * 255 / 256);
        EXPECT_EQ(d.Pixel(4, 3), (Rgb{expected, expected, expected})) << c;
        EXPECT_EQ(d.Pixel(0, 0), kWhite) << c;  // outside the blend
        EXPECT_EQ(d.Pixel(8, 6), kWhite) << c;
    }
    // T4 = 0 screens: a white drawing gives (255 x 255) div 256 = 254 whatever the colour.
    Harness harness;
    Bitmap24 d;
    EffectContext context = harness.Context({10, 200, 20, 255, 0});
    ColourSobelSketch(Uniform(9, 7, Rgb{90, 90, 90}), d, context);
    EXPECT_EQ(d.Pixel(4, 3), (Rgb{254, 254, 254}));
    EXPECT_EQ(d.Pixel(0, 3), kWhite);
}

TEST(EdgeSketches, TinyPicturesGiveAWhiteSheetOfTheirSize) {
    // None of these sizes has an interior pixel, and 0 x 0 also checks that an empty source
    // empties the 5 x 5 destination.
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {7, 1}, {1, 7}, {2, 9}, {0, 0}};
    for (const Kind& kind : kKinds)
        for (const auto& [w, h] : sizes) {
            Harness harness;
            Bitmap24 d(5, 5);
            d.Fill(kBlack);
            EffectContext context = harness.Context(kind.factory, testing::SoftAndTextured(64));
            kind.fast(Uniform(w, h, Rgb{10, 20, 30}), d, context);
            ASSERT_EQ(d.Width(), w) << kind.name;
            ASSERT_EQ(d.Height(), h) << kind.name;
            // Only the finishing touches such pictures: the texture adds to white.
            Bitmap24 white(w, h);
            ApplyPaperTexture(white, testing::PaperTile(), 64);
            EXPECT_EQ(d, white) << kind.name << " " << w << "x" << h;
        }
}

TEST(EdgeSketches, SourceAndDestinationMayBeTheSameImage) {
    for (const Kind& kind : kKinds) {
        const Bitmap24 source = PhotoLike(33, 21, 8);
        Harness a, b;
        Bitmap24 separate, same = source;
        EffectContext ac = a.Context(kind.factory), bc = b.Context(kind.factory);
        kind.fast(source, separate, ac);
        // The same image as source and destination must give what a separate destination gives.
        // The routine therefore has to read the source before it whitens the destination.
        kind.fast(same, same, bc);
        EXPECT_EQ(separate, same) << kind.name;
    }
}

TEST(EdgeSketches, StopKeepsTheRowsDrawnAndSkipsEverythingAfter) {
    const Bitmap24 source = Uniform(30, 50, kBlack);
    Bitmap24 textured(30, 50);
    ApplyPaperTexture(textured, testing::PaperTile(), 128);
    ASSERT_NE(textured.Pixel(15, 40), kWhite) << "the paper must mark a white sheet";
    for (const Kind& kind : kKinds) {
        Harness harness;
        // The first event, which the progress table below places after row 20, requests the stop.
        harness.host.onEvents = [&] { harness.state.StopRequested = true; };
        Bitmap24 d;
        EffectContext context = harness.Context({7, 127, 30, 0, 128}, testing::SoftAndTextured());
        kind.fast(source, d, context);
        // Strokes of rows 1 .. 20 reach at most 11 rows further; below lies the bare sheet.
        for (int y = 32; y < 50; ++y)
            for (int x = 0; x < 30; ++x) ASSERT_EQ(d.Pixel(x, y), kWhite) << kind.name << " " << y;
        // Below, the texture or the blend would have left no pixel white.
        EXPECT_LT(d.Pixel(10, 10).r, 255 - 62) << kind.name << ": the rows drawn are kept";
        // Only the one event before the stop runs, and the stop skips finishing and, for the
        // colour kind, the blend and saturation steps.
        EXPECT_EQ(harness.host.eventsProcessed, 1) << kind.name;
        EXPECT_EQ(harness.host.repaints, 1) << kind.name;
    }
}

TEST(EdgeSketches, ProgressAndEventsFollowThePreviewWindow) {
    struct Case {
        const Kind* kind;
        bool previewVisible;
        size_t reports;
        int events;
    } cases[] = {
        {&kKinds[0], false, 58, 2},       // rows 1 .. 58, events at rows 20 and 40
        {&kKinds[0], true, 58, 0},        // reports regardless; no events in the preview
        {&kKinds[1], false, 58, 2 + 60},  // and the saturation step, once per row
        {&kKinds[1], true, 0, 0},         // the colour sketch is silent in the preview
    };
    for (const Case& c : cases) {
        Harness harness;
        harness.state.Busy = true;  // ReportProgress shows nothing otherwise
        harness.host.previewVisible = c.previewVisible;
        Bitmap24 d;
        EffectContext context = harness.Context(c.kind->factory);
        c.kind->fast(PhotoLike(20, 60, 1), d, context);
        ASSERT_EQ(harness.host.progress.size(), c.reports) << c.kind->name << c.previewVisible;
        EXPECT_EQ(harness.host.eventsProcessed, c.events) << c.kind->name << c.previewVisible;
        if (c.reports > 0) {
            // y x 100 div H of 99: the last row (58) reports 96 of 99.
            EXPECT_EQ(harness.host.progress.back().Position, 96 * 101 / 99);
            EXPECT_FALSE(harness.host.progress.back().Finished);
        }
    }
}

TEST(EdgeSketches, TooWideAPictureIsRefusedBeforeAnyWrite) {
    for (const Kind& kind : kKinds) {
        Harness harness;
        Bitmap24 d(2, 2);
        EffectContext context = harness.Context(kind.factory);
        // The destination must still be 2 x 2 and black-free after the throw: the width check
        // comes before d is resized or filled.
        EXPECT_THROW(kind.fast(Bitmap24(kMaxRowPixels, 1), d, context), ImageLimitError);
        EXPECT_EQ(d, Bitmap24(2, 2));
    }
}

TEST(EdgeSketches, SlotValuesThatWouldOverflowAreRefused) {
    Harness harness;
    Bitmap24 d;
    // Slots[2] of 2^30 would overflow products such as (m / 4) x Slots[2]. Slots[4] of 2^29 would
    // overflow the blend's weighted sum.
    EffectContext context = harness.Context({7, 127, 1 << 30, 127, 0});
    EXPECT_THROW(SobelSketch(PhotoLike(8, 8, 1), d, context), OverflowError);
    EffectContext blend = harness.Context({7, 127, 30, 127, 1 << 29});
    EXPECT_THROW(ColourSobelSketch(PhotoLike(8, 8, 1), d, blend), OverflowError);
}

}  // namespace
}  // namespace vm
