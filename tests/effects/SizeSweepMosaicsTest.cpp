// The size-sweep mosaics: the fast sweep against the literal transcription in
// LiteralSizeSweepMosaics (pixels, generator state and every call to the host), and
// the behaviours of the definition that the comparison alone would not pin down.
#include "effects/paint/SizeSweepMosaics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Host.h"
#include "core/Progress.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/effects/LiteralSizeSweepMosaics.h"
#include "tests/effects/SketchTestSupport.h"

namespace vm {
namespace {

using testing::PhotoLike;
using testing::Uniform;

using Routine = std::function<void(const Bitmap24&, Bitmap24&, EffectContext&)>;

struct Shape {
    const char* name;
    Routine fast, literal;
};

const std::array<Shape, 2> kShapes = {
    Shape{"squares", [](auto& s, auto& d, auto& c) { ColouredSquares(s, d, c); },
          [](auto& s, auto& d, auto& c) { literal::ColouredSquares(s, d, c); }},
    Shape{"circles", [](auto& s, auto& d, auto& c) { ColouredCircles(s, d, c); },
          [](auto& s, auto& d, auto& c) { literal::ColouredCircles(s, d, c); }},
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
        Log.push_back("preview " + std::to_string(image.Data()[0]));
    }
    void PreviewProgressLine(int x) override { Log.push_back("line " + std::to_string(x)); }
    void DrawIntoResult(const Bitmap24& image) override {
        Log.push_back("result " + std::to_string(image.Width()) + " " +
                      std::to_string(image.Data()[image.ByteCount() / 2]));
    }
    void RecentreImages() override { Log.push_back("centre"); }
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
    std::array<int, 5> slots{65, 100, 55, 15, 180};
    bool busy = true;
    bool visible = false;
    bool manualBrush = false;
    int stopAtEvent = 0;
    uint32_t seed = 4711;
};

struct Outcome {
    Bitmap24 picture;
    uint32_t seed = 0;
    bool busyAfter = false;
    std::vector<std::string> log;
};

Outcome Draw(const Routine& routine, const Bitmap24& source, const Settings& setup) {
    RunState state{.Busy = setup.busy};
    LoggingHost host(state);
    host.Visible = setup.visible;
    host.StopAtEvent = setup.stopAtEvent;
    ProgressSink sink(state, host);
    Random rng(setup.seed);
    EffectContext context{.Rng = rng, .Progress = sink, .Slots = setup.slots};
    context.ManualBrushActive = setup.manualBrush;
    Outcome out;
    out.picture = Bitmap24(3, 3);
    out.picture.Fill(kBlack);
    routine(source, out.picture, context);
    out.seed = rng.Seed();
    out.busyAfter = state.Busy;
    out.log = std::move(host.Log);
    return out;
}

void ExpectSame(const Outcome& fast, const Outcome& literal) {
    EXPECT_TRUE(fast.picture == literal.picture);
    EXPECT_EQ(fast.seed, literal.seed);
    EXPECT_EQ(fast.busyAfter, literal.busyAfter);
    EXPECT_EQ(fast.log, literal.log);
}

// The photograph of the test data, cut to w x h from its top left corner.
Bitmap24 PhotoCrop(int w, int h) {
    const Bitmap24 photo =
        LoadImageFile(std::string(VELLUMAIRE_TEST_DATA_DIR) + "/photos/chelsea_96x72.png").Image;
    Bitmap24 crop(w, h);
    for (int y = 0; y < h; ++y) std::copy_n(photo.Row(y), 3 * static_cast<size_t>(w), crop.Row(y));
    return crop;
}

// Random pictures, tiny ones and a real photograph, slot sets and seeds, run and
// preview, hidden and visible window, the manual brush: the fast sweep lays exactly
// the literal stamps.
TEST(SizeSweepMosaics, FastEqualsLiteral) {
    struct Case {
        int w, h;
        Settings setup;
        bool photo = false;
    };
    const std::vector<Case> cases = {
        {61, 47, {}},
        {61, 47, {.busy = false, .visible = true}},
        {40, 90, {.slots = {0, 255, 100, 0, 0}}},                    // smallest sizes only, the cap
        {90, 33, {.slots = {255, 30, 0, 255, 255}, .busy = false}},  // the largest sizes
        {77, 77, {.slots = {20, 180, 80, 40, 120}, .manualBrush = true}},
        {53, 64, {.slots = {5, 255, 50, 200, 60}, .visible = true}},  // slot 3 above slot 4
        {2, 2, {}},
        {2, 9, {.busy = false}},
        {150, 2, {.slots = {0, 255, 50, 0, 255}}},
        {3, 3, {.slots = {0, 255, 50, 0, 0}, .seed = 1}},
        {5, 4, {.slots = {30, 200, 50, 0, 20}, .busy = false, .seed = 99}},
        {95, 71, {}, true},  // the photograph, odd sizes, factory values
        {95, 71, {.slots = {0, 255, 100, 0, 40}, .seed = 7}, true},
        {64,
         72,
         {.slots = {10, 120, 30, 30, 90}, .busy = false, .visible = true, .seed = 123},
         true},
    };
    for (const Shape& shape : kShapes)
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(std::string(shape.name) + " case " + std::to_string(i));
            const Bitmap24 source =
                c.photo ? PhotoCrop(c.w, c.h) : PhotoLike(c.w, c.h, static_cast<uint32_t>(i + 3));
            ExpectSame(Draw(shape.fast, source, c.setup), Draw(shape.literal, source, c.setup));
        }
}

// A stop before any stamp, in the middle of a size and just before the end: the same
// stamps stay, nothing follows (no saturation, no final report), busy stays set.
TEST(SizeSweepMosaics, StopsWhereTheLiteralSweepStops) {
    const Bitmap24 source = PhotoLike(70, 50, 9);
    for (const Shape& shape : kShapes)
        for (const bool visible : {false, true}) {
            RunState state{.Busy = true};
            LoggingHost counter(state);
            counter.Visible = visible;
            ProgressSink sink(state, counter);
            Random rng(4711);
            EffectContext context{.Rng = rng, .Progress = sink, .Slots = Settings{}.slots};
            Bitmap24 out;
            shape.fast(source, out, context);
            const int total = counter.events;
            for (const int stopAt : {1, 2, total / 2, total - 60}) {
                SCOPED_TRACE(std::string(shape.name) + " stop at event " + std::to_string(stopAt) +
                             " of " + std::to_string(total) + (visible ? " visible" : ""));
                const Settings setup{.visible = visible, .stopAtEvent = stopAt};
                const Outcome fast = Draw(shape.fast, source, setup);
                ExpectSame(fast, Draw(shape.literal, source, setup));
                EXPECT_TRUE(fast.busyAfter);
                const Outcome whole = Draw(shape.fast, source, {.visible = visible});
                EXPECT_FALSE(fast.picture == whole.picture);
                // The final report (100, 100) never comes.
                auto reports = [](const Outcome& o) {
                    return std::count_if(o.log.begin(), o.log.end(), [](const std::string& l) {
                        return l.rfind("progress", 0) == 0 || l.rfind("finished", 0) == 0;
                    });
                };
                EXPECT_LT(reports(fast), reports(whole));
                // With the window hidden the stopped picture goes to the result last.
                if (!visible) {
                    EXPECT_EQ(fast.log.back().rfind("result", 0), 0u);
                }
            }
        }
}

// Factory values of "Pixelation" on 1024 x 768 with slot 1 at 100: sizes 39 down to 5,
// 1502 stamps at size 39, 6302 at size 20, the capped 100,001 at size 5. During a run
// every stamp lets events through once, after the size's own report and events.
TEST(SizeSweepMosaics, StampCountsPerSize) {
    const Bitmap24 source = Uniform(1024, 768, Rgb{90, 120, 150});
    const Outcome out = Draw(kShapes[0].fast, source, {});
    std::vector<int> events;  // the events count at each size's report
    for (const std::string& line : out.log)
        if (line.rfind("progress", 0) == 0 || line.rfind("finished", 0) == 0)
            events.push_back(std::stoi(line.substr(line.find("events ") + 7)));
    // The opening report, one per size 39..5, the final one.
    ASSERT_EQ(events.size(), 1u + 35u + 1u);
    auto stampsOfSize = [&](int j) {
        const size_t k = 1 + static_cast<size_t>(39 - j);
        return events[k + 1] - events[k] - 1;
    };
    EXPECT_EQ(stampsOfSize(39), 1502);
    EXPECT_EQ(stampsOfSize(20), 6302);
    // After the last size the saturation change lets events through once per row.
    EXPECT_EQ(stampsOfSize(5) - 768, 100001);
}

// The live preview (busy clear) lays three times the stamps of a small count and
// processes no events per stamp.
TEST(SizeSweepMosaics, PreviewTriplesSmallCounts) {
    // Sizes 42 and 43 on 30 x 30: (900 div j^2) is 0, so N = 1 and a run lays N + 1 = 2
    // stamps per size, the preview 3 N + 1 = 4; every stamp draws twice from Random(29).
    const Bitmap24 source = Uniform(30, 30, Rgb{90, 120, 150});
    const Settings run{.slots = {65, 100, 55, 200, 200}};
    Settings preview = run;
    preview.busy = false;
    auto after = [](int draws) {
        Random r(4711);
        for (int i = 0; i < draws; ++i) r.Draw(29);
        return r.Seed();
    };
    EXPECT_EQ(Draw(kShapes[0].fast, source, run).seed, after(2 * 2 * 2));
    EXPECT_EQ(Draw(kShapes[0].fast, source, preview).seed, after(2 * 4 * 2));
}

// A white source: the squares give a white picture; the circles keep their rims, the
// white darkened by 10.
TEST(SizeSweepMosaics, WhiteSourceGivesWhitePicture) {
    const Bitmap24 white = Uniform(80, 60, kWhite);
    const Settings settings{.slots = {0, 255, 50, 0, 40}};
    EXPECT_TRUE(Draw(kShapes[0].fast, white, settings).picture == white);
    const Bitmap24 circles = Draw(kShapes[1].fast, white, settings).picture;
    int rims = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const Rgb p = circles.Pixel(x, y);
            if (p == Rgb{245, 245, 245})
                ++rims;
            else
                EXPECT_EQ(p, kWhite);
        }
    EXPECT_GT(rims, 0);
}

// Pictures under 2 pixels wide or high pass through: Random(W - 1) would have no range.
TEST(SizeSweepMosaics, PicturesUnderTwoPixelsPassThrough) {
    for (const Shape& shape : kShapes)
        for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 40}, std::pair{40, 1}}) {
            const Bitmap24 source = PhotoLike(w, h, 2);
            const Outcome out = Draw(shape.fast, source, {});
            EXPECT_TRUE(out.picture == source) << shape.name << " " << w << " x " << h;
            EXPECT_EQ(out.seed, 4711u);
            EXPECT_FALSE(out.busyAfter);
        }
}

// Slot values that would overflow the stamp count or give a size of 0 or 1 are
// refused before the output is touched.
TEST(SizeSweepMosaics, RefusesOverflowAndZeroSizes) {
    const Bitmap24 source = PhotoLike(300, 300, 4);
    for (const Shape& shape : kShapes)
        for (const std::array<int, 5> slots :
             {std::array<int, 5>{65, 1000000, 55, 0, 0}, std::array<int, 5>{65, 100, 55, -10, 0},
              std::array<int, 5>{65, 100, 55, 0, -20},
              std::array<int, 5>{65, 100, 2000000, 0, 0}}) {
            RunState state{.Busy = true};
            HeadlessHost host;
            ProgressSink sink(state, host);
            Random rng(1);
            EffectContext context{.Rng = rng, .Progress = sink, .Slots = slots};
            Bitmap24 out(5, 5);
            EXPECT_THROW(shape.fast(source, out, context), OverflowError) << shape.name;
            EXPECT_EQ(out.Width(), 5);
        }
}

}  // namespace
}  // namespace vm
