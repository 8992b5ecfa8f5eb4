// The drawing-run and live-preview rows of StyleCode 10 "Pixelation" and 11 "Colored
// dots": the sweep from a copy of the source into a black picture, then CopyAndFinish.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/paint/SizeSweepMosaics.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// Each instance holds one style code, 10 or 11. SetUp selects it before the test body runs, so
// parameters.Slots() and parameters.Finishing() read that style's row in both Run and Direct.
class SizeSweepMosaicStyles : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { parameters.SelectStyleCode(GetParam()); }

    // Any code but 10 takes the circles branch; only 10 and 11 are instantiated.
    void Mosaic(const Bitmap24& source, Bitmap24& output, EffectContext& context) {
        if (GetParam() == 10)
            ColouredSquares(source, output, context);
        else
            ColouredCircles(source, output, context);
    }

    // The effect and the finishing called directly, the generator as the run finds it.
    Bitmap24 Direct(const Bitmap24& picture, uint32_t seed, bool busy) {
        // Busy is the one input that differs between the run's expectation (true) and the
        // preview's (false), and the preview test shows it changes the drawing. The effect writes
        // into the empty painted, then CopyAndFinish finishes that same bitmap in place.
        RunState s{.Busy = busy};
        HeadlessHost h;
        ProgressSink sink(s, h);
        Random r(seed);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = MakeFinishingOptions(parameters.Finishing(), &tile)};
        Bitmap24 painted;
        Mosaic(picture, painted, context);
        CopyAndFinish(painted, painted, context.Finishing);
        return painted;
    }

    // rng is seeded as in Direct so the two outputs can be compared pixel for pixel. The run must
    // report success, clear Busy and leave Source untouched; only Result is returned.
    Bitmap24 Run(const Bitmap24& source, uint32_t seed) {
        LosslessStateCodec codec;
        WorkingImages images{codec};
        images.StartWith(source, testing::Picture(5, 3, 1));
        RunState state;
        HeadlessHost host;
        HeadlessWindowSide window;
        Random rng(seed);
        DrawingSession session{images, parameters, state, host, window, rng};
        // This is the same tile Direct hands to MakeFinishingOptions, so texture finishing matches
        // on both sides.
        session.TextureTile = &tile;
        DrawingRun run(session);
        EXPECT_TRUE(run.Timer1Timer());
        EXPECT_FALSE(state.Busy);
        EXPECT_TRUE(images.Source == source);
        return images.Result;
    }

    DrawingParameters parameters;
    Bitmap24 tile = StockPictures::Shared().PaperTexture(2);
};

TEST_P(SizeSweepMosaicStyles, RunIsTheSweepThenFinishing) {
    ASSERT_NE(StyleMethodFor(GetParam()), nullptr);
    const Bitmap24 source = testing::Picture(44, 34, 7);
    // Soften and texture are switched together, so both finishing states are checked against
    // Direct.
    for (const bool finishing : {false, true}) {
        SCOPED_TRACE(finishing);
        parameters.Finishing().SoftenEdges = finishing;
        parameters.Finishing().Texture = finishing;
        const Bitmap24 result = Run(source, 77);
        EXPECT_TRUE(result == Direct(source, 77, true));
        // The sweep must change the picture even with finishing off.
        EXPECT_FALSE(result == source);
    }
}

// Slot 3 above slot 4 draws as slot 3 at slot 4 (the sliders pull it down too).
TEST_P(SizeSweepMosaicStyles, SmallestSizeFollowsTheLargestDown) {
    const Bitmap24 source = testing::Picture(40, 30, 2);
    // The two sets differ only at index 3, 200 then 60, and both runs use seed 5; equal results
    // show that 200 is drawn as the 60 held at index 4.
    parameters.CurrentParameters()[static_cast<size_t>(GetParam())] = {65, 100, 55, 200, 60};
    const Bitmap24 high = Run(source, 5);
    parameters.CurrentParameters()[static_cast<size_t>(GetParam())] = {65, 100, 55, 60, 60};
    EXPECT_TRUE(high == Run(source, 5));
}

// One pixel wide or high: the picture passes through; 2 x 2 is stamped.
TEST_P(SizeSweepMosaicStyles, TinySources) {
    // Strips one pixel thick must come back unchanged, while 2 x 2 only has to match Direct.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 30}, std::pair{30, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Bitmap24 source = testing::Picture(w, h, 5);
        const Bitmap24 result = Run(source, 3);
        EXPECT_EQ(result.Width(), w);
        EXPECT_EQ(result.Height(), h);
        if (w < 2 || h < 2) {
            EXPECT_TRUE(result == source);
        }
        EXPECT_TRUE(result == Direct(source, 3, true));
    }
}

// The preview draws the region with the busy flag clear (small counts tripled), then
// finishes it.
TEST_P(SizeSweepMosaicStyles, PreviewRowSweepsTheRegionAndFinishesIt) {
    ASSERT_NE(PreviewMethodFor(GetParam()), nullptr);
    parameters.Finishing().SoftenEdges = true;
    parameters.Finishing().Texture = true;
    parameters.CurrentParameters()[static_cast<size_t>(GetParam())] = {0, 100, 55, 0, 30};
    // The channels stay in range, since 5 * 49 = 245 and 6 * 39 = 234, so no cast wraps.
    Bitmap24 source(50, 40);  // a gradient: the small stamps keep being laid
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            source.SetPixel(x, y,
                            Rgb{static_cast<uint8_t>(5 * x), static_cast<uint8_t>(6 * y), 90});
    // This is the 30-pixel square at (2, 1), the same position and side given to
    // PreviewComputation, so Direct sees the picture the preview draws on.
    const Bitmap24 region = CopyPreviewRegion(source, 2, 1, 30);
    LosslessStateCodec codec;
    WorkingImages images{codec};
    images.StartWith(source, source);
    RunState state;
    HeadlessHost host;
    Random rng(55);
    PreviewSession session{images, parameters, state, host, rng};
    session.TextureTile = &tile;
    PreviewComputation preview(session, 2, 1, 30);
    // work is a copy because Compute takes the region by reference and may change it, and region
    // must stay intact for Direct.
    Bitmap24 work = region, result(30, 30);
    preview.Compute(work, result);
    // Matching Direct with Busy clear but not with Busy set shows that the preview draws with the
    // flag clear, from seed 55.
    EXPECT_TRUE(result == Direct(region, 55, false));
    EXPECT_FALSE(result == Direct(region, 55, true));
}

INSTANTIATE_TEST_SUITE_P(PixelationAndColouredDots, SizeSweepMosaicStyles,
                         ::testing::Values(10, 11));

}  // namespace
}  // namespace vm
