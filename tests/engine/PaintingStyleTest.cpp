// The drawing-run and live-preview rows of "Painting 1": PaintingFilter from a
// copy of the source into a blank picture, then the finishing options.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/paint/PaintingFilter.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// StyleCode of Painting 1.
constexpr int kPainting1 = 4;

class PaintingStyle : public ::testing::Test {
  protected:
    // Each test starts with the source as both pictures and Painting 1 selected.
    void SetUp() override {
        images.StartWith(source, source);
        parameters.SelectStyleCode(kPainting1);
    }

    // The filter and the finishing called directly, the generator as the run finds it.
    Bitmap24 Direct(const Bitmap24& picture, uint32_t seed) {
        RunState s{.Busy = true};
        HeadlessHost h;
        ProgressSink sink(s, h);
        // The caller passes the seed, so the expected picture uses the same generator sequence as
        // the run or preview it is compared with.
        Random r(seed);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = MakeFinishingOptions(parameters.Finishing(), &tile),
                              .Stock = &StockPictures::Shared(),
                              .Textures = &StockPaintTextures(),
                              .SourceMeanColour = images.SourceMeanColour};
        // Unlike paintings 9 and 10, the filter writes into a separate picture of the same size,
        // which starts blank.
        Bitmap24 painted(picture.Width(), picture.Height());
        PaintingFilter(picture, painted, context);
        CopyAndFinish(painted, painted, context.Finishing);
        return painted;
    }

    Bitmap24 source = testing::Picture(44, 34, 7);  // even: Finalize copies it one to one
    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    HeadlessWindowSide window;
    Random rng{321};
    Bitmap24 tile = StockPictures::Shared().PaperTexture(2);
};

// Edge intensity is slot 1. The expected picture is computed from rng's current seed before the
// run uses rng. The run must finish in one timer call, leave the source untouched and clear Busy.
TEST_F(PaintingStyle, RunIsTheFilterThenFinishing) {
    ASSERT_EQ(StyleMethodFor(kPainting1), &ProcessPainting);
    for (const bool finishing : {false, true}) {
        for (const int edges : {110, 10}) {  // with and without the edge layer
            SCOPED_TRACE(std::to_string(finishing) + " edge intensity " + std::to_string(edges));
            parameters.Finishing().SoftenEdges = finishing;
            parameters.Finishing().Texture = finishing;
            parameters.SetSlot(1, edges);
            const Bitmap24 expected = Direct(source, rng.Seed());
            DrawingSession session{images, parameters, state, host, window, rng};
            session.Stock = &StockPictures::Shared();
            session.Textures = &StockPaintTextures();
            session.TextureTile = &tile;
            DrawingRun run(session);
            EXPECT_TRUE(run.Timer1Timer());
            EXPECT_EQ(images.Result, expected);
            EXPECT_NE(images.Result, source);
            EXPECT_EQ(images.Source, source);
            EXPECT_FALSE(state.Busy);
        }
    }
}

// Sources one pixel across, or one or two pixels thin, must come out of a run at their own size.
TEST_F(PaintingStyle, TinySourcesKeepTheirSize) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 30}, std::pair{30, 2}}) {
        images.StartWith(testing::Picture(w, h, 5), testing::Picture(w, h, 5));
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Stock = &StockPictures::Shared();
        session.Textures = &StockPaintTextures();
        DrawingRun run(session);
        EXPECT_TRUE(run.Timer1Timer());
        EXPECT_EQ(images.Result.Width(), w);
        EXPECT_EQ(images.Result.Height(), h);
    }
}

// The preview uses the 30-pixel square at (2,1), its own generator seeded 55 and a state that is
// not busy. With finishing on, it must equal Direct on that region with seed 55.
TEST_F(PaintingStyle, PreviewRowPaintsTheRegionAndFinishesIt) {
    ASSERT_NE(PreviewMethodFor(kPainting1), nullptr);
    parameters.Finishing().SoftenEdges = true;
    parameters.Finishing().Texture = true;
    const Bitmap24 region = CopyPreviewRegion(source, 2, 1, 30);
    RunState s;
    Random r(55);
    PreviewSession session{images, parameters, s, host, r};
    session.Stock = &StockPictures::Shared();
    session.Textures = &StockPaintTextures();
    session.TextureTile = &tile;
    PreviewComputation preview(session, 2, 1, 30);
    Bitmap24 work = region, result(30, 30);
    preview.Compute(work, result);
    EXPECT_EQ(result, Direct(region, 55));
}

}  // namespace
}  // namespace vm
