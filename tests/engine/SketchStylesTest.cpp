// The drawing-run and live-preview rows of the edge-filter sketches, pen and ink
// and colour ink: each runs its effect on the right pictures with the selected
// style's slots and finishing.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/sketch/EdgeSketches.h"
#include "effects/sketch/PenAndInk.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

class CountingWindow : public WindowSide {
  public:
    void RequestParametersWindow() override { ++parametersRequested; }
    bool BatchWindowVisible() const override { return batchVisible; }
    int parametersRequested = 0;
    bool batchVisible = false;
};

class SketchStyles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Smooth enough to have flat areas, with a few edges.
        Bitmap24 photo(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                photo.SetPixel(x, y,
                               x < 20 ? Rgb{static_cast<uint8_t>(60 + y), 90, 140}
                                      : Rgb{230, static_cast<uint8_t>(200 - 2 * x), 40});
        images.StartWith(photo, photo);
        tile = StockPictures::Shared().PaperTexture(0);
    }
    DrawingRun MakeRun() {
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &tile;
        return DrawingRun(session);
    }
    // The style's effect called directly, with a generator in the state the run starts from.
    Bitmap24 Direct(int code, uint32_t seed) {
        RunState s;
        HeadlessHost h;
        ProgressSink sink(s, h);
        Random r(seed);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = MakeFinishingOptions(parameters.Finishing(), &tile),
                              .SourceMeanColour = images.SourceMeanColour};
        Bitmap24 source = images.Source, result;
        switch (code) {
            case 1:
                SobelSketch(source, result, context);
                break;
            case 2:
                ColourSobelSketch(source, result, context);
                break;
            case 3:
                PenAndInkFilter(source, result, context);
                break;
            case 18:
                ColourInk(source, result, context);
                break;
        }
        return result;
    }

    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    CountingWindow window;
    Random rng{321};
    Bitmap24 tile;
};

TEST_F(SketchStyles, EachCodeRunsItsEffectOnTheSource) {
    for (int code : {1, 2, 3, 18}) {
        for (bool finishing : {false, true}) {
            parameters.SelectStyleCode(code);
            parameters.Finishing().SoftenEdges = finishing;
            parameters.Finishing().Texture = finishing;
            const Bitmap24 source = images.Source;
            const uint32_t seed = rng.Seed();
            const Bitmap24 expected = Direct(code, seed);
            ASSERT_NE(StyleMethodFor(code), nullptr) << code;
            EXPECT_TRUE(MakeRun().Timer1Timer());
            EXPECT_EQ(images.Result, expected) << code << " finishing " << finishing;
            EXPECT_EQ(images.Source, source) << code << ": the source is left alone";
            EXPECT_NE(images.Result, source) << code;
            EXPECT_FALSE(state.Busy);
        }
    }
}

TEST_F(SketchStyles, ColourInkAsksForTheParametersWindowUnlessBatching) {
    struct Case {
        int code;
        bool batch;
        int requests;  // Finalize asks once itself unless batching
    } cases[] = {{3, false, 1}, {18, false, 2}, {18, true, 0}};
    for (const Case& c : cases) {
        parameters.SelectStyleCode(c.code);
        window.batchVisible = c.batch;
        window.parametersRequested = 0;
        MakeRun().Timer1Timer();
        EXPECT_EQ(window.parametersRequested, c.requests) << c.code << " " << c.batch;
    }
}

// The preview table's rows 1, 2, 3 and 18: the effect on the region (changed in
// place where the effect prepares its source) into the preview result, with the
// generator as the preview finds it; 18 sets Busy and finishes once more.
TEST_F(SketchStyles, PreviewRowsComputeTheRegionIntoTheResult) {
    for (int code : {1, 2, 3, 18}) {
        ASSERT_NE(PreviewMethodFor(code), nullptr) << code;
        parameters.SelectStyleCode(code);
        parameters.Finishing().SoftenEdges = true;
        parameters.Finishing().Texture = true;
        Bitmap24 expected = Direct(code, 55);
        if (code == 18)
            CopyAndFinish(expected, expected, MakeFinishingOptions(parameters.Finishing(), &tile));
        RunState s;
        Random r(55);
        PreviewSession session{images, parameters, s, host, r};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &tile;
        PreviewComputation preview(session, 0, 0, 40);
        Bitmap24 region = images.Source, result(40, 40);
        preview.Compute(region, result);
        EXPECT_EQ(result, expected) << code;
        EXPECT_EQ(s.Busy, code == 18) << code << ": only colour ink draws with Busy set";
    }
}

}  // namespace
}  // namespace vm
