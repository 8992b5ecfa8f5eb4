/*
 * Checks the raster model and its helpers: Bitmap24's white fill, blue-first byte order,
 * independent copies and resizes that keep the top-left, the size limits that throw, the seeded
 * random sequence, and the integer conversions and guarded arithmetic.
 */
#include <gtest/gtest.h>

#include "core/Bitmap24.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/Random.h"

namespace vm {
namespace {

TEST(Bitmap24, NewAndEnlargedAreasAreWhiteAndCopiesAreIndependent) {
    Bitmap24 a(2, 1);
    EXPECT_EQ(a.Pixel(1, 0), kWhite);
    a.SetPixel(0, 0, Rgb{1, 2, 3});
    EXPECT_EQ(a.Row(0)[0], 3);  // blue first
    EXPECT_EQ(a.Row(0)[2], 1);

    Bitmap24 b = a;
    b.SetPixel(0, 0, kBlack);
    EXPECT_EQ(a.Pixel(0, 0), (Rgb{1, 2, 3}));

    // Growing keeps the old pixel at the top-left and whitens the new column and row; shrinking
    // afterwards still keeps it.
    a.SetSize(3, 2);
    EXPECT_EQ(a.Pixel(0, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(a.Pixel(2, 0), kWhite);
    EXPECT_EQ(a.Pixel(0, 1), kWhite);
    a.SetSize(1, 1);
    EXPECT_EQ(a.Pixel(0, 0), (Rgb{1, 2, 3}));
}

TEST(Bitmap24, LimitsOfTheRasterModel) {
    EXPECT_THROW(Bitmap24(-1, 3), ImageLimitError);
    Bitmap24 one(1, 1);
    EXPECT_NO_THROW(RequirePixelLimits(one));
    // The row width limit is exclusive (kMaxRowPixels itself is refused), while the row table
    // limit is inclusive (kMaxRowTable rows pass).
    Bitmap24 wide(kMaxRowPixels, 1);
    EXPECT_THROW(RequireRowWidth(wide), ImageLimitError);
    Bitmap24 justFits(kMaxRowPixels - 1, 1);
    EXPECT_NO_THROW(RequireRowWidth(justFits));
    Bitmap24 tall(1, kMaxRowTable + 1);
    EXPECT_THROW(RequireRowTable(tall), IndexError);
    Bitmap24 tallest(1, kMaxRowTable);
    EXPECT_NO_THROW(RequireRowTable(tallest));
}

TEST(Random, SequenceAfterTheEffectSeed) {
    // seed := seed * 134775813 + 1 (mod 2^32); Draw(n) = (seed * n) div 2^32, written out.
    Random rng(1969);
    uint32_t s = 1969;
    for (int i = 0; i < 3; ++i) {
        s = s * 134775813u + 1u;
        const int expected = static_cast<int>((static_cast<uint64_t>(s) * 100u) >> 32);
        EXPECT_EQ(rng.Draw(100), expected);
    }
    // The first state after 1969 is 1969 * 134775813 + 1 mod 2^32 = 3380570742.
    Random again(1969);
    again.Draw(100);
    EXPECT_EQ(again.Seed(), 3380570742u);
    // So the first Draw(100) from seed 1969 returns 78.
    EXPECT_EQ(static_cast<int>((3380570742ull * 100) >> 32), 78);
}

TEST(Random, DrawZeroGivesZeroAndStillAdvances) {
    Random a(5), b(5);
    EXPECT_EQ(a.Draw(0), 0);
    // Draw(0) moves the state exactly as Draw(7) does: every draw uses one step of the sequence
    // whatever its range.
    b.Draw(7);
    EXPECT_EQ(a.Seed(), b.Seed());
    for (int i = 0; i < 1000; ++i) {
        const int v = a.Draw(3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
    }
}

TEST(IntMath, ConversionsAndGuards) {
    struct Case {
        double v;
        int64_t round, trunc, floor;
    };
    // Round sends halves to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), Trunc goes toward
    // zero and Floor toward minus infinity.
    const Case cases[] = {
        {2.5, 2, 2, 2}, {3.5, 4, 3, 3}, {-2.5, -2, -2, -3}, {-0.4, 0, 0, -1}, {7.0, 7, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.v), c.round) << c.v;
        EXPECT_EQ(Trunc(c.v), c.trunc) << c.v;
        EXPECT_EQ(Floor(c.v), c.floor) << c.v;
    }
    // Div and Mod truncate toward zero, so -7 by 2 gives -3 remainder -1; 65536 * 65536 is 2^32,
    // past the 32-bit range.
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Mod(-7, 2), -1);
    EXPECT_THROW(Div(1, 0), OverflowError);
    EXPECT_THROW(CheckedMul(65536, 65536), OverflowError);
    EXPECT_THROW(CheckedAdd(INT32_MAX, 1), OverflowError);
    EXPECT_THROW(Round(1e300), OverflowError);
    EXPECT_EQ(MulDiv(3, 5, 2), 8);  // 7.5 rounds up
    EXPECT_EQ(Clamp255(-4), 0);
    EXPECT_EQ(Clamp255(300), 255);
    EXPECT_EQ(Luminance(255, 255, 255), 255);
    EXPECT_EQ(Luminance(100, 0, 0), 30);
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

TEST(Bitmap24, ResizingToAndFromEmpty) {
    Bitmap24 img(3, 2);
    // A zero width leaves the picture empty; growing it back, or sizing a default-constructed
    // picture, gives white pixels.
    img.SetSize(0, 2);
    EXPECT_TRUE(img.Empty());
    img.SetSize(2, 2);
    EXPECT_EQ(img.Pixel(1, 1), kWhite);
    Bitmap24 none;
    none.SetSize(1, 1);
    EXPECT_EQ(none.Pixel(0, 0), kWhite);
}

}  // namespace
}  // namespace vm
