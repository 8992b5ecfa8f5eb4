// "Painting 1": the fast walk against a literal transcription of the whole
// routine on small pictures, and the cases that catch real faults.
#include "effects/paint/PaintingFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/paint/ExpressiveStrokes.h"
#include "tests/effects/SketchTestSupport.h"

namespace vm {
namespace {

using testing::Harness;
using testing::PhotoLike;
using testing::Uniform;

// --- The literal version: every step as written, pixel by pixel, the stop
// polled after every step. stopAfterSteps simulates a stop seen after that many
// walk steps in all (-1: never). ----------------------------------------------

struct LiteralOutcome {
    // True when the run ended at stopAfterSteps; the output then holds the smears made so far and
    // none of the finishing stages.
    bool Stopped = false;
};

// Runs the whole painting as plain loops: an optional edge layer, then N + 1 passes of W x H + 1
// walk steps over a copy of the source. After that come brightness, colour spread, local contrast,
// the edge multiply and the paper grain. Draws are made in a fixed order within each step, so a
// matching fast filter has to consume the generator the same way, which the tests check through
// the seed.
LiteralOutcome LiteralPaintingFilter(const Bitmap24& source, Bitmap24& output, EffectContext& ctx,
                                     long stopAfterSteps = -1) {
    // Slot 0 is the paint threshold of the walk, slot 1 switches on and weights the edge layer,
    // and slot 2 sets the number of passes beyond the first.
    const int L = ctx.Slots[0], E = ctx.Slots[1], N = ctx.Slots[2];
    const int W = output.Width(), H = output.Height();
    Random& rng = ctx.Rng;
    Bitmap24 edgeLayer;
    // Below 11 no edge layer is built, and the multiply near the end is skipped as well.
    if (E >= 11) {
        Bitmap24 scratch;
        DrawEdgeStrokes(source, scratch, 15, E / 20 + 15, E / 20 + 180, ctx);
        EnhanceLocalContrast(scratch, 35, ctx.SourceMeanColour, ctx.Progress);
        edgeLayer = Bitmap24(W, H);
        // The white fill matters: pixels the strokes leave untouched read 255 and are passed over
        // by the multiply.
        edgeLayer.Fill(kWhite);
        ExpressiveStrokes(scratch, edgeLayer, 10, 100, 100, 2, ctx,
                          StrokeReports{.GridPart = 3, .Parts = 4});
        EnhanceLocalContrast(edgeLayer, 35, ctx.SourceMeanColour, ctx.Progress);
    }
    // The walk both reads and writes output, so later steps sample colours that earlier steps have
    // already smeared.
    output = source;
    auto dist = [&](int x1, int y1, int x2, int y2) {
        const Rgb a = output.Pixel(x1, y1), b = output.Pixel(x2, y2);
        // The sum of the absolute channel differences, from 0 to 765.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    long stepsDone = 0;
    // A picture under three pixels in either direction has no interior pixel with eight
    // neighbours. Such pictures skip the walk but still get every finishing stage.
    if (W >= 3 && H >= 3) {
        // d starts high enough that the first step picks a random start for any L below 10000.
        int d = 10000, x = 0, y = 0, cdx = 0, cdy = 0;
        // Period of the saturation boost in walk steps. For N = 3 and L = 90 it is 1 + 210 - 45 =
        // 166, so steps 0, 166, 332 and so on of each pass are boosted.
        const int m = N / 2 + 210 - L / 2;
        // Both bounds are inclusive, giving N + 1 passes of W x H + 1 steps; N = 0 still walks
        // once.
        for (int i = 0; i <= N; ++i) {
            for (long k = 0; k <= static_cast<long>(W) * H; ++k) {
                // A stroke continues only while the last chosen distance lies between 4 and L - 1.
                // With L of 0 or less, every step starts anew.
                bool fresh = d >= L || d < 4;
                if (!fresh) {
                    x += cdx;
                    y += cdy;
                    // Stepping out of the band of interior pixels also ends the stroke.
                    fresh = x < 1 || x > W - 2 || y < 1 || y > H - 2;
                }
                if (fresh) {
                    // A fresh step makes two draws, x before y; this draw order is part of what
                    // must match.
                    x = rng.Draw(W - 2) + 1;
                    y = rng.Draw(H - 2) + 1;
                }
                Rgb P = output.Pixel(x, y);
                // The boost raises saturation by 2 %, capped at 240, on the sampled colour only;
                // it reaches the picture only if this step paints.
                if (k % m == 0) {
                    Hls hls = RgbToHls(P);
                    hls.S = static_cast<uint16_t>(std::min(hls.S * 102 / 100, 240));
                    P = HlsToRgb(hls);
                }
                // d keeps 500 when no neighbour qualifies. That counts as a paint distance only
                // for L of 485 or more, and then the direction left over from an earlier step is
                // used.
                d = 500;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        // All eight neighbours are tried in a fixed order, and each costs one draw
                        // whether or not it wins.
                        if (dx == 0 && dy == 0) continue;
                        const int C = dist(x + dx, y + dy, x, y);
                        const int r = rng.Draw(3);
                        // A neighbour wins when its distance is at least 4 and no more than the
                        // current best minus the jitter r. For example, best 500, C = 30 and r = 2
                        // give d = 30; then C = 29 with r = 2 fails, since 28 < 29.
                        if (d - r >= C && C >= 4) {
                            d = C;
                            cdx = dx;
                            cdy = dy;
                        }
                    }
                // With L = 90, distances up to 23 copy P onto the chosen neighbour, 24 to 105
                // blend the two pixels, and larger ones leave the picture as it is.
                if (d <= L + 15) {
                    if (d <= L / 5 + 5) {
                        output.SetPixel(x + cdx, y + cdy, P);
                    } else {
                        // t is 1 when k mod 8 is 5, 6 or 7 and 0 otherwise, a small upward bias on
                        // the average.
                        const int t = static_cast<int>(k % 8) / 5;
                        const Rgb n = output.Pixel(x + cdx, y + cdy);
                        const Rgb blend{static_cast<uint8_t>(std::min(t + (P.r + n.r) / 2, 255)),
                                        static_cast<uint8_t>(std::min(t + (P.g + n.g) / 2, 255)),
                                        static_cast<uint8_t>(std::min(t + (P.b + n.b) / 2, 255))};
                        output.SetPixel(x, y, blend);
                        output.SetPixel(x + cdx, y + cdy, blend);
                    }
                }
                // stepsDone counts across passes, and the check follows the step's writes, so the
                // stopped picture includes that step.
                if (++stepsDone == stopAfterSteps) return {true};
            }
        }
    }
    // A slot 3 value of 127 leaves brightness alone; 140 gives +4.
    ChangeBrightness(output, (ctx.Slots[3] - 127) / 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Rgb p = output.Pixel(x, y);
            // Each channel is pushed 12 % further from the pixel's grey: r = 200 with a = 150
            // becomes 206, clamped to 0..255.
            const int a = (p.r + p.g + p.b) / 3;
            auto boost = [&](int v) {
                return static_cast<uint8_t>(std::clamp(v + ((v - a) * 12) / 100, 0, 255));
            };
            output.SetPixel(x, y, Rgb{boost(p.r), boost(p.g), boost(p.b)});
        }
    EnhanceLocalContrast(output, 25, ctx.SourceMeanColour, ctx.Progress);
    if (E >= 11)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Rgb e = edgeLayer.Pixel(x, y);
                // Near-white edge pixels, judged by red alone, leave the picture pixel unchanged.
                if (e.r >= 254) continue;
                Rgb p = output.Pixel(x, y);
                auto mul = [&](int v, int ev) {
                    // Blends v with v x ev / 255 by the weight E / 255. For example, E = 110, v =
                    // 200 and ev = 100 give mm = 78 and (145 x 200 + 110 x 78) / 255 = 147.
                    const int mm = (v * ev) / 255;
                    return static_cast<uint8_t>(((255 - E) * v + E * mm) / 255);
                };
                output.SetPixel(x, y, Rgb{mul(p.r, e.r), mul(p.g, e.g), mul(p.b, e.b)});
            }
    const PaintTextures& tex = *ctx.Textures;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            // The texture table is read with a stride of 769 per column and repeats every 1023
            // columns and 767 rows.
            const int g = tex.Watercolour[static_cast<size_t>(x % 1023) * 769 + y % 767];
            // Slot 4 scales the texture's deviation from its mean. With a mean of 128, g = 100 and
            // slot 50 add 5 to every channel; slot 0 adds nothing.
            const int add = ((tex.WatercolourMean - g) * ctx.Slots[4]) / 255;
            Rgb p = output.Pixel(x, y);
            auto grain = [&](int v) { return static_cast<uint8_t>(std::clamp(v + add, 0, 255)); };
            output.SetPixel(x, y, Rgb{grain(p.r), grain(p.g), grain(p.b)});
        }
    return {false};
}

// One run: the picture size, the five slots, and the picture seed, of which the harnesses get 31
// times.
struct WalkCase {
    int width, height;
    std::array<int, 5> slots;
    uint32_t pictureSeed;
};

// The walk paths: L = 0 (every step a new stroke), low and factory blending,
// one and several passes, heavy grain, pictures at the three-pixel limit and
// below it (the walk is skipped), flat and busy pictures.
const WalkCase kWalkCases[] = {
    {64, 48, {90, 0, 3, 140, 50}, 1},  {64, 48, {0, 10, 2, 127, 0}, 2},
    {40, 30, {20, 5, 0, 200, 255}, 3}, {33, 17, {255, 0, 6, 0, 100}, 4},
    {3, 3, {90, 0, 4, 140, 50}, 5},    {3, 9, {120, 0, 2, 90, 20}, 6},
    {9, 3, {60, 0, 1, 160, 80}, 7},    {2, 2, {90, 0, 25, 140, 50}, 8},
    {1, 1, {90, 0, 25, 140, 50}, 9},   {1, 7, {90, 0, 5, 140, 50}, 10},
    {7, 2, {90, 0, 5, 140, 50}, 11},   {96, 72, {90, 10, 25, 140, 50}, 12},
    {25, 25, {-5, 0, 2, 127, 10}, 13}, {25, 25, {600, 0, 2, 127, 10}, 14},
};

TEST(PaintingFilter, WalkAndFinishingMatchTheLiteralSteps) {
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     " L=" + std::to_string(c.slots[0]) + " N=" + std::to_string(c.slots[2]));
        const Bitmap24 source = PhotoLike(c.width, c.height, c.pictureSeed);
        Harness fast(c.pictureSeed * 31), literal(c.pictureSeed * 31);
        EffectContext fc = fast.Context(c.slots), lc = literal.Context(c.slots);
        // The finishing grain reads Textures, so both contexts need it.
        fc.Textures = lc.Textures = &StockPaintTextures();
        Bitmap24 out(c.width, c.height), expected(c.width, c.height);
        PaintingFilter(source, out, fc);
        LiteralPaintingFilter(source, expected, lc);
        ASSERT_EQ(out, expected);
        // Equal generator states show that both versions made the same draws.
        EXPECT_EQ(fast.rng.Seed(), literal.rng.Seed());
        // A wide colour range was actually smeared, not passed through.
        if (c.width >= 3 && c.height >= 3 && c.slots[0] > 0 && c.slots[0] < 600) {
            Bitmap24 noWalk(c.width, c.height);
            std::array<int, 5> none = c.slots;
            none[0] = -1000;  // every step starts anew and never paints
            // With no step painting, the generator seed cannot change this picture, so any seed
            // will do.
            Harness h(1);
            EffectContext nc = h.Context(none);
            nc.Textures = &StockPaintTextures();
            PaintingFilter(source, noWalk, nc);
            EXPECT_NE(out, noWalk);
        }
    }
}

// Every neighbour distance is 0, so d stays at 500, above the paint limit L + 15 = 105, and no
// step writes.
TEST(PaintingFilter, FlatAreasAreNeverSmeared) {
    // No neighbour is 4 or more away, so no pass paints: 0 and 9 passes agree.
    const Bitmap24 flat = Uniform(30, 20, Rgb{90, 140, 200});
    Bitmap24 once(30, 20), many(30, 20);
    Harness a(5), b(5);
    EffectContext ca = a.Context({90, 0, 0, 140, 50}), cb = b.Context({90, 0, 9, 140, 50});
    ca.Textures = cb.Textures = &StockPaintTextures();
    PaintingFilter(flat, once, ca);
    PaintingFilter(flat, many, cb);
    EXPECT_EQ(once, many);
    // Nine more passes draw more numbers, so only the generator differs.
    EXPECT_NE(a.rng.Seed(), b.rng.Seed());
}

// The fast filter meets the stop at an event and the literal one after a fixed step count, and
// both pictures must agree.
TEST(PaintingFilter, StopKeepsTheSmearsWithoutFinishing) {
    // Busy, so every pass from the fourth on hands the picture to the result and
    // lets events through; the stop arrives there and the next step is the last.
    const Bitmap24 source = PhotoLike(40, 30, 21);
    Harness fast(77), literal(77);
    fast.state.Busy = true;
    fast.host.onEvents = [&] { fast.state.StopRequested = true; };
    const std::array<int, 5> slots{90, 0, 8, 140, 50};
    EffectContext fc = fast.Context(slots), lc = literal.Context(slots);
    fc.Textures = lc.Textures = &StockPaintTextures();
    Bitmap24 out(40, 30), expected(40, 30);
    PaintingFilter(source, out, fc);
    const LiteralOutcome outcome =
        LiteralPaintingFilter(source, expected, lc, 4L * (40 * 30 + 1) + 1);
    ASSERT_TRUE(outcome.Stopped);
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(fast.state.Busy) << "a stopped painting leaves the flag to the caller";
}

// The same slots are run on widths 200 and 201. Only the 201-wide picture hands stages to the
// result, and a finished run clears Busy in both cases.
TEST(PaintingFilter, StagesGoToTheResultExceptAtTheBlurSizeOf200) {
    for (const int width : {200, 201}) {
        RunState state;
        state.Busy = true;
        testing::ScriptedHost host;
        ProgressSink sink(state, host);
        Random rng(3);
        EffectContext ctx{.Rng = rng, .Progress = sink, .Slots = {90, 0, 6, 140, 50}};
        ctx.Textures = &StockPaintTextures();
        const Bitmap24 source = PhotoLike(width, 3, 8);
        Bitmap24 out(width, 3);
        PaintingFilter(source, out, ctx);
        EXPECT_EQ(host.drawnIntoResult, width == 200 ? 0 : 4) << width;  // passes 3..6
        EXPECT_FALSE(state.Busy);
    }
}

TEST(PaintingFilter, RefusesWhatItCannotPaint) {
    Harness h;
    EffectContext ctx = h.Context({90, 0, 25, 140, 50});
    ctx.Textures = &StockPaintTextures();
    const Bitmap24 source = PhotoLike(10, 10, 1);
    // An output whose size differs from the source is refused.
    Bitmap24 wrongSize(10, 9);
    EXPECT_THROW(PaintingFilter(source, wrongSize, ctx), ImageLimitError);
    // The saturation step's period N div 2 + 210 - L div 2 would be zero.
    Bitmap24 out(10, 10);
    ctx.Slots = {444, 0, 25, 140, 50};
    EXPECT_THROW(PaintingFilter(source, out, ctx), OverflowError);
    // A grain slot this large is refused as an overflow.
    ctx.Slots = {90, 0, 25, 140, 2'000'000};
    EXPECT_THROW(PaintingFilter(source, out, ctx), OverflowError);
    ctx.Slots = {90, 0, 25, 140, 50};
    const Bitmap24 tooWide(32768, 1);
    Bitmap24 wideOut(32768, 1);
    EXPECT_THROW(PaintingFilter(tooWide, wideOut, ctx), ImageLimitError);
    // Without textures the filter throws instead of painting.
    ctx.Textures = nullptr;
    EXPECT_THROW(PaintingFilter(source, out, ctx), Error);
}

// Even with the edge layer on, an empty source yields an empty output without throwing.
TEST(PaintingFilter, EmptyPictureGivesEmptyOutput) {
    Harness h;
    EffectContext ctx = h.Context({90, 110, 25, 140, 50});
    ctx.Textures = &StockPaintTextures();
    Bitmap24 empty, out;
    EXPECT_NO_THROW(PaintingFilter(empty, out, ctx));
    EXPECT_TRUE(out.Empty());
}

// --- With the edge layer (E >= 11): the stroke engine reseeds the generator. --

TEST(PaintingFilter, EdgeLayerMatchesTheLiteralStepsAndRepeats) {
    const Bitmap24 source = PhotoLike(48, 36, 40);
    const std::array<int, 5> slots{90, 110, 4, 140, 50};
    // With the edge layer on, runs with generator seeds 1, 999 and 1 must all give the same
    // picture.
    Harness first(1), second(999), literal(1);
    EffectContext c1 = first.Context(slots), c2 = second.Context(slots),
                  cl = literal.Context(slots);
    c1.Textures = c2.Textures = cl.Textures = &StockPaintTextures();
    Bitmap24 a(48, 36), b(48, 36), expected(48, 36);
    PaintingFilter(source, a, c1);
    PaintingFilter(source, b, c2);
    LiteralPaintingFilter(source, expected, cl);
    EXPECT_EQ(a, expected);
    EXPECT_EQ(a, b) << "the engine's seed makes the picture independent of the generator";
    // The edge layer darkens: the same walk without it is lighter somewhere.
    Harness noEdges(1);
    std::array<int, 5> weak = slots;
    // 10 is just under the threshold of 11, so this run builds no edge layer.
    weak[1] = 10;
    EffectContext cn = noEdges.Context(weak);
    cn.Textures = &StockPaintTextures();
    Bitmap24 n(48, 36);
    PaintingFilter(source, n, cn);
    EXPECT_NE(a, n);
}

}  // namespace
}  // namespace vm
