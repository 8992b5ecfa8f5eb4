/*
 * Checks the pen-and-ink and colour-ink filters against step-by-step transcriptions kept in this
 * file. Each pair runs on equal copies of the source, with harnesses that share seed, slots and
 * finishing options. The outputs must agree, and so must the source as each version leaves it and
 * the generator, which both reseed to 1969. The transcriptions call the same blur, brightness,
 * saturation, contrast and softening routines as the filters, so only the row loops are compared
 * step by step. Further tests pin single cases: the tile chosen by tone, edge greys, paper
 * texture, stops part way, progress reports, and tiny and oversized pictures. Colour ink is
 * matched under both kernel builds, and the forced baseline is switched back off afterwards.
 */
#include "effects/sketch/PenAndInk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "SketchTestSupport.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/Neighbourhood.h"
#include "core/PaperTexture.h"
#include "core/StockPictures.h"

namespace vm {
namespace {

using testing::Harness;
using testing::PhotoLike;
using testing::Uniform;

// The pen routine reads slots 0, 1 and 3. Colour ink also reads slot 2, as its count of smoothing
// passes beyond the first.
constexpr std::array<int, 5> kPenFactory{50, 50, 90, 110, 0};
constexpr std::array<int, 5> kInkFactory{30, 30, 10, 127, 0};

// Holds the tiles: tone t selects the 100 x 200 tile in column t mod 3 and row t div 3.
const Bitmap24& Atlas() {
    return StockPictures::Shared().Get(StockPicture::PenInkAtlas);
}

// ---------------------------------------------------------------------------
// The routines written out step by step: the reference for the fast ones.

void LiteralPenAndInk(Bitmap24& s, Bitmap24& d, EffectContext& context) {
    // s is prepared in place by a blur, a 10 % brightening and a saturation step. d starts as a
    // new picture, and only rows and columns from 1 on are drawn, each pixel judged against the
    // one above it and the one to its left; row 0 and column 0 keep the new picture's white.
    const int w = s.Width(), h = s.Height();
    const int t1 = context.Slots[0], t2 = context.Slots[1], t3 = context.Slots[3];
    // Reseeding to a fixed value keeps the result independent of the caller's generator; nothing
    // draws afterwards, so the tests find the seed still at 1969.
    context.Rng.SetSeed(1969);
    d = Bitmap24(w, h);
    BoxBlur3(s);
    ChangeBrightness(s, 10);
    ChangeSaturation(s, 25, context.Progress);
    // Progress is row y - 1 of h - 2, and events pass only while the preview is hidden. A stop
    // returns before row y is drawn, leaving that row and all rows below white and skipping both
    // the softening and the texture.
    for (int y = 1; y <= h - 1; ++y) {
        context.Progress.ReportProgress(y - 1, h - 2, 1, 1);
        if (!context.PreviewVisible()) context.Progress.ProcessEvents();
        if (context.Progress.StopRequested()) return;
        for (int x = 1; x <= w - 1; ++x) {
            const Rgb p = s.Pixel(x, y), up = s.Pixel(x, y - 1), left = s.Pixel(x - 1, y);
            const int g = (p.r + p.g + p.b) / 3;
            // The tone runs from 0 to 10: a prepared grey of 140 with T3 = 127 gives 5, the tile
            // at (200, 200). Tones 9 and 10 leave the pixel white.
            const int t = Clamp255(g + t3 - 127) / 25;
            const int du = std::abs(up.r - p.r) + std::abs(up.g - p.g) + std::abs(up.b - p.b);
            const int dl = std::abs(left.r - p.r) + std::abs(left.g - p.g) + std::abs(left.b - p.b);
            // A pixel flat against both neighbours takes a tile pixel; otherwise it becomes an
            // edge grey. For example, t = 5, du + dl = 60 and T2 = 50 give 150.
            if (du <= t1 && dl <= t1) {
                if (t <= 8)
                    d.SetPixel(x, y,
                               Atlas().Pixel((t % 3) * 100 + x % 100, (t / 3) * 200 + y % 200));
            } else {
                const auto v = static_cast<uint8_t>(Clamp255(t - (du + dl) + 255 - t2));
                d.SetPixel(x, y, Rgb{v, v, v});
            }
        }
    }
    if (context.Finishing.SoftenEdges) SoftenImage(d);
    if (context.Finishing.Texture) {
        const Bitmap24& paper = *context.Finishing.PaperTexture;
        // Strength 64 gives st = 128 and a factor of 10, so each channel becomes c + 128 - t,
        // clamped; row 0 and column 0 are not touched.
        const int st = 2 * context.Finishing.TextureStrength;
        for (int y = 1; y < h; ++y)
            for (int x = 1; x < w; ++x) {
                const uint8_t* t = paper.Row(y % paper.Height()) + 3 * (x % paper.Width());
                uint8_t* c = d.Row(y) + 3 * x;
                for (int k = 0; k < 3; ++k)
                    c[k] =
                        static_cast<uint8_t>(Clamp255(c[k] + st - (t[k] * ((st * 10) / 128)) / 10));
            }
    }
}

// Applies the shared per-pixel paper routine from (1, 1) on, leaving row 0 and column 0 as they
// are.
void LiteralTexture(Bitmap24& d, const FinishingOptions& finishing) {
    for (int y = 1; y < d.Height(); ++y)
        for (int x = 1; x < d.Width(); ++x)
            PaperTextureAt(finishing.TextureStrength, x, y, d.Row(y) + 3 * x,
                           *finishing.PaperTexture);
}

// Smoothing and line stage of colour ink. It writes into d, uses w as scratch, and on a stop
// returns at once, leaving d as the last finished pass left it; the caller then carries on with
// the ink stage.
void LiteralColourInkLines(Bitmap24& w, Bitmap24& d, EffectContext& context) {
    const int width = w.Width(), height = w.Height();
    const int t1 = context.Slots[0], t2 = context.Slots[1], t5 = context.Slots[2],
              t3 = context.Slots[3];
    context.Rng.SetSeed(1969);
    SoftenImage(w);
    // o keeps the once-softened picture. Outlier pixels revert to it, and the edge stage starts
    // again from it.
    const Bitmap24 o = w;
    d = w;
    SoftenImage(w);
    ChangeSaturation(w, 15, context.Progress);
    ChangeSaturation(w, 15, context.Progress);
    EnhanceLocalContrast(w, 100, context.SourceMeanColour, context.Progress);
    ChangeBrightness(w, 25);
    // The passes number t5 + 1, and each one smooths the previous pass's result because w becomes
    // d at its end.
    for (int i = 0; i <= t5; ++i) {
        // Progress and events come only while the preview is hidden, but the stop is polled on
        // every pass.
        if (!context.PreviewVisible()) {
            context.Progress.ReportProgress(i, t5, 1, 1);
            context.Progress.ProcessEvents();
        }
        if (context.Progress.StopRequested()) return;
        // Only pixels with two columns of room on each side, from row 2 to row height - 2, are
        // smoothed; all others keep o through every pass.
        for (int y = 2; y <= height - 2; ++y)
            for (int x = 2; x <= width - 3; ++x) {
                int sum[3] = {0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        if (dy == 0 && dx == 0) continue;
                        const Rgb p = w.Pixel(x + dx, y + dy);
                        sum[0] += p.r;
                        sum[1] += p.g;
                        sum[2] += p.b;
                    }
                const Rgb c = w.Pixel(x, y);
                // Mean of the 14 other pixels of the 5 x 3 window, per channel.
                const int m[3] = {sum[0] / 14, sum[1] / 14, sum[2] / 14};
                const int dev =
                    std::max({std::abs(m[0] - c.r), std::abs(m[1] - c.g), std::abs(m[2] - c.b)});
                // A pixel more than T1 / 2 off the mean on any channel (15 for T1 = 30) keeps its
                // softened colour; the rest take the mean.
                if (dev > t1 / 2)
                    d.SetPixel(x, y, o.Pixel(x, y));
                else
                    d.SetPixel(x, y,
                               Rgb{static_cast<uint8_t>(m[0]), static_cast<uint8_t>(m[1]),
                                   static_cast<uint8_t>(m[2])});
            }
        w = d;
    }
    // The edge stage works on o softened once more, not on the smoothed result.
    w = o;
    SoftenImage(w);
    for (int y = 1; y <= height - 1; ++y)
        for (int x = 1; x <= width - 1; ++x) {
            const Rgb c = w.Pixel(x, y), l = w.Pixel(x - 1, y), u = w.Pixel(x, y - 1);
            const int gl = std::abs(l.r - c.r) + std::abs(l.g - c.g) + std::abs(l.b - c.b);
            const int gu = std::abs(c.r - u.r) + std::abs(c.g - u.g) + std::abs(c.b - u.b);
            // A step of at least 255 - T2 to the left or above (225 for T2 = 30) marks a line at
            // 98 % of the softened colour. Every other pixel gets the brightness shift T3 - 127
            // applied to the smoothed result.
            if (gl >= 255 - t2 || gu >= 255 - t2) {
                d.SetPixel(
                    x, y,
                    Rgb{static_cast<uint8_t>(c.r * 98 / 100), static_cast<uint8_t>(c.g * 98 / 100),
                        static_cast<uint8_t>(c.b * 98 / 100)});
            } else {
                const Rgb p = d.Pixel(x, y);
                d.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(Clamp255(p.r + t3 - 127)),
                               static_cast<uint8_t>(Clamp255(p.g + t3 - 127)),
                               static_cast<uint8_t>(Clamp255(p.b + t3 - 127))});
            }
        }
    SoftenImage(d);
    if (context.Finishing.Texture) LiteralTexture(d, context.Finishing);
}

// Softens s in place, runs the lines stage and brightens its result by T3 - 127. It then inks
// pixels with a 5 x 5 kernel on the softened source: a lightened colour where the kernel value
// reaches T2 - 64, black below that. The two-pixel border keeps the brightened colour.
void LiteralColourInk(Bitmap24& s, Bitmap24& d, EffectContext& context) {
    const int width = s.Width(), height = s.Height();
    const int t2 = context.Slots[1], t3 = context.Slots[3];
    context.Rng.SetSeed(1969);
    SoftenImage(s);
    Bitmap24 w = s;
    d = s;
    LiteralColourInkLines(w, d, context);
    w = d;
    ChangeBrightness(w, t3 - 127);
    d = w;
    for (int y = 2; y <= height - 3; ++y)
        for (int x = 2; x <= width - 3; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    // The weights are 30 at the centre, -5 two rows below it and -1 for the other
                    // 23 pixels, summing to 2.
                    const int weight = dx == 0 && dy == 0 ? 30 : (dx == 0 && dy == 2 ? -5 : -1);
                    const Rgb p = s.Pixel(x + dx, y + dy);
                    sum[0] += weight * p.r;
                    sum[1] += weight * p.g;
                    sum[2] += weight * p.b;
                }
            // Mean of the three channel sums; the division truncates toward zero for negative
            // sums.
            const int k = (sum[0] + sum[1] + sum[2]) / 3;
            if (k >= t2 - 64) {
                Hls v = RgbToHls(d.Pixel(x, y));
                // Lightens by 25 minus a tenth of the saturation, then holds the result between 10
                // and 255.
                int l = v.L + 25 - v.S / 10;
                if (l > 255) l = 255;
                if (l < 10) l = 10;
                v.L = static_cast<uint16_t>(l);
                d.SetPixel(x, y, HlsToRgb(v));
            } else {
                d.SetPixel(x, y, kBlack);
            }
        }
    if (context.Finishing.Texture) LiteralTexture(d, context.Finishing);
}

// ---------------------------------------------------------------------------
// Pen and ink

TEST(PenAndInk, MatchesTheLiteralVersionByteForByte) {
    const std::array<int, 5> slotSets[] = {
        kPenFactory,           {0, 0, 90, 0, 0},     {255, 255, 90, 255, 0},
        {20, 200, 90, 127, 0}, {120, 10, 90, 60, 0},
    };
    // Includes pictures too small to have any drawn interior.
    const std::pair<int, int> sizes[] = {{123, 217}, {2, 2}, {1, 5}, {9, 1}, {3, 4}};
    int n = 0;
    for (const auto& slots : slotSets)
        for (const auto& [w, h] : sizes) {
            const Bitmap24 source = PhotoLike(w, h, static_cast<uint32_t>(++n));
            // Odd cases soften and add texture, with strength 128, 256 or 64 chosen by n mod 3;
            // even cases use no finishing.
            const FinishingOptions finishing =
                n % 2 ? testing::SoftAndTextured(64 << (n % 3)) : FinishingOptions{};
            Harness fast(n), literal(n);
            Bitmap24 sa = source, sb = source, a, b;
            EffectContext fc = fast.Context(slots, finishing),
                          lc = literal.Context(slots, finishing);
            PenAndInkFilter(sa, a, fc);
            LiteralPenAndInk(sb, b, lc);
            ASSERT_EQ(a, b) << n << ": " << w << "x" << h;
            // The source is prepared in place, so it must match as well.
            ASSERT_EQ(sa, sb) << n << ": the prepared source";
            ASSERT_EQ(fast.rng.Seed(), 1969u);
        }
}

TEST(PenAndInk, UniformMidGreyIsTileFiveRepeated) {
    Harness harness;
    // 230 x 420 spans more than one 100 x 200 tile period in each direction, so the repetition is
    // checked.
    Bitmap24 source = Uniform(230, 420, Rgb{128, 128, 128}), d;
    EffectContext context = harness.Context({50, 50, 90, 127, 0});
    PenAndInkFilter(source, d, context);
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 230; ++x) {
            const Rgb expected =
                x == 0 || y == 0 ? kWhite : Atlas().Pixel(200 + x % 100, 200 + y % 200);
            ASSERT_EQ(d.Pixel(x, y), expected) << x << "," << y;
        }
}

TEST(PenAndInk, ToneChoosesTheTileFromDarkToLight) {
    // Prepared grey g (after the brightening by 10 %) and T3 = 127: tone g div 25.
    struct Case {
        uint8_t grey;
        int tile;  // -1: white
    } cases[] = {{0, 1}, {60, 3}, {128, 5}, {200, 8}, {215, 8}, {230, -1}, {255, -1}};
    for (const Case& c : cases) {
        // Adds 10 % of the distance to white: 128 becomes 140, and 230 becomes 232, which is tone
        // 9 and so white.
        const int prepared = c.grey + 10 * (255 - c.grey) / 100;
        const int tone = prepared / 25;
        Harness harness;
        Bitmap24 source = Uniform(12, 12, Rgb{c.grey, c.grey, c.grey}), d;
        EffectContext context = harness.Context({50, 50, 90, 127, 0});
        PenAndInkFilter(source, d, context);
        const Rgb expected =
            tone <= 8 ? Atlas().Pixel((tone % 3) * 100 + 7, (tone / 3) * 200 + 5) : kWhite;
        // The source is uniform, so both neighbour differences are 0 and the pixel takes a tile
        // pixel or stays white.
        EXPECT_EQ(d.Pixel(7, 5), expected) << int{c.grey};
        EXPECT_EQ(tone <= 8 ? tone : -1, c.tile) << int{c.grey};
    }
}

TEST(PenAndInk, EdgesAreInkDarkerForStrongerSteps) {
    // A vertical step between two flat halves: the step's columns are edge pixels
    // with v = t - (du + dl) + 255 - T2, the halves are tile pixels.
    Bitmap24 source(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            source.SetPixel(x, y, x < 10 ? Rgb{40, 40, 40} : Rgb{220, 220, 220});
    Bitmap24 prepared = source;
    BoxBlur3(prepared);
    ChangeBrightness(prepared, 10);
    Harness harness;
    Bitmap24 d;
    EffectContext context = harness.Context({50, 50, 90, 127, 0});
    PenAndInkFilter(source, d, context);
    // The rows are equal, so du is 0 and dl is three times the red difference of these grey
    // pixels; T2 is 50.
    for (int x = 9; x <= 11; ++x) {
        const int g = prepared.Pixel(x, 5).r;
        const int dl = 3 * std::abs(prepared.Pixel(x - 1, 5).r - g);
        const auto v = static_cast<uint8_t>(Clamp255(g / 25 - dl + 255 - 50));
        EXPECT_EQ(d.Pixel(x, 5), (Rgb{v, v, v})) << x;
    }
    EXPECT_LT(d.Pixel(10, 5).r, 150);
}

TEST(PenAndInk, StrongTextureUsesTheWholePeriodAndTwiceTheStrength) {
    const Bitmap24& paper = testing::PaperTile();
    // The paper tile repeats every 256 pixels; the points on both sides of 256 check the wrap.
    for (int strength : {64, 128, 256}) {
        Harness harness;
        // A white source has tone 10 everywhere, so every drawn pixel is white until the texture
        // is applied.
        Bitmap24 source = Uniform(300, 260, kWhite), d;
        FinishingOptions finishing{
            .Texture = true, .TextureStrength = strength, .PaperTexture = &paper};
        EffectContext context = harness.Context(kPenFactory, finishing);
        PenAndInkFilter(source, d, context);
        // The factor g is 10, 20 or 40 for strengths 64, 128 and 256.
        const int s = 2 * strength, g = s * 10 / 128;
        for (auto [x, y] : {std::pair{255, 255}, {256, 1}, {1, 256}, {299, 259}, {37, 90}}) {
            const Rgb t = paper.Pixel(x % 256, y % 256);
            const auto v = static_cast<uint8_t>(Clamp255(255 + s - t.r * g / 10));
            EXPECT_EQ(d.Pixel(x, y), (Rgb{v, v, v})) << strength << " at " << x << "," << y;
        }
        EXPECT_EQ(d.Pixel(0, 100), kWhite);
        EXPECT_EQ(d.Pixel(100, 0), kWhite);
    }
}

TEST(PenAndInk, StopLeavesTheRowsDrawnAndWhiteBelow) {
    Harness harness;
    // 40 rows of saturation events come first, then one per row of the drawing.
    harness.host.onEvents = [&] {
        // Event 50 is the poll for drawing row 10.
        if (harness.host.eventsProcessed == 40 + 10) harness.state.StopRequested = true;
    };
    Bitmap24 source = PhotoLike(30, 40, 2), reference = source, d, expected;
    EffectContext context = harness.Context(kPenFactory, testing::SoftAndTextured());
    PenAndInkFilter(source, d, context);
    // Row 10 and every row below it stay white, because the softening and the texture never ran.
    for (int y = 10; y < 40; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(d.Pixel(x, y), kWhite) << x << "," << y;
    Harness literal;
    literal.host.onEvents = [&] {
        if (literal.host.eventsProcessed == 40 + 10) literal.state.StopRequested = true;
    };
    EffectContext lc = literal.Context(kPenFactory, testing::SoftAndTextured());
    LiteralPenAndInk(reference, expected, lc);
    EXPECT_EQ(d, expected);
}

TEST(PenAndInk, ProgressCountsRowsFromZero) {
    Harness harness;
    harness.state.Busy = true;
    Bitmap24 source = PhotoLike(10, 12, 3), d;
    EffectContext context = harness.Context(kPenFactory);
    PenAndInkFilter(source, d, context);
    ASSERT_EQ(harness.host.progress.size(), 11u);  // rows 1 .. 11: (0 .. 10, 10, 1, 1)
    EXPECT_TRUE(harness.host.progress.front().Starting);
    EXPECT_TRUE(harness.host.progress.back().Finished);
}

TEST(PenAndInk, TinyPicturesDoNotFail) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {1, 9}, {9, 1}, {0, 0}}) {
        Harness harness;
        harness.state.Busy = true;  // a total of 0 in the progress report of two rows
        Bitmap24 source = Uniform(w, h, Rgb{30, 30, 30}), d;
        EffectContext context = harness.Context(kPenFactory, testing::SoftAndTextured());
        PenAndInkFilter(source, d, context);
        EXPECT_EQ(d.Width(), w);
        EXPECT_EQ(d.Height(), h);
    }
}

TEST(PenAndInk, TooWideAPictureIsRefused) {
    Harness harness;
    // A width of kMaxRowPixels is refused by both filters.
    Bitmap24 source(kMaxRowPixels, 1), d;
    EffectContext context = harness.Context(kPenFactory);
    EXPECT_THROW(PenAndInkFilter(source, d, context), ImageLimitError);
    EffectContext ink = harness.Context(kInkFactory);
    EXPECT_THROW(ColourInk(source, d, ink), ImageLimitError);
}

// ---------------------------------------------------------------------------
// Colour ink

// Colour ink against its literal version on photograph-like pictures of several
// sizes, with several slot sets and the texture on or off.
void MatchColourInkOnSizesAndSlots() {
    const std::array<int, 5> slotSets[] = {
        kInkFactory,          {0, 255, 0, 0, 0},  {255, 0, 3, 255, 0},
        {60, 140, 1, 200, 0}, {9, 100, 5, 90, 0},
    };
    // 5 x 5 leaves a single pixel inside the kernel's reach and 4 x 4 none; 1 x 1 and 2 x 7 have
    // no smoothed pixel either.
    const std::pair<int, int> sizes[] = {{67, 43}, {5, 5}, {4, 4}, {6, 3}, {1, 1}, {2, 7}};
    int n = 0;
    for (const auto& slots : slotSets)
        for (const auto& [w, h] : sizes) {
            const Bitmap24 source = PhotoLike(w, h, static_cast<uint32_t>(100 + ++n));
            const FinishingOptions finishing =
                n % 2 ? testing::SoftAndTextured(64 << (n % 3)) : FinishingOptions{};
            Harness fast(n), literal(n);
            Bitmap24 sa = source, sb = source, a, b;
            EffectContext fc = fast.Context(slots, finishing),
                          lc = literal.Context(slots, finishing);
            ColourInk(sa, a, fc);
            LiteralColourInk(sb, b, lc);
            ASSERT_EQ(a, b) << n << ": " << w << "x" << h;
            ASSERT_EQ(sa, sb) << n << ": the softened source";
            ASSERT_EQ(fast.rng.Seed(), 1969u);
        }
}

TEST(ColourInk, MatchesTheLiteralVersionByteForByte) {
    // Both builds of the row loops: the processor's choice and the baseline.
    for (bool baseline : {false, true}) {
        ForceBaselineKernels(baseline);
        EXPECT_NO_FATAL_FAILURE(MatchColourInkOnSizesAndSlots()) << "baseline " << baseline;
    }
    ForceBaselineKernels(false);
}

TEST(ColourInk, ManyColoursMatchTooDespiteTheColourCache) {
    // Noise: far more colours than the cache holds, so slots are reused.
    Bitmap24 noise(300, 260);
    uint32_t s = 77;
    for (size_t i = 0; i < noise.ByteCount(); ++i) {
        // A linear congruential step; its top byte becomes each channel value.
        s = s * 1664525u + 1013904223u;
        noise.Data()[i] = static_cast<uint8_t>(s >> 24);
    }
    Harness fast, literal;
    Bitmap24 sa = noise, sb = noise, a, b;
    // A low threshold lightens almost every pixel.
    EffectContext fc = fast.Context({200, 0, 0, 127, 0}), lc = literal.Context({200, 0, 0, 127, 0});
    ColourInk(sa, a, fc);
    LiteralColourInk(sb, b, lc);
    EXPECT_EQ(a, b);
}

TEST(ColourInk, UniformSourceTurnsBlackBelowTheInkThreshold) {
    // The kernel sum of a uniform picture is 2 x the value, so K = 2 x grey = 80.
    struct Case {
        int t2;
        bool black;
    } cases[] = {{145, true}, {144, false}, {0, false}, {255, true}};
    for (const Case& c : cases) {
        Harness harness;
        Bitmap24 source = Uniform(9, 8, Rgb{40, 40, 40}), d;
        EffectContext context = harness.Context({30, c.t2, 2, 127, 0});
        ColourInk(source, d, context);
        // Rows 2 to 5 and columns 2 to 6 are the kernel's reach in a 9 x 8 picture.
        for (int y = 2; y <= 5; ++y)
            for (int x = 2; x <= 6; ++x) EXPECT_EQ(d.Pixel(x, y) == kBlack, c.black) << c.t2;
        EXPECT_NE(d.Pixel(1, 1), kBlack) << c.t2 << ": outside the kernel's rows and columns";
    }
}

TEST(ColourInk, StopDuringTheSmoothingGoesOnWithTheRest) {
    const Bitmap24 source = PhotoLike(40, 30, 5);
    const FinishingOptions finishing = testing::SoftAndTextured();
    Harness whole;
    Bitmap24 sc = source, c;
    EffectContext cc = whole.Context(kInkFactory, finishing);
    ColourInk(sc, c, cc);
    // The saturation steps let events through once per row (60 in all); then each
    // pass polls once, so a stop at event 60 + k ends the smoothing before pass k - 1.
    for (int pass = 0; pass <= 4; ++pass) {
        const int stopAt = 2 * 30 + 1 + pass;
        auto stopAfter = [stopAt](Harness& h) {
            h.host.onEvents = [&h, stopAt] {
                if (h.host.eventsProcessed == stopAt) h.state.StopRequested = true;
            };
        };
        Harness fast, literal;
        stopAfter(fast);
        stopAfter(literal);
        Bitmap24 sa = source, sb = source, a, b;
        EffectContext fc = fast.Context(kInkFactory, finishing),
                      lc = literal.Context(kInkFactory, finishing);
        ColourInk(sa, a, fc);
        LiteralColourInk(sb, b, lc);
        EXPECT_EQ(a, b) << "stopped before pass " << pass;
        // Every one of these stops still changes the picture compared with the uninterrupted run.
        EXPECT_NE(a, c) << "stopped before pass " << pass;
        EXPECT_EQ(fast.host.eventsProcessed, stopAt) << "no events after the stop";
    }
}

TEST(ColourInk, ProgressPerPassOnlyWhileThePreviewIsHidden) {
    for (bool preview : {false, true}) {
        Harness harness;
        harness.state.Busy = true;
        harness.host.previewVisible = preview;
        Bitmap24 source = PhotoLike(12, 12, 1), d;
        // T5 = 3 gives four smoothing passes, each reporting once while the preview is hidden;
        // with the preview shown, nothing reports at all.
        EffectContext context = harness.Context({30, 30, 3, 127, 0});
        ColourInk(source, d, context);
        ASSERT_EQ(harness.host.progress.size(), preview ? 0u : 4u);
        if (!preview) {
            EXPECT_TRUE(harness.host.progress.front().Starting);
            EXPECT_TRUE(harness.host.progress.back().Finished);
        }
    }
}

TEST(ColourInk, TinyPicturesDoNotFail) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {1, 9}, {9, 1}, {0, 0}}) {
        Harness harness;
        Bitmap24 source = Uniform(w, h, Rgb{30, 60, 90}), d;
        EffectContext context = harness.Context(kInkFactory, testing::SoftAndTextured());
        ColourInk(source, d, context);
        EXPECT_EQ(d.Width(), w);
        EXPECT_EQ(d.Height(), h);
    }
}

}  // namespace
}  // namespace vm
