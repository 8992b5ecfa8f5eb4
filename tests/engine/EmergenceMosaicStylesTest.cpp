// The drawing-run and live-preview rows of StyleCode 22 "Emergence" and 25 "Emergence
// 2": the mosaic from a copy of the source into another copy, then CopyAndFinish; the
// maximum radius raised to the minimum one, "MAX" beside the iterations, and the window
// asked back when too many shapes were rejected.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/paint/EmergenceMosaics.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

class CountingWindow : public WindowSide {
  public:
    void RequestParametersWindow() override { ++requests; }
    int requests = 0;
};

class VisiblePreviewHost : public Host {
  public:
    bool PreviewVisible() const override { return true; }
};

class EmergenceMosaicStyles : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { parameters.SelectStyleCode(GetParam()); }
    ParameterSet& Values() {
        return parameters.CurrentParameters()[static_cast<size_t>(GetParam())];
    }

    // The effect and the finishing called directly on copies.
    Bitmap24 Direct(const Bitmap24& picture, bool preview, bool max = false) {
        RunState s{.Busy = !preview};
        HeadlessHost hidden;
        VisiblePreviewHost visible;
        ProgressSink sink(s, preview ? static_cast<Host&>(visible) : hidden);
        Random r(1);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = MakeFinishingOptions(parameters.Finishing(), &tile),
                              .SourceMeanColour = ComputeMeanColour(picture)};
        Bitmap24 a = picture, c = picture, result = picture;
        const EmergenceOptions options{.MaxAttempts = max};
        if (GetParam() == 22)
            RandomPolygons(a, c, context, options);
        else
            ShadedTriangles(a, c, context, options);
        CopyAndFinish(c, result, context.Finishing);
        return result;
    }

    Bitmap24 Run(const Bitmap24& source) {
        LosslessStateCodec codec;
        WorkingImages images{codec};
        images.StartWith(source, testing::Picture(5, 3, 1));
        RunState state;
        HeadlessHost host;
        Random rng(99);
        DrawingSession session{images, parameters, state, host, window, rng};
        session.TextureTile = &tile;
        DrawingRun run(session);
        EXPECT_TRUE(run.Timer1Timer());
        EXPECT_FALSE(state.Busy);
        EXPECT_TRUE(images.Source == source);
        stopped = state.StopRequested;
        return images.Result;
    }

    DrawingParameters parameters;
    CountingWindow window;
    bool stopped = false;
    Bitmap24 tile = StockPictures::Shared().PaperTexture(2);
};

TEST_P(EmergenceMosaicStyles, RunIsTheMosaicThenFinishing) {
    ASSERT_NE(StyleMethodFor(GetParam()), nullptr);
    Values() = {100, 0, 30, 5, 40};
    const Bitmap24 source = testing::Picture(44, 34, 7);
    for (const bool finishing : {false, true}) {
        SCOPED_TRACE(finishing);
        parameters.Finishing().SoftenEdges = finishing;
        parameters.Finishing().Texture = finishing;
        const Bitmap24 result = Run(source);
        EXPECT_TRUE(result == Direct(source, false));
        EXPECT_FALSE(result == source);
        EXPECT_FALSE(stopped);
    }
}

// The maximum radius below the minimum one is moved up to it before the mosaic runs.
TEST_P(EmergenceMosaicStyles, MaximumRadiusFollowsTheMinimumUp) {
    const Bitmap24 source = testing::Picture(40, 30, 2);
    Values() = {100, 0, 30, 60, 10};
    const Bitmap24 raised = Run(source);
    EXPECT_EQ(parameters.Slot(4), 60);
    Values() = {100, 0, 30, 60, 60};
    EXPECT_TRUE(raised == Run(source));
}

// "MAX" in the iterations' value label triples the attempts.
TEST_P(EmergenceMosaicStyles, MaxLabelTriplesTheAttempts) {
    ASSERT_EQ(parameters.ClickMaxShortcut(), 1);
    Values() = {100, 0, 30, 5, 40};  // stored without the slider: the label stays
    ASSERT_TRUE(parameters.ValueShowsMax(1));
    const Bitmap24 source = testing::Picture(40, 30, 3);
    const Bitmap24 result = Run(source);
    EXPECT_TRUE(result == Direct(source, false, true));
    EXPECT_FALSE(result == Direct(source, false, false));
}

// A 1 x 1 source: every shape collapses, 800 rejections end the run as a stop does,
// the picture stays black and the drawing-parameters window is asked back.
TEST_P(EmergenceMosaicStyles, TooManyRejectionsStopTheRunAndAskForTheWindow) {
    const Bitmap24 source = testing::Picture(1, 1, 4);
    const Bitmap24 result = Run(source);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(window.requests, 1);
    ASSERT_EQ(result.Width(), 1);
    EXPECT_EQ(result.Pixel(0, 0), kBlack);
}

// The preview draws the region with the window visible (one attempt per step), then
// finishes it.
TEST_P(EmergenceMosaicStyles, PreviewRowDrawsTheRegionAndFinishesIt) {
    ASSERT_NE(PreviewMethodFor(GetParam()), nullptr);
    parameters.Finishing().SoftenEdges = true;
    parameters.Finishing().Texture = true;
    Values() = {100, 0, 30, 5, 40};
    const Bitmap24 source = testing::Picture(50, 40, 6);
    const Bitmap24 region = CopyPreviewRegion(source, 2, 1, 30);
    LosslessStateCodec codec;
    WorkingImages images{codec};
    images.StartWith(source, source);
    RunState state;
    VisiblePreviewHost host;
    Random rng(55);
    PreviewSession session{images, parameters, state, host, rng};
    session.TextureTile = &tile;
    PreviewComputation preview(session, 2, 1, 30);
    Bitmap24 work = region, result(30, 30);
    preview.Compute(work, result);
    // The region's context reads the whole source's mean colour.
    RunState s;
    ProgressSink sink(s, host);
    Random r(1);
    EffectContext context{.Rng = r,
                          .Progress = sink,
                          .Slots = parameters.Slots(),
                          .Finishing = MakeFinishingOptions(parameters.Finishing(), &tile),
                          .SourceMeanColour = images.SourceMeanColour};
    Bitmap24 a = region, b = region, expected(30, 30);
    if (GetParam() == 22)
        RandomPolygons(a, b, context, {});
    else
        ShadedTriangles(a, b, context, {});
    CopyAndFinish(b, expected, context.Finishing);
    EXPECT_TRUE(result == expected);
    EXPECT_FALSE(result == region);
}

INSTANTIATE_TEST_SUITE_P(EmergenceAndEmergence2, EmergenceMosaicStyles, ::testing::Values(22, 25));

}  // namespace
}  // namespace vm
