// The emergence mosaics: the fast mosaics against the literal transcription in
// LiteralEmergenceMosaics (pixels, generator state, outcome and every call to the
// host), and what the comparison alone would not pin down: the attempts per step,
// the stop after 800 rejections on the smallest pictures, the triangle fill.
#include "effects/paint/EmergenceMosaics.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Host.h"
#include "core/Progress.h"
#include "tests/effects/ImageDifference.h"
#include "tests/effects/LiteralEmergenceMosaics.h"
#include "tests/effects/SketchTestSupport.h"

namespace vm {
namespace {

using testing::DescribeDifference;
using testing::PhotoLike;
using testing::Uniform;

using Routine =
    std::function<EmergenceOutcome(Bitmap24&, Bitmap24&, EffectContext&, const EmergenceOptions&)>;

struct Style {
    const char* name;
    Routine fast, literal;
};

const std::array<Style, 2> kStyles = {
    Style{"polygons", [](auto& s, auto& d, auto& c, auto& o) { return RandomPolygons(s, d, c, o); },
          [](auto& s, auto& d, auto& c, auto& o) { return literal::RandomPolygons(s, d, c, o); }},
    Style{"triangles",
          [](auto& s, auto& d, auto& c, auto& o) { return ShadedTriangles(s, d, c, o); },
          [](auto& s, auto& d, auto& c, auto& o) { return literal::ShadedTriangles(s, d, c, o); }},
};

// Writes down every call in order; can ask for a stop on the n-th event processing.
class LoggingHost : public Host {
  public:
    explicit LoggingHost(RunState& state) : state_(state) {}
    void ProcessEvents() override {
        ++events;
        if (events == StopAtEvent) state_.StopRequested = true;
    }
    bool PreviewVisible() const override { return Visible; }
    void ShowInPreview(const Bitmap24& image) override {
        Log.push_back("preview " + std::to_string(image.Data()[image.ByteCount() / 2]));
    }
    void PreviewProgressLine(int x) override { Log.push_back("line " + std::to_string(x)); }
    void DrawIntoResult(const Bitmap24& image) override {
        Log.push_back("result " + std::to_string(image.Data()[image.ByteCount() / 3]));
    }
    void ShowProgress(const ProgressEvent& e) override {
        Log.push_back((e.Finished ? "finished" : "progress " + std::to_string(e.Position)) +
                      " events " + std::to_string(events));
    }

    bool Visible = false;
    int StopAtEvent = 0;
    int events = 0;
    std::vector<std::string> Log;

  private:
    RunState& state_;
};

struct Settings {
    std::array<int, 5> slots{100, 0, 30, 5, 40};
    bool busy = true;
    bool visible = false;
    bool manualBrush = false;
    bool max = false;
    bool quiet = false;
    int stopAtEvent = 0;
    bool resultOfOtherSize = false;  // the main window's result differs from the picture
};

struct Outcome {
    Bitmap24 picture, source;
    uint32_t seed = 0;
    bool gaveUp = false, stopRequested = false;
    std::vector<std::string> log;
};

Outcome Draw(const Routine& routine, const Bitmap24& source, const Settings& setup) {
    RunState state{.Busy = setup.busy, .Quiet = setup.quiet};
    LoggingHost host(state);
    host.Visible = setup.visible;
    host.StopAtEvent = setup.stopAtEvent;
    ProgressSink sink(state, host);
    Random rng(4711);
    EffectContext context{.Rng = rng, .Progress = sink, .Slots = setup.slots};
    context.ManualBrushActive = setup.manualBrush;
    context.SourceWidth = source.Width() + (setup.resultOfOtherSize ? 1 : 0);
    context.SourceHeight = source.Height();
    context.SourceMeanColour = MeanColour{120, 110, 90};
    Outcome out;
    out.source = source;
    out.picture = source;
    const EmergenceOutcome result =
        routine(out.source, out.picture, context, EmergenceOptions{.MaxAttempts = setup.max});
    out.seed = rng.Seed();
    out.gaveUp = result.GaveUp;
    out.stopRequested = state.StopRequested;
    out.log = std::move(host.Log);
    return out;
}

void ExpectSame(const Outcome& fast, const Outcome& literal) {
    EXPECT_TRUE(fast.picture == literal.picture)
        << DescribeDifference(fast.picture, literal.picture);
    EXPECT_TRUE(fast.source == literal.source);
    EXPECT_EQ(fast.seed, literal.seed);
    EXPECT_EQ(fast.gaveUp, literal.gaveUp);
    EXPECT_EQ(fast.stopRequested, literal.stopRequested);
    EXPECT_EQ(fast.log, literal.log);
}

// Random pictures and slot sets, run and preview, hidden and visible window, "MAX",
// the manual brush, the smallest pictures: the fast mosaics lay exactly the literal
// shapes and make the same calls.
TEST(EmergenceMosaics, FastEqualsLiteral) {
    struct Case {
        int w, h;
        Settings setup;
    };
    const std::vector<Case> cases = {
        {64, 48, {}},
        {64, 48, {.busy = false, .visible = true}},
        {90, 70, {.slots = {0, 10, 100, 0, 0}, .max = true}},
        {50, 80, {.slots = {255, 0, 0, 30, 10}}},                       // slot 4 below slot 3
        {71, 53, {.slots = {40, 0, 60, 0, 255}, .manualBrush = true}},  // shapes above 500
        {61, 47, {.slots = {130, 4, 10, 15, 180}, .visible = true, .quiet = true}},
        {61, 47, {.slots = {20, 2, 50, 2, 30}, .resultOfOtherSize = true}},
        {1, 1, {}},
        {2, 2, {}},
        {2, 2, {.visible = true}},
        {120, 1, {}},
        {1, 40, {}},
        {9, 7, {.slots = {100, 0, 30, 200, 200}}},  // smaller than every shape
        {30,
         20,
         {.slots = {100, 0, 30, 240, 255}}},  // shapes of 501..530 laid untested, 500 tested
    };
    for (const Style& style : kStyles)
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(std::string(style.name) + " case " + std::to_string(i));
            const Bitmap24 source = PhotoLike(c.w, c.h, static_cast<uint32_t>(i + 3));
            ExpectSame(Draw(style.fast, source, c.setup), Draw(style.literal, source, c.setup));
        }
}

// A stop at the first poll, in the middle and late: the same shapes stay, the
// report (110, 100) returns the display to idle, nothing follows it.
TEST(EmergenceMosaics, StopsWhereTheLiteralMosaicStops) {
    const Bitmap24 source = PhotoLike(70, 50, 9);
    for (const Style& style : kStyles)
        for (const bool visible : {false, true}) {
            const Outcome whole = Draw(style.fast, source, {.visible = visible});
            int total = 0;
            {
                RunState state{.Busy = true};
                LoggingHost counter(state);
                counter.Visible = visible;
                ProgressSink sink(state, counter);
                Random rng(1);
                EffectContext context{.Rng = rng, .Progress = sink, .Slots = Settings{}.slots};
                Bitmap24 a = source, b = source;
                style.fast(a, b, context, {});
                total = counter.events;
            }
            for (const int stopAt : {1, total / 2, total * 9 / 10}) {
                SCOPED_TRACE(std::string(style.name) + " stop at event " + std::to_string(stopAt) +
                             " of " + std::to_string(total) + (visible ? " visible" : ""));
                const Settings setup{.visible = visible, .stopAtEvent = stopAt};
                const Outcome fast = Draw(style.fast, source, setup);
                ExpectSame(fast, Draw(style.literal, source, setup));
                EXPECT_FALSE(fast.picture == whole.picture);
                EXPECT_FALSE(fast.gaveUp);
                ASSERT_FALSE(fast.log.empty());
                EXPECT_EQ(fast.log.back().rfind("finished", 0), 0u);
            }
        }
}

// The attempts per step, counted on a black 1 x 1 picture where no seed is ever found
// (every attempt draws 76 positions, two numbers each): k1 = 2 below 2040 x 1540, per =
// (7000 - s) div (1315 - 5 x slot 1) from s = 6999 down, three times as many with "MAX",
// one attempt per step while the drawing-parameters window is visible.
TEST(EmergenceMosaics, AttemptsPerStep) {
    const Bitmap24 black = Uniform(1, 1, kBlack);
    // The generator's state after `draws` draws from 1969, by squaring its step.
    auto drawsAfter = [](long long draws) {
        LcgJump result, power = LcgJump::Steps(1);
        for (; draws > 0; draws >>= 1, power = power.Then(power))
            if (draws & 1) result = result.Then(power);
        return result(1969);
    };
    struct Case {
        int iterations;
        bool max, visible;
        int lastStepAttempts;  // at s = 0
    };
    for (const Case c : {Case{80, false, false, 15}, Case{80, true, false, 43},
                         Case{80, false, true, 1}, Case{255, false, false, 351}}) {
        for (const Style& style : kStyles) {
            if (c.iterations == 255 && &style != &kStyles[1]) continue;  // one is enough: slow
            const int base = style.name == std::string("polygons") ? kPolygonBase : kTriangleBase;
            const int total = c.iterations * 128 + base;
            const int k1 = c.visible ? 0 : 2;
            long long attempts = 0;
            int last = 0;
            for (int s = total; s >= 0; --s) {
                const int per = s < 7000 ? (7000 - s) / (1315 - 5 * c.iterations) : 0;
                last = (c.max ? 3 : 1) * per * k1 + 1;
                attempts += last;
            }
            ASSERT_EQ(last, c.lastStepAttempts);
            const Outcome out = Draw(style.fast, black,
                                     {.slots = {255, c.iterations, 0, 0, 0},
                                      .busy = !c.visible,
                                      .visible = c.visible,
                                      .max = c.max});
            EXPECT_EQ(out.seed, drawsAfter(attempts * 76 * 2))
                << style.name << " slot 1 " << c.iterations << (c.max ? " MAX" : "");
            EXPECT_TRUE(out.picture == black);
            EXPECT_FALSE(out.gaveUp);
        }
    }
}

// On a 1 x 1 picture every shape collapses to nothing; on one row or one column the
// triangles fill nothing (the bottom row and the right boundary are never filled). The
// shapes are rejected until 800 in a row end the mosaic through StopRequested: the
// picture stays black.
TEST(EmergenceMosaics, DegenerateShapesEndAfter800Rejections) {
    struct Case {
        size_t style;
        int w, h;
    };
    for (const Case c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{1, 120, 1}, Case{1, 1, 40}}) {
        const Style& style = kStyles[c.style];
        SCOPED_TRACE(std::string(style.name) + " " + std::to_string(c.w) + " x " +
                     std::to_string(c.h));
        const Outcome out = Draw(style.fast, Uniform(c.w, c.h, kWhite), {});
        EXPECT_TRUE(out.gaveUp);
        EXPECT_TRUE(out.stopRequested);
        EXPECT_TRUE(out.picture == Uniform(c.w, c.h, kBlack));
        EXPECT_EQ(out.log.back().rfind("finished", 0), 0u);
    }
    // A 2 x 2 picture gets colour; the triangles leave its last row and column black.
    const Bitmap24 small = PhotoLike(2, 2, 5);
    const Outcome polygons = Draw(kStyles[0].fast, small, {});
    EXPECT_FALSE(polygons.picture.Pixel(1, 1) == kBlack);
    const Outcome triangles = Draw(kStyles[1].fast, small, {});
    EXPECT_FALSE(triangles.picture.Pixel(0, 0) == kBlack);
    for (auto [x, y] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
        EXPECT_EQ(triangles.picture.Pixel(x, y), kBlack) << x << " " << y;
}

// The triangle fill against its literal reading on random triangles, many reaching
// outside the target; plus the named cases: three vertices on a row fill nothing, a
// horizontal top edge is filled by the lower part, and the bottom row and the right
// boundary stay unfilled.
TEST(EmergenceMosaics, ShadeTriangle) {
    Random r(77);
    for (int i = 0; i < 3000; ++i) {
        ShadedTriangle t;
        for (ShadeVertex& v : t)
            v = {r.Draw(90) - 20, r.Draw(70) - 15, static_cast<float>(r.Draw(256)),
                 static_cast<float>(r.Draw(256)), static_cast<float>(r.Draw(256))};
        if (i % 7 == 0) t[1].y = t[0].y;
        if (i % 11 == 0) t[2].y = t[1].y = t[0].y;
        Bitmap24 fast(50, 40), literal(50, 40);
        ShadeTriangle(fast, t);
        literal::ShadeTriangle(literal, t);
        ASSERT_TRUE(fast == literal)
            << "triangle " << i << ": " << DescribeDifference(fast, literal);
    }
    Bitmap24 flat(20, 20);
    ShadeTriangle(flat, {ShadeVertex{1, 5, 0, 0, 0}, ShadeVertex{18, 5, 0, 0, 0},
                         ShadeVertex{9, 5, 0, 0, 0}});
    EXPECT_TRUE(flat == Uniform(20, 20, kWhite));

    // (0, 0) red, (10, 0) green, (0, 10) blue: rows 0..9, row y from column 0 to 9 - y.
    Bitmap24 corner(12, 12);
    ShadeTriangle(corner, {ShadeVertex{0, 0, 255, 0, 0}, ShadeVertex{10, 0, 0, 255, 0},
                           ShadeVertex{0, 10, 0, 0, 255}});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(corner.Pixel(x, y) == kWhite, !(y < 10 && x <= 9 - y)) << x << " " << y;
    EXPECT_EQ(corner.Pixel(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(corner.Pixel(0, 9).b, 229);  // 255 x 9 / 10, truncated
}

// Slots outside their sliders' ranges are refused before anything is drawn.
TEST(EmergenceMosaics, RefusesSlotsOutsideTheirRanges) {
    for (const Style& style : kStyles)
        for (const std::array<int, 5> slots :
             {std::array<int, 5>{256, 80, 30, 25, 130}, std::array<int, 5>{100, 300, 30, 25, 130},
              std::array<int, 5>{100, 80, 101, 25, 130}, std::array<int, 5>{100, 80, 30, -1, 130},
              std::array<int, 5>{100, 80, 30, 25, 1000}}) {
            RunState state{.Busy = true};
            HeadlessHost host;
            ProgressSink sink(state, host);
            Random rng(1);
            EffectContext context{.Rng = rng, .Progress = sink, .Slots = slots};
            Bitmap24 source = PhotoLike(30, 30, 1), out(5, 5);
            EXPECT_THROW(style.fast(source, out, context, {}), OverflowError) << style.name;
            EXPECT_EQ(out.Width(), 5);
            EXPECT_EQ(rng.Seed(), 1u);
        }
}

}  // namespace
}  // namespace vm
