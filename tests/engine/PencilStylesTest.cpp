// The drawing-run and live-preview rows of the stamped, layered and stroke-painted
// pencil styles (codes 23, 24 and 16): each runs its effect on the right pictures with
// the selected style's slots and finishing.
#include <gtest/gtest.h>

#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/sketch/LayeredPencilSketch.h"
#include "effects/sketch/PencilStrokePainting.h"
#include "effects/sketch/StampedPencilSketch.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// Each test draws one 48 x 36 picture, used as both source and result, and checks the run or
// preview against Direct, which calls the style's effect with the same slots, finishing, paper
// tile and mean colour.
class PencilStyles : public ::testing::Test {
  protected:
    void SetUp() override {
        // A red disc with squared radius under 120 around (18, 18) on a gradient; the red channel
        // reaches 40 + 4 x 47 = 228, so it stays within a byte.
        Bitmap24 photo(48, 36);
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 48; ++x)
                photo.SetPixel(
                    x, y,
                    (x - 18) * (x - 18) + (y - 18) * (y - 18) < 120
                        ? Rgb{200, 60, 40}
                        : Rgb{static_cast<uint8_t>(40 + 4 * x), static_cast<uint8_t>(90 + y), 160});
        // Source and result start equal, so an unchanged result would also equal the source, which
        // the run test rules out.
        images.StartWith(photo, photo);
        images.SourceMeanColour = MeanColour{130, 100, 90};
        tile = StockPictures::Shared().PaperTexture(2);
    }
    DrawingRun MakeRun() {
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &tile;
        return DrawingRun(session);
    }
    // What the style draws from `source`, its effect called directly with a generator
    // in the given state; `preview` adds what the preview table adds.
    Bitmap24 Direct(int code, const Bitmap24& source, uint32_t seed) {
        // Direct has its own state, host and sink, so its progress events leave the fixture's run
        // state alone.
        RunState s;
        HeadlessHost h;
        ProgressSink sink(s, h);
        // The caller passes the seed so that the effect's generator starts in the state the run's
        // or preview's generator starts in.
        Random r(seed);
        const FinishingOptions finishing = MakeFinishingOptions(parameters.Finishing(), &tile);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = finishing,
                              .Stock = &StockPictures::Shared(),
                              .SourceMeanColour = images.SourceMeanColour};
        Bitmap24 work = source, result;
        switch (code) {
            case 16:
                // Pencil strokes lowers slot 0 to slot 1 when it is larger, as the run does; slots
                // 40 and 12 give 12 for both.
                if (context.Slots[0] > context.Slots[1]) context.Slots[0] = context.Slots[1];
                PencilStrokes(work, result, context);
                // Codes 16 and 23 finish their picture in place; 24 is given the finishing through
                // the context and is not finished again.
                CopyAndFinish(result, result, finishing);
                break;
            case 23:
                NewPencilSketch(work, result, NewPencilSketchValuesFromSlots(context.Slots),
                                context);
                CopyAndFinish(result, result, finishing);
                break;
            case 24:
                PencilSketch5(work, result, context);
                break;
        }
        // Any code outside the three leaves the result empty.
        return result;
    }

    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    HeadlessWindowSide window;
    Random rng{321};
    Bitmap24 tile;
};

TEST_F(PencilStyles, EachCodeRunsItsEffectOnTheSource) {
    // Parameters carry over between iterations; only the code, the two finishing switches and, for
    // 16, slot 1 are set each time.
    for (int code : {16, 23, 24}) {
        for (bool finishing : {false, true}) {
            parameters.SelectStyleCode(code);
            parameters.Finishing().SoftenEdges = finishing;
            parameters.Finishing().Texture = finishing;
            if (code == 16) parameters.SetSlot(1, 30);  // smaller stamps keep the test short
            const Bitmap24 source = images.Source;
            // Taken before the run, so rng.Seed() is the generator's state when the run starts.
            const Bitmap24 expected = Direct(code, source, rng.Seed());
            ASSERT_NE(StyleMethodFor(code), nullptr) << code;
            EXPECT_TRUE(MakeRun().Timer1Timer());
            EXPECT_EQ(images.Result, expected) << code << " finishing " << finishing;
            EXPECT_EQ(images.Source, source) << code << ": the source is left alone";
            EXPECT_NE(images.Result, source) << code;
            EXPECT_FALSE(state.Busy);
        }
    }
}

// Pencil strokes first lowers slot 0 to slot 1, and the slider keeps the new value.
TEST_F(PencilStyles, PencilStrokesLowersTheMinimumSize) {
    parameters.SelectStyleCode(16);
    parameters.SetSlot(0, 40);
    parameters.SetSlot(1, 12);
    const Bitmap24 expected = Direct(16, images.Source, rng.Seed());
    MakeRun().Timer1Timer();
    // The run writes the lowered minimum back into the parameters, not only into its effect's
    // slots.
    EXPECT_EQ(parameters.Slot(0), 12);
    EXPECT_EQ(images.Result, expected);
}

// The preview rows: 23 and 16 finish the effect's picture once more, 24 finishes itself.
TEST_F(PencilStyles, PreviewRowsComputeTheRegionIntoTheResult) {
    for (int code : {16, 23, 24}) {
        ASSERT_NE(PreviewMethodFor(code), nullptr) << code;
        parameters.SelectStyleCode(code);
        if (code == 16) parameters.SetSlot(1, 30);
        parameters.Finishing().SoftenEdges = true;
        parameters.Finishing().Texture = true;
        // The preview gets a generator seeded with 55 too, so both sides draw the same random
        // strokes.
        const Bitmap24 expected = Direct(code, images.Source, 55);
        RunState s;
        Random r(55);
        PreviewSession session{images, parameters, s, host, r};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &tile;
        // Origin (0, 0) with side 48 covers the whole source, so the preview region equals what
        // Direct is given.
        PreviewComputation preview(session, 0, 0, 48);
        Bitmap24 region = images.Source, result(48, 36);
        preview.Compute(region, result);
        EXPECT_EQ(result, expected) << code;
    }
}

}  // namespace
}  // namespace vm
