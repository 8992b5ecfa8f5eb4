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

TEST_F(SketchStyles, PreviewRowsComputeTheRegionIntoThePreview) {
    using Row = void (*)(Bitmap24&, Bitmap24&, EffectContext&);
    const std::pair<int, Row> rows[] = {
        {1, &PreviewSobelFilter}, {2, &PreviewColourSobel}, {3, &PreviewPenandInkSketch}};
    for (const auto& [code, row] : rows) {
        parameters.SelectStyleCode(code);
        parameters.Finishing().SoftenEdges = true;
        const Bitmap24 expected = Direct(code, 55);
        RunState s;
        HeadlessHost h;
        ProgressSink sink(s, h);
        Random r(55);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = MakeFinishingOptions(parameters.Finishing(), &tile)};
        Bitmap24 region = images.Source, preview(200, 200);
        row(region, preview, context);
        EXPECT_EQ(preview, expected) << code;
        EXPECT_FALSE(s.Busy) << code;
    }
}

TEST_F(SketchStyles, ColourInkPreviewIsBusyAndFinishesAgain) {
    parameters.SelectStyleCode(18);
    parameters.Finishing().SoftenEdges = true;
    parameters.Finishing().Texture = true;
    Bitmap24 expected = Direct(18, 9);
    CopyAndFinish(expected, expected, MakeFinishingOptions(parameters.Finishing(), &tile));
    RunState s;
    HeadlessHost h;
    ProgressSink sink(s, h);
    Random r(9);
    EffectContext context{.Rng = r,
                          .Progress = sink,
                          .Slots = parameters.Slots(),
                          .Finishing = MakeFinishingOptions(parameters.Finishing(), &tile),
                          .SourceMeanColour = images.SourceMeanColour};
    Bitmap24 region = images.Source, preview(200, 200);
    PreviewColourInk(region, preview, context);
    EXPECT_EQ(preview, expected);
    EXPECT_TRUE(s.Busy) << "the preview clears Busy after its computation";
}

}  // namespace
}  // namespace vm
