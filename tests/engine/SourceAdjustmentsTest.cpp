/*
 * Checks the source-adjustment steps against hand-written sequences of image operations, then the
 * placement, cutting and outlining of the square sample. Each slider value maps to a fixed call or
 * repetition count. The literal lambdas spell out that mapping and the order of the steps.
 * ClampSampleOrigin, CutSample and OutlineSample are each tested on their own with small pictures.
 */
#include "engine/SourceAdjustments.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestPictures.h"
#include "core/Host.h"
#include "core/Neighbourhood.h"
#include "effects/paint/BilateralPaintings.h"
#include "engine/WorkingImages.h"

namespace vm {
namespace {

using vm::testing::Picture;

struct Quiet {
    RunState state;
    HeadlessHost host;
    // progress is declared after state and host because it is built from them, and members
    // initialise in declaration order.
    ProgressSink progress{state, host};
};

TEST(SourceAdjustments, EachSliderRunsItsStepsInOrder) {
    const Bitmap24 picture = Picture(14, 11, 7);
    // The mean is taken once from the unadjusted picture and handed to both sides, so local
    // contrast uses the source's mean rather than one taken after the brightness change.
    const MeanColour mean = ComputeMeanColour(picture);
    struct Case {
        const char* what;
        SourceAdjustments adjustments;
        std::function<void(Bitmap24&, ProgressSink&)> literal;
    };
    // The cases fix the mapping. Simplification n is a recursive median of n + 2, so 2 gives 4 and
    // 1 gives 3. Positive contrast is local contrast at twice the value, so 25 gives 50 and 10
    // gives 20. Negative contrast is a global change around 127.
    const Case cases[] = {
        {"nothing", {}, [](Bitmap24&, ProgressSink&) {}},
        {"simplification 2",
         {.Simplification = 2},
         [](Bitmap24& x, ProgressSink& p) { x = RecursiveMedian(x, 4, p); }},
        {"darker, flatter",
         {.Luminosity = -30, .Contrast = -40},
         [](Bitmap24& x, ProgressSink&) {
             ChangeBrightness(x, -30);
             ChangeContrastAround(x, 127, -40);
         }},
        {"local contrast and saturation",
         {.Contrast = 25, .Saturation = 60},
         [&](Bitmap24& x, ProgressSink& p) {
             EnhanceLocalContrast(x, 50, mean, p);
             ChangeSaturation(x, 60, p);
         }},
        {"sharpen twice",
         {.BlurSharpen = 2},
         [](Bitmap24& x, ProgressSink&) {
             Sharpen(x);
             Sharpen(x);
         }},
        // -5: two box blurs, then three softenings; -1: one softening.
        {"blur -5",
         {.BlurSharpen = -5},
         [](Bitmap24& x, ProgressSink&) {
             BoxBlur3(x);
             BoxBlur3(x);
             SoftenImage(x);
             SoftenImage(x);
             SoftenImage(x);
         }},
        {"blur -1", {.BlurSharpen = -1}, [](Bitmap24& x, ProgressSink&) { SoftenImage(x); }},
        {"all five",
         {.Luminosity = 20,
          .Contrast = 10,
          .Saturation = -50,
          .BlurSharpen = -4,
          .Simplification = 1},
         [&](Bitmap24& x, ProgressSink& p) {
             // Steps run in the order simplification, luminosity, contrast, saturation, then blur
             // or sharpen; -4 is one box blur followed by three softenings.
             x = RecursiveMedian(x, 3, p);
             ChangeBrightness(x, 20);
             EnhanceLocalContrast(x, 20, mean, p);
             ChangeSaturation(x, -50, p);
             BoxBlur3(x);
             SoftenImage(x);
             SoftenImage(x);
             SoftenImage(x);
         }},
    };
    for (const Case& c : cases) {
        // Separate Quiet values keep the progress of one side from affecting the other.
        Quiet a, b;
        Bitmap24 actual = picture, expected = picture;
        ApplySourceAdjustments(actual, c.adjustments, mean, a.progress);
        c.literal(expected, b.progress);
        EXPECT_EQ(actual, expected) << c.what;
        // Only a case with some adjustment must change the picture; "nothing" only has to match.
        if (!c.adjustments.None()) {
            EXPECT_NE(actual, picture) << c.what;
        }
    }
}

TEST(SourceAdjustments, SampleOriginStaysInsideTheSource) {
    struct Case {
        SampleOrigin in;
        int w, h;
        SampleOrigin out;
    };
    // The origin is clamped into 0 .. w - 150 by 0 .. h - 150 and never goes below 0. For example,
    // (300, 200) in 400 x 300 becomes (250, 150), and 410 x 150 allows x 260 but only y 0. A 120 x
    // 90 source clamps to (0, 0).
    const Case cases[] = {
        {{110, 0}, 400, 300, {110, 0}},     {{-5, -9}, 400, 300, {0, 0}},
        {{300, 200}, 400, 300, {250, 150}}, {{110, 40}, 120, 90, {0, 0}},  // narrower than 150
        {{260, 10}, 410, 150, {260, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampSampleOrigin(c.in, c.w, c.h), c.out) << c.in.X << "," << c.in.Y;
}

TEST(SourceAdjustments, SampleIsCutWhiteBeyondTheSourceAndOutlinedTwice) {
    const Bitmap24 source = Picture(160, 20, 3);
    // Sample pixel (x, y) reads source pixel (x + 5, y); the source is only 20 high, so from row
    // 20 down the sample is white.
    Bitmap24 sample = CutSample(source, {5, 0});
    ASSERT_EQ(sample.Width(), kSampleSide);
    EXPECT_EQ(sample.Pixel(10, 10), source.Pixel(15, 10));
    EXPECT_EQ(sample.Pixel(149, 19), source.Pixel(154, 19));
    EXPECT_EQ(sample.Pixel(10, 20), (Rgb{255, 255, 255}));
    // The outline blackens a two-pixel border on all four sides, while (2, 2) keeps the source
    // colour.
    OutlineSample(sample);
    for (const auto& [x, y] : {std::pair{0, 0}, {149, 149}, {1, 77}, {148, 3}, {70, 1}, {70, 148}})
        EXPECT_EQ(sample.Pixel(x, y), (Rgb{})) << x << "," << y;
    EXPECT_EQ(sample.Pixel(2, 2), source.Pixel(7, 2));
}

}  // namespace
}  // namespace vm
