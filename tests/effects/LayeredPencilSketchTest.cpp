// Pencil sketch 5: the fast layers against the literal steps on random pictures of
// every awkward size, stops in each phase, and the tone layer's own cases.
#include "effects/sketch/LayeredPencilSketch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/StockPictures.h"
#include "tests/core/filters/FilterTestSupport.h"
#include "tests/effects/LiteralLayeredPencilSketch.h"
#include "tests/effects/SketchTestSupport.h"

namespace vm {
namespace {

using testing::PhotoLike;
using testing::RecordingHost;
using testing::Uniform;

struct Context {
    explicit Context(std::array<int, 5> slots = {50, 150, 25, 128, 200}) {
        State.Busy = true;
        Effect.Slots = slots;
    }
    Random Rng{77};
    RunState State;
    RecordingHost HostImpl{State};
    ProgressSink Sink{State, HostImpl};
    EffectContext Effect{.Rng = Rng, .Progress = Sink, .Stock = &StockPictures::Shared()};
};

Bitmap24 RandomPicture(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 7;
    for (size_t i = 0; i < image.ByteCount(); ++i) {
        s = s * 1103515245u + 12345u;
        image.Data()[i] = static_cast<uint8_t>(s >> 16);
    }
    return image;
}

const Bitmap24& Atlas() {
    return StockPictures::Shared().Get(StockPicture::RepositoryPencilImageList);
}

std::string Describe(const Bitmap24& image, const std::array<int, 5>& slots) {
    std::ostringstream text;
    text << image.Width() << " x " << image.Height() << " with";
    for (int v : slots) text << ' ' << v;
    return text.str();
}

void ExpectSameAsLiteral(const Bitmap24& picture, const std::array<int, 5>& slots,
                         FinishingOptions finishing = {}, int stopAfterEvents = 0) {
    Context fast(slots), slow(slots);
    for (Context* c : {&fast, &slow}) {
        c->Effect.Finishing = finishing;
        c->HostImpl.StopAfterEvents = stopAfterEvents;
    }
    Bitmap24 a, b;
    PencilSketch5(picture, a, fast.Effect);
    literal::PencilSketch5(picture, b, slow.Effect);
    const std::string what =
        Describe(picture, slots) + ", stop after " + std::to_string(stopAfterEvents) + " events";
    ASSERT_EQ(a, b) << what;
    EXPECT_EQ(fast.Rng.Seed(), slow.Rng.Seed()) << what;
    EXPECT_EQ(fast.HostImpl.Reports, slow.HostImpl.Reports) << what;
    EXPECT_EQ(fast.HostImpl.Events, slow.HostImpl.Events) << what;
    EXPECT_EQ(fast.HostImpl.Repaints, slow.HostImpl.Repaints) << what;
}

TEST(PencilSketch5, SameAsTheLiteralSteps) {
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 2}, {1, 7},   {7, 1},
                                                    {3, 3}, {5, 4}, {37, 23}, {64, 48}};
    const std::array<int, 5> settings[] = {
        {50, 150, 25, 128, 200},  // factory values
        {0, 255, 100, 0, 255},   {255, 0, 0, 255, 50}, {13, 135, 60, 1, 51}, {30, 20, 10, 240, 0},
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

// The soften-edges option and the style's own texture rule with its three strengths;
// a picture taller than 200 rows and wider than a tile, so that events come more than
// once and the tiles wrap.
TEST(PencilSketch5, SameAsTheLiteralStepsWithFinishingOnALargerPicture) {
    const Bitmap24 picture = PhotoLike(270, 215, 3);
    ExpectSameAsLiteral(picture, {50, 150, 25, 128, 200});
    for (int strength : {64, 128, 256})
        ExpectSameAsLiteral(picture, {20, 100, 40, 100, 220}, testing::SoftAndTextured(strength));
}

// A stop in phase 1, 2 or 4 (or in the saturation change, which polls every row) leaves
// what the literal steps leave.
TEST(PencilSketch5, StopsWhereTheLiteralStepsStop) {
    const Bitmap24 picture = PhotoLike(90, 420, 8);
    for (int stopAt : {1, 2, 3, 4, 5, 6, 7, 50}) ExpectSameAsLiteral(picture, {}, {}, stopAt);
}

TEST(PencilSketch5Hatching, SameAsTheLiteralSteps) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {300, 220}, {41, 17}})
        for (const std::array<int, 5>& slots : {std::array<int, 5>{50, 150, 25, 128, 200},
                                                {0, 0, 100, 0, 0},
                                                {0, 0, 0, 255, 0},
                                                {0, 0, 77, 241, 0}}) {
            const Bitmap24 source = RandomPicture(w, h, 11 * w + h);
            Bitmap24 a = RandomPicture(w, h, 5 * w + h), b = a;
            Context fast(slots), slow(slots);
            PencilSketch5Hatching(source, a, fast.Effect, Atlas());
            literal::PencilSketch5Hatching(source, b, slow.Effect, Atlas());
            ASSERT_EQ(a, b) << Describe(source, slots);
            EXPECT_EQ(fast.Rng.Seed(), Random::kEffectSeed);
        }
}

// A white source on a white sheet. Tone 255 (T3 of 240 or more) lies between tile 10
// and the white beyond it at phi = 15, and the two truncating divisions give
// 159 + 95 = 254, not white; tone 240 (T3 = 210) is exactly white paper.
TEST(PencilSketch5Hatching, ToneOfWhiteAndOfBluishPixels) {
    for (auto [t3, expected] : {std::pair{240, 254}, std::pair{255, 254}, std::pair{210, 255}}) {
        Context ctx({0, 0, 100, t3, 0});
        Bitmap24 sheet = Uniform(30, 20, kWhite);
        PencilSketch5Hatching(Uniform(30, 20, kWhite), sheet, ctx.Effect, Atlas());
        const auto v = static_cast<uint8_t>(expected);
        EXPECT_EQ(sheet, Uniform(30, 20, Rgb{v, v, v})) << "T3 = " << t3;
    }

    auto meanOf = [](const Bitmap24& image) {
        long sum = 0;
        for (size_t i = 0; i < image.ByteCount(); ++i) sum += image.Data()[i];
        return sum;
    };
    Context grey({0, 0, 100, 128, 0}), blue({0, 0, 100, 128, 0});
    Bitmap24 g = Uniform(60, 60, kWhite), b = Uniform(60, 60, kWhite);
    PencilSketch5Hatching(Uniform(60, 60, Rgb{100, 100, 100}), g, grey.Effect, Atlas());
    PencilSketch5Hatching(Uniform(60, 60, Rgb{70, 70, 160}), b, blue.Effect, Atlas());
    EXPECT_LT(meanOf(b), meanOf(g));
}

TEST(PencilSketch5Hatching, SheetTakesTheSourceSize) {
    Context ctx;
    Bitmap24 sheet = Uniform(5, 5, kBlack);
    PencilSketch5Hatching(Uniform(8, 3, kWhite), sheet, ctx.Effect, Atlas());
    EXPECT_EQ(sheet.Width(), 8);
    EXPECT_EQ(sheet.Height(), 3);
}

TEST(PencilSketch5, TextureStrengths) {
    EXPECT_EQ(PencilSketch5TextureStrength(64), 128);
    EXPECT_EQ(PencilSketch5TextureStrength(128), 200);
    EXPECT_EQ(PencilSketch5TextureStrength(256), 400);
}

}  // namespace
}  // namespace vm
