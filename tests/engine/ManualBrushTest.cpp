/*
 * Checks the manual brush step by step: the dab side, how a dab stains the result and lowers a
 * per-pixel mask by its opacity, clipping at the edge, the painted box around the lowered cells,
 * and FinishBrushStroke, which blends the style's picture into the clean picture through the mask.
 * Each test builds its own BrushWorld, which holds what an EffectContext is made from. After Reset
 * every mask cell is 255, and a cell of 0 lets the style show fully.
 */
#include "engine/ManualBrush.h"

#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/Host.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "engine/StyleCatalogue.h"

namespace vm {
namespace {

using vm::testing::Picture;

// Every pixel is the grey v; 0 makes a fully dark dab.
Bitmap24 Grey(int w, int h, uint8_t v) {
    Bitmap24 image(w, h);
    image.Fill(Rgb{v, v, v});
    return image;
}

// The side is the size rounded up to even, then doubled when the flag is set: 99 gives 100, 5
// gives 6, and 199 doubled gives 400. MakeBrushDab's width must agree with BrushDabSide.
TEST(ManualBrush, DabSideIsEvenAndDoubledWithX2) {
    const struct {
        int size;
        bool doubled;
        int side;
    } cases[] = {
        {99, false, 100}, {99, true, 200}, {100, false, 100}, {5, false, 6}, {199, true, 400}};
    for (const auto& c : cases) {
        EXPECT_EQ(BrushDabSide(c.size, c.doubled), c.side) << c.size;
        EXPECT_EQ(MakeBrushDab(Grey(200, 200, 0), c.size, c.doubled).Width(), c.side);
    }
}

// The same call stains picture pixels (0,0)..(1,1) but lowers mask cells (1,1)..(2,2), so the mask
// here is one cell larger than the picture each way.
TEST(ManualBrush, DabStainsDarkPixelsAndLowersTheMaskByOpacity) {
    // Dab tones 0, 100, 255 and 249 over a grey (100) picture.
    Bitmap24 dab(2, 2);
    dab.SetPixel(0, 0, Rgb{0, 0, 0});
    dab.SetPixel(1, 0, Rgb{100, 100, 100});
    dab.SetPixel(0, 1, Rgb{255, 255, 255});
    dab.SetPixel(1, 1, Rgb{249, 249, 249});
    struct Case {
        int opacity;
        uint8_t mask[4];
    };
    // Expected mask cells in the order (1,1), (2,1), (1,2), (2,2). At full opacity each cell
    // equals the dab tone. At lower opacity the cells stay nearer 255, and even the white dab
    // pixel drops to 254.
    const Case cases[] = {
        {100, {0, 100, 255, 249}}, {50, {127, 177, 254, 251}}, {5, {242, 247, 254, 254}}};
    for (const Case& c : cases) {
        Bitmap24 b = Grey(2, 2, 100);
        BrushMask mask;
        mask.Reset(3, 3);
        ApplyBrushDab(b, 1, 1, dab, mask, c.opacity);
        EXPECT_EQ(b.Pixel(0, 0), (Rgb{150, 0, 150}));  // magenta where the brush is dark
        EXPECT_EQ(b.Pixel(1, 0), (Rgb{100, 100, 100}));
        EXPECT_EQ(b.Pixel(0, 1), (Rgb{100, 100, 100}));
        EXPECT_EQ(b.Pixel(1, 1), (Rgb{100, 100, 100}));  // 249: stained, but nothing shows
        EXPECT_EQ(mask.At(1, 1), c.mask[0]) << c.opacity;
        EXPECT_EQ(mask.At(2, 1), c.mask[1]) << c.opacity;
        EXPECT_EQ(mask.At(1, 2), c.mask[2]) << c.opacity;
        EXPECT_EQ(mask.At(2, 2), c.mask[3]) << c.opacity;
        // This cell lies outside the dab, so it keeps the 255 from Reset.
        EXPECT_EQ(mask.At(0, 0), 255);
    }
}

// Only columns 0..2 and rows 4..7 of the 10 by 8 picture are stained. With widening 0 the box is
// that clipped square with exclusive ends; the default widening would reach past every edge, so it
// is clamped to the picture.
TEST(ManualBrush, DabsAtTheEdgeAreClipped) {
    Bitmap24 result = Grey(10, 8, 200);
    BrushMask mask;
    mask.Reset(10, 8);
    PaintDab(result, 0, 7, Grey(6, 6, 0), mask, 100);  // square (-3, 4) .. (2, 9)
    EXPECT_EQ(result.Pixel(0, 7), (Rgb{200, 0, 200}));
    EXPECT_EQ(result.Pixel(2, 4), (Rgb{200, 0, 200}));
    EXPECT_EQ(result.Pixel(3, 4), (Rgb{200, 200, 200}));
    EXPECT_EQ(result.Pixel(2, 3), (Rgb{200, 200, 200}));
    EXPECT_EQ(mask.At(2, 4), 0);
    EXPECT_EQ(PaintedBox(mask, 0), (BrushBox{0, 4, 3, 8}));
    EXPECT_EQ(PaintedBox(mask), (BrushBox{0, 0, 10, 8}));  // widened, held inside
}

// Any cell below 255 counts, even 254. The cells span x 20..30 and y 15..17, and widening by ten
// gives 10..41 and 5..28, whose ends lie one past the last cell.
TEST(ManualBrush, PaintedBoxIsWidenedByTen) {
    BrushMask mask;
    mask.Reset(60, 40);
    EXPECT_TRUE(PaintedBox(mask).Empty());
    mask.At(20, 15) = 254;
    mask.At(30, 17) = 0;
    EXPECT_EQ(PaintedBox(mask), (BrushBox{10, 5, 41, 28}));
}

// Gathers the run state, host, progress sink, generator and parameters that Context builds an
// EffectContext from, with a 40 by 30 source size and the manual brush marked active.
struct BrushWorld {
    RunState state{.Busy = true};
    HeadlessHost host;
    ProgressSink progress{state, host};
    Random rng{1};
    DrawingParameters parameters;
    EffectContext Context() {
        return EffectContext{.Rng = rng,
                             .Progress = progress,
                             .Slots = parameters.Slots(),
                             .Stock = &StockPictures::Shared(),
                             .Textures = &StockPaintTextures(),
                             .SourceWidth = 40,
                             .SourceHeight = 30,
                             .ManualBrushActive = true};
    }
};

// A 4-pixel dab at (15,10) covers x 13..16 and y 8..11. Widened by ten and clamped, that gives x
// 3..27, and the rows reach both edges of the 20-row picture.
TEST(ManualBrush, FullOpacityReplacesAndHalfOpacityMixesHalf) {
    // Style 14 without finishing: the style's picture is the source's own pixels.
    const Bitmap24 source = Grey(30, 20, 200);
    const Bitmap24 clean = Grey(30, 20, 0);
    for (const int opacity : {100, 50}) {
        BrushWorld world;
        world.parameters.SelectStyleCode(14);
        EffectContext context = world.Context();
        Bitmap24 result = clean;
        BrushMask mask;
        mask.Reset(30, 20);
        PaintDab(result, 15, 10, Grey(4, 4, 0), mask, opacity);
        const BrushBox box =
            FinishBrushStroke(result, clean, source, mask, 0, 0, 14, context, world.parameters);
        EXPECT_EQ(box, (BrushBox{3, 0, 27, 20}));
        // Inside the dab: all style (mask 0) or (127 x 0 + 128 x 200) div 255 = 100.
        EXPECT_EQ(result.Pixel(14, 9).g, opacity == 100 ? 200 : 100) << opacity;
        // Outside it the stains are gone and the old picture stays.
        EXPECT_EQ(result.Pixel(12, 9), (Rgb{0, 0, 0}));
        EXPECT_EQ(result.Pixel(0, 0), (Rgb{0, 0, 0}));
    }
}

// The source is centred in the larger result: (30-20)/2 = 5 and (16-10)/2 = 3. Result pixel (9,7)
// therefore takes source pixel (9-5, 7-3) = (4,4).
TEST(ManualBrush, AFramedResultReadsTheSourceAtItsOffset) {
    EXPECT_EQ(SourceOffsetInResult(20, 10, 30, 16).X, 5);
    EXPECT_EQ(SourceOffsetInResult(20, 10, 30, 16).Y, 3);
    EXPECT_EQ(SourceOffsetInResult(20, 10, 20, 16).X, 0);  // not smaller both ways
    const Bitmap24 source = Picture(20, 10, 4);
    BrushWorld world;
    EffectContext context = world.Context();
    Bitmap24 result = Grey(30, 16, 0);
    const Bitmap24 clean = result;
    BrushMask mask;
    mask.Reset(30, 16);
    PaintDab(result, 10, 8, Grey(2, 2, 0), mask, 100);
    FinishBrushStroke(result, clean, source, mask, 5, 3, 14, context, world.parameters);
    EXPECT_EQ(result.Pixel(9, 7), source.Pixel(4, 4));
    EXPECT_EQ(result.Pixel(10, 8), source.Pixel(5, 5));
}

// With no cell lowered, the box is empty and the result is overwritten by the clean picture.
TEST(ManualBrush, NothingPaintedPutsTheResultBack) {
    BrushWorld world;
    EffectContext context = world.Context();
    Bitmap24 result = Picture(12, 9, 3);
    const Bitmap24 clean = Picture(12, 9, 5);
    BrushMask mask;
    mask.Reset(12, 9);
    EXPECT_TRUE(FinishBrushStroke(result, clean, Picture(12, 9, 6), mask, 0, 0, 1, context,
                                  world.parameters)
                    .Empty());
    EXPECT_EQ(result, clean);
}

// The region matches the context's 40 by 30 source size. Every style but 14 must also alter the
// picture, because style 14 gives back the source's own pixels.
TEST(ManualBrush, EveryStyleKeepsTheRegionsSize) {
    const Bitmap24 region = Picture(40, 30, 9);
    for (int code = 0; code < kStyleCount; ++code) {
        BrushWorld world;
        world.parameters.SelectStyleCode(code);
        EffectContext context = world.Context();
        Bitmap24 r = region, p = region;
        ProcessManualBrush(code, r, p, context, world.parameters);
        EXPECT_EQ(p.Width(), 40) << code;
        EXPECT_EQ(p.Height(), 30) << code;
        if (code != 14) {
            EXPECT_NE(p, region) << "style " << code << " changed nothing";
        }
    }
}

}  // namespace
}  // namespace vm
