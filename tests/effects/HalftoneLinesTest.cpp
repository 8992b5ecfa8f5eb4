#include "effects/sketch/HalftoneLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

#include "ImageDifference.h"
#include "LiteralHalftoneLines.h"
#include "SketchTestSupport.h"
#include "core/Errors.h"
#include "core/KernelDispatch.h"

namespace vm {
namespace {

using testing::DescribeDifference;
using testing::Harness;
using testing::PhotoLike;
using testing::Uniform;

constexpr std::array<int, 5> kFactory{12, 45, 100, 0, 0};

// HalftoneLines alone, fast against literal, on pictures wide and narrow (a cell and
// a half reaches beyond those) with cell sizes from 4 to 131 pixels.
TEST(HalftoneLines, MatchesTheLiteralVersionByteForByte) {
    const std::array<int, 5> slotSets[] = {
        kFactory,           {0, 0, 0, 0, 0},    {24, 0, 37, 0, 0},
        {40, 0, 100, 0, 0}, {255, 0, 60, 0, 0}, {5, 0, 100, 0, 0},
    };
    const std::pair<int, int> sizes[] = {{157, 131}, {20, 300}, {5, 90}, {300, 12}, {1, 1}};
    int n = 0;
    for (const auto& slots : slotSets)
        for (const auto& [w, h] : sizes) {
            ++n;
            const Bitmap24 a = PhotoLike(w, h, n);
            Harness fast, literal;
            EffectContext fc = fast.Context(slots), lc = literal.Context(slots);
            Bitmap24 b(w, h), expected(w, h);
            HalftoneLines(a, b, fc);
            literal::HalftoneLines(a, expected, lc);
            ASSERT_EQ(b, expected) << "case " << n << " (" << w << "x" << h
                                   << "): " << DescribeDifference(b, expected);
            ASSERT_EQ(fast.host.eventsProcessed, literal.host.eventsProcessed) << n;
        }
}

// The whole style from the padding to the last sharpening, at many angles and on
// tiny pictures, in both kernel builds.
void MatchTurnedOnSizesAndSlots() {
    const std::array<int, 5> slotSets[] = {
        kFactory,
        {0, 0, 0, 0, 0},
        {30, 90, 50, 0, 0},
        {12, 7, 100, 0, 0},
        {60, 360, 80, 0, 0},
        {12, -30, 100, 0, 0},
        {100, 200, 20, 0, 0},
    };
    const std::pair<int, int> sizes[] = {{71, 53}, {230, 170}, {1, 1}, {2, 2},
                                         {1, 6},   {9, 1},     {4, 30}};
    int n = 0;
    for (const auto& slots : slotSets)
        for (const auto& [w, h] : sizes) {
            ++n;
            const Bitmap24 source = PhotoLike(w, h, 50 + n);
            Harness fast, literal;
            fast.state.Busy = literal.state.Busy = n % 2 == 0;
            EffectContext fc = fast.Context(slots), lc = literal.Context(slots);
            Bitmap24 result = n % 3 ? Bitmap24() : Uniform(w, h, Rgb{1, 2, 3}), expected;
            DrawTurnedHalftoneLines(source, result, fc);
            literal::TurnedHalftoneLines(source, expected, lc);
            ASSERT_EQ(result, expected) << "case " << n << " (" << w << "x" << h
                                        << "): " << DescribeDifference(result, expected);
            ASSERT_EQ(fast.host.eventsProcessed, literal.host.eventsProcessed) << n;
            ASSERT_EQ(fast.host.progress.size(), literal.host.progress.size()) << n;
        }
}

TEST(HalftoneLines, TurnedStyleMatchesTheLiteralStepsByteForByte) {
    for (bool baseline : {false, true}) {
        ForceBaselineKernels(baseline);
        EXPECT_NO_FATAL_FAILURE(MatchTurnedOnSizesAndSlots()) << "baseline " << baseline;
    }
    ForceBaselineKernels(false);
}

// A stop in the first turn, in the drawing or in the turn back leaves what the
// literal steps leave (the turn back starts from the first turn's picture).
TEST(HalftoneLines, StopsLeaveWhatTheLiteralStepsLeave) {
    const Bitmap24 source = PhotoLike(90, 70, 3);
    int total = 0;
    {
        Harness counting;
        EffectContext context = counting.Context(kFactory);
        Bitmap24 result;
        DrawTurnedHalftoneLines(source, result, context);
        total = counting.host.eventsProcessed;
    }
    ASSERT_GT(total, 30);
    for (int eighth = 0; eighth <= 8; ++eighth) {
        const int stopAt = std::max(1, total * eighth / 8);
        Harness fast, literal;
        for (Harness* h : {&fast, &literal}) {
            h->state.Busy = true;
            h->host.onEvents = [h, stopAt] {
                if (h->host.eventsProcessed == stopAt) h->state.StopRequested = true;
            };
        }
        EffectContext fc = fast.Context(kFactory), lc = literal.Context(kFactory);
        Bitmap24 result, expected;
        DrawTurnedHalftoneLines(source, result, fc);
        literal::TurnedHalftoneLines(source, expected, lc);
        ASSERT_EQ(result, expected)
            << "stop at event " << stopAt << ": " << DescribeDifference(result, expected);
        EXPECT_EQ(fast.host.progress.size(), literal.host.progress.size()) << stopAt;
    }
}

// The three passes report 1, 2 and 3 of 3 in turn, so the bar only moves forward,
// and the last report of the turn back ends the run's display.
TEST(HalftoneLines, ProgressRunsThroughThreePasses) {
    Harness harness;
    harness.state.Busy = true;
    EffectContext context = harness.Context(kFactory);
    Bitmap24 result;
    DrawTurnedHalftoneLines(PhotoLike(120, 80, 4), result, context);
    const auto& events = harness.host.progress;
    ASSERT_GT(events.size(), 10u);
    EXPECT_TRUE(events.front().Starting);
    for (size_t i = 1; i < events.size(); ++i)
        ASSERT_GE(events[i].Position, events[i - 1].Position) << i;
    EXPECT_TRUE(events.back().Finished);
}

// On a white picture every cell has a target length of 0: L settles at 1.1, no column
// draws a segment and only the two end pixels at rows yc - 1 and yc are set, light.
TEST(HalftoneLines, WhitePictureLeavesOnlyTheLightEnds) {
    Harness harness;
    EffectContext context = harness.Context({12, 0, 0, 0, 0});  // b = 10, grey pen
    const Bitmap24 a = Uniform(100, 100, kWhite);
    Bitmap24 b(100, 100);
    HalftoneLines(a, b, context);
    // Cells start at x = 0, 10, ..., 80 and e = 0, 10, ..., 80: yc = e + 15.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool endRow = y >= 14 && (y - 14) % 10 <= 1 && y <= 95;
            const bool drawn = endRow && x < 90;
            if (!drawn) {
                ASSERT_EQ(b.Pixel(x, y), kWhite) << x << "," << y;
                continue;
            }
            const Rgb p = b.Pixel(x, y);
            ASSERT_EQ(p.r, p.g);
            ASSERT_GT(p.r, 150) << x << "," << y;
            ASSERT_LT(p.r, 255) << x << "," << y;
        }
}

// On a black picture the target is 255 div (255 div b), about b; from b = 16 on the
// length stops at b - 1.5, so a column's ink never spans more than b rows.
TEST(HalftoneLines, BlackPictureLinesStayWithinTheCell) {
    for (int t1 : {24, 32, 100}) {
        Harness harness;
        EffectContext context = harness.Context({t1, 0, 100, 0, 0});
        const int cell = t1 / 2 + 4;
        const Bitmap24 a = Uniform(200, 200, kBlack);
        Bitmap24 b(200, 200);
        HalftoneLines(a, b, context);
        const int x = cell + cell / 2;  // well into the first row of cells
        const int yc = cell + cell / 2;
        int top = -1, bottom = -1;
        for (int y = 0; y < 2 * cell; ++y)
            if (b.Pixel(x, y) != kWhite) {
                if (top < 0) top = y;
                bottom = y;
            }
        EXPECT_EQ(bottom - top + 1, cell) << t1;
        EXPECT_EQ(top, yc - cell / 2) << t1;
        EXPECT_EQ(b.Pixel(x, yc), kBlack) << t1;
    }
}

// The pen: with T5 = 100 the source colour at (c + b, e + b); with T5 = 0 a grey of
// (100 a) div 165, a being the cell's mean (2 R + G + B) / 4.
TEST(HalftoneLines, PenColourFollowsTheColourShare) {
    const Rgb colour{200, 40, 90};  // a = (400 + 40 + 90) div 4 = 132
    const std::pair<int, Rgb> cases[] = {
        {100, colour}, {0, Rgb{80, 80, 80}}, {50, Rgb{100 + 40, 20 + 40, 45 + 40}}};
    for (const auto& [share, pen] : cases) {
        Harness harness;
        EffectContext context = harness.Context({12, 0, share, 0, 0});
        Bitmap24 b(60, 60);
        HalftoneLines(Uniform(60, 60, colour), b, context);
        EXPECT_EQ(b.Pixel(25, 15), pen) << share;  // the middle of a segment
    }
}

// The 1 x 1 source works on a 51 x 51 padded picture; the margins repeat the bands
// next to them, the right and bottom ones squeezed from 25 into 24 pixels.
TEST(HalftoneLines, PaddingCopiesTheNeighbouringBands) {
    const Bitmap24 one = PadForHalftone(Uniform(1, 1, Rgb{10, 20, 30}));
    EXPECT_EQ(one.Width(), 51);
    EXPECT_EQ(one.Height(), 51);
    const Bitmap24 source = PhotoLike(30, 20, 9);
    const Bitmap24 p = PadForHalftone(source);
    ASSERT_EQ(p.Width(), 80);
    ASSERT_EQ(p.Height(), 70);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(p.Pixel(x + 25, y + 25), source.Pixel(x, y));
    for (int y = 0; y < 69; ++y) {
        for (int x = 0; x < 25; ++x) ASSERT_EQ(p.Pixel(x, y), p.Pixel(x + 25, y)) << x << "," << y;
        for (int i = 0; i < 24; ++i)
            ASSERT_EQ(p.Pixel(55 + i, y), p.Pixel(30 + i * 25 / 24, y)) << i << "," << y;
        EXPECT_EQ(p.Pixel(79, y), kWhite) << y;
    }
    for (int x = 0; x < 80; ++x) EXPECT_EQ(p.Pixel(x, 69), kWhite) << x;
    for (int x = 0; x < 79; ++x)
        for (int i = 0; i < 24; ++i)
            ASSERT_EQ(p.Pixel(x, 45 + i), p.Pixel(x, 20 + i * 25 / 24)) << x << "," << i;
}

TEST(HalftoneLines, TinyPicturesKeepTheirSize) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {1, 40}, {40, 1}, {0, 5}}) {
        Harness harness;
        harness.state.Busy = true;
        EffectContext context = harness.Context(kFactory, testing::SoftAndTextured());
        Bitmap24 result;
        DrawTurnedHalftoneLines(Uniform(w, h, Rgb{60, 90, 120}), result, context);
        EXPECT_EQ(result.Width(), w);
        EXPECT_EQ(result.Height(), h);
    }
}

TEST(HalftoneLines, PicturesBeyondTheLimitsAreRefusedBeforeDrawing) {
    Harness harness;
    EffectContext context = harness.Context(kFactory);
    Bitmap24 result = Uniform(3, 3, Rgb{1, 2, 3});
    const Bitmap24 before = result;
    // The padded picture is 50 pixels wider.
    EXPECT_THROW(DrawTurnedHalftoneLines(Bitmap24(kMaxRowPixels - 50, 1), result, context),
                 ImageLimitError);
    EXPECT_THROW(DrawTurnedHalftoneLines(Bitmap24(1, kMaxRowTable + 1), result, context),
                 IndexError);
    EXPECT_EQ(result, before);
    Bitmap24 a(10, 10), b(11, 10);
    EXPECT_THROW(HalftoneLines(a, b, context), Error);
    EffectContext noCell = harness.Context({-10, 0, 100, 0, 0});
    Bitmap24 c(10, 10);
    EXPECT_THROW(HalftoneLines(a, c, noCell), OverflowError);
}

}  // namespace
}  // namespace vm
