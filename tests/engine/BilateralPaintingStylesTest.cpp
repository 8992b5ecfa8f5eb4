// The three bilateral and median paintings through the drawing run's dispatch table.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "TestPictures.h"
#include "core/ColourTone.h"
#include "core/Neighbourhood.h"
#include "effects/paint/BilateralPaintings.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleCatalogue.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// Adds nothing to WindowSide; Draw passes it to the drawing session as the window side.
class NoWindow : public WindowSide {};

// A photograph-like picture: smooth gradients with a few hard edges.
Bitmap24 Scene(int w, int h) {
    Bitmap24 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Marks a disc centred at (w / 3, h / 2) with squared radius h * h / 9. For the 72 x
            // 54 scene that is centre (24, 27) and radius 18. Inside, green is 60 + x, at most
            // 101. Outside, red is 3 * y, at most 159, and blue is 250 - 2 * x, at least 108. So
            // no channel wraps at this size.
            const bool inside = (x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < h * h / 9;
            image.SetPixel(
                x, y,
                inside ? Rgb{200, static_cast<uint8_t>(60 + x), 40}
                       : Rgb{static_cast<uint8_t>(3 * y), 120, static_cast<uint8_t>(250 - 2 * x)});
        }
    return image;
}

class PaintingStyles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two 4 x 4 pictures only start the working images. The tests then read images.Source
        // as the 72 x 54 scene given through TakeNewPicture.
        images.StartWith(testing::Picture(4, 4, 1), testing::Picture(4, 4, 2));
        images.TakeNewPicture(Scene(72, 54));  // even: Finalize stretches odd sizes
        // The same paper tile is handed to the run, the preview and the direct context, so their
        // texturing can agree.
        paper = testing::Picture(256, 256, 7);
    }

    // Runs the style of the row through the drawing run and returns the result.
    Bitmap24 Draw(int row, std::array<int, 5> slots, bool finishing) {
        parameters.SelectRow(row);
        for (int k = 0; k < 5; ++k) parameters.SetSlot(k, slots[k]);
        // Both finishing options are switched together, so each test covers either no finishing or
        // soften-and-texture.
        parameters.Finishing().SoftenEdges = finishing;
        parameters.Finishing().Texture = finishing;
        DrawingSession session{images, parameters, state, host, window, rng};
        session.TextureTile = &paper;
        DrawingRun run(session);
        // The run must report true; the drawing is then read back from images.Result.
        EXPECT_TRUE(run.Timer1Timer());
        return images.Result;
    }

    // A context like the run's, for calling the routines directly.
    EffectContext Context(std::array<int, 5> slots, bool finishing) {
        EffectContext context{.Rng = rng, .Progress = progress};
        context.Slots = slots;
        context.Finishing.SoftenEdges = context.Finishing.Texture = finishing;
        // The strength is taken from the parameters' effective texture strength, so the direct
        // call textures with the same strength the parameters hold.
        context.Finishing.TextureStrength =
            TextureStrengthForEntry(parameters.Finishing().EffectiveTextureStrength());
        context.Finishing.PaperTexture = &paper;
        context.SourceWidth = images.Source.Width();
        context.SourceHeight = images.Source.Height();
        // Size and mean colour come from the whole source, even when the routine is later run on a
        // preview region.
        context.SourceMeanColour = ComputeMeanColour(images.Source);
        return context;
    }

    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    NoWindow window;
    Random rng{3};
    ProgressSink progress{state, host};
    Bitmap24 paper;
};

TEST_F(PaintingStyles, RowsTwelveToFourteenRunTheirCodes) {
    // Rows map to codes by row - 7: rows 12, 13 and 14 give codes 5, 6 and 7.
    for (int row : {12, 13, 14}) EXPECT_EQ(StyleCodeForRow(row), row - 7);
    for (int code : {5, 6, 7}) EXPECT_NE(StyleMethodFor(code), nullptr) << code;
}

TEST_F(PaintingStyles, Painting2IsBilateralPaintingWithDots) {
    for (const bool finishing : {false, true}) {
        const std::array<int, 5> slots =
            finishing ? std::array<int, 5>{60, 120, 12, 90, 0} : FactoryParameters(5);
        const Bitmap24 got = Draw(12, slots, finishing);
        EffectContext context = Context(slots, finishing);
        // The routine receives a copy, so images.Source stays as it was for the comparison below.
        Bitmap24 a = images.Source, expected;
        BilateralPainting(a, expected, 1, 1, context, PaintDots::On);
        EXPECT_TRUE(got == expected) << finishing;
        // The painting must actually change the picture.
        EXPECT_FALSE(got == images.Source);
    }
}

TEST_F(PaintingStyles, Painting3IsMedianThenBilateralPainting) {
    for (const bool finishing : {false, true}) {
        const std::array<int, 5> slots =
            finishing ? std::array<int, 5>{20, 9, 4, 160, 0} : FactoryParameters(6);
        const Bitmap24 got = Draw(13, slots, finishing);
        EffectContext context = Context(slots, finishing);
        Bitmap24 expected = images.Source;
        // The run is expected to use passes {1, 2} and {2, 2}; the preview case below uses {1, 1}
        // for both.
        MedianBilateralPainting(expected, PassNumbers{1, 2}, PassNumbers{2, 2}, context);
        EXPECT_TRUE(got == expected) << finishing;
    }
}

TEST_F(PaintingStyles, Painting4IsRecursiveMedianPaintingFinished) {
    for (const bool finishing : {false, true}) {
        const std::array<int, 5> slots =
            finishing ? std::array<int, 5>{7, 0, 90, 110, 0} : FactoryParameters(7);
        const Bitmap24 got = Draw(14, slots, finishing);
        EffectContext context = Context(slots, finishing);
        Bitmap24 work = images.Source, expected;
        RecursiveMedianPainting(work, expected, context);
        EXPECT_TRUE(got == expected) << finishing;
        EXPECT_FALSE(got == images.Source);
    }
}

// The preview table's rows draw the region with the same routines as the run, with
// the preview's context (the source's size and mean colour, the finishing options).
TEST_F(PaintingStyles, PreviewRowsDrawTheRegionLikeTheRun) {
    const struct {
        int row;
        std::array<int, 5> slots;
    } cases[] = {{12, {35, 150, 6, 140, 0}}, {13, {35, 4, 6, 140, 0}}, {14, {6, 30, 60, 140, 0}}};
    for (const auto& c : cases) {
        const int code = StyleCodeForRow(c.row);
        ASSERT_NE(PreviewMethodFor(code), nullptr);
        parameters.SelectRow(c.row);
        for (int k = 0; k < 5; ++k) parameters.SetSlot(k, c.slots[k]);
        parameters.Finishing().SoftenEdges = parameters.Finishing().Texture = true;
        PreviewSession session{images, parameters, state, host, rng};
        session.TextureTile = &paper;
        PreviewComputation preview(session, 10, 4, 40);
        // The region is 40 x 40 from (10, 4), so it covers x 10..49 and y 4..43 of the 72 x 54
        // scene.
        Bitmap24 region = CopyPreviewRegion(images.Source, 10, 4, 40), result(40, 40);
        const Bitmap24 original = region;
        preview.Compute(region, result);

        EffectContext context = Context(c.slots, true);
        Bitmap24 expected = original;
        // Chooses the same routine the run tests use for each code, with the preview's own pass
        // numbers for code 6.
        if (code == 5) {
            Bitmap24 a = original;
            BilateralPainting(a, expected, 1, 1, context, PaintDots::On);
        } else if (code == 6) {
            MedianBilateralPainting(expected, PassNumbers{1, 1}, PassNumbers{1, 1}, context);
        } else {
            Bitmap24 work = original;
            RecursiveMedianPainting(work, expected, context);
        }
        EXPECT_TRUE(result == expected) << code;
        // The preview must change the region, not copy it.
        EXPECT_FALSE(result == original) << code;
    }
}

}  // namespace
}  // namespace vm
