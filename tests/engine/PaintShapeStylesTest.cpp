// The drawing-run and live-preview rows of paintings 9 (27) and 10 (28): each paints
// copies of the source with the selected style's slots, then finishes; the previews
// paint copies of their region.
#include <gtest/gtest.h>

#include <utility>

#include "TestPictures.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/paint/PaintShapes.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// Style codes passed to SelectStyleCode and looked up in the method tables.
constexpr int kPainting9 = 27;
constexpr int kPainting10 = 28;

// Cells 10 wide and 7 tall, coloured by (column + row) mod 3 with noise of 0..4 in red and green,
// give the painting styles flat areas and edges to work on.
Bitmap24 Patches(int w, int h) {
    Bitmap24 image = testing::Picture(w, h, 6);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb n = image.Pixel(x, y);
            const int patch = (x / 10 + y / 7) % 3;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(60 + 60 * patch + n.r % 5),
                               static_cast<uint8_t>(180 - 50 * patch + n.g % 5),
                               static_cast<uint8_t>(90 + 40 * (patch % 2))});
        }
    return image;
}

class PaintShapeStyles : public ::testing::Test {
  protected:
    // Uses the fixture's paper tile, the same tile the run and preview sessions are given.
    FinishingOptions Finishing() { return MakeFinishingOptions(parameters.Finishing(), &tile); }

    // Slot 0 is 1 for painting 9 and 200 for painting 10, which keeps the runs short. The
    // finishing flag switches edge softening and texture together.
    void Select(int code, bool finishing) {
        parameters.SelectStyleCode(code);
        parameters.SetSlot(0, code == kPainting9 ? 1 : 200);  // short runs
        parameters.Finishing().SoftenEdges = finishing;
        parameters.Finishing().Texture = finishing;
    }

    // The painting called directly on copies of the picture, then finished.
    Bitmap24 Direct(int code, const Bitmap24& picture) {
        RunState s{.Busy = true};
        HeadlessHost h;
        ProgressSink sink(s, h);
        Random r(1);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = Finishing(),
                              .Textures = &StockPaintTextures()};
        // Both filter arguments start as copies. The painting's picture b is then finished in
        // place.
        Bitmap24 a = picture, b = picture;
        if (code == kPainting9)
            Painting9Filter(a, b, context);
        else
            Painting10Filter(a, b, context);
        CopyAndFinish(b, b, Finishing());
        return b;
    }

    // The result starts as a different picture from the source. A single Timer1Timer call must
    // complete the run, clear Busy and leave the source unchanged.
    Bitmap24 Run(const Bitmap24& picture) {
        images.StartWith(picture, testing::Picture(picture.Width(), picture.Height(), 2));
        DrawingSession session{images, parameters, state, host, window, rng};
        session.TextureTile = &tile;
        session.Textures = &StockPaintTextures();
        DrawingRun run(session);
        EXPECT_TRUE(run.Timer1Timer());
        EXPECT_FALSE(state.Busy);
        EXPECT_TRUE(images.Source == picture);
        return images.Result;
    }

    // Run and the preview test share these; the sessions they build use images, state, host and
    // rng.
    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    HeadlessWindowSide window;
    Random rng{9};
    Bitmap24 tile = StockPictures::Shared().PaperTexture(1);
};

// For each painting, with and without finishing, the run must match the direct call and must
// differ from the source.
TEST_F(PaintShapeStyles, RunsPaintCopiesOfTheSourceThenFinish) {
    ASSERT_EQ(StyleMethodFor(kPainting9), &ProcessPainting9);
    ASSERT_EQ(StyleMethodFor(kPainting10), &ProcessPainting10);
    const Bitmap24 picture = Patches(60, 44);
    for (int code : {kPainting9, kPainting10})
        for (bool finishing : {false, true}) {
            SCOPED_TRACE(std::to_string(code) + (finishing ? " finished" : ""));
            Select(code, finishing);
            const Bitmap24 drawn = Run(picture);
            EXPECT_TRUE(drawn == Direct(code, picture));
            EXPECT_FALSE(drawn == picture);
        }
}

// Each preview works on the 50-pixel square at (20,10). Its output must equal Direct on a copy of
// that same region.
TEST_F(PaintShapeStyles, PreviewsPaintTheRegion) {
    ASSERT_EQ(PreviewMethodFor(kPainting9), &PreviewPainting9);
    ASSERT_EQ(PreviewMethodFor(kPainting10), &PreviewPainting10);
    const Bitmap24 source = Patches(80, 60);
    images.StartWith(source, source);
    for (int code : {kPainting9, kPainting10}) {
        SCOPED_TRACE(code);
        Select(code, true);
        PreviewSession session{images, parameters, state, host, rng};
        session.TextureTile = &tile;
        session.Textures = &StockPaintTextures();
        PreviewComputation preview(session, 20, 10, 50);
        Bitmap24 region = CopyPreviewRegion(source, 20, 10, 50), out(50, 50);
        preview.Compute(region, out);
        // Not busy in the preview: the same pictures, nothing reported.
        EXPECT_TRUE(out == Direct(code, CopyPreviewRegion(source, 20, 10, 50)));
    }
}

// Pictures only one or two pixels across, in either direction, must still draw and keep their
// size.
TEST_F(PaintShapeStyles, TinyPicturesDraw) {
    for (int code : {kPainting9, kPainting10})
        for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 9}, std::pair{9, 1}}) {
            SCOPED_TRACE(std::to_string(code) + ": " + std::to_string(w) + " x " +
                         std::to_string(h));
            Select(code, true);
            const Bitmap24 drawn = Run(testing::Picture(w, h, 3));
            EXPECT_EQ(drawn.Width(), w);
            EXPECT_EQ(drawn.Height(), h);
        }
}

}  // namespace
}  // namespace vm
