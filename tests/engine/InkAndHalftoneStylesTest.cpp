// The drawing-run and live-preview rows of pen and ink 2 and the linear halftoning:
// each runs its effects on the right pictures with the selected style's slots and
// finishing, the run on the source, the preview on its region.
#include <gtest/gtest.h>

#include <vector>

#include "TestPictures.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/sketch/HalftoneLines.h"
#include "effects/sketch/PenAndInk2.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleCatalogue.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

constexpr int kPenAndInk2 = 21;
constexpr int kHalftone = 26;

// Records the zoom positions a run sets.
class ZoomWindow : public WindowSide {
  public:
    int ZoomPosition() const override { return zoom; }
    void SetZoomPosition(int position) override {
        zoom = position;
        positions.push_back(position);
    }
    int zoom = 100;
    std::vector<int> positions;
};

class InkAndHalftoneStyles : public ::testing::Test {
  protected:
    void SetUp() override {
        Bitmap24 photo = testing::Picture(48, 36, 5);
        // Large flat areas as well as noise, so both tones and the segments appear.
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 24; ++x)
                photo.SetPixel(x, y, Rgb{static_cast<uint8_t>(40 + 4 * y), 120, 200});
        images.StartWith(photo, photo);
        tile = StockPictures::Shared().PaperTexture(2);
    }
    FinishingOptions Finishing() { return MakeFinishingOptions(parameters.Finishing(), &tile); }
    // The style's steps called directly on a picture.
    Bitmap24 Direct(int code, const Bitmap24& picture) {
        RunState s;
        HeadlessHost h;
        ProgressSink sink(s, h);
        Random r(1);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = Finishing(),
                              .SourceMeanColour = images.SourceMeanColour};
        Bitmap24 result;
        if (code == kPenAndInk2) {
            Bitmap24 work = picture;
            PenAndInk2Strokes(work, kPenAndInk2StrokeArgument, context);
            PenAndInk2Lines(work, context);
            CopyAndFinish(work, result, Finishing());
        } else {
            DrawTurnedHalftoneLines(picture, result, context);
            CopyAndFinish(result, result, Finishing());
        }
        return result;
    }

    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    ZoomWindow window;
    Random rng{321};
    Bitmap24 tile;
};

TEST_F(InkAndHalftoneStyles, EachCodeRunsItsStepsOnTheSource) {
    for (int code : {kPenAndInk2, kHalftone}) {
        for (bool finishing : {false, true}) {
            parameters.SelectStyleCode(code);
            parameters.Finishing().SoftenEdges = finishing;
            parameters.Finishing().Texture = finishing;
            const Bitmap24 source = images.Source;
            const Bitmap24 expected = Direct(code, source);
            ASSERT_NE(StyleMethodFor(code), nullptr) << code;
            DrawingSession session{images, parameters, state, host, window, rng};
            session.Stock = &StockPictures::Shared();
            session.TextureTile = &tile;
            window.zoom = 70;
            window.positions.clear();
            EXPECT_TRUE(DrawingRun(session).Timer1Timer());
            EXPECT_EQ(images.Result, expected) << code << " finishing " << finishing;
            EXPECT_EQ(images.Source, source) << code << ": the source is left alone";
            EXPECT_NE(images.Result, source) << code;
            EXPECT_FALSE(state.Busy);
            // The halftoning puts the zoom it found back right after Finalize, before
            // the run's own tail does so for every style.
            const std::vector<int> zooms =
                code == kHalftone ? std::vector<int>{100, 70, 70} : std::vector<int>{100, 70};
            EXPECT_EQ(window.positions, zooms) << code;
        }
    }
}

TEST_F(InkAndHalftoneStyles, PreviewRowsComputeTheRegionIntoTheResult) {
    for (int code : {kPenAndInk2, kHalftone}) {
        ASSERT_NE(PreviewMethodFor(code), nullptr) << code;
        parameters.SelectStyleCode(code);
        parameters.Finishing().SoftenEdges = true;
        parameters.Finishing().Texture = true;
        const Bitmap24 region = CopyPreviewRegion(images.Source, 4, 2, 30);
        const Bitmap24 expected = Direct(code, region);
        RunState s;
        Random r(55);
        PreviewSession session{images, parameters, s, host, r};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &tile;
        PreviewComputation preview(session, 4, 2, 30);
        Bitmap24 work = region, result(30, 30);
        preview.Compute(work, result);
        EXPECT_EQ(result, expected) << code;
    }
}

}  // namespace
}  // namespace vm
