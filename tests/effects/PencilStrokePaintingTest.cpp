// The pencil strokes painter: the fast stamping against the literal steps on random
// pictures of awkward sizes and values, the placement search that finds nothing, stops.
#include "effects/sketch/PencilStrokePainting.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/StockPictures.h"
#include "tests/core/filters/FilterTestSupport.h"
#include "tests/effects/LiteralPencilStrokePainting.h"
#include "tests/effects/SketchTestSupport.h"

namespace vm {
namespace {

using testing::PhotoLike;
using testing::RecordingHost;
using testing::Uniform;

struct Context {
    explicit Context(std::array<int, 5> slots) {
        State.Busy = true;
        Effect.Slots = slots;
        Effect.SourceMeanColour = MeanColour{120, 110, 90};
    }
    Random Rng{77};
    RunState State;
    RecordingHost HostImpl{State};
    ProgressSink Sink{State, HostImpl};
    EffectContext Effect{.Rng = Rng, .Progress = Sink, .Stock = &StockPictures::Shared()};
};

Bitmap24 RandomPicture(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 3;
    for (size_t i = 0; i < image.ByteCount(); ++i) {
        s = s * 1103515245u + 12345u;
        image.Data()[i] = static_cast<uint8_t>(s >> 16);
    }
    return image;
}

const Bitmap24& StockBrush() {
    return StockPictures::Shared().Get(StockPicture::PencilBrush);
}

std::string Describe(const Bitmap24& image, const std::array<int, 5>& slots, int stopAt) {
    std::ostringstream text;
    text << image.Width() << " x " << image.Height() << " with";
    for (int v : slots) text << ' ' << v;
    text << ", stop after " << stopAt << " events";
    return text.str();
}

void ExpectSameAsLiteral(const Bitmap24& picture, const std::array<int, 5>& slots,
                         int stopAfterEvents = 0, bool previewVisible = false) {
    Context fast(slots), slow(slots);
    for (Context* c : {&fast, &slow}) {
        c->HostImpl.StopAfterEvents = stopAfterEvents;
        c->HostImpl.Visible = previewVisible;
    }
    Bitmap24 s1 = picture, s2 = picture, a, b;
    PencilStrokes(s1, a, fast.Effect, StockBrush());
    literal::PencilStrokes(s2, b, slow.Effect, StockBrush());
    const std::string what = Describe(picture, slots, stopAfterEvents);
    ASSERT_EQ(a, b) << what;
    EXPECT_EQ(s1, s2) << what;
    EXPECT_EQ(fast.Rng.Seed(), slow.Rng.Seed()) << what;
    EXPECT_EQ(fast.HostImpl.Reports, slow.HostImpl.Reports) << what;
    EXPECT_EQ(fast.HostImpl.Events, slow.HostImpl.Events) << what;
    EXPECT_EQ(fast.HostImpl.Repaints, slow.HostImpl.Repaints) << what;
    EXPECT_EQ(fast.HostImpl.PreviewLines, slow.HostImpl.PreviewLines) << what;
    EXPECT_EQ(fast.State.Busy, slow.State.Busy) << what;
}

TEST(PencilStrokes, SameAsTheLiteralSteps) {
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 2},   {1, 9},   {9, 1},
                                                    {3, 3}, {13, 11}, {40, 30}, {57, 43}};
    const std::array<int, 5> settings[] = {
        {0, 20, 20, 100, 200},  // the factory values but smaller stamps
        {0, 0, 20, 100, 200},   // stamps of 6 and 5 pixels, then one try at 4
        {0, 37, 0, 100, 200},   // no density: one try per size
        {9, 3, 50, 255, 255},   // T1 above T2 is taken as T2; q = 0
        {2, 15, 100, 0, 0},     // q = 25
        {5, 31, 35, 170, 120},
    };
    testing::ForBothKernelBuilds([&](const std::string& build) {
        uint32_t seed = 1;
        for (auto [w, h] : sizes)
            for (const Bitmap24& picture : {PhotoLike(w, h, seed++), RandomPicture(w, h, seed++)})
                for (const auto& slots : settings) {
                    SCOPED_TRACE(build);
                    ExpectSameAsLiteral(picture, slots);
                }
    });
}

// Larger stamps reach the brush reloads every 500 stamps and the repaints every 10,000,
// with the preview showing.
TEST(PencilStrokes, SameAsTheLiteralStepsWithReloadsAndThePreview) {
    const Bitmap24 picture = PhotoLike(120, 90, 4);
    ExpectSameAsLiteral(picture, {0, 60, 40, 100, 200});
    ExpectSameAsLiteral(picture, {0, 60, 40, 100, 200}, 0, true);
}

TEST(PencilStrokes, StopsWhereTheLiteralStepsStop) {
    const Bitmap24 picture = PhotoLike(70, 50, 6);
    for (int stopAt : {1, 3, 6, 20}) ExpectSameAsLiteral(picture, {0, 40, 30, 100, 200}, stopAt);
}

// The sheet starts cream and the photograph is near cream in red everywhere: with
// q = 25 no pixel ever qualifies, and the stamping ends after the search.
TEST(PencilStrokes, EndsWhenNoPixelDiffersEnough) {
    const Bitmap24 picture = Uniform(30, 20, Rgb{250, 240, 230});
    ExpectSameAsLiteral(picture, {0, 10, 20, 100, 0});
    Context ctx({0, 10, 20, 100, 0});
    Bitmap24 s = picture, out;
    PencilStrokes(s, out, ctx.Effect, StockBrush());
    EXPECT_FALSE(ctx.State.Busy);
}

// Two runs with the same values from different generator states differ.
TEST(PencilStrokes, EachRunPlacesItsStampsAnew) {
    const Bitmap24 picture = PhotoLike(60, 40, 2);
    Context first({0, 20, 20, 100, 200}), second({0, 20, 20, 100, 200});
    second.Rng.SetSeed(5);
    Bitmap24 s1 = picture, s2 = picture, a, b;
    PencilStrokes(s1, a, first.Effect, StockBrush());
    PencilStrokes(s2, b, second.Effect, StockBrush());
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace vm
