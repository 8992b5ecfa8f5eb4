// The drawing run's rows for StyleCode 8 and 9: the painter with its texture on a
// copy of the source, then CopyAndFinish into the result.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/paint/RegionGrowing.h"
#include "engine/DrawingRun.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// A picture of flat patches with a little noise, so that regions grow.
Bitmap24 Patches(int w, int h) {
    // The test picture is used only for its noise: n.r % 3 and n.g % 3 add 0 to 2 to otherwise
    // flat channel values.
    Bitmap24 image = testing::Picture(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb n = image.Pixel(x, y);
            // Diagonal bands of 8 x 6 cells in four colours. For example, pixel (17, 7) gives 17/8
            // + 7/6 = 3, so red is 200 plus noise, green 80 plus noise, and blue 160.
            const int patch = (x / 8 + y / 6) % 4;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(50 + 50 * patch + n.r % 3),
                               static_cast<uint8_t>(200 - 40 * patch + n.g % 3),
                               static_cast<uint8_t>(100 + 20 * patch)});
        }
    return image;
}

// Parameterised over the style code, 8 or 9, by the INSTANTIATE line below.
class RegionGrowingStyles : public ::testing::TestWithParam<int> {
  protected:
    // Runs the style through the drawing run and returns the result.
    Bitmap24 Draw(const Bitmap24& source, bool finishing, uint32_t seed) {
        LosslessStateCodec codec;
        WorkingImages images(codec);
        images.StartWith(source, source);
        DrawingParameters parameters;
        parameters.SelectStyleCode(GetParam());
        // One flag switches both soften edges and texture, as Direct does with its options.
        parameters.Finishing().SoftenEdges = finishing;
        parameters.Finishing().Texture = finishing;
        RunState state;
        HeadlessHost host;
        HeadlessWindowSide window;
        Random rng(seed);
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Textures = &StockPaintTextures();
        // The same stock textures and paper tile as Direct, so that both paths can produce equal
        // pictures.
        session.TextureTile = &paper_;
        DrawingRun run(session);
        EXPECT_TRUE(run.Timer1Timer());
        EXPECT_FALSE(state.Busy);
        return images.Result;
    }

    // The same steps called directly: painter on a copy, CopyAndFinish.
    Bitmap24 Direct(const Bitmap24& source, bool finishing, uint32_t seed) {
        Random rng(seed);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink};
        // The factory slot values for the code, the values a freshly selected style has in Draw.
        context.Slots = FactoryParameters(GetParam());
        context.Textures = &StockPaintTextures();
        Bitmap24 painting;
        // Code 8 paints with the watercolour texture and code 9 with the impasto texture.
        RegionGrowingPaint(source, painting,
                           GetParam() == 8 ? kWatercolourTextureName : kImpastoTextureName,
                           context);
        Bitmap24 result;
        FinishingOptions options;
        options.SoftenEdges = options.Texture = finishing;
        // The equality check in RunIsThePainterThenFinishing holds only if this strength matches
        // the one the drawing run applies.
        options.TextureStrength = 64;
        options.PaperTexture = &paper_;
        CopyAndFinish(painting, result, options);
        return result;
    }

    Bitmap24 paper_ = StockPictures::Shared().PaperTexture(0);
};

TEST_P(RegionGrowingStyles, RunIsThePainterThenFinishing) {
    const Bitmap24 source = Patches(48, 40);
    for (bool finishing : {false, true}) {
        SCOPED_TRACE(finishing ? "soften edges and texture" : "no finishing");
        const Bitmap24 drawn = Draw(source, finishing, 77);
        // Both paths use seed 77, so their random choices line up and the pictures must be equal
        // bit for bit.
        EXPECT_TRUE(drawn == Direct(source, finishing, 77));
        // The result must also differ from the source, which shows the painter changed something.
        EXPECT_FALSE(drawn == source);
    }
}

TEST_P(RegionGrowingStyles, TinySourcesDraw) {
    // One pixel, two by two, and single columns and rows: the run must keep the size of these edge
    // cases.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 30}, std::pair{30, 1}}) {
        const Bitmap24 drawn = Draw(testing::Picture(w, h, 5), true, 3);
        EXPECT_EQ(drawn.Width(), w);
        EXPECT_EQ(drawn.Height(), h);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, RegionGrowingStyles, ::testing::Values(8, 9));

// Each code maps to its own method for the full drawing and for the preview.
TEST(RegionGrowingStyles, RowsNameTheirMethods) {
    EXPECT_EQ(StyleMethodFor(8), &ProcessWatercolour);
    EXPECT_EQ(StyleMethodFor(9), &ProcessOilPainting);
    EXPECT_EQ(PreviewMethodFor(8), &PreviewWatercolour);
    EXPECT_EQ(PreviewMethodFor(9), &PreviewOilPainting);
}

}  // namespace
}  // namespace vm
