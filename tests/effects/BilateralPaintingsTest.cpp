/*
 * Tests the bilateral and median paintings by running each fast routine and a step-by-step literal
 * version on the same generated pictures, then comparing pictures and random seeds. A Rig bundles
 * run state, a counting host, a progress sink, a random source and a paper sheet, and builds the
 * effect context the routines read. The test host sets StopRequested at a chosen event poll or
 * progress report, so tests can check what a stopped run leaves behind. Other tests pin down the
 * block merge's reach, its rounding and its multi-pass wave, the median's handling of even sample
 * counts, and the size limits.
 */
#include "effects/paint/BilateralPaintings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/Neighbourhood.h"
#include "core/PaperTexture.h"

namespace vm {
namespace {

// ---- Pictures and a test rig ------------------------------------------------------------

uint32_t Next(uint32_t& s) {
    // One step of a 32-bit linear congruential generator; the state wraps modulo 2^32 and is
    // updated through the reference, so callers sharing s draw one stream. The low 8 bits are
    // dropped and the top 24 returned.
    s = s * 1664525u + 1013904223u;
    return s >> 8;
}

// Noise over patches of a few colours, so that blocks merge and medians have work.
Bitmap24 PatchyPicture(int w, int h, uint32_t seed, int noise = 24) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 17;
    std::array<Rgb, 6> palette;
    for (Rgb& c : palette)
        c = Rgb{static_cast<uint8_t>(Next(s)), static_cast<uint8_t>(Next(s)),
                static_cast<uint8_t>(Next(s))};
    const int cell = 3 + static_cast<int>(Next(s) % 9);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The palette index mixes the cell column, cell row and a diagonal band; e.g. cell 4
            // at (9, 5): 2·7 + 1·3 + 14 / 8 = 18, and 18 mod 6 = 0.
            const Rgb base = palette[((x / cell) * 7 + (y / cell) * 3 + (x + y) / (2 * cell)) % 6];
            // Adds one of 2·noise + 1 offsets from −noise to +noise, e.g. 49 values for noise 24,
            // and passes the sum through Clamp255 before narrowing to a byte.
            auto jitter = [&](uint8_t v) {
                return static_cast<uint8_t>(
                    Clamp255(v + static_cast<int>(Next(s) % (2 * noise + 1)) - noise));
            };
            image.SetPixel(x, y, Rgb{jitter(base.r), jitter(base.g), jitter(base.b)});
        }
    return image;
}

Bitmap24 NoisePicture(int w, int h, uint32_t seed) {
    // Noise of ±128 swamps the palette, so neighbouring pixels seldom fall within the merge limit.
    return PatchyPicture(w, h, seed, 128);
}

Bitmap24 PaperSheet() {
    Bitmap24 paper(256, 256);
    uint32_t s = 99;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // A fixed seed gives the same sheet each time; red v, green v/2 and blue 255 − v
            // differ, so a texture step that mixed up channels would show.
            const uint8_t v = static_cast<uint8_t>(Next(s));
            paper.SetPixel(x, y,
                           Rgb{v, static_cast<uint8_t>(v / 2), static_cast<uint8_t>(255 - v)});
        }
    return paper;
}

// A host that sets StopRequested at a chosen event poll or progress report.
class TestHost : public Host {
  public:
    explicit TestHost(RunState& state) : state_(state) {}
    void ProcessEvents() override {
        // The counter is compared before it increases, so stopAtEvent k stops on call k + 1; the
        // default −1 never matches a count that starts at 0.
        if (events++ == stopAtEvent) state_.StopRequested = true;
    }
    bool PreviewVisible() const override { return previewVisible; }
    void ShowProgress(const ProgressEvent&) override {
        if (reports++ == stopAtReport) state_.StopRequested = true;
    }

    bool previewVisible = false;
    int stopAtEvent = -1, stopAtReport = -1;
    int events = 0, reports = 0;

  private:
    RunState& state_;
};

// Members are initialised in declaration order: host and progress hold references to state, and
// progress also to host, so state must come first.
struct Rig {
    RunState state;
    TestHost host{state};
    ProgressSink progress{state, host};
    Random rng{12345};
    Bitmap24 paper = PaperSheet();

    // Points the finishing step at this rig's paper, so the rig must outlive the context. The
    // source mean colour is fixed for every test.
    EffectContext Context(std::array<int, 5> slots, int sourceWidth = 640, int sourceHeight = 480) {
        EffectContext context{.Rng = rng, .Progress = progress};
        context.Slots = slots;
        context.SourceWidth = sourceWidth;
        context.SourceHeight = sourceHeight;
        context.SourceMeanColour = MeanColour{101, 87, 140};
        context.Finishing.PaperTexture = &paper;
        return context;
    }
};

// ---- Literal versions, step by step as the routines are defined --------------------------

void LiteralBilateralPainting(Bitmap24& s, Bitmap24& d, int pass, int passes,
                              EffectContext& context, bool dots) {
    ProgressSink& progress = context.Progress;
    const auto& slot = context.Slots;
    // Reseeding at 1969 on each call makes the dot draws repeat across runs whatever the rig's
    // seed was.
    context.Rng.SetSeed(1969);
    const int w = s.Width(), h = s.Height();
    // A fresh picture of the source size, which is what a stop before the copy leaves behind.
    d = Bitmap24(w, h);
    SoftenImage(s);
    ChangeSaturation(s, 15, progress);
    // Events are polled only while the preview is hidden.
    if (!context.PreviewVisible()) progress.ProcessEvents();
    if (progress.StopRequested()) return;
    EnhanceLocalContrast(s, 25, context.SourceMeanColour, progress);
    if (!context.PreviewVisible()) progress.ProcessEvents();
    if (progress.StopRequested()) return;
    d = s;
    if (dots) {
        // Bound for the dot sizes from precision and the whole source size; e.g. slot 1 at 0 with
        // a 64 × 61 source gives 255/75 = 3 plus 125/750 = 0, so 3, while a 3000 × 2900 source
        // gives 3 + 7 = 10, capped at 8.
        int o = (255 - slot[1]) / 75 + (context.SourceWidth + context.SourceHeight) / 750;
        if (o > 8) o = 8;
        // Precision 255 gives no dots, and so does a picture under 30 pixels on either side.
        const int n = (w / 30) * (h / 30) * (255 - slot[1]);
        Canvas canvas(d);
        for (int k = 0; k < n; ++k) {
            // Four draws per dot in this order (width, height, x, y); the seed comparisons after
            // the run rely on this count and order.
            const int a = context.Rng.Draw(o) + 1;
            const int eh = context.Rng.Draw(o) + 2;
            const int x = context.Rng.Draw(w - a - 1);
            const int y = context.Rng.Draw(h - eh - 1);
            // The colour is taken at the dot's centre and shifted by 2·(height − width) on every
            // channel, so dots taller than wide lighten and wider ones darken.
            Rgb c = d.Pixel(x + a / 2, y + eh / 2);
            c.r = static_cast<uint8_t>(Clamp255(c.r + 2 * (eh - a)));
            c.g = static_cast<uint8_t>(Clamp255(c.g + 2 * (eh - a)));
            c.b = static_cast<uint8_t>(Clamp255(c.b + 2 * (eh - a)));
            canvas.PenColor = c;
            canvas.BrushColor = c;
            canvas.PenWidth = 1;
            canvas.Ellipse(Rect{x, y, x + a, y + eh});
        }
    }
    // Runs slot[2] + 1 merge passes, reporting before each one while the preview is hidden.
    for (int i = 0; i <= slot[2]; ++i) {
        if (!context.PreviewVisible()) {
            progress.ReportProgress(i, slot[2], pass, passes);
            progress.ProcessEvents();
            if (progress.StopRequested()) return;
        }
        // The block grid moves by one pixel on odd passes, so blocks straddle the previous pass's
        // edges.
        const int p = i % 2;
        // Anchors run at 2·b + p for b up to half the size less 2; e.g. width 9 and parity 1 give
        // anchors 1, 3, 5, reaching column 6. A side under 4 gives no blocks at all.
        for (int by = 0; by <= h / 2 - 2; ++by)
            for (int bx = 0; bx <= w / 2 - 2; ++bx) {
                const int ax = 2 * bx + p, ay = 2 * by + p;
                const Rgb A = d.Pixel(ax, ay);
                const std::array<std::pair<int, int>, 3> others{
                    {{ax + 1, ay}, {ax, ay + 1}, {ax + 1, ay + 1}}};
                // The limit grows with the anchor's brightness; e.g. slot 0 at 35 and a grey-150
                // anchor give 35 + 15 − 25 = 25.
                const int limit = slot[0] + (A.r + A.g + A.b) / 30 - 25;
                int sr = A.r, sg = A.g, sb = A.b, count = 1;
                bool marked[3] = {false, false, false};
                for (int q = 0; q < 3; ++q) {
                    const Rgb Q = d.Pixel(others[q].first, others[q].second);
                    // Red differences count double, so red tolerates only half the spread of green
                    // and blue.
                    const int diff = std::max(
                        {2 * std::abs(Q.r - A.r), std::abs(Q.g - A.g), std::abs(Q.b - A.b)});
                    // The test is strict, so a limit of 0 or below merges nothing, not even equal
                    // colours.
                    if (diff < limit) {
                        sr += Q.r;
                        sg += Q.g;
                        sb += Q.b;
                        ++count;
                        marked[q] = true;
                    }
                }
                if (count > 1) {
                    // Rounds up only when the remainder is more than half the count; e.g. 406 over
                    // 4 is 101 remainder 2, not past 2, so 101.
                    auto mean = [count](int sum) {
                        int m = sum / count;
                        if (sum % count > count / 2) ++m;
                        return static_cast<uint8_t>(std::min(m, 255));
                    };
                    const Rgb m{mean(sr), mean(sg), mean(sb)};
                    // Blocks of one parity never overlap, so writing each one back at once does
                    // not change what its neighbours read within the pass.
                    d.SetPixel(ax, ay, m);
                    for (int q = 0; q < 3; ++q)
                        if (marked[q]) d.SetPixel(others[q].first, others[q].second, m);
                }
            }
    }
    // Starting at 1 leaves row 0 and column 0 without the brightness shift; slot[3] at 127 shifts
    // nothing.
    for (int y = 1; y < h; ++y)
        for (int x = 1; x < w; ++x) {
            Rgb c = d.Pixel(x, y);
            c.r = static_cast<uint8_t>(Clamp255(c.r + slot[3] - 127));
            c.g = static_cast<uint8_t>(Clamp255(c.g + slot[3] - 127));
            c.b = static_cast<uint8_t>(Clamp255(c.b + slot[3] - 127));
            d.SetPixel(x, y, c);
        }
    if (context.Finishing.SoftenEdges) SoftenImage(d);
    Sharpen(d);
    Sharpen(d);
    Sharpen(d);
    // The paper texture also skips row 0 and column 0.
    if (context.Finishing.Texture)
        for (int y = 1; y < h; ++y)
            for (int x = 1; x < w; ++x)
                PaperTextureAt(context.Finishing.TextureStrength, x, y, d.Row(y) + 3 * x,
                               *context.Finishing.PaperTexture);
}

// Every pixel takes the per-channel median of the window clipped to the picture, read from s
// alone. The half-width r is n/2 truncated toward zero, so n of −1, 0 or 1 gives a 1 × 1 window.
Bitmap24 LiteralRecursiveMedian(const Bitmap24& s, int n, ProgressSink& progress) {
    const int w = s.Width(), h = s.Height();
    Bitmap24 d(w, h);
    const int r = n / 2;
    const size_t area = static_cast<size_t>(2 * r + 1) * static_cast<size_t>(2 * r + 1);
    std::vector<uint8_t> reds(area), greens(area), blues(area);
    for (int x = 0; x < w; ++x) {
        // One poll per column before its pixels; a stop returns d with the remaining columns as
        // Bitmap24 built them.
        progress.ProcessEvents();
        if (progress.StopRequested()) return d;
        for (int y = 0; y < h; ++y) {
            int c = 0;
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy) {
                    if (!s.Contains(x + dx, y + dy)) continue;
                    const Rgb p = s.Pixel(x + dx, y + dy);
                    reds[c] = p.r;
                    greens[c] = p.g;
                    blues[c] = p.b;
                    ++c;
                }
            // With an even count, samples c/2 and c/2 + 1 are averaged; for two samples c/2 + 1
            // would run past the end, so the higher one is taken twice, e.g. {10, 20} gives 20.
            auto pick = [c](std::vector<uint8_t>& v) {
                std::sort(v.begin(), v.begin() + c);
                if (c % 2 == 1) return v[c / 2];
                const int next = c / 2 + 1 < c ? c / 2 + 1 : c - 1;
                return static_cast<uint8_t>((v[c / 2] + v[next]) / 2);
            };
            d.SetPixel(x, y, Rgb{pick(reds), pick(greens), pick(blues)});
        }
    }
    return d;
}

// ---- Fast against literal -------------------------------------------------------------

struct PaintCase {
    int w, h;
    std::array<int, 5> slots;
    int sourceWidth, sourceHeight;
    bool soften, texture, dots;
};

TEST(BilateralPainting, SameAsTheLiteralStepsOnRandomPictures) {
    // The cases cover one-pixel sides, sides under 4 (no merge blocks), exactly 30 (one cell of
    // dots) and both ends of the dot-size cap.
    const PaintCase cases[] = {
        {1, 1, {35, 0, 3, 140, 0}, 1, 1, false, false, true},
        {2, 2, {35, 0, 3, 140, 0}, 2, 2, true, true, true},
        {3, 3, {200, 255, 2, 200, 0}, 3, 3, false, true, false},
        {4, 4, {255, 255, 1, 0, 0}, 4, 4, false, false, false},
        {5, 4, {255, 10, 4, 255, 0}, 5, 4, true, false, true},
        {1, 23, {90, 255, 3, 127, 0}, 1, 23, false, false, false},
        {23, 1, {90, 255, 3, 127, 0}, 23, 1, false, false, false},
        {31, 29, {35, 255, 0, 140, 0}, 31, 29, false, false, true},
        {30, 30, {60, 0, 5, 100, 0}, 30, 30, true, true, true},          // one cell of dots
        {64, 61, {35, 0, 7, 140, 0}, 64, 61, false, false, true},        // o = 3
        {97, 66, {120, 100, 9, 160, 0}, 3000, 2900, false, true, true},  // o = 8 (capped)
        {150, 91, {35, 255, 30, 140, 0}, 150, 91, false, false, true},   // factory values
        {128, 96, {20, 240, 12, 90, 0}, 900, 700, true, false, false},
        {90, 60, {255, 30, 11, 140, 0}, 4000, 3000, false, false, true},
    };
    for (const PaintCase& c : cases)
        for (const bool patchy : {true, false}) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) +
                         (patchy ? " patchy" : " noise"));
            const Bitmap24 picture = patchy ? PatchyPicture(c.w, c.h, c.w * 31 + c.h)
                                            : NoisePicture(c.w, c.h, c.w + c.h * 7);
            Rig fast, literal;
            EffectContext fc = fast.Context(c.slots, c.sourceWidth, c.sourceHeight);
            EffectContext lc = literal.Context(c.slots, c.sourceWidth, c.sourceHeight);
            for (EffectContext* ctx : {&fc, &lc}) {
                ctx->Finishing.SoftenEdges = c.soften;
                ctx->Finishing.Texture = c.texture;
                ctx->Finishing.TextureStrength = 256;
            }
            Bitmap24 fs = picture, ls = picture;
            // A 7 × 3 destination shows the routine resizing it to the source size.
            Bitmap24 fd(7, 3), ld;  // a destination of another size is resized
            BilateralPainting(fs, fd, 1, 1, fc, c.dots ? PaintDots::On : PaintDots::Off);
            LiteralBilateralPainting(ls, ld, 1, 1, lc, c.dots);
            ASSERT_EQ(fd.Width(), c.w);
            ASSERT_EQ(fd.Height(), c.h);
            EXPECT_TRUE(fd == ld);
            EXPECT_TRUE(fs == ls) << "the source is changed in place the same way";
            // Equal seeds afterwards show that both runs drew the same number of values.
            EXPECT_EQ(fast.rng.Seed(), literal.rng.Seed()) << "the same number of draws";
        }
}

TEST(RecursiveMedian, SameAsTheLiteralOnRandomPicturesInBothKernelBuilds) {
    const std::array<int, 2> sizes[] = {{1, 1},  {2, 1},   {1, 2},    {2, 2},    {3, 2},   {1, 9},
                                        {9, 1},  {4, 4},   {5, 5},    {12, 7},   {13, 13}, {40, 3},
                                        {3, 40}, {57, 31}, {129, 20}, {300, 17}, {260, 6}};
    // Both kernel builds must match; the switch is reset afterwards so later tests run the default
    // build.
    for (const bool baseline : {false, true}) {
        ForceBaselineKernels(baseline);
        for (const auto& [w, h] : sizes)
            for (int n : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 9})
                for (const bool patchy : {true, false}) {
                    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " n " +
                                 std::to_string(n) + (baseline ? " baseline" : ""));
                    const Bitmap24 picture = patchy ? PatchyPicture(w, h, w * 3 + h + n)
                                                    : NoisePicture(w, h, w + h * 5 + n);
                    Rig fast, literal;
                    const Bitmap24 got = RecursiveMedian(picture, n, fast.progress);
                    EXPECT_TRUE(got == LiteralRecursiveMedian(picture, n, literal.progress));
                    EXPECT_EQ(fast.host.events, w) << "events are processed once per column";
                }
    }
    ForceBaselineKernels(false);
}

TEST(PaintDotLayer, SameAsFilledEllipsesOnTheCanvas) {
    // Every dot size from 1 x 2 to 8 x 9 occurs with these source sizes.
    for (const auto& [sw, sh, precision] : std::vector<std::array<int, 3>>{
             {100, 100, 0}, {800, 700, 100}, {3000, 3000, 0}, {4000, 3000, 254}, {10, 10, 250}}) {
        SCOPED_TRACE(std::to_string(sw) + " " + std::to_string(precision));
        const Bitmap24 picture = PatchyPicture(120, 95, sw + precision);
        Bitmap24 fast = picture, literal = picture;
        Random fr(1969), lr(1969);
        PaintDotLayer(fast, precision, sw, sh, fr);
        // Same size bound as the painting; e.g. a 4000 × 3000 source at precision 254 gives 0 + 9,
        // capped at 8.
        int o = std::min(8, (255 - precision) / 75 + (sw + sh) / 750);
        Canvas canvas(literal);
        // 120/30 · 95/30 = 12 cells, each getting 255 − precision dots.
        for (int k = 0; k < (120 / 30) * (95 / 30) * (255 - precision); ++k) {
            const int a = lr.Draw(o) + 1, h = lr.Draw(o) + 2;
            const int x = lr.Draw(120 - a - 1), y = lr.Draw(95 - h - 1);
            Rgb c = literal.Pixel(x + a / 2, y + h / 2);
            for (uint8_t* v : {&c.r, &c.g, &c.b})
                *v = static_cast<uint8_t>(Clamp255(*v + 2 * (h - a)));
            canvas.FillEllipse(Rect{x, y, x + a, y + h}, c);
        }
        EXPECT_TRUE(fast == literal);
        EXPECT_EQ(fr.Seed(), lr.Seed());
    }
}

// ---- BilateralPainting's own behaviour ---------------------------------------------------

TEST(BilateralPainting, NoDotsAtPrecision255) {
    const Bitmap24 picture = PatchyPicture(90, 75, 3);
    auto paint = [&](int precision, PaintDots dots) {
        Rig rig;
        EffectContext context = rig.Context({35, precision, 4, 140, 0});
        Bitmap24 s = picture, d;
        BilateralPainting(s, d, 1, 1, context, dots);
        return d;
    };
    EXPECT_TRUE(paint(255, PaintDots::On) == paint(255, PaintDots::Off));
    EXPECT_FALSE(paint(200, PaintDots::On) == paint(200, PaintDots::Off));
    // Style 6 gives slot 1 another meaning: without dots it is not read at all.
    EXPECT_TRUE(paint(3, PaintDots::Off) == paint(255, PaintDots::Off));
}

TEST(BilateralPainting, DotSizeFollowsTheSourcePictureNotThePaintedPart) {
    const Bitmap24 picture = PatchyPicture(90, 75, 4);
    auto paint = [&](int sourceWidth, int sourceHeight) {
        Rig rig;
        EffectContext context = rig.Context({35, 200, 2, 140, 0}, sourceWidth, sourceHeight);
        Bitmap24 s = picture, d;
        BilateralPainting(s, d, 1, 1, context, PaintDots::On);
        return d;
    };
    EXPECT_FALSE(paint(90, 75) == paint(4000, 3000));
    // (90 + 75) div 750 and (700 + 40) div 750 are both 0: the same dots.
    EXPECT_TRUE(paint(90, 75) == paint(700, 40));
}

TEST(BilateralPainting, RowZeroAndColumnZeroMissTheBrightnessShift) {
    const Bitmap24 picture = PatchyPicture(40, 30, 5);
    auto paint = [&](int darkenLighten) {
        Rig rig;
        EffectContext context = rig.Context({35, 255, 3, darkenLighten, 0});
        Bitmap24 s = picture, d;
        BilateralPainting(s, d, 1, 1, context, PaintDots::Off);
        return d;
    };
    const Bitmap24 plain = paint(127), light = paint(227);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(plain.Pixel(x, 0), light.Pixel(x, 0)) << x;
    for (int y = 0; y < 30; ++y) EXPECT_EQ(plain.Pixel(0, y), light.Pixel(0, y)) << y;
    int lighter = 0;
    for (int y = 1; y < 30; ++y)
        for (int x = 1; x < 40; ++x) lighter += light.Pixel(x, y).g > plain.Pixel(x, y).g;
    // Pixels already at full green cannot get lighter, so the test asks for just over half of the
    // 29 × 39 interior.
    EXPECT_GT(lighter, 29 * 39 / 2);
}

// MergeBlocks with a threshold that merges everything: the pixels a block of the
// given parity can reach become block means, the others keep their values.
TEST(MergeBlocks, ReachesRowsAndColumnsUpTo2TimesHalfLess2PlusParityPlus1) {
    for (const auto& [w, h] : std::vector<std::array<int, 2>>{{9, 8}, {8, 9}, {4, 4}, {5, 6}})
        for (int p : {0, 1}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " parity " +
                         std::to_string(p));
            const Bitmap24 picture = NoisePicture(w, h, w * h + p);
            Bitmap24 merged = picture;
            // A threshold of 1000 puts the limit far above any colour difference, so every block
            // merges fully.
            MergeBlocks(merged, p, 1000);
            // Last column reached is the last anchor plus 1; e.g. width 9, parity 0: 2·2 + 0 + 1 =
            // 5.
            const int lastX = 2 * (w / 2 - 2) + p + 1, lastY = 2 * (h / 2 - 2) + p + 1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool reached = x >= p && x <= lastX && y >= p && y <= lastY;
                    if (!reached) {
                        EXPECT_EQ(merged.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
                        continue;
                    }
                    // Steps back to the block's anchor, which holds the same mean as every pixel
                    // of its block.
                    const int ax = x - (x - p) % 2, ay = y - (y - p) % 2;
                    EXPECT_EQ(merged.Pixel(x, y), merged.Pixel(ax, ay)) << x << "," << y;
                }
        }
}

// Several passes in one wave give what the passes one after the other give, for
// either first parity, a last pass cut short or not, odd and even sizes, and the
// picture taller than the rows the wave moves on by.
TEST(MergeBlocks, SeveralPassesInOneWaveMatchPassesOneByOne) {
    struct Case {
        int w, h, firstParity, passes, lastPassRows;
    };
    const Case cases[] = {
        {37, 83, 0, 36, -1}, {37, 83, 1, 7, -1}, {40, 61, 0, 5, 12}, {40, 61, 1, 4, 0},
        {33, 90, 1, 9, 100}, {3, 3, 0, 4, -1},   {2, 41, 1, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + ", from parity " +
                     std::to_string(c.firstParity) + ", " + std::to_string(c.passes) +
                     " passes, last " + std::to_string(c.lastPassRows));
        const Bitmap24 picture = PatchyPicture(c.w, c.h, static_cast<uint32_t>(c.w * c.h), 12);
        MergePlanes wave(picture), single(picture);
        wave.MergeSeveral(c.firstParity, c.passes, 40, c.lastPassRows);
        for (int k = 0; k < c.passes; ++k)
            single.Merge((c.firstParity + k) % 2, 40, k == c.passes - 1 ? c.lastPassRows : -1);
        Bitmap24 waveOut = picture, singleOut = picture;
        wave.StoreInto(waveOut);
        single.StoreInto(singleOut);
        EXPECT_TRUE(waveOut == singleOut);
        // Change is required only when the picture has at least one block (both sides 4 or more)
        // and the last pass's row count is not 0.
        if (c.w >= 4 && c.h >= 4 && c.lastPassRows != 0) {
            EXPECT_FALSE(waveOut == picture);
        }
    }
}

TEST(MergeBlocks, MeansRoundUpOnlyPastHalfAndRedCountsDouble) {
    struct Case {
        std::array<Rgb, 4> block;  // A, B, C, E
        int threshold;
        std::array<Rgb, 4> expected;
    };
    const Rgb a{100, 100, 100};
    const Case cases[] = {
        // All four: sums 400 + 1 + 2 + 3 = 406, 406 div 4 = 101 remainder 2, not past 2.
        {{a, Rgb{101, 100, 100}, Rgb{102, 100, 100}, Rgb{103, 100, 100}},
         30,
         {Rgb{101, 100, 100}, Rgb{101, 100, 100}, Rgb{101, 100, 100}, Rgb{101, 100, 100}}},
        // Limit 30 + 10 - 25 = 15: red 8 away counts 16 (kept), green 14 away merges.
        {{a, Rgb{108, 100, 100}, Rgb{100, 114, 100}, Rgb{100, 100, 115}},
         30,
         {Rgb{100, 107, 100}, Rgb{108, 100, 100}, Rgb{100, 107, 100}, Rgb{100, 100, 115}}},
        // Three: 100 + 101 + 101 = 302, remainder 2 past 1, so 101.
        {{a, Rgb{101, 100, 100}, Rgb{101, 100, 100}, Rgb{0, 0, 0}},
         30,
         {Rgb{101, 100, 100}, Rgb{101, 100, 100}, Rgb{101, 100, 100}, Rgb{0, 0, 0}}},
        // A threshold whose limit is 0 or less merges nothing, not even equal colours.
        {{a, a, a, a}, 15, {a, a, a, a}},
    };
    for (const Case& c : cases) {
        // A 4 × 4 picture gives half less 2 = 0, so parity 0 has exactly one block at (0, 0).
        Bitmap24 image(4, 4);  // one block on the unshifted grid
        image.SetPixel(0, 0, c.block[0]);
        image.SetPixel(1, 0, c.block[1]);
        image.SetPixel(0, 1, c.block[2]);
        image.SetPixel(1, 1, c.block[3]);
        MergeBlocks(image, 0, c.threshold);
        EXPECT_EQ(image.Pixel(0, 0), c.expected[0]);
        EXPECT_EQ(image.Pixel(1, 0), c.expected[1]);
        EXPECT_EQ(image.Pixel(0, 1), c.expected[2]);
        EXPECT_EQ(image.Pixel(1, 1), c.expected[3]);
    }
}

TEST(BilateralPainting, ReportsEveryPassWhileTheParametersWindowIsHidden) {
    for (const bool visible : {false, true})
        for (const int strength : {0, 6}) {
            Rig rig;
            rig.state.Busy = true;
            rig.host.previewVisible = visible;
            EffectContext context = rig.Context({35, 255, strength, 140, 0});
            Bitmap24 s = PatchyPicture(20, 20, 1), d;
            BilateralPainting(s, d, 2, 2, context, PaintDots::Off);
            // Hidden, a strength of s reports s + 1 times; visible, it never reports.
            EXPECT_EQ(rig.host.reports, visible ? 0 : strength + 1);
        }
}

TEST(BilateralPainting, AStopBeforeTheCopyLeavesWhite) {
    Rig rig;
    rig.state.StopRequested = true;
    EffectContext context = rig.Context({35, 0, 30, 140, 0});
    // The stop is already set, so the routine returns at its first check, leaving a blank 50 × 40
    // picture in place of the 3 × 3 one.
    Bitmap24 s = PatchyPicture(50, 40, 2), d(3, 3);
    BilateralPainting(s, d, 1, 1, context, PaintDots::On);
    EXPECT_TRUE(d == Bitmap24(50, 40));
}

TEST(BilateralPainting, AStopDuringTheMergesKeepsThemUnfinished) {
    const Bitmap24 picture = PatchyPicture(60, 44, 8);
    for (int passesDone : {0, 1, 4}) {
        Rig rig, reference;
        rig.state.Busy = reference.state.Busy = true;
        // Report k comes before merge pass k, so passes 0 to k − 1 are done when the stop lands.
        rig.host.stopAtReport = passesDone;  // the report before pass passesDone
        EffectContext context = rig.Context({60, 255, 9, 200, 0});
        context.Finishing.SoftenEdges = context.Finishing.Texture = true;
        Bitmap24 s = picture, d;
        BilateralPainting(s, d, 1, 1, context, PaintDots::Off);

        // The same steps by hand, without brightness, sharpening or finishing.
        Bitmap24 expected = picture;
        SoftenImage(expected);
        ChangeSaturation(expected, 15, reference.progress);
        EnhanceLocalContrast(expected, 25, context.SourceMeanColour, reference.progress);
        // The expected picture stops after the merges, since a stopped run returns without
        // brightness, sharpening or finishing.
        for (int i = 0; i < passesDone; ++i) MergeBlocks(expected, i % 2, 60);
        EXPECT_TRUE(d == expected) << passesDone;
    }
}

TEST(BilateralPainting, RefusesPicturesBeyondTheLimits) {
    Rig rig;
    EffectContext context = rig.Context({35, 0, 3, 140, 0});
    // 32768 pixels wide must raise ImageLimitError; 15002 rows must raise IndexError.
    Bitmap24 wide(32768, 1), tall(1, 15002), d;
    EXPECT_THROW(BilateralPainting(wide, d, 1, 1, context, PaintDots::On), ImageLimitError);
    EXPECT_THROW(BilateralPainting(tall, d, 1, 1, context, PaintDots::On), IndexError);
}

// ---- RecursiveMedian ---------------------------------------------------------------------

TEST(RecursiveMedian, UniformPictureStaysTheSame) {
    for (const auto& [w, h] : std::vector<std::array<int, 2>>{{1, 1}, {2, 2}, {1, 7}, {40, 30}}) {
        Bitmap24 image(w, h);
        image.Fill(Rgb{12, 200, 77});
        Rig rig;
        EXPECT_TRUE(RecursiveMedian(image, 3, rig.progress) == image);
        EXPECT_TRUE(RecursiveMedian(image, 5, rig.progress) == image);
    }
}

TEST(RecursiveMedian, EvenCountsAverageTheSamplesAtHalfAndHalfPlusOne) {
    auto row = [](std::vector<uint8_t> greys, int w, int h) {
        Bitmap24 image(w, h);
        for (int i = 0; i < w * h; ++i) image.SetPixel(i % w, i / w, Rgb{greys[i], 0, 0});
        return image;
    };
    auto reds = [](const Bitmap24& image) {
        std::vector<int> out;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) out.push_back(image.Pixel(x, y).r);
        return out;
    };
    Rig rig;
    // One pixel wide, two high: two samples, the last stands in for the missing third.
    EXPECT_EQ(reds(RecursiveMedian(row({10, 20}, 1, 2), 3, rig.progress)),
              (std::vector<int>{20, 20}));
    // 2 x 2: every window holds all four; samples 2 and 3 give (30 + 40) div 2.
    EXPECT_EQ(reds(RecursiveMedian(row({40, 10, 30, 20}, 2, 2), 3, rig.progress)),
              (std::vector<int>{35, 35, 35, 35}));
    // 3 x 2: corners hold four samples, the middle column six (samples 3 and 4).
    EXPECT_EQ(reds(RecursiveMedian(row({1, 2, 3, 4, 5, 6}, 3, 2), 3, rig.progress)),
              (std::vector<int>{4, 4, 5, 4, 4, 5}));
    // 1 x 3 with window 3: three samples in the middle (odd), two at the ends.
    EXPECT_EQ(reds(RecursiveMedian(row({9, 3, 6}, 1, 3), 3, rig.progress)),
              (std::vector<int>{9, 6, 6}));
}

TEST(RecursiveMedian, AStopLeavesTheRemainingColumnsWhite) {
    const Bitmap24 picture = PatchyPicture(300, 20, 6);
    Rig whole;
    const Bitmap24 full = RecursiveMedian(picture, 3, whole.progress);
    for (int stopAt : {0, 1, 127, 128, 129, 200, 299}) {
        Rig rig;
        // Columns before stopAt are finished and the rest are white, even over a destination
        // already full of noise; the stopping poll makes stopAt + 1 events.
        rig.host.stopAtEvent = stopAt;  // the poll before column stopAt
        Bitmap24 reused = NoisePicture(300, 20, 1);
        RecursiveMedianInto(picture, 3, rig.progress, reused);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(reused.Pixel(x, y), x < stopAt ? full.Pixel(x, y) : kWhite)
                    << stopAt << ": " << x << "," << y;
        EXPECT_EQ(rig.host.events, stopAt + 1);
    }
    // In place: the picture is read whole before any column changes.
    Rig inPlace;
    Bitmap24 same = picture;
    // The in-place call must give the same result as a separate destination.
    RecursiveMedianInto(same, 3, inPlace.progress, same);
    EXPECT_TRUE(same == full);
}

TEST(RecursiveMedian, RefusesAWindowBelowOnePixelAndTooWidePictures) {
    Rig rig;
    EXPECT_THROW(RecursiveMedian(Bitmap24(3, 3), -2, rig.progress), IndexError);
    EXPECT_THROW(RecursiveMedian(Bitmap24(32768, 1), 3, rig.progress), ImageLimitError);
    // A window wider than the picture sees the whole picture.
    const Bitmap24 picture = PatchyPicture(5, 4, 3);
    // A half-width of 5 already reaches every pixel of a 5 × 4 picture from anywhere, so any
    // larger window gives the same result.
    EXPECT_TRUE(RecursiveMedian(picture, 1001, rig.progress) ==
                RecursiveMedian(picture, 11, rig.progress));
}

TEST(CountingSortBytes, SortsBothWays) {
    std::vector<uint8_t> values;
    uint32_t s = 5;
    // 300 multiples of 6 below 240, so most values repeat; direction 1 sorts upward, 0 downward.
    for (int i = 0; i < 300; ++i) values.push_back(static_cast<uint8_t>(Next(s) % 40 * 6));
    std::vector<uint8_t> up = values, down = values, expected = values;
    CountingSortBytes(up, 1);
    CountingSortBytes(down, 0);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(up, expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(down, expected);
    std::vector<uint8_t> empty;
    CountingSortBytes(empty, 1);
    EXPECT_TRUE(empty.empty());
}

// ---- The paintings' steps -----------------------------------------------------------------

TEST(MedianBilateralPainting, IsMedianSharpenThenPaintingWithoutDots) {
    const Bitmap24 picture = PatchyPicture(70, 50, 9);
    for (int size : {1, 5, 10}) {
        Rig rig, reference;
        EffectContext context = rig.Context({35, size, 5, 140, 0});
        EffectContext refContext = reference.Context({35, size, 5, 140, 0});
        Bitmap24 got = picture;
        MedianBilateralPainting(got, PassNumbers{1, 2}, PassNumbers{2, 2}, context);

        Bitmap24 c = picture, expected;
        // Window size + 1 with pass 1 of 2, then painting as pass 2 of 2 with no dots.
        MedianFilter(picture, c, size + 1, 1, 2, reference.progress);
        Sharpen(c);
        LiteralBilateralPainting(c, expected, 2, 2, refContext, false);
        EXPECT_TRUE(got == expected) << size;
    }
}

TEST(RecursiveMedianPainting, SameAsTheLiteralStepsAndNoMedianAtSlot0Zero) {
    const Bitmap24 picture = PatchyPicture(45, 38, 10);
    for (const std::array<int, 5> slots :
         {std::array<int, 5>{5, 30, 60, 140, 0}, std::array<int, 5>{0, 30, 60, 140, 0},
          std::array<int, 5>{7, 0, 100, 20, 0}, std::array<int, 5>{10, 255, 0, 255, 0}}) {
        SCOPED_TRACE(slots[0]);
        Rig rig, reference;
        EffectContext context = rig.Context(slots);
        // Softening and texture are turned on only in the seven-round case.
        context.Finishing.SoftenEdges = context.Finishing.Texture = slots[0] == 7;
        Bitmap24 work = picture, result = picture;
        RecursiveMedianPainting(work, result, context);

        Bitmap24 a = picture;
        ChangeSaturation(a, (slots[2] - 50) * 2, reference.progress);
        ChangeBrightness(a, slots[3] - 127);
        for (int i = 1; i <= slots[0]; ++i) {
            // Round 6 uses a window of 5, every other round 3; slot 0 at 0 runs no median at all.
            Bitmap24 c = LiteralRecursiveMedian(a, i == 6 ? 5 : 3, reference.progress);
            Sharpen(c);
            Sharpen(c);
            a = c;
        }
        // Selective contrast runs only for a positive slot 1.
        if (slots[1] > 0) SelectiveContrast(a, slots[1], context.SourceMeanColour);
        Bitmap24 expected;
        CopyAndFinish(a, expected, context.Finishing);
        EXPECT_TRUE(result == expected);
    }
}

TEST(RecursiveMedianPainting, AStopWithRoundsLeftEndsWhite) {
    Rig rig;
    rig.state.Busy = true;
    // Events: one per row of the saturation, then one per column of each median.
    rig.host.stopAtEvent = 30 + 10;
    // With 3 rounds, event 40 falls inside the first median, so rounds remain and the result is
    // left blank.
    EffectContext context = rig.Context({3, 0, 50, 127, 0});
    Bitmap24 work = PatchyPicture(40, 30, 11), result;
    RecursiveMedianPainting(work, result, context);
    EXPECT_TRUE(result == Bitmap24(40, 30));
}

TEST(Paintings, TinyPicturesGiveAPictureOfTheirSize) {
    for (const auto& [w, h] :
         std::vector<std::array<int, 2>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1, 6}, {6, 1}, {3, 5}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Bitmap24 picture = PatchyPicture(w, h, 1);
        Rig rig;
        EffectContext context = rig.Context({35, 0, 30, 140, 0}, w, h);
        context.Finishing.SoftenEdges = context.Finishing.Texture = true;
        Bitmap24 a = picture, c;
        BilateralPainting(a, c, 1, 1, context, PaintDots::On);
        EXPECT_EQ(c.Width(), w);
        EXPECT_EQ(c.Height(), h);
        context.Slots = {35, 10, 30, 140, 0};
        Bitmap24 b = picture;
        MedianBilateralPainting(b, PassNumbers{1, 2}, PassNumbers{2, 2}, context);
        EXPECT_EQ(b.Width(), w);
        EXPECT_EQ(b.Height(), h);
        context.Slots = {10, 255, 100, 0, 0};
        Bitmap24 work = picture, result;
        RecursiveMedianPainting(work, result, context);
        EXPECT_EQ(result.Width(), w);
        EXPECT_EQ(result.Height(), h);
    }
}

}  // namespace
}  // namespace vm
