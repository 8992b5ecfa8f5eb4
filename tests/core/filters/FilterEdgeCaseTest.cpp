// The edge cases of the colour, neighbourhood and geometry routines: what must stay
// unchanged, the documented single values, the margins, the size limits, and what
// a stopped routine leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/ColourTone.h"
#include "core/EdgeAngle.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "tests/core/filters/FilterTestSupport.h"
#include "tests/core/filters/LiteralFilters.h"

namespace vm {
namespace {

using testing::TestSink;

Bitmap24 Uniform(int w, int h, Rgb c) {
    Bitmap24 img(w, h);
    img.Fill(c);
    return img;
}

TEST(FilterEdgeCases, UniformPicturesStayUnchanged) {
    const std::vector<std::pair<const char*, std::function<void(Bitmap24&)>>> routines = {
        {"SoftenImage", [](Bitmap24& i) { SoftenImage(i); }},
        {"BoxBlur3", [](Bitmap24& i) { BoxBlur3(i); }},
        {"Sharpen", [](Bitmap24& i) { Sharpen(i); }},
        {"ChangeBrightness 0", [](Bitmap24& i) { ChangeBrightness(i, 0); }},
        {"ChangeSaturation 0",
         [](Bitmap24& i) {
             TestSink s;
             ChangeSaturation(i, 0, s.Sink);
         }},
        {"ChangeContrastAround 0", [](Bitmap24& i) { ChangeContrastAround(i, 127, 0); }},
    };
    for (const auto& [name, run] : routines)
        for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {1, 9}, {9, 1}, {12, 7}}) {
            Bitmap24 img = Uniform(w, h, Rgb{77, 140, 201});
            run(img);
            EXPECT_EQ(img, Uniform(w, h, Rgb{77, 140, 201})) << name << " " << w << " x " << h;
        }
}

TEST(FilterEdgeCases, PointAdjustmentValues) {
    Bitmap24 img(4, 1);
    const uint8_t values[4] = {0, 127, 200, 255};
    for (int x = 0; x < 4; ++x) img.SetPixel(x, 0, Rgb{values[x], values[x], values[x]});
    Bitmap24 c = img;
    ChangeContrastAround(c, 127, 10);  // 0 -> -12 -> 0; 127 stays; 200 -> 207; 255 -> 267 -> 255
    EXPECT_EQ(c.Pixel(0, 0).g, 0);
    EXPECT_EQ(c.Pixel(1, 0).g, 127);
    EXPECT_EQ(c.Pixel(2, 0).g, 207);
    EXPECT_EQ(c.Pixel(3, 0).g, 255);
    Bitmap24 b = img;
    ChangeBrightness(b, 100);
    EXPECT_EQ(b, Uniform(4, 1, kWhite));
    b = img;
    ChangeBrightness(b, -100);
    EXPECT_EQ(b, Uniform(4, 1, kBlack));
    b = img;
    ChangeBrightness(b, 50);  // 200 + 50 x 55 div 100 = 227
    EXPECT_EQ(b.Pixel(2, 0).r, 227);
    Bitmap24 inv = img;
    InvertImage(inv);
    EXPECT_EQ(inv.Pixel(1, 0), (Rgb{128, 128, 128}));
    // A grey pixel has no saturation to change, whatever the percentage.
    for (int p : {-100, 50, 300}) {
        Bitmap24 s = img;
        TestSink sink;
        ChangeSaturation(s, p, sink.Sink);
        EXPECT_EQ(s, img) << p;
    }
    EXPECT_THROW(ChangeBrightness(b, 10'000'000), OverflowError);
}

TEST(FilterEdgeCases, EqualiseChannelsFollowsSinglePrecision) {
    // With exponent 1 every count is exact, T is the pixel count N and the largest
    // value maps to Trunc(fl(255 / N) x N): 255 for most N, 254 where the
    // single-precision quotient rounds down.
    int roundsDown = 0, exact = 0;
    for (int n = 1; n <= 200 && (roundsDown == 0 || exact == 0); ++n) {
        const float scale = 255.0f / static_cast<float>(n);
        const float product = scale * static_cast<float>(n);
        const int expected = static_cast<int>(product);
        Bitmap24 img = Uniform(n, 1, Rgb{7, 7, 7});
        EqualiseChannels(img, 1.0f);
        EXPECT_EQ(img.Pixel(n - 1, 0),
                  (Rgb{uint8_t(expected), uint8_t(expected), uint8_t(expected)}))
            << n;
        (expected == 254 ? roundsDown : exact) += 1;
    }
    EXPECT_GT(roundsDown, 0);  // both kinds of pixel count occur
    EXPECT_GT(exact, 0);
    // Two values in equal numbers: the lower maps to half way, the higher to 255.
    Bitmap24 img(2, 1);
    img.SetPixel(0, 0, Rgb{10, 10, 10});
    img.SetPixel(1, 0, Rgb{20, 20, 20});
    EqualiseChannels(img, 1.0f);
    EXPECT_EQ(img.Pixel(0, 0).r, 127);
    EXPECT_EQ(img.Pixel(1, 0).r, 255);
}

TEST(FilterEdgeCases, BoostColoursAndHls) {
    Bitmap24 img(3, 1);
    img.SetPixel(0, 0, kBlack);
    img.SetPixel(1, 0, kWhite);
    img.SetPixel(2, 0, Rgb{9, 9, 9});
    BoostColours(img, img);
    EXPECT_EQ(img.Pixel(0, 0), kBlack);
    EXPECT_EQ(img.Pixel(1, 0), kWhite);
    // The round trip through HLS is not exact: L = 8, back to 8.5 rounded to even.
    EXPECT_EQ(img.Pixel(2, 0), (Rgb{8, 8, 8}));
    EXPECT_EQ(RgbToHls(Rgb{255, 0, 0}), (Hls{0, 120, 240}));
    EXPECT_EQ(RgbToHls(Rgb{0, 255, 0}), (Hls{80, 120, 240}));
    EXPECT_EQ(RgbToHls(Rgb{0, 0, 255}), (Hls{160, 120, 240}));
    EXPECT_EQ(RgbToHls(Rgb{128, 128, 128}), (Hls{160, 120, 0}));
    EXPECT_EQ(HlsToRgb(Hls{0, 120, 240}), (Rgb{255, 0, 0}));
    EXPECT_EQ(HlsToRgb(Hls{80, 120, 240}), (Rgb{0, 255, 0}));
}

TEST(FilterEdgeCases, LocalContrast5NeedsFiveRowsAndColumns) {
    for (auto [w, h] : {std::pair{4, 9}, {9, 4}, {1, 1}}) {
        const Bitmap24 pic = literal::RandomImage(w, h, 5);
        Bitmap24 img = pic;
        LocalContrast5(img, img, 20);
        EXPECT_EQ(img, pic);
    }
    Bitmap24 img = literal::RandomImage(5, 5, 6);
    EXPECT_THROW(LocalContrast5(img, img, 256), OverflowError);  // 256 - a is the divisor
}

TEST(FilterEdgeCases, LocalContrastSeesTheWhiteMargin) {
    // A black picture with M = 0 and a = -100 becomes k = (2 m) div 3: black where
    // every neighbour is black, lighter where the white margin enters the block.
    Bitmap24 img = Uniform(20, 20, kBlack);
    TestSink sink;
    EnhanceLocalContrast(img, -100, MeanColour{0, 0, 0}, sink.Sink);
    EXPECT_EQ(img.Pixel(5, 5), kBlack);    // far from the margin: all neighbours black
    EXPECT_NE(img.Pixel(19, 19), kBlack);  // the corner sees white to the right and below
    EXPECT_EQ(img.Pixel(0, 0), kBlack);    // left and top are copies of the picture
}

TEST(FilterEdgeCases, SharpenSingleWhitePixel) {
    Bitmap24 img = Uniform(5, 5, kBlack);
    img.SetPixel(2, 2, kWhite);
    Sharpen(img);
    EXPECT_EQ(img.Pixel(2, 2), kWhite);  // (5 x 255) div 4 limited to 255
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {3, 3}, {1, 2}})
        EXPECT_EQ(img.Pixel(x, y), kBlack) << x << "," << y;
}

TEST(FilterEdgeCases, MedianWindowLimitsAndMargins) {
    const Bitmap24 pic = literal::RandomImage(13, 9, 7);
    auto median = [&](int s) {
        Bitmap24 out(pic.Width(), pic.Height());
        TestSink sink;
        MedianFilter(pic, out, s, 1, 1, sink.Sink);
        return out;
    };
    EXPECT_EQ(median(1), median(2));
    EXPECT_EQ(median(-5), median(2));
    EXPECT_EQ(median(20), median(11));
    EXPECT_NE(median(3), median(5));
    // A black picture stays black inside; with s = 5 the bottom-right corner's window
    // holds 9 black and 16 white values, so its 12th smallest is white.
    const Bitmap24 black = Uniform(10, 8, kBlack);
    for (int s : {3, 5}) {
        Bitmap24 out(10, 8);
        TestSink sink;
        MedianFilter(black, out, s, 1, 1, sink.Sink);
        EXPECT_EQ(out.Pixel(4, 4), kBlack) << s;
        EXPECT_EQ(out.Pixel(0, 0), kBlack) << s;
        EXPECT_EQ(out.Pixel(9, 7), s == 5 ? kWhite : kBlack) << s;
    }
    const uint8_t values[] = {5, 1, 3, 9};
    EXPECT_EQ(HistogramMedian(values, 1, 1), 1);
    EXPECT_EQ(HistogramMedian(values, 1, 2), 3);
    EXPECT_EQ(HistogramMedian(values, 1, 4), 9);
    EXPECT_EQ(HistogramMedian(values, 4, 1), 5);  // the scan starts at the given minimum
    EXPECT_EQ(HistogramMedian(values, 1, 5), 255);
}

TEST(FilterEdgeCases, EdgeStrokes) {
    TestSink sink;
    Random rng;
    EffectContext context{rng, sink.Sink};
    Bitmap24 out;
    DrawEdgeStrokes(Uniform(30, 20, Rgb{90, 90, 90}), out, 4, 20, 180, context);
    EXPECT_EQ(out, Uniform(30, 20, kWhite));
    EXPECT_EQ(sink.HostImpl.Recentres, 1);
    // A horizontal edge has gx = 0: the angle 3.14159 makes the strokes horizontal,
    // so only the two rows at the edge darken.
    EXPECT_EQ(EdgeAngleTable::Get().Angle(0, 200), 3.14159);
    EXPECT_EQ(EdgeAngleTable::Get().Angle(3, 3), std::atan(1.0) + 1.5707);
    Bitmap24 edge = Uniform(30, 20, kBlack);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 30; ++x) edge.SetPixel(x, y, kWhite);
    DrawEdgeStrokes(edge, out, 4, 20, 180, context);
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            if (out.Pixel(x, y) != kWhite) {
                ++dark;
                EXPECT_TRUE(y == 9 || y == 10) << x << "," << y;
            }
    EXPECT_GT(dark, 20);
}

TEST(FilterEdgeCases, Turns) {
    const Bitmap24 pic = literal::RandomImage(9, 6, 11);
    TestSink sink;
    Bitmap24 out;
    RotateByAngle(pic, out, 0, sink.Sink);
    ASSERT_EQ(out.Width(), 7);
    ASSERT_EQ(out.Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(out.Pixel(x, y), pic.Pixel(x, y));
    RotateByAngle(pic, out, 90, sink.Sink);
    EXPECT_EQ(out.Width(), 4);  // (H - 2) x (W - 2)
    EXPECT_EQ(out.Height(), 7);
    RotateByAngle(Uniform(1, 1, kBlack), out, 0, sink.Sink);
    EXPECT_TRUE(out.Empty());  // nothing is left once two pixels are taken off

    Bitmap24 img = pic;
    for (int i = 0; i < 4; ++i) RotateQuarterInPlace(img, 90);
    EXPECT_EQ(img, pic);
    RotateQuarterInPlace(img, 90);
    EXPECT_EQ(img.Width(), 6);
    EXPECT_EQ(img.Pixel(5, 0), pic.Pixel(0, 0));  // clockwise: top-left goes top-right
    RotateQuarterInPlace(img, -90);
    EXPECT_EQ(img, pic);
    Bitmap24 turned, back;
    RotateQuarter(0, pic, turned);
    EXPECT_EQ(turned.Pixel(0, 8), pic.Pixel(0, 0));  // counter-clockwise: to bottom-left
    RotateQuarter(1, turned, back);
    EXPECT_EQ(back, pic);
}

TEST(FilterEdgeCases, Stretches) {
    const Bitmap24 pic = literal::RandomImage(7, 5, 3);
    Bitmap24 same(7, 5);
    StretchBilinear(pic, same);
    EXPECT_EQ(same, pic);
    const Bitmap24 dot = Uniform(1, 1, Rgb{12, 34, 56});
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {1, 40}, {33, 1}}) {
        Bitmap24 out(w, h), fast(w, h);
        StretchBilinear(dot, out);
        StretchBilinearFast(dot, fast);
        EXPECT_EQ(out, Uniform(w, h, Rgb{12, 34, 56})) << w << " x " << h;
        EXPECT_EQ(fast, Uniform(w, h, Rgb{12, 34, 56})) << w << " x " << h;
    }
    Bitmap24 row(20, 1);
    StretchBilinear(pic, row);  // a one-row destination
    EXPECT_EQ(row.Pixel(0, 0), pic.Pixel(0, 0));
    Bitmap24 empty;
    EXPECT_THROW(StretchBilinear(empty, row), ImageLimitError);
}

TEST(FilterEdgeCases, SizeLimitsRaiseErrorsBeforeWriting) {
    Bitmap24 wide(kMaxRowPixels, 1);
    Bitmap24 tall(1, kMaxRowTable + 1);
    TestSink sink;
    Random rng;
    EffectContext context{rng, sink.Sink};
    const std::vector<std::pair<const char*, std::function<void(Bitmap24&)>>> routines = {
        {"InvertImage", [](Bitmap24& i) { InvertImage(i); }},
        {"ChangeSaturation", [&](Bitmap24& i) { ChangeSaturation(i, 10, sink.Sink); }},
        {"EqualiseChannels", [](Bitmap24& i) { EqualiseChannels(i, 0.2f); }},
        {"BoostColours", [](Bitmap24& i) { BoostColours(i, i); }},
        {"EnhanceLocalContrast",
         [&](Bitmap24& i) { EnhanceLocalContrast(i, 10, MeanColour{}, sink.Sink); }},
        {"SelectiveContrast", [](Bitmap24& i) { SelectiveContrast(i, 10, MeanColour{}); }},
        {"LocalContrast5", [](Bitmap24& i) { LocalContrast5(i, i, 20); }},
        {"SoftenImage", [](Bitmap24& i) { SoftenImage(i); }},
        {"BoxBlur3", [](Bitmap24& i) { BoxBlur3(i); }},
        {"Sharpen", [](Bitmap24& i) { Sharpen(i); }},
        {"MedianFilter", [&](Bitmap24& i) { MedianFilter(i, i, 3, 1, 1, sink.Sink); }},
        {"DrawEdgeStrokes", [&](Bitmap24& i) { DrawEdgeStrokes(i, i, 4, 20, 180, context); }},
        {"RotateByAngle", [&](Bitmap24& i) { RotateByAngle(i, i, 40, sink.Sink); }},
        {"RotateQuarterInPlace", [](Bitmap24& i) { RotateQuarterInPlace(i, 90); }},
    };
    for (const auto& [name, run] : routines) {
        Bitmap24 img = wide;
        EXPECT_THROW(run(img), ImageLimitError) << name;
        EXPECT_EQ(img, wide) << name;
    }
    // Routines that hold several rows at once refuse pictures taller than a row table.
    for (size_t i = 4; i < 12; ++i) {
        Bitmap24 img = tall;
        EXPECT_THROW(routines[i].second(img), IndexError) << routines[i].first;
    }
    // The padded working pictures must fit the limits too.
    Bitmap24 nearlyWide(kMaxRowPixels - 10, 1);
    EXPECT_THROW(SelectiveContrast(nearlyWide, 10, MeanColour{}), ImageLimitError);
    EXPECT_THROW(MedianFilter(nearlyWide, nearlyWide, 5, 1, 1, sink.Sink), ImageLimitError);
    // A picture 32,767 pixels high turned a quarter would be too wide.
    Bitmap24 high(1, kMaxRowPixels);
    EXPECT_THROW(RotateQuarterInPlace(high, 90), ImageLimitError);
    Bitmap24 target(kMaxRowPixels, 1);
    EXPECT_THROW(StretchBilinear(high, target), ImageLimitError);
}

TEST(FilterEdgeCases, StopRequests) {
    const Bitmap24 pic = literal::RandomImage(40, 30, 21);
    {  // The median leaves its destination untouched.
        TestSink sink;
        sink.HostImpl.StopAfterEvents = 5;
        Bitmap24 out = Uniform(40, 30, Rgb{1, 2, 3});
        MedianFilter(pic, out, 3, 1, 1, sink.Sink);
        EXPECT_EQ(out, Uniform(40, 30, Rgb{1, 2, 3}));
        EXPECT_EQ(sink.HostImpl.Events, 5);
        EXPECT_EQ(sink.HostImpl.Reports, 5);
    }
    {  // Saturation: the rows done keep their new values.
        TestSink sink;
        sink.HostImpl.StopAfterEvents = 3;
        Bitmap24 img = pic, full = pic;
        ChangeSaturation(img, 60, sink.Sink);
        literal::ChangeSaturation(full, 60);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(img.Pixel(x, y), (y < 3 ? full : pic).Pixel(x, y)) << x << "," << y;
    }
    {  // The turn: rows below the stopping row are complete, the rest untouched.
        Bitmap24 full;
        literal::RotateByAngle(pic, full, 40);
        TestSink sink;
        sink.HostImpl.StopAfterEvents = 2;
        Bitmap24 out;
        RotateByAngle(pic, out, 40, sink.Sink);
        // Events come on rows divisible by 10 from the bottom; the second one stops.
        const int stopRow = ((full.Height() - 1) / 10 - 1) * 10;
        for (int y = 0; y < full.Height(); ++y)
            for (int x = 0; x < full.Width(); ++x)
                ASSERT_EQ(out.Pixel(x, y), y > stopRow ? full.Pixel(x, y) : kWhite)
                    << x << "," << y;
    }
    {  // A stopped stroke drawer skips the finishing.
        Bitmap24 paper = Uniform(8, 8, kBlack);
        TestSink sink;
        sink.HostImpl.StopAfterEvents = 1;
        Random rng;
        EffectContext context{rng, sink.Sink};
        context.Finishing.Texture = true;
        context.Finishing.TextureStrength = 64;
        context.Finishing.PaperTexture = &paper;  // black paper would add 64, white stays white
        context.Finishing.SoftenEdges = true;
        Bitmap24 out;
        DrawEdgeStrokes(Uniform(30, 45, Rgb{50, 50, 50}), out, 4, 20, 180, context);
        EXPECT_EQ(out, Uniform(30, 45, kWhite));
        EXPECT_EQ(sink.HostImpl.Repaints, 1);
        EXPECT_EQ(sink.HostImpl.Reports, 20);
    }
}

TEST(FilterEdgeCases, EventsAndPreviewLine) {
    const Bitmap24 pic = literal::RandomImage(20, 60, 2);
    {  // Every 25th row, only while busy.
        TestSink sink;
        Bitmap24 img = pic;
        EnhanceLocalContrast(img, 30, MeanColour{}, sink.Sink);
        EXPECT_EQ(sink.HostImpl.Events, 3);
        sink.State.Busy = false;
        EnhanceLocalContrast(img, 30, MeanColour{}, sink.Sink);
        EXPECT_EQ(sink.HostImpl.Events, 3);
    }
    {  // The turn reports every row and draws the preview line every 10th while visible.
        TestSink sink;
        sink.HostImpl.Visible = true;
        Bitmap24 out;
        RotateByAngle(pic, out, 30, sink.Sink);
        EXPECT_EQ(sink.HostImpl.Reports, out.Height());
        EXPECT_EQ(sink.HostImpl.PreviewLines, (out.Height() - 1) / 10 + 1);
        EXPECT_EQ(sink.HostImpl.LastPreviewX, 100);  // row 0 of the first pass
        TestSink quiet;
        quiet.HostImpl.Visible = true;
        RotateByAngleQuiet(pic, out, 30, quiet.Sink);
        EXPECT_EQ(quiet.HostImpl.Reports + quiet.HostImpl.PreviewLines + quiet.HostImpl.Events, 0);
    }
}

}  // namespace
}  // namespace vm
