// Every fast routine against its literal version on random pictures of awkward
// sizes: single pixels, single rows and columns, sizes around the 9-pixel margin of
// the local-contrast working picture and around each median window.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/ColourTone.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "tests/core/filters/FilterTestSupport.h"
#include "tests/core/filters/LiteralFilters.h"

namespace vm {
namespace {

using testing::ForBothKernelBuilds;
using testing::TestSink;

// One-pixel-wide pictures and 2 x 2 ones have no interior, so the 3 x 3 and 5 x 5 routines run
// only their edge rules there.
const std::vector<std::pair<int, int>> kSizes = {{1, 1},   {2, 2},   {1, 7},   {7, 1},   {3, 3},
                                                 {4, 6},   {5, 5},   {8, 9},   {10, 10}, {11, 3},
                                                 {17, 19}, {23, 12}, {37, 29}, {64, 5},  {3, 41}};

// Random and blocky pictures of every test size, each with its own seed.
std::vector<Bitmap24> TestPictures() {
    std::vector<Bitmap24> out;
    // Seeds run from 1 to 30 in a fixed order, so the 30 pictures are the same on every run.
    uint32_t seed = 1;
    for (auto [w, h] : kSizes) {
        out.push_back(literal::RandomImage(w, h, seed++));
        out.push_back(literal::BlockyImage(w, h, seed++));
    }
    return out;
}

std::string Describe(const Bitmap24& img) {
    return std::to_string(img.Width()) + " x " + std::to_string(img.Height());
}

// Settings include 0, which makes no change, and values past ±100, which push results out of
// 0..255 and through the clamps.
TEST(LiteralComparison, PointAdjustments) {
    ForBothKernelBuilds([](const std::string& build) {
        for (const Bitmap24& pic : TestPictures()) {
            for (int p : {-100, -37, 0, 1, 45, 100, 250}) {
                Bitmap24 fast = pic, slow = pic;
                ChangeBrightness(fast, p);
                literal::ChangeBrightness(slow, p);
                ASSERT_EQ(fast, slow) << "brightness " << p << " " << Describe(pic) << " " << build;

                // The comma operator runs both assignments, so each routine starts again from the
                // unchanged picture.
                fast = pic, slow = pic;
                ChangeContrastAround(fast, 127, p);
                literal::ChangeContrastAround(slow, 127, p);
                ASSERT_EQ(fast, slow) << "contrast " << p << " " << Describe(pic);

                fast = pic, slow = pic;
                TestSink sink;
                ChangeSaturation(fast, p, sink.Sink);
                literal::ChangeSaturation(slow, p);
                ASSERT_EQ(fast, slow) << "saturation " << p << " " << Describe(pic);
            }
            // Exponents below one, one itself and above one change how the counts are weighted
            // before the running sum.
            for (float x : {0.2f, 0.23f, 1.0f, 2.5f}) {
                Bitmap24 fast = pic, slow = pic;
                EqualiseChannels(fast, x);
                literal::EqualiseChannels(slow, x);
                ASSERT_EQ(fast, slow) << "equalise " << x << " " << Describe(pic);
            }
        }
    });
}

// The means include an all-zero one and fields below 0 and above 255, which drive the 64-bit blend
// and SelectiveContrast's negative half-mean threshold. A negative a reverses the direction of the
// push.
TEST(LiteralComparison, LocalContrastNineByNine) {
    const MeanColour means[] = {MeanColour{}, MeanColour{0, 255, 30}, MeanColour{-40, 600, 255}};
    ForBothKernelBuilds([&](const std::string& build) {
        for (const Bitmap24& pic : TestPictures()) {
            for (const MeanColour& mean : means)
                for (int a : {-60, 0, 37, 200}) {
                    Bitmap24 fast = pic, slow = pic;
                    TestSink sink;
                    EnhanceLocalContrast(fast, a, mean, sink.Sink);
                    literal::EnhanceLocalContrast(slow, a, mean);
                    ASSERT_EQ(fast, slow)
                        << "enhance " << a << " " << Describe(pic) << " " << build;

                    fast = pic, slow = pic;
                    SelectiveContrast(fast, a, mean);
                    literal::SelectiveContrast(slow, a, mean);
                    ASSERT_EQ(fast, slow)
                        << "selective " << a << " " << Describe(pic) << " " << build;
                }
        }
    });
}

TEST(LiteralComparison, LocalContrast5InPlaceAndIntoAnotherImage) {
    ForBothKernelBuilds([](const std::string& build) {
        for (const Bitmap24& pic : TestPictures()) {
            // The divisor 256 - a becomes 556, 256, 236, 231, 56, 1, -1 and a large negative
            // number across these settings.
            for (int a : {-300, 0, 20, 25, 200, 255, 257, 70000}) {
                Bitmap24 fast = pic, slow = pic;
                // Passing one picture as both arguments tests the in-place case, where earlier
                // output pixels feed later sums.
                LocalContrast5(fast, fast, a);
                literal::LocalContrast5(slow, slow, a);
                ASSERT_EQ(fast, slow) << "in place " << a << " " << Describe(pic) << " " << build;

                // Both outputs start as the same random picture, so the comparison also covers the
                // border pixels the routine leaves alone.
                Bitmap24 fastOut = literal::RandomImage(pic.Width(), pic.Height(), 99);
                Bitmap24 slowOut = fastOut;
                LocalContrast5(pic, fastOut, a);
                literal::LocalContrast5(pic, slowOut, a);
                ASSERT_EQ(fastOut, slowOut)
                    << "separate " << a << " " << Describe(pic) << " " << build;
            }
        }
    });
}

TEST(LiteralComparison, BoostColoursAndHls) {
    ForBothKernelBuilds([](const std::string& build) {
        for (const Bitmap24& pic : TestPictures()) {
            Bitmap24 fast = pic, slow = pic;
            BoostColours(fast, fast);
            literal::BoostColours(slow, slow);
            ASSERT_EQ(fast, slow) << Describe(pic) << " " << build;
        }
    });
    // Every colour once, in a 4096 x 4096 picture: the integer round trip of both
    // kernel builds against the floating-point one.
    Bitmap24 every(4096, 4096);
    // c = y * 4096 + x runs through all 2^24 values once, and its three bytes become the pixel's
    // blue, green and red, so every colour appears exactly once.
    for (int y = 0; y < 4096; ++y) {
        uint8_t* row = every.Row(y);
        for (int x = 0; x < 4096; ++x) {
            const int c = y * 4096 + x;
            row[3 * x] = uint8_t(c), row[3 * x + 1] = uint8_t(c >> 8),
                    row[3 * x + 2] = uint8_t(c >> 16);
        }
    }
    Bitmap24 boosted = every;
    // The literal result is computed once, outside the kernel loop, and serves as the reference
    // for both builds.
    literal::BoostColours(boosted, boosted);
    ForBothKernelBuilds([&](const std::string& build) {
        // apart starts at 3 x 5, so the second check passes only if BoostColours gives the
        // destination the source's size and fills it.
        Bitmap24 fast = every, apart(3, 5);
        BoostColours(fast, fast);
        ASSERT_TRUE(fast == boosted) << build;
        BoostColours(every, apart);
        ASSERT_TRUE(apart == boosted) << build << ", into another picture";
    });
    // The integer form of the conversion to HLS against the floating-point one, and
    // the conversion back over every hue, lightness and saturation.
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = r % 7; b < 256; b += 7) {
                // b starts at r mod 7 and steps by 7, so each (r, g) pair tries about 37 blue
                // values, and over all r every blue value is tried. These checks run after
                // ForBothKernelBuilds has turned the forced baseline off, so they use the
                // processor's choice.
                const Rgb c{uint8_t(r), uint8_t(g), uint8_t(b)};
                ASSERT_EQ(RgbToHls(c), literal::RgbToHls(c)) << r << " " << g << " " << b;
            }
    for (int h = 0; h <= 240; ++h)
        for (int l = 0; l <= 240; ++l)
            for (int s = 0; s <= 240; ++s) {
                // All 241 values of each component, 0 to 240 inclusive, give about 14 million
                // combinations, among them every grey (S = 0) and hue 240.
                const Hls v{uint16_t(h), uint16_t(l), uint16_t(s)};
                ASSERT_EQ(HlsToRgb(v), literal::HlsToRgb(v)) << h << " " << l << " " << s;
            }
}

TEST(LiteralComparison, ThreeByThreeFilters) {
    ForBothKernelBuilds([](const std::string& build) {
        for (const Bitmap24& pic : TestPictures()) {
            Bitmap24 fast = pic, slow = pic;
            SoftenImage(fast);
            literal::SoftenImage(slow);
            ASSERT_EQ(fast, slow) << "soften " << Describe(pic) << " " << build;
            fast = pic, slow = pic;
            BoxBlur3(fast);
            literal::BoxBlur3(slow);
            ASSERT_EQ(fast, slow) << "box " << Describe(pic) << " " << build;
            fast = pic, slow = pic;
            Sharpen(fast);
            literal::Sharpen(slow);
            ASSERT_EQ(fast, slow) << "sharpen " << Describe(pic) << " " << build;
        }
    });
}

TEST(LiteralComparison, MedianEveryWindowSize) {
    ForBothKernelBuilds([](const std::string& build) {
        for (const Bitmap24& pic : TestPictures()) {
            // Window sizes 1 and 12 lie outside the 2..11 range the literal version clamps to, so
            // they check that the fast one clamps the same way.
            for (int s = 1; s <= 12; ++s) {
                // slow copies fast, so both destinations start with the same bytes.
                Bitmap24 fast(pic.Width(), pic.Height()), slow = fast;
                TestSink sink;
                MedianFilter(pic, fast, s, 1, 1, sink.Sink);
                literal::MedianFilter(pic, slow, s);
                ASSERT_EQ(fast, slow) << "window " << s << " " << Describe(pic) << " " << build;
            }
        }
    });
}

TEST(LiteralComparison, EdgeStrokes) {
    // Runs once, outside ForBothKernelBuilds. fast and slow start empty, so each routine must size
    // its own output. c = 210 makes (150 - c) / 4 negative, which deepens every stroke.
    for (const Bitmap24& pic : TestPictures()) {
        for (auto [a, b, c] :
             {std::tuple{4, 20, 180}, {15, 40, 100}, {0, 15, 210}, {50, 70, 150}}) {
            Bitmap24 fast, slow;
            TestSink sink;
            Random rng;
            EffectContext context{rng, sink.Sink};
            DrawEdgeStrokes(pic, fast, a, b, c, context);
            literal::DrawEdgeStrokes(pic, slow, a, b, c);
            ASSERT_EQ(fast, slow) << a << " " << b << " " << c << " " << Describe(pic);
        }
    }
}

TEST(LiteralComparison, Stretches) {
    // Targets both shrink and enlarge, include one-pixel widths and heights, and 100 x 61 is
    // larger than every test picture.
    const std::vector<std::pair<int, int>> targets = {{1, 1}, {1, 5},  {6, 1},   {2, 2},
                                                      {9, 7}, {30, 4}, {13, 40}, {100, 61}};
    ForBothKernelBuilds([&](const std::string& build) {
        for (const Bitmap24& pic : TestPictures())
            for (auto [w, h] : targets) {
                Bitmap24 fast(w, h), slow(w, h);
                StretchBilinear(pic, fast);
                literal::StretchBilinear(pic, slow);
                ASSERT_EQ(fast, slow) << Describe(pic) << " to " << w << " x " << h << " " << build;
                fast = Bitmap24(w, h), slow = Bitmap24(w, h);
                StretchBilinearFast(pic, fast);
                literal::StretchBilinearFast(pic, slow);
                ASSERT_EQ(fast, slow) << "fast " << Describe(pic) << " to " << w << " x " << h;
            }
    });
}

TEST(LiteralComparison, Turns) {
    // The quarter turns work in bands of 64 rows: also sizes of several bands and a part.
    std::vector<Bitmap24> pictures = TestPictures();
    // Pictures of 130 and 129 along one side cover two full bands and part of a third once turned
    // or left as they are.
    pictures.push_back(literal::RandomImage(130, 70, 71));
    pictures.push_back(literal::BlockyImage(67, 129, 72));
    pictures.push_back(literal::RandomImage(1, 200, 73));
    pictures.push_back(literal::RandomImage(200, 1, 74));
    ForBothKernelBuilds([&](const std::string& build) {
        for (const Bitmap24& pic : pictures) {
            // Angles cover zero, both signs, angles off the 45-degree steps, every quarter and
            // angles past a full turn.
            for (int a : {0, 1, -1, 17, 40, -40, 45, 90, -90, 135, 180, 270, 359, 721}) {
                // fast and slow start at 3 x 3 whatever the picture's size, and quiet starts
                // empty, so each routine must give its output the rotated size.
                Bitmap24 fast(3, 3), slow(3, 3);
                TestSink sink;
                RotateByAngle(pic, fast, a, sink.Sink);
                literal::RotateByAngle(pic, slow, a);
                ASSERT_EQ(fast, slow) << a << " " << Describe(pic) << " " << build;
                Bitmap24 quiet;
                RotateByAngleQuiet(pic, quiet, a, sink.Sink);
                ASSERT_EQ(quiet, slow) << "quiet " << a << " " << Describe(pic);
            }
            for (int d : {-1, 0, 1, 2}) {
                Bitmap24 fast, slow;
                RotateQuarter(d, pic, fast);
                literal::RotateQuarter(d, pic, slow);
                ASSERT_EQ(fast, slow) << "quarter " << d << " " << Describe(pic);
            }
            for (int angle : {90, -90, 270}) {
                Bitmap24 fast = pic, slow = pic;
                RotateQuarterInPlace(fast, angle);
                literal::RotateQuarterInPlace(slow, angle);
                ASSERT_EQ(fast, slow) << "in place " << angle << " " << Describe(pic);
            }
        }
    });
}

}  // namespace
}  // namespace vm
