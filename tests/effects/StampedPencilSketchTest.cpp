// The new pencil sketch: the stamp cache and the fast stroke loop against the literal
// steps, the white and flat sources of the definition, stops, the preview, two sketches
// at once.
#include "effects/sketch/StampedPencilSketch.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "core/StockPictures.h"
#include "tests/core/filters/FilterTestSupport.h"
#include "tests/effects/LiteralStampedPencilSketch.h"
#include "tests/effects/SketchTestSupport.h"

namespace vm {
namespace {

using testing::PhotoLike;
using testing::RecordingHost;
using testing::Uniform;

struct Context {
    explicit Context(bool busy = true) { State.Busy = busy; }
    Random Rng{77};
    RunState State;
    RecordingHost HostImpl{State};
    ProgressSink Sink{State, HostImpl};
    EffectContext Effect{.Rng = Rng, .Progress = Sink, .Stock = &StockPictures::Shared()};
};

const std::vector<Bitmap24>& LiteralStamps() {
    static const std::vector<Bitmap24> stamps =
        literal::BuildPencilStrokeStamps(StockPictures::Shared().Get(StockPicture::PencilStroke),
                                         StockPictures::Shared().Get(StockPicture::PencilStroke2));
    return stamps;
}

Bitmap24 RandomPicture(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 1;
    for (size_t i = 0; i < image.ByteCount(); ++i) {
        s = s * 1103515245u + 12345u;
        image.Data()[i] = static_cast<uint8_t>(s >> 16);
    }
    return image;
}

std::string Describe(const Bitmap24& image, const NewPencilSketchValues& v) {
    return std::to_string(image.Width()) + " x " + std::to_string(image.Height()) + " with " +
           std::to_string(v.EdgeThreshold) + ", " + std::to_string(v.Iterations) + ", " +
           std::to_string(v.StrokeLength) + ", " + std::to_string(v.Abstraction) + ", " +
           std::to_string(v.ColourIntensity);
}

// Draws with both routines and compares pictures, generator, progress and events.
void ExpectSameAsLiteral(const Bitmap24& picture, const NewPencilSketchValues& v,
                         bool previewVisible = false, int stopAfterEvents = 0) {
    // The first call of the program builds the stamps, processing events as it goes; the
    // literal steps are given them built.
    PencilStrokeStamps(StockPictures::Shared());
    Context fast, slow;
    for (Context* c : {&fast, &slow}) {
        c->HostImpl.Visible = previewVisible;
        c->HostImpl.StopAfterEvents = stopAfterEvents;
    }
    Bitmap24 a, b;
    NewPencilSketch(picture, a, v, fast.Effect);
    literal::NewPencilSketch(picture, b, v, slow.Effect, LiteralStamps());
    ASSERT_EQ(a, b) << Describe(picture, v);
    EXPECT_EQ(fast.Rng.Seed(), slow.Rng.Seed()) << Describe(picture, v);
    EXPECT_EQ(fast.HostImpl.Reports, slow.HostImpl.Reports) << Describe(picture, v);
    EXPECT_EQ(fast.HostImpl.Events, slow.HostImpl.Events) << Describe(picture, v);
    EXPECT_EQ(fast.HostImpl.PreviewLines, slow.HostImpl.PreviewLines) << Describe(picture, v);
    EXPECT_EQ(fast.HostImpl.LastPreviewX, slow.HostImpl.LastPreviewX) << Describe(picture, v);
}

TEST(PencilStrokeStamps, BuiltOnceAsTheStepsRead) {
    const std::vector<Bitmap24>& stamps = PencilStrokeStamps(StockPictures::Shared());
    ASSERT_EQ(stamps.size(), 360u);
    for (int e = 0; e < 360; ++e) ASSERT_EQ(stamps[e], LiteralStamps()[e]) << "stamp " << e;
    // The same table on every later call.
    EXPECT_EQ(&PencilStrokeStamps(StockPictures::Shared()), &stamps);
}

TEST(NewPencilSketch, SameAsTheLiteralSteps) {
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 2}, {3, 3},   {7, 1},   {1, 7},
                                                    {3, 9}, {5, 4}, {17, 13}, {64, 48}, {99, 70}};
    const NewPencilSketchValues settings[] = {
        {20, 101, 25, 10, 140},  // factory values
        {0, 37, 60, 0, 255},    {255, 5, 100, 254, 0}, {7, 256, 0, 255, 90}, {60, 1, 11, 3, 200},
    };
    uint32_t seed = 1;
    for (auto [w, h] : sizes)
        for (const Bitmap24& picture : {PhotoLike(w, h, seed++), RandomPicture(w, h, seed++)})
            for (const NewPencilSketchValues& v : settings) ExpectSameAsLiteral(picture, v);
}

TEST(NewPencilSketch, SameAsTheLiteralStepsInThePreviewAndWhenStopped) {
    const Bitmap24 picture = PhotoLike(200, 200, 5);
    ExpectSameAsLiteral(picture, {20, 101, 25, 10, 140}, true);
    for (int stopAt : {1, 2, 5})
        ExpectSameAsLiteral(picture, {20, 101, 25, 10, 140}, false, stopAt);
}

// Black with scattered white pixels and every sample a shading stroke: the black ones
// darken the sheet to nothing, and the white ones (mu raised above 256) stroke onto it,
// where rule S's sum is negative and its divisions truncate toward zero.
TEST(NewPencilSketch, SameAsTheLiteralStepsWhereBrightStrokesFallOnADarkSheet) {
    Bitmap24 picture = Uniform(60, 45, kBlack);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 60; ++x)
            if ((7 * x + 3 * y) % 11 == 0) picture.SetPixel(x, y, kWhite);
    ExpectSameAsLiteral(picture, {255, 200, 10, 0, 140});
}

// A white source gives a white drawing: both rules map white to 255 there.
TEST(NewPencilSketch, WhiteSourceGivesWhite) {
    for (const NewPencilSketchValues& v :
         {NewPencilSketchValues{}, NewPencilSketchValues{0, 256, 100, 0, 0},
          NewPencilSketchValues{0, 50, 40, 0, 255}}) {
        Context ctx;
        Bitmap24 out;
        NewPencilSketch(Uniform(80, 60, kWhite), out, v, ctx.Effect);
        EXPECT_EQ(out, Uniform(80, 60, kWhite)) << v.EdgeThreshold;
    }
}

// On a flat source nothing is an edge unless T1 = 0; with A = 255 shading is off too,
// so the sheet stays white. With T1 = 0 every sample is an edge stroke at 0 or 1
// degrees: horizontal strokes only, so a column of the sheet away from the strokes'
// rows is never touched while rows are.
TEST(NewPencilSketch, FlatSourceHasEdgeStrokesOnlyWithThresholdZero) {
    const Bitmap24 flat = Uniform(90, 70, Rgb{90, 120, 60});
    Context off;
    Bitmap24 out;
    NewPencilSketch(flat, out, {1, 101, 25, 255, 140}, off.Effect);
    EXPECT_EQ(out, Uniform(90, 70, kWhite));

    Context on;
    NewPencilSketch(flat, out, {0, 30, 25, 255, 140}, on.Effect);
    EXPECT_NE(out, Uniform(90, 70, kWhite));
    // The last row and column are never stamped.
    for (int x = 0; x < 90; ++x) EXPECT_EQ(out.Pixel(x, 69), kWhite) << x;
    for (int y = 0; y < 70; ++y) EXPECT_EQ(out.Pixel(89, y), kWhite) << y;
    ExpectSameAsLiteral(flat, {0, 30, 25, 255, 140});
}

TEST(NewPencilSketch, RepeatableWhateverTheGeneratorHeld) {
    const Bitmap24 picture = PhotoLike(60, 45, 9);
    Context first, second;
    second.Rng.SetSeed(99);
    Bitmap24 a, b;
    NewPencilSketch(picture, a, {}, first.Effect);
    NewPencilSketch(picture, b, {}, second.Effect);
    EXPECT_EQ(a, b);
}

// Two sketches in two contexts at once, the first use of the stamps possibly among
// them: each draws what it draws alone.
TEST(NewPencilSketch, TwoContextsAtOnce) {
    const Bitmap24 p1 = PhotoLike(120, 90, 1), p2 = PhotoLike(90, 120, 2);
    Context alone1, alone2;
    Bitmap24 e1, e2;
    NewPencilSketch(p1, e1, {}, alone1.Effect);
    NewPencilSketch(p2, e2, {30, 60, 40, 5, 100}, alone2.Effect);
    Context c1, c2;
    Bitmap24 a1, a2;
    std::thread t1([&] { NewPencilSketch(p1, a1, {}, c1.Effect); });
    std::thread t2([&] { NewPencilSketch(p2, a2, {30, 60, 40, 5, 100}, c2.Effect); });
    t1.join();
    t2.join();
    EXPECT_EQ(a1, e1);
    EXPECT_EQ(a2, e2);
}

TEST(NewPencilSketch, ValuesFromSlotsAndLimits) {
    const NewPencilSketchValues v = NewPencilSketchValuesFromSlots({20, 100, 25, 10, 140});
    EXPECT_EQ(v.Iterations, 101);
    EXPECT_EQ(v.StrokeLength, 25);
    Context ctx;
    Bitmap24 out;
    EXPECT_THROW(NewPencilSketch(Uniform(5, 5, kWhite), out, {20, 101, 1001, 10, 140}, ctx.Effect),
                 ImageLimitError);
    EXPECT_THROW(NewPencilSketch(Bitmap24(32768, 1), out, {}, ctx.Effect), ImageLimitError);
    EXPECT_THROW(NewPencilSketch(Bitmap24(1, 15002), out, {}, ctx.Effect), IndexError);
}

// The angle index: Floor(r + 57 (arctan(gy / gx) + 1.5708)), r alone for gx = 0.
TEST(NewPencilStrokeAngle, FollowsTheEdge) {
    EXPECT_EQ(NewPencilStrokeAngle(0, 500, 0), 0);
    EXPECT_EQ(NewPencilStrokeAngle(0, -3, 1), 1);
    EXPECT_EQ(NewPencilStrokeAngle(10, 0, 0), 89);    // 57 x 1.5708 = 89.5
    EXPECT_EQ(NewPencilStrokeAngle(10, 10, 1), 135);  // 57 x 2.3562 = 134.3, + 1
    EXPECT_EQ(NewPencilStrokeAngle(-10, 10, 0), 44);  // 57 x 0.7854 = 44.8
    EXPECT_EQ(NewPencilStrokeAngle(1, 1020, 1), 180);
    EXPECT_EQ(NewPencilStrokeAngle(1, -1020, 0), 0);
}

}  // namespace
}  // namespace vm
