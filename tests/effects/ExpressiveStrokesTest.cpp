// The brush stroke engine: the fast engine against the literal transcription in
// LiteralExpressiveStrokes (pixels, generator state and every call to the host),
// and the behaviours its callers rely on.
#include "effects/paint/ExpressiveStrokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Errors.h"
#include "core/Host.h"
#include "core/KernelDispatch.h"
#include "core/Progress.h"
#include "tests/effects/LiteralExpressiveStrokes.h"
#include "tests/effects/SketchTestSupport.h"

namespace vm {
namespace {

using testing::PhotoLike;
using testing::Uniform;

// A host that writes down every call, in order, and can ask for a stop on the
// n-th event processing.
class LoggingHost : public Host {
  public:
    explicit LoggingHost(RunState& state) : state_(state) {}
    void ProcessEvents() override {
        Log.push_back("events");
        if (++events_ == StopAtEvent) state_.StopRequested = true;
    }
    bool PreviewVisible() const override { return Visible; }
    void ShowInPreview(const Bitmap24& image) override {
        Log.push_back("preview " + std::to_string(image.Width()));
    }
    void PreviewProgressLine(int x) override { Log.push_back("line " + std::to_string(x)); }
    void RepaintResult() override { Log.push_back("repaint"); }
    void ShowProgress(const ProgressEvent& e) override {
        Log.push_back("progress " + std::to_string(e.Starting) + std::to_string(e.Finished) + " " +
                      std::to_string(e.Position));
        Progress.push_back(e);
    }
    int Events() const { return events_; }

    bool Visible = false;
    int StopAtEvent = 0;
    std::vector<std::string> Log;
    std::vector<ProgressEvent> Progress;

  private:
    RunState& state_;
    int events_ = 0;
};

// Who calls the engine decides what it reports: Painting 1's edge layer the grid as
// the third quarter of its bar, Painting 8 both phases of each pass and its stages in
// the preview, a caller without a bar nothing.
enum class Caller { EdgeLayer, Painting8, Silent };

StrokeReports ReportsFor(Caller caller, int pass) {
    switch (caller) {
        case Caller::EdgeLayer:
            return {.GridPart = 3, .Parts = 4};
        case Caller::Painting8:
            return {
                .SweepPart = 2 * pass - 1, .GridPart = 2 * pass, .Parts = 4, .ShowStages = true};
        case Caller::Silent:
            break;
    }
    return {};
}

struct Options {
    std::array<int, 5> slots{90, 110, 25, 140, 50};
    Caller caller = Caller::EdgeLayer;
    bool customBrush = false;
    bool visible = false;
    int stopAtEvent = 0;
    uint32_t incomingSeed = 4711;
};

// A tip for the custom-brush cases: a dark, shaded ellipse on white, not square,
// so that its stretch and turns are visible in the strokes.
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

struct Outcome {
    Bitmap24 picture;
    uint32_t seed = 0;
    std::vector<std::string> log;
    std::vector<ProgressEvent> progress;
};

using Engine = std::function<void(const Bitmap24&, Bitmap24&, int, int, int, int, EffectContext&,
                                  const StrokeReports&)>;

Outcome Paint(const Engine& engine, const Bitmap24& source, const Bitmap24& start, int size,
              int cellStrokes, int chance, int pass, const Options& setup = {}) {
    RunState state{.Busy = true};
    LoggingHost host(state);
    host.Visible = setup.visible;
    host.StopAtEvent = setup.stopAtEvent;
    ProgressSink sink(state, host);
    Random rng(setup.incomingSeed);
    EffectContext context{.Rng = rng, .Progress = sink, .Slots = setup.slots};
    if (setup.customBrush) context.Brush = &CustomBrush();
    Outcome out{start, 0, {}, {}};
    engine(source, out.picture, size, cellStrokes, chance, pass, context,
           ReportsFor(setup.caller, pass));
    out.seed = rng.Seed();
    out.log = std::move(host.Log);
    out.progress = std::move(host.Progress);
    return out;
}

const Engine kFast = [](const Bitmap24& s, Bitmap24& d, int size, int cells, int chance, int pass,
                        EffectContext& c, const StrokeReports& r) {
    ExpressiveStrokes(s, d, size, cells, chance, pass, c, r);
};
const Engine kLiteral = [](const Bitmap24& s, Bitmap24& d, int size, int cells, int chance,
                           int pass, EffectContext& c, const StrokeReports& r) {
    literal::ExpressiveStrokes(s, d, size, cells, chance, pass, c, r);
};

Bitmap24 Noise(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16),
                               static_cast<uint8_t>(s >> 8)});
        }
    return image;
}

// Soft gradients with a few hard steps: flat areas (long cooldowns, good matches)
// next to edges (detail, rejected candidates).
Bitmap24 Smooth(int w, int h) {
    Bitmap24 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool step = (x / 13 + y / 17) % 2 == 0;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(step ? 200 - x % 40 : 60 + y % 30),
                               static_cast<uint8_t>(100 + (x + y) % 50),
                               static_cast<uint8_t>(step ? 30 : 220 - x % 20)});
        }
    return image;
}

enum class Kind { Noise, Photo, Smooth };

Bitmap24 Picture(Kind kind, int w, int h, uint32_t seed) {
    switch (kind) {
        case Kind::Noise:
            return Noise(w, h, seed);
        case Kind::Photo:
            return PhotoLike(w, h, seed);
        case Kind::Smooth:
            return Smooth(w, h);
    }
    return {};
}

void ExpectSame(const Outcome& fast, const Outcome& slow, const std::string& what) {
    EXPECT_TRUE(fast.picture == slow.picture) << what;
    EXPECT_EQ(fast.seed, slow.seed) << what;
    EXPECT_EQ(fast.log, slow.log) << what;
}

struct Case {
    Kind kind;
    int w, h;
    int size, cellStrokes, chance, pass;
    Options setup;
};

TEST(ExpressiveStrokes, MatchesTheLiteralEngine) {
    const Options painting1;  // the edge layer of "Painting 1": slots of style 4
    const Options factory8{.slots = {50, 25, 70, 85, 215}, .caller = Caller::Painting8};
    const Options custom{
        .slots = {50, 200, 0, 85, 215}, .caller = Caller::Painting8, .customBrush = true};
    const Options visible{
        .slots = {50, 25, 100, 85, 215}, .caller = Caller::Painting8, .visible = true};
    const Options loose{.slots = {0, 255, 0, 0, 0}, .caller = Caller::Painting8};
    const std::vector<Case> cases = {
        {Kind::Photo, 64, 48, 10, 100, 100, 2, painting1},
        {Kind::Noise, 64, 48, 10, 100, 100, 2, painting1},
        {Kind::Smooth, 70, 55, 10, 100, 100, 2, painting1},
        {Kind::Photo, 57, 43, 11, 30, 104, 1, factory8},
        {Kind::Smooth, 66, 61, 5, 7, 110, 1, factory8},
        {Kind::Noise, 40, 37, 3, 4, 98, 2, factory8},
        {Kind::Photo, 33, 35, 2, 2, 120, 1, factory8},
        {Kind::Smooth, 41, 30, 4, 12, 150, 2, loose},
        {Kind::Photo, 90, 70, 27, 199, 104, 1, factory8},
        {Kind::Photo, 90, 84, 40, 437, 110, 1, loose},
        {Kind::Smooth, 80, 80, 14, 40, 140, 2, custom},
        {Kind::Noise, 50, 44, 9, 20, 100, 1, custom},
        {Kind::Photo, 61, 45, 8, 10, 110, 1, visible},
        {Kind::Smooth, 61, 45, 8, 10, 110, 2, visible},
        {Kind::Photo, 1, 1, 10, 100, 100, 2, painting1},
        {Kind::Noise, 2, 2, 2, 5, 110, 1, factory8},
        {Kind::Photo, 75, 1, 6, 5, 120, 1, factory8},
        {Kind::Photo, 1, 66, 6, 5, 120, 2, loose},
        {Kind::Noise, 19, 25, 10, 100, 100, 2, painting1},  // narrower than two brush sides
        {Kind::Photo, 30, 12, 8, 3, 200, 1, loose},
    };
    for (const bool baseline : {false, true}) {
        ForceBaselineKernels(baseline);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const Bitmap24 source = Picture(c.kind, c.w, c.h, static_cast<uint32_t>(i));
            // Painted over the source itself and over another picture.
            for (const Bitmap24& start : {source, PhotoLike(c.w, c.h, 100 + i)}) {
                const std::string what = "case " + std::to_string(i) +
                                         (baseline ? ", baseline kernels" : "") +
                                         (&start == &source ? "" : ", other destination");
                ExpectSame(
                    Paint(kFast, source, start, c.size, c.cellStrokes, c.chance, c.pass, c.setup),
                    Paint(kLiteral, source, start, c.size, c.cellStrokes, c.chance, c.pass,
                          c.setup),
                    what);
            }
        }
    }
    ForceBaselineKernels(false);
}

TEST(ExpressiveStrokes, StopsKeepTheStrokesDrawnSoFar) {
    const Bitmap24 source = PhotoLike(80, 60, 3);
    for (const Caller caller : {Caller::EdgeLayer, Caller::Painting8}) {
        const Options plain{.caller = caller};
        const Outcome whole = Paint(kFast, source, source, 10, 100, 100, 2, plain);
        // Phase 2 processes events once per row of cells and once at the end: a stop two
        // rows of cells before the end. In the sweep: the event after its second repaint
        // (row 45). Event 2 comes while the brushes are turned.
        const int total =
            static_cast<int>(std::count(whole.log.begin(), whole.log.end(), "events"));
        int sweepStop = 0, repaints = 0;
        for (const std::string& call : whole.log) {
            if (call == "events") ++sweepStop;
            if (call == "repaint" && ++repaints == 2) break;
        }
        ++sweepStop;  // the events call that follows that repaint
        for (const int stopAt : {total - 2, sweepStop, 2}) {
            Options stopping = plain;
            stopping.stopAtEvent = stopAt;
            const Outcome fast = Paint(kFast, source, source, 10, 100, 100, 2, stopping);
            const std::string what =
                std::string(caller == Caller::EdgeLayer ? "edge layer" : "Painting 8") +
                ", stop at event " + std::to_string(stopAt) + " of " + std::to_string(total);
            ExpectSame(fast, Paint(kLiteral, source, source, 10, 100, 100, 2, stopping), what);
            EXPECT_FALSE(fast.picture == whole.picture) << what;
            EXPECT_EQ(fast.picture == source, stopAt == 2) << what;
            // Only a stop among the cells is reported, as the end of the work.
            const bool reported = !fast.progress.empty() && fast.progress.back().Finished;
            EXPECT_EQ(reported, stopAt == total - 2) << what;
        }
    }
    // A stop asked before the call changes nothing, not even the generator.
    RunState state{.Busy = true, .StopRequested = true};
    LoggingHost host(state);
    ProgressSink sink(state, host);
    Random rng(77);
    EffectContext context{.Rng = rng, .Progress = sink, .Slots = {90, 110, 25, 140, 50}};
    Bitmap24 destination = source;
    ExpressiveStrokes(source, destination, 10, 100, 100, 2, context);
    EXPECT_TRUE(destination == source);
    EXPECT_EQ(rng.Seed(), 77u);
    EXPECT_TRUE(host.Log.empty());
}

// The generator as the sweep draws it on a flat picture (detail 0 everywhere):
// two draws per pixel, and two more for the jitter of every accepted stroke.
uint32_t FlatSweepSeed(int w, int h, int chance, int restart, bool accepted) {
    Random rng(Random::kEffectSeed);
    int cooldown = 0;
    for (int i = 0; i < w * h; ++i) {
        rng.Draw(1);
        if (cooldown > 0) --cooldown;
        const int r = rng.Draw(chance);
        if (r < 97 || cooldown != 0 || !accepted) continue;
        cooldown = restart;
        rng.Draw(14);
        rng.Draw(14);
    }
    return rng.Seed();
}

TEST(ExpressiveStrokes, FlatSourceDrawsOnlyWhenTheChanceReaches98) {
    const Bitmap24 flat = Uniform(50, 40, Rgb{90, 140, 200});
    const Bitmap24 white = Uniform(50, 40, kWhite);
    // No candidates at all: nothing painted, two draws per pixel.
    for (const int chance : {0, 50, 97}) {
        const Outcome out = Paint(kFast, flat, white, 10, 100, chance, 2);
        EXPECT_TRUE(out.picture == white) << chance;
        EXPECT_EQ(out.seed, FlatSweepSeed(50, 40, chance, 0, false)) << chance;
    }
    // Chance 98: about one pixel in 98 is a candidate; its footprint is uniform, so
    // the error is 0 and every candidate strokes and starts a cooldown.
    const Outcome some = Paint(kFast, flat, white, 10, 100, 98, 2);
    EXPECT_FALSE(some.picture == white);
    EXPECT_EQ(some.seed, FlatSweepSeed(50, 40, 98, 33 - 110 / 8, true));
    // With a negative limit (precision above 125) every candidate is rejected and
    // draws no jitter; nothing reaches the grid either.
    const Outcome none =
        Paint(kFast, flat, white, 10, 100, 255, 2, Options{.slots = {90, 110, 200, 140, 50}});
    EXPECT_TRUE(none.picture == white);
    EXPECT_EQ(none.seed, FlatSweepSeed(50, 40, 255, 0, false));
}

TEST(ExpressiveStrokes, GridNeedsTwoBrushSides) {
    // Only the grid reads the cell strokes: below two brush sides in either direction
    // they make no difference; above, they do.
    for (const auto& [w, h, differs] : std::vector<std::tuple<int, int, bool>>{
             {19, 60, false}, {60, 19, false}, {20, 20, true}, {60, 45, true}}) {
        const Bitmap24 source = PhotoLike(w, h, 9);
        const Outcome none = Paint(kFast, source, source, 10, 0, 100, 2);
        const Outcome many = Paint(kFast, source, source, 10, 2500, 100, 2);
        EXPECT_EQ(none.picture == many.picture, !differs) << w << " x " << h;
    }
}

TEST(ExpressiveStrokes, OddSizesActAsTheNextEvenSize) {
    const Bitmap24 source = PhotoLike(60, 50, 5);
    for (const int odd : {1, 3, 5, 11, 27}) {
        const Outcome a = Paint(kFast, source, source, odd, 20, 110, 1);
        const Outcome b = Paint(kFast, source, source, odd + 1, 20, 110, 1);
        EXPECT_TRUE(a.picture == b.picture) << odd;
        EXPECT_EQ(a.seed, b.seed) << odd;
    }
}

TEST(ExpressiveStrokes, CustomBrushServesBothPasses) {
    const Bitmap24 source = PhotoLike(60, 50, 6);
    const Options custom{.customBrush = true};
    EXPECT_TRUE(Paint(kFast, source, source, 12, 30, 110, 1, custom).picture ==
                Paint(kFast, source, source, 12, 30, 110, 2, custom).picture);
    EXPECT_FALSE(Paint(kFast, source, source, 12, 30, 110, 1).picture ==
                 Paint(kFast, source, source, 12, 30, 110, 2).picture);
    // A chosen custom brush without a picture falls back to the stock tip.
    BrushState empty{.UseCustomBrush = true, .CustomBrush = {}};
    RunState state{.Busy = true};
    LoggingHost host(state);
    ProgressSink sink(state, host);
    Random rng(1);
    EffectContext context{.Rng = rng, .Progress = sink, .Slots = Options{}.slots, .Brush = &empty};
    Bitmap24 destination = source;
    ExpressiveStrokes(source, destination, 12, 30, 110, 1, context);
    EXPECT_TRUE(destination == Paint(kFast, source, source, 12, 30, 110, 1).picture);
}

TEST(ExpressiveStrokes, RepeatsWhateverTheIncomingGenerator) {
    const Bitmap24 source = PhotoLike(50, 40, 8);
    const Outcome a = Paint(kFast, source, source, 10, 100, 100, 2, Options{.incomingSeed = 1});
    const Outcome b =
        Paint(kFast, source, source, 10, 100, 100, 2, Options{.incomingSeed = 987654});
    EXPECT_TRUE(a.picture == b.picture);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_FALSE(a.picture == source);
}

TEST(ExpressiveStrokes, ArgumentsOutsideTheLimitsAreRefused) {
    const Bitmap24 source = PhotoLike(12, 10, 2);
    const Bitmap24 tiny = PhotoLike(6, 5, 2);
    struct Bad {
        int size, cellStrokes, pass, width;
    };
    for (const Bad& bad : std::vector<Bad>{{0, 10, 1, 12},
                                           {-2, 10, 1, 12},
                                           {257, 10, 1, 12},
                                           {258, 10, 1, 12},
                                           {10, -1, 1, 12},
                                           {10, 2501, 1, 12},
                                           {10, 10, 0, 12},
                                           {10, 10, 3, 12},
                                           {10, 10, 1, 13}}) {
        RunState state{.Busy = true};
        LoggingHost host(state);
        ProgressSink sink(state, host);
        Random rng(5);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = Options{}.slots};
        Bitmap24 destination = PhotoLike(bad.width, 10, 4);
        const Bitmap24 before = destination;
        EXPECT_THROW(ExpressiveStrokes(source, destination, bad.size, bad.cellStrokes, 100,
                                       bad.pass, context),
                     ImageLimitError)
            << bad.size << " " << bad.cellStrokes << " " << bad.pass << " " << bad.width;
        EXPECT_TRUE(destination == before);
        EXPECT_EQ(rng.Seed(), 5u);
    }
    // A precision slot so far below 0 that the scaled ink leaves 32 bits.
    {
        RunState state{.Busy = true};
        LoggingHost host(state);
        ProgressSink sink(state, host);
        Random rng(5);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = {90, 110, -50000000, 140, 50}};
        Bitmap24 destination = source;
        EXPECT_THROW(ExpressiveStrokes(source, destination, 10, 10, 100, 1, context),
                     OverflowError);
        EXPECT_TRUE(destination == source);
    }
    // The largest brush and cell count are accepted (255 is raised to 256).
    const Outcome largest = Paint(kFast, tiny, tiny, 255, 2500, 200, 1);
    EXPECT_TRUE(largest.picture == Paint(kLiteral, tiny, tiny, 256, 2500, 200, 1).picture);
}

// The reports a hidden drawing-parameters window sees, as ReportProgress turns them
// into display events.
std::vector<ProgressEvent> Expected(const std::vector<std::array<int, 4>>& reports) {
    RunState busy{.Busy = true};
    std::vector<ProgressEvent> events;
    for (const auto& r : reports)
        if (auto e = ComputeProgress(busy, r[0], r[1], r[2], r[3])) events.push_back(*e);
    return events;
}

bool SameEvents(const std::vector<ProgressEvent>& a, const std::vector<ProgressEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Starting != b[i].Starting || a[i].Finished != b[i].Finished ||
            a[i].Position != b[i].Position)
            return false;
    return true;
}

TEST(ExpressiveStrokes, ProgressReportsFollowTheCaller) {
    const int w = 45, h = 33, size = 10;
    const Bitmap24 source = PhotoLike(w, h, 12);
    // Painting 8, second pass: rows of the sweep as pass 3 of 4, cells as pass 4 of 4.
    std::vector<std::array<int, 4>> painting8;
    for (int y = 0; y < h; y += 10) painting8.push_back({y, h, 3, 4});
    for (int gy = h / size - 1; gy >= 1; --gy)
        for (int gx = w / size - 1; gx >= 1; --gx) painting8.push_back({h - gy * size, h, 4, 4});
    const Outcome a =
        Paint(kFast, source, source, size, 20, 110, 2, Options{.caller = Caller::Painting8});
    EXPECT_TRUE(SameEvents(a.progress, Expected(painting8)));
    // The edge layer of Painting 1: the cells only, as pass 3 of 4.
    std::vector<std::array<int, 4>> painting1;
    for (int gy = h / size - 1; gy >= 1; --gy)
        for (int gx = w / size - 1; gx >= 1; --gx) painting1.push_back({h - gy * size, h, 3, 4});
    const Outcome b =
        Paint(kFast, source, source, size, 20, 110, 2, Options{.caller = Caller::EdgeLayer});
    EXPECT_TRUE(SameEvents(b.progress, Expected(painting1)));
    ASSERT_FALSE(b.progress.empty());
    // A caller without a bar: nothing.
    EXPECT_TRUE(Paint(kFast, source, source, size, 20, 110, 2, Options{.caller = Caller::Silent})
                    .progress.empty());
}

}  // namespace
}  // namespace vm
