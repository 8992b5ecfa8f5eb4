// The drawing-run and live-preview rows of StyleCode 17 "Cartoon 1": Cartoonify
// on a copy of the source into a blank picture, then CopyAndFinish; the preview
// draws with Busy set and finishes its result once more.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/sketch/Cartoon.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// The tests check below that StyleMethodFor and PreviewMethodFor map this code to the cartoon
// functions, so the rest of each test compares like with like.
constexpr int kCartoonStyleCode = 17;

// Flat patches with a little noise, so that regions grow.
Bitmap24 Patches(int w, int h) {
    Bitmap24 image = testing::Picture(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb n = image.Pixel(x, y);
            // Diagonal bands 8 pixels wide and 6 high cycle through four colours. For example, x =
            // 17 and y = 7 give (2 + 1) % 4 = 3, so red is about 200, green about 80 and blue 160.
            // The n.r % 3 and n.g % 3 noise adds 0 to 2, so no channel leaves 0..255.
            const int patch = (x / 8 + y / 6) % 4;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(50 + 50 * patch + n.r % 3),
                               static_cast<uint8_t>(200 - 40 * patch + n.g % 3),
                               static_cast<uint8_t>(100 + 20 * patch)});
        }
    return image;
}

class CartoonStyle : public ::testing::Test {
  protected:
    void SetUp() override { parameters.SelectStyleCode(kCartoonStyleCode); }

    // Runs one full timer tick on a lossless image store that has source in both panels. It turns
    // soften edges and texture on or off together, then checks that the run finished, cleared Busy
    // and left Source untouched.
    Bitmap24 Draw(const Bitmap24& source, bool finishing, uint32_t seed) {
        LosslessStateCodec codec;
        WorkingImages images(codec);
        images.StartWith(source, source);
        parameters.Finishing().SoftenEdges = finishing;
        parameters.Finishing().Texture = finishing;
        RunState state;
        HeadlessHost host;
        HeadlessWindowSide window;
        // Draw and Direct take the same seed, so Cartoonify sees the same random sequence and the
        // two outputs can be compared pixel for pixel.
        Random rng(seed);
        DrawingSession session{images, parameters, state, host, window, rng};
        // Texture finishing reads this tile. Without it, the texture step has no paper.
        session.TextureTile = &paper;
        DrawingRun run(session);
        EXPECT_TRUE(run.Timer1Timer());
        EXPECT_FALSE(state.Busy);
        EXPECT_TRUE(images.Source == source);
        return images.Result;
    }

    // Cartoonify called directly with Busy set, as a drawing run calls it.
    Bitmap24 Direct(const Bitmap24& source, uint32_t seed) {
        Random rng(seed);
        // Busy starts true because the cartoon code is expected to clear it at the end, as the
        // EXPECT_FALSE below checks.
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = parameters.Slots()};
        Bitmap24 drawing;
        Cartoonify(source, drawing, context);
        EXPECT_FALSE(state.Busy);
        return drawing;
    }

    // Builds finishing options from the same settings and paper tile the run used, so a test can
    // apply CopyAndFinish by hand.
    FinishingOptions Finishing() const {
        return MakeFinishingOptions(parameters.Finishing(), &paper);
    }

    DrawingParameters parameters;
    Bitmap24 paper = StockPictures::Shared().PaperTexture(0);
};

TEST_F(CartoonStyle, RunIsCartoonifyThenFinishing) {
    ASSERT_EQ(StyleMethodFor(kCartoonStyleCode), &ProcessCartoonify);
    const Bitmap24 source = Patches(48, 40);
    for (bool finishing : {false, true}) {
        SCOPED_TRACE(finishing ? "soften edges and texture" : "no finishing");
        const Bitmap24 drawn = Draw(source, finishing, 77);
        Bitmap24 expected;
        // Finishing() reads the flags that Draw has just set, so the hand-built expectation uses
        // the same soften and texture choices as the run.
        CopyAndFinish(Direct(source, 77), expected, Finishing());
        EXPECT_TRUE(drawn == expected);
        // Guards against a trivial pass in which both paths just return the source.
        EXPECT_FALSE(drawn == source);
    }
}

TEST_F(CartoonStyle, PreviewDrawsTheRegionWithBusySet) {
    ASSERT_EQ(PreviewMethodFor(kCartoonStyleCode), &PreviewCartoonify);
    parameters.Finishing().SoftenEdges = true;
    parameters.Finishing().Texture = true;
    const Bitmap24 source = Patches(60, 60);
    LosslessStateCodec codec;
    WorkingImages images(codec);
    images.StartWith(source, source);
    RunState state;
    HeadlessHost host;
    Random rng(55);
    PreviewSession session{images, parameters, state, host, rng};
    session.TextureTile = &paper;
    // The region starts at (0, 0) and is 60 square, so it covers the whole source and the
    // expectation can be built from the full picture.
    PreviewComputation preview(session, 0, 0, 60);
    Bitmap24 region = source, result(60, 60);
    preview.Compute(region, result);
    Bitmap24 expected = Direct(source, 55);
    // CopyAndFinish is given the same bitmap as input and output here; the preview's result is
    // compared with that.
    CopyAndFinish(expected, expected, Finishing());
    EXPECT_TRUE(result == expected);
    EXPECT_FALSE(state.Busy) << "Cartoonify clears the busy flag it was given";
}

TEST_F(CartoonStyle, TinySourcesDraw) {
    // Single pixel, 2 x 2, a single column and a single row. Only the size of the result is
    // checked.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 200}, std::pair{200, 1}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Bitmap24 drawn = Draw(testing::Picture(w, h, 5), true, 3);
        EXPECT_EQ(drawn.Width(), w);
        EXPECT_EQ(drawn.Height(), h);
    }
}

}  // namespace
}  // namespace vm
