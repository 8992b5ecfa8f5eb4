#include "effects/sketch/PenAndInk2.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "ImageDifference.h"
#include "LiteralPenAndInk2.h"
#include "SketchTestSupport.h"
#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/KernelDispatch.h"

namespace vm {
namespace {

using testing::DescribeDifference;
using testing::Harness;
using testing::PhotoLike;
using testing::Uniform;

constexpr std::array<int, 5> kFactory{40, 160, 40, 0, 0};

// Random bytes: no flat areas at all, so every threshold and vote sees mixed values.
Bitmap24 Noise(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 747796405u + 1;
    for (size_t i = 0; i < image.ByteCount(); ++i) {
        s = s * 1103515245u + 12345u;
        image.Data()[i] = static_cast<uint8_t>(s >> 17);
    }
    return image;
}

// Both passes, fast and literal, on the same picture and slots: the pictures after
// each pass must be equal.
void MatchOnSizesAndSlots() {
    const std::array<int, 5> slotSets[] = {
        kFactory,
        {0, 0, 100, 0, 0},
        {255, 255, 1, 0, 0},
        {120, 90, 200, 0, 0},  // T5 above 127: both votes can apply to one pixel
        {20, 230, 127, 0, 0},
        {-30, 400, -5, 0, 0},  // outside the sliders: negative thresholds, negative means
    };
    const std::pair<int, int> sizes[] = {{83, 67}, {1, 1},  {2, 2}, {1, 9},
                                         {11, 1},  {3, 17}, {9, 9}, {30, 4}};
    int n = 0;
    for (const auto& slots : slotSets)
        for (const auto& [w, h] : sizes) {
            ++n;
            const Bitmap24 source = n % 3 ? PhotoLike(w, h, n) : Noise(w, h, n);
            Harness fast(n), literal(n);
            fast.meanColour = literal.meanColour = MeanColour{40 + n % 150, 200 - n % 90, 128};
            fast.state.Busy = literal.state.Busy = n % 2 == 0;
            EffectContext fc = fast.Context(slots), lc = literal.Context(slots);
            Bitmap24 a = source, b = source;
            PenAndInk2Strokes(a, kPenAndInk2StrokeArgument, fc);
            literal::PenAndInk2Strokes(b, kPenAndInk2StrokeArgument, lc);
            ASSERT_EQ(a, b) << "strokes, case " << n << " (" << w << "x" << h
                            << "): " << DescribeDifference(a, b);
            PenAndInk2Lines(a, fc);
            literal::PenAndInk2Lines(b, lc);
            ASSERT_EQ(a, b) << "lines, case " << n << " (" << w << "x" << h
                            << "): " << DescribeDifference(a, b);
            // The cleaning on a picture of any bytes, not only two tones.
            Bitmap24 c = source, d = source;
            PenAndInk2Lines(c, fc);
            literal::PenAndInk2Lines(d, lc);
            ASSERT_EQ(c, d) << "lines on the photograph, case " << n << ": "
                            << DescribeDifference(c, d);
            ASSERT_EQ(fast.host.eventsProcessed, literal.host.eventsProcessed) << n;
            ASSERT_EQ(fast.host.progress.size(), literal.host.progress.size()) << n;
        }
}

TEST(PenAndInk2, MatchesTheLiteralVersionByteForByte) {
    for (bool baseline : {false, true}) {
        ForceBaselineKernels(baseline);
        EXPECT_NO_FATAL_FAILURE(MatchOnSizesAndSlots()) << "baseline " << baseline;
    }
    ForceBaselineKernels(false);
}

// A stop asked at the k-th event: the fast and the literal passes leave the same
// picture (thresholded rows above, the photograph below; a partly cleaned red).
TEST(PenAndInk2, StopsLeaveWhatTheLiteralPassesLeave) {
    const Bitmap24 source = PhotoLike(40, 260, 7);
    for (int stopAt : {1, 3, 5, 9, 30}) {
        Harness fast, literal;
        for (Harness* h : {&fast, &literal}) {
            h->state.Busy = true;
            h->host.onEvents = [h, stopAt] {
                if (h->host.eventsProcessed == stopAt) h->state.StopRequested = true;
            };
        }
        EffectContext fc = fast.Context(kFactory), lc = literal.Context(kFactory);
        Bitmap24 a = source, b = source;
        PenAndInk2Strokes(a, kPenAndInk2StrokeArgument, fc);
        literal::PenAndInk2Strokes(b, kPenAndInk2StrokeArgument, lc);
        PenAndInk2Lines(a, fc);
        literal::PenAndInk2Lines(b, lc);
        ASSERT_EQ(a, b) << "stop at event " << stopAt << ": " << DescribeDifference(a, b);
        EXPECT_EQ(fast.host.progress.size(), literal.host.progress.size());
        ASSERT_FALSE(fast.host.progress.empty());
        EXPECT_TRUE(fast.host.progress.back().Finished) << "the cleaning reports its end";
    }
    // Stopped during the threshold (events at rows 50, 100, ...): rows below stay.
    Harness harness;
    harness.state.Busy = true;
    harness.host.onEvents = [&] { harness.state.StopRequested = true; };
    EffectContext context = harness.Context(kFactory);
    Bitmap24 a = source;
    PenAndInk2Strokes(a, kPenAndInk2StrokeArgument, context);
    for (int y = 46; y < 260; ++y)  // row 50 of P is row 45 of the picture
        for (int x = 0; x < 40; ++x) ASSERT_EQ(a.Pixel(x, y), source.Pixel(x, y)) << x << "," << y;
    for (int x = 0; x < 40; ++x) {
        const Rgb p = a.Pixel(x, 45);
        EXPECT_TRUE(p == kWhite || p == kBlack) << x;
    }
}

// A uniform picture: every pixel gets the same decision except where the white
// margin of the padded copy, softened into the last picture column and row, enters
// the 9 x 9 block (the last five rows and columns).
TEST(PenAndInk2, UniformPictureDecidesAlikeAwayFromTheRightAndBottom) {
    int levelsWithAnEdge = 0;
    for (int grey = 0; grey <= 255; grey += 5) {
        Harness harness;
        harness.meanColour = MeanColour{100, 100, 100};
        EffectContext context = harness.Context({0, 160, 0, 0, 0});  // no ink: 6 g >= 5 T1 - 75
        const auto g = static_cast<uint8_t>(grey);
        Bitmap24 image = Uniform(30, 20, Rgb{g, g, g});
        PenAndInk2Strokes(image, kPenAndInk2StrokeArgument, context);
        // Centre g, block mean g: m = 80 g div 20 = 4 g, v = (4 g + 132) div 6 per channel.
        const Rgb inside = 3 * ((4 * grey + 132) / 6) < 3 * grey ? kWhite : kBlack;
        bool edgeDiffers = false;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                if (x < 25 && y < 15)
                    ASSERT_EQ(image.Pixel(x, y), inside) << grey << " at " << x << "," << y;
                else
                    edgeDiffers = edgeDiffers || image.Pixel(x, y) != inside;
            }
        levelsWithAnEdge += edgeDiffers;
    }
    EXPECT_GT(levelsWithAnEdge, 0) << "the white margin never changed a decision";
}

// The vote of the cleaning with T5 = 100: black at a weighted mean of at most 100,
// white at 155 or more; specks and holes of one pixel go, edges of halves stay.
TEST(PenAndInk2, CleaningRemovesSpecksAndFillsHoles) {
    Harness harness;
    EffectContext context = harness.Context({0, 0, 100, 0, 0});
    Bitmap24 image = Uniform(40, 20, kWhite);
    Canvas(image).FillRect({20, 0, 40, 20}, kBlack);
    image.SetPixel(8, 10, kBlack);         // a speck in white
    image.SetPixel(30, 10, kWhite);        // a hole in black
    image.SetPixel(5, 5, Rgb{0, 77, 99});  // green and blue follow red at the end
    PenAndInk2Lines(image, context);
    EXPECT_EQ(image.Pixel(8, 10), kWhite);
    EXPECT_EQ(image.Pixel(30, 10), kBlack);
    EXPECT_EQ(image.Pixel(5, 5), kWhite);
    for (int y = 3; y < 17; ++y) {
        EXPECT_EQ(image.Pixel(19, y), kWhite) << y;
        EXPECT_EQ(image.Pixel(20, y), kBlack) << y;
    }
    // The white margin beyond the right edge weighs 30 + 23 + 16 = 69 of 175 in the
    // outer column's vote, short of the 155 that would turn it white.
    EXPECT_EQ(image.Pixel(39, 10), kBlack);
}

TEST(PenAndInk2, CleaningOffWithZeroStrengthKeepsTheFirstPass) {
    Harness harness;
    harness.state.Busy = true;
    EffectContext context = harness.Context({40, 160, 0, 0, 0});
    Bitmap24 image = PhotoLike(50, 40, 3);
    PenAndInk2Strokes(image, kPenAndInk2StrokeArgument, context);
    const Bitmap24 first = image;
    PenAndInk2Lines(image, context);
    EXPECT_EQ(image, first);
    ASSERT_FALSE(harness.host.progress.empty());
    EXPECT_TRUE(harness.host.progress.back().Finished);
    bool black = false, white = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            const Rgb p = image.Pixel(x, y);
            ASSERT_TRUE(p == kWhite || p == kBlack);
            (p == kBlack ? black : white) = true;
        }
    EXPECT_TRUE(black && white) << "the photograph gives both tones";
}

// The padded copy (18 more) and the cleaning's snapshot (6 more) stay within the
// raster limits: larger pictures are refused before anything is written.
TEST(PenAndInk2, PicturesBeyondThePaddedLimitsAreRefused) {
    Harness harness;
    EffectContext context = harness.Context(kFactory);
    Bitmap24 wide = Uniform(kMaxRowPixels - 18, 1, Rgb{9, 9, 9});
    const Bitmap24 before = wide;
    EXPECT_THROW(PenAndInk2Strokes(wide, kPenAndInk2StrokeArgument, context), ImageLimitError);
    EXPECT_EQ(wide, before);
    Bitmap24 tall(1, kMaxRowTable - 17);
    EXPECT_THROW(PenAndInk2Strokes(tall, kPenAndInk2StrokeArgument, context), IndexError);
    Bitmap24 widest(kMaxRowPixels - 6, 1);
    EXPECT_THROW(PenAndInk2Lines(widest, context), ImageLimitError);
    Bitmap24 fits = Uniform(kMaxRowPixels - 19, 2, Rgb{9, 9, 9});
    EXPECT_NO_THROW(PenAndInk2Strokes(fits, kPenAndInk2StrokeArgument, context));
    EXPECT_NO_THROW(PenAndInk2Lines(fits, context));
}

}  // namespace
}  // namespace vm
