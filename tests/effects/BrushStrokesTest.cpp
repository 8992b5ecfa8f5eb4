// The brushstroke paintings: RandomStrokes against its literal transcription in
// LiteralBrushStrokes (pixels, generator state and every call to the host), its caps
// and limits, and ExpressivePainting as the two stroke-engine passes between its
// contrast steps.
#include "effects/paint/BrushStrokes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/Host.h"
#include "core/Neighbourhood.h"
#include "core/Progress.h"
#include "core/StockPictures.h"
#include "effects/paint/ExpressiveStrokes.h"
#include "tests/effects/LiteralBrushStrokes.h"
#include "tests/effects/SketchTestSupport.h"

namespace vm {
namespace {

using testing::PhotoLike;
using testing::Uniform;

// Writes down every call in order; can ask for a stop on the n-th event processing.
class LoggingHost : public Host {
  public:
    explicit LoggingHost(RunState& state) : state_(state) {}
    void ProcessEvents() override {
        ++events;
        Log.push_back("events");
        if (events == StopAtEvent) state_.StopRequested = true;
    }
    bool PreviewVisible() const override { return Visible; }
    void ShowInPreview(const Bitmap24& image) override {
        Log.push_back("preview " + std::to_string(image.Data()[image.ByteCount() / 2]));
    }
    void PreviewProgressLine(int x) override { Log.push_back("line " + std::to_string(x)); }
    void RepaintResult() override { Log.push_back("repaint"); }
    void ShowProgress(const ProgressEvent& e) override {
        Log.push_back("progress " + std::to_string(e.Finished) + " " + std::to_string(e.Position));
    }

    bool Visible = false;
    int StopAtEvent = 0;
    int events = 0;
    std::vector<std::string> Log;

  private:
    RunState& state_;
};

// A dark, shaded ellipse on white, not square, so that its stretch and turns show.
const BrushState& CustomBrush() {
    static const BrushState brush = [] {
        BrushState b;
        b.UseCustomBrush = true;
        b.CustomBrush = Bitmap24(60, 38);
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 60; ++x) {
                const int dx = x - 30, dy = y - 19;
                const int r2 = dx * dx * 4 + dy * dy * 9;
                const auto v = static_cast<uint8_t>(r2 < 3200 ? 20 + r2 / 16 : 255);
                b.CustomBrush.SetPixel(x, y, Rgb{v, static_cast<uint8_t>(255 - v), v});
            }
        return b;
    }();
    return brush;
}

struct Settings {
    std::array<int, 5> slots{4, 20, 50, 30, 190};  // lo, hi, amount, edge, precision
    RandomStrokesOptions options{.FirstPhase = true, .Ground = kBrushstrokeGround};
    bool customBrush = false;
    bool visible = false;
    bool quiet = false;
    bool busy = true;
    int stopAtEvent = 0;
    int outputWidth = 0;  // the output's size as passed in; 0: the source's
    int outputHeight = 0;
};

struct Outcome {
    Bitmap24 picture, source;
    uint32_t seed = 0;
    bool busyAfter = false;
    std::vector<std::string> log;
};

template <typename Routine>
Outcome Paint(Routine routine, const Bitmap24& source, const Settings& setup) {
    RunState state{.Busy = setup.busy, .Quiet = setup.quiet};
    LoggingHost host(state);
    host.Visible = setup.visible;
    host.StopAtEvent = setup.stopAtEvent;
    ProgressSink sink(state, host);
    Random rng(4711);
    EffectContext context{.Rng = rng, .Progress = sink, .Slots = setup.slots};
    context.Stock = &StockPictures::Shared();
    context.SourceMeanColour = MeanColour{120, 110, 90};
    if (setup.customBrush) context.Brush = &CustomBrush();
    Outcome out;
    out.source = source;
    out.picture = Bitmap24(setup.outputWidth ? setup.outputWidth : source.Width(),
                           setup.outputHeight ? setup.outputHeight : source.Height());
    const auto& v = setup.slots;
    routine(out.source, out.picture, v[0], v[1], v[2], v[3], v[4], context, setup.options);
    out.seed = rng.Seed();
    out.busyAfter = state.Busy;
    out.log = std::move(host.Log);
    return out;
}

void Fast(Bitmap24& s, Bitmap24& d, int a, int b, int c, int e, int p, EffectContext& x,
          const RandomStrokesOptions& o) {
    RandomStrokes(s, d, a, b, c, e, p, x, o);
}
void Literal(Bitmap24& s, Bitmap24& d, int a, int b, int c, int e, int p, EffectContext& x,
             const RandomStrokesOptions& o) {
    literal::RandomStrokes(s, d, a, b, c, e, p, x, o);
}

void ExpectSame(const Outcome& fast, const Outcome& literal) {
    EXPECT_TRUE(fast.picture == literal.picture);
    EXPECT_TRUE(fast.source == literal.source);
    EXPECT_EQ(fast.seed, literal.seed);
    EXPECT_EQ(fast.busyAfter, literal.busyAfter);
    EXPECT_EQ(fast.log, literal.log);
}

// Random pictures and slot sets: even and odd tips, strokes across every border,
// both ends of the precision, "X 2", "MAX", the ground and opening phase of the
// painting and of the frame, the custom brush, the preview, the quiet flag.
TEST(RandomStrokes, FastEqualsLiteral) {
    struct Case {
        int w, h;
        Settings setup;
    };
    const RandomStrokesOptions frame{.Ground = Rgb{10, 80, 200}};
    const std::vector<Case> cases = {
        {60, 45, {}},
        {37, 29, {.slots = {0, 12, 90, 60, 255}}},  // theta 0, A 1024
        {41, 52, {.slots = {10, 16, 70, 100, 0}}},  // theta 25, A 514
        {50, 40, {.slots = {6, 9, 100, 30, 150}, .options = {.DoubleSize = true}}},
        {33,
         47,
         {.slots = {3, 10, 20, 255, 200}, .options = {.FirstPhase = true, .MaxStrokes = true}}},
        {45, 45, {.slots = {2, 18, 60, 30, 190}, .options = frame}},
        {58, 31, {.slots = {4, 15, 50, 30, 190}, .customBrush = true}},
        {40, 40, {.slots = {4, 14, 50, 30, 120}, .visible = true}},
        {40, 30, {.slots = {4, 14, 50, 0, 230}, .options = frame, .quiet = true}},
        {30, 30, {.slots = {20, 8, 50, 30, 190}}},  // lo above hi: hi serves as both
        {36, 28, {.slots = {4, 14, 50, 30, 190}, .outputWidth = 90, .outputHeight = 7}},
        {12, 70, {.slots = {0, 25, 100, 30, 100}}},  // tips wider than the picture
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Case& c = cases[i];
        const Bitmap24 source = PhotoLike(c.w, c.h, static_cast<uint32_t>(i + 11));
        const Outcome fast = Paint(Fast, source, c.setup);
        ExpectSame(fast, Paint(Literal, source, c.setup));
        EXPECT_FALSE(fast.picture == source);
    }
}

// Flat pictures where no position qualifies (a white source on the painting's ground:
// the red channels agree everywhere): the first pair drawn is taken every time.
TEST(RandomStrokes, NoQualifyingPositionTakesTheFirstDraw) {
    for (const Rgb colour : {kWhite, Rgb{90, 90, 90}}) {
        const Bitmap24 flat = Uniform(30, 24, colour);
        for (const int precision : {100, 245}) {
            Settings setup{.slots = {4, 12, 40, 30, precision}};
            ExpectSame(Paint(Fast, flat, setup), Paint(Literal, flat, setup));
        }
    }
}

TEST(RandomStrokes, TinyPictures) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 9}, std::pair{17, 1}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Bitmap24 source = PhotoLike(w, h, 3);
        const Settings setup{.slots = {4, 10, 100, 60, 190}};
        const Outcome fast = Paint(Fast, source, setup);
        ExpectSame(fast, Paint(Literal, source, setup));
        EXPECT_EQ(fast.picture.Width(), w);
        EXPECT_EQ(fast.picture.Height(), h);
    }
}

// Stops in the set-up, at the first events of the strokes, at a tip change and late:
// the same strokes stay, the edge pass does not run and busy stays set.
TEST(RandomStrokes, StopsWhereTheLiteralPainterStops) {
    const Bitmap24 source = PhotoLike(48, 36, 5);
    Settings whole{.slots = {4, 16, 80, 60, 190}};
    const int total = [&] {
        RunState state{.Busy = true};
        LoggingHost host(state);
        ProgressSink sink(state, host);
        Random rng(1);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = whole.slots};
        Bitmap24 s = source, d;
        RandomStrokes(s, d, 4, 16, 80, 60, 190, context, whole.options);
        return host.events;
    }();
    ASSERT_GT(total, 8);
    for (const int stopAt : {1, 2, 5, total / 2, total - 1}) {
        SCOPED_TRACE("stop at event " + std::to_string(stopAt) + " of " + std::to_string(total));
        Settings setup = whole;
        setup.stopAtEvent = stopAt;
        const Outcome fast = Paint(Fast, source, setup);
        ExpectSame(fast, Paint(Literal, source, setup));
        EXPECT_TRUE(fast.busyAfter);
    }
}

// A stop while a new tip is turned leaves part of the old scratch picture in the
// turned image, so the tip of that stroke shows what the strokes across the border
// left outside the picture: every event of a run whose tips overhang the picture.
TEST(RandomStrokes, StopsWhileATipTurns) {
    const Bitmap24 source = PhotoLike(26, 18, 9);
    Settings whole{.slots = {4, 22, 100, 0, 230}, .options = {.Ground = Rgb{10, 80, 200}}};
    whole.quiet = true;
    const int total = [&] {
        RunState state{.Busy = true, .Quiet = true};
        LoggingHost host(state);
        ProgressSink sink(state, host);
        Random rng(1);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = whole.slots};
        Bitmap24 s = source, d;
        RandomStrokes(s, d, 4, 22, 100, 0, 230, context, whole.options);
        return host.events;
    }();
    ASSERT_GT(total, 20);
    for (int stopAt = 1; stopAt < total; ++stopAt) {
        SCOPED_TRACE("stop at event " + std::to_string(stopAt) + " of " + std::to_string(total));
        Settings setup = whole;
        setup.stopAtEvent = stopAt;
        ExpectSame(Paint(Fast, source, setup), Paint(Literal, source, setup));
    }
}

// The largest tip is hi + 6, or hi x 194 div 100 + 5 with "X 2": 499 at hi = 255; the
// total stroke area is capped at 700,000,000, three times that with "MAX". Seen from
// the number of strokes counted at the first size before the first size change.
TEST(RandomStrokes, TipSizesAndStrokeAreaCaps) {
    // The first size change of a 4000 x 3000 picture with amount 100: T0 = 6e6 x 100 x 4
    // = 2.4e9, capped at 7e8; at the size 261 the budget is 7e8 div 261^2 = 10275, with
    // "MAX" 30827; with "X 2" (size 499) 2811, with both 8433.
    struct Case {
        RandomStrokesOptions options;
        int size;
        int64_t budget;
    };
    for (const Case& c : {Case{{}, 261, 10275}, Case{{.MaxStrokes = true}, 261, 30827},
                          Case{{.DoubleSize = true}, 499, 2811},
                          Case{{.DoubleSize = true, .MaxStrokes = true}, 499, 8433}}) {
        EXPECT_EQ(kMaxStrokeArea * (c.options.MaxStrokes ? 3 : 1) / (int64_t{c.size} * c.size),
                  c.budget);
    }
    // On a small picture with the slots at their extremes the tip still fits its 500
    // rows and the painting ends; "X 2" and "MAX" change it.
    const Bitmap24 source = PhotoLike(24, 20, 8);
    Settings plain{.slots = {255, 255, 100, 255, 255}};
    Settings both = plain;
    both.options.DoubleSize = both.options.MaxStrokes = true;
    const Outcome a = Paint(Fast, source, plain), b = Paint(Fast, source, both);
    EXPECT_FALSE(a.picture == b.picture);
    ExpectSame(b, Paint(Literal, source, both));
}

TEST(RandomStrokes, RefusesSizesOutsideTheTipLimits) {
    const Bitmap24 source = PhotoLike(20, 20, 1);
    for (const std::array<int, 5> slots :
         {std::array<int, 5>{4, 256, 50, 30, 190}, std::array<int, 5>{-1, 20, 50, 30, 190},
          std::array<int, 5>{4, 20, 50, 30, 300}}) {
        Settings setup{.slots = slots};
        EXPECT_THROW(Paint(Fast, source, setup), ImageLimitError);
    }
    Settings huge{.slots = {4, 20, 2000000, 30, 190}};
    EXPECT_THROW(Paint(Fast, source, huge), OverflowError);
}

// The custom brush changes the strokes (it serves every tip change); chosen without a
// picture it leaves the stock tips.
TEST(RandomStrokes, CustomBrushServesEveryTipChange) {
    const Bitmap24 source = PhotoLike(50, 40, 21);
    Settings stock{.slots = {4, 16, 80, 30, 190}};
    Settings custom = stock;
    custom.customBrush = true;
    EXPECT_FALSE(Paint(Fast, source, stock).picture == Paint(Fast, source, custom).picture);
    // A chosen custom brush without a picture falls back to the stock tips.
    RunState state{.Busy = true};
    HeadlessHost host;
    ProgressSink sink(state, host);
    Random rng(1);
    EffectContext context{.Rng = rng, .Progress = sink, .Slots = stock.slots};
    context.SourceMeanColour = MeanColour{120, 110, 90};
    const BrushState empty{.UseCustomBrush = true, .CustomBrush = {}};
    context.Brush = &empty;
    Bitmap24 s = source, d(source.Width(), source.Height());
    RandomStrokes(s, d, 4, 16, 80, 30, 190, context, stock.options);
    EXPECT_TRUE(d == Paint(Fast, source, stock).picture);
}

// ExpressivePainting is the contrast step, two engine passes with a sharpening between
// them and the contrast step on the result; with slot 4 at 0 the second pass is left out.
TEST(ExpressivePainting, IsTheEnginePassesBetweenContrastSteps) {
    const Bitmap24 source = PhotoLike(64, 48, 6);
    for (const std::array<int, 5> slots :
         {std::array<int, 5>{50, 25, 70, 85, 215}, std::array<int, 5>{0, 100, 30, 200, 0}}) {
        for (const bool custom : {false, true}) {
            SCOPED_TRACE(std::to_string(slots[4]) + (custom ? " custom" : ""));
            auto context = [&](Random& rng, ProgressSink& sink) {
                EffectContext c{.Rng = rng, .Progress = sink, .Slots = slots};
                c.SourceMeanColour = MeanColour{100, 120, 140};
                c.Stock = &StockPictures::Shared();
                if (custom) c.Brush = &CustomBrush();
                return c;
            };
            RunState s1{.Busy = false}, s2{.Busy = false};
            HeadlessHost host;
            ProgressSink sink1(s1, host), sink2(s2, host);
            Random r1(3), r2(3);
            EffectContext c1 = context(r1, sink1), c2 = context(r2, sink2);
            Bitmap24 a = source, b = source;
            ExpressivePainting(a, b, c1);
            EXPECT_TRUE(s1.Busy);  // the preview is hidden: the painting holds the busy flag

            Bitmap24 x = source, y = source;
            s2.Busy = true;
            EnhanceLocalContrast(x, slots[3] / 5, c2.SourceMeanColour, sink2);
            const int p = slots[0] / 4 + 15;
            const int cells = slots[2] * p * p / 256;
            ExpressiveStrokes(x, y, p, cells, slots[1] / 4 + 98, 1, c2);
            Sharpen(y);
            if (slots[4] > 0)
                ExpressiveStrokes(x, y, p * 100 / 185, cells, slots[4] / 3 + 25, 2, c2);
            EnhanceLocalContrast(y, slots[3] / 4, c2.SourceMeanColour, sink2);
            EXPECT_TRUE(b == y);
            EXPECT_TRUE(a == x);
            EXPECT_FALSE(b == source);
        }
    }
}

TEST(ExpressivePainting, StopBetweenThePassesEndsThePainting) {
    const Bitmap24 source = PhotoLike(64, 48, 6);
    RunState state{.Busy = true};
    testing::ScriptedHost host;
    ProgressSink sink(state, host);
    Random rng(1);
    EffectContext context{.Rng = rng, .Progress = sink, .Slots = {50, 25, 70, 85, 215}};
    // The engine's grid phase lets events through once per row of cells; stop in the
    // first pass's last row of cells.
    host.onEvents = [&] { state.StopRequested = host.eventsProcessed >= 12; };
    Bitmap24 s = source, d = source;
    ExpressivePainting(s, d, context);
    ASSERT_FALSE(host.progress.empty());
    EXPECT_TRUE(host.progress.back().Finished);
    EXPECT_TRUE(state.StopRequested);
}

}  // namespace
}  // namespace vm
