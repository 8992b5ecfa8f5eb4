// Finalize's frames: every frame style through the drawing run on the fixture
// photograph against golden pictures, and the geometry of the margins, rings, lines
// and brushstroke strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codecs/ImageCodecs.h"
#include "engine/FrameFinishing.h"
#include "engine/SilentMode.h"
#include "engine/StyleCatalogue.h"
#include "tests/GoldenPictures.h"
#include "tests/engine/TestPictures.h"

namespace vm {
namespace {

using testing::Picture;

// Loaded once on the first call and kept for the rest of the test binary, so every golden case
// reads the same photograph.
const Bitmap24& Fixture() {
    static const Bitmap24 fixture =
        LoadImageFile(std::string(VELLUMAIRE_TEST_DATA_DIR) + "/photos/chelsea_96x72.png").Image;
    return fixture;
}

// "Frame, texture and text only" with the frame box ticked and the settings given.
Bitmap24 Framed(const Bitmap24& source, const std::function<void(FinishingSettings&)>& choose) {
    SilentSettings settings;
    // StyleNumber is the style code plus one, so this picks the no-effect style. The frame and
    // whatever finishing the callback turns on are then the only changes.
    settings.StyleNumber = kNoEffectStyleCode + 1;
    settings.AddFrame = true;
    HeadlessResources resources = DefaultHeadlessResources();
    // A fixed seed makes two runs with the same settings give the same pixels, which the golden
    // and plain-against-brushed comparisons rely on.
    resources.Seed = 1;
    // The callback edits the run's finishing settings before drawing. It is captured by reference,
    // so it only needs to live through this call.
    return RunStyleHeadless(source, settings, resources,
                            [&](DrawingParameters& p) { choose(p.Finishing()); });
}

Bitmap24 FramedWith(const Bitmap24& source, int style, int margin, Rgb fill = kBlack,
                    Rgb line = kWhite) {
    // Only style, margin, fill and line colour are set. Panel distance, frame numbers and colour
    // shift keep the frame window's start values.
    return Framed(source, [&](FinishingSettings& f) {
        f.Frame.FrameStyle = style;
        f.Frame.FrameMargin = margin;
        f.FrameFillColour = fill;
        f.FrameLineColour = line;
    });
}

// One golden case is a frame style with either the start values or one changed set. Name gives
// both the test name and the file name, e.g. style 2 with the changed set is frame_2_varied.
struct FrameGolden {
    int Style;
    bool Varied;
    std::string Name() const {
        return "frame_" + std::to_string(Style) + (Varied ? "_varied" : "_factory");
    }
};

class FrameGoldens : public ::testing::TestWithParam<FrameGolden> {};

TEST_P(FrameGoldens, MatchItsPicture) {
    const FrameGolden& c = GetParam();
    const Bitmap24 actual = Framed(Fixture(), [&](FinishingSettings& f) {
        f.Frame.FrameStyle = c.Style;
        if (!c.Varied) return;  // the frame window's start values
        f.Frame.FrameMargin = 41;
        f.Frame.PanelDistance = 13;
        f.Frame.RealisticFrameNumber = 7;
        f.Frame.ColouredFrameNumber = 4;
        f.Frame.Shift = ColourShift{40, -60, 20};
        f.FrameFillColour = Rgb{30, 90, 160};
        f.FrameLineColour = Rgb{250, 220, 0};
    });
    // There is one golden file per style and variant, so raising FrameSettings::kStyleCount needs
    // two new pictures in the golden folder.
    ExpectGoldenPicture(
        std::filesystem::path(VELLUMAIRE_TEST_DATA_DIR) / "golden" / (c.Name() + ".png"), c.Name(),
        actual);
}

// For each style from 0 to kStyleCount - 1, the start-value case comes first and then the changed
// one.
std::vector<FrameGolden> FrameGoldenCases() {
    std::vector<FrameGolden> cases;
    for (int style = 0; style < FrameSettings::kStyleCount; ++style)
        for (bool varied : {false, true}) cases.push_back({style, varied});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFrameStyle, FrameGoldens, ::testing::ValuesIn(FrameGoldenCases()),
                         [](const auto& param) { return param.param.Name(); });

TEST(FrameFinishing, SimpleFramePaintsTheOuterTwoRingsOfThePicture) {
    const Bitmap24 source = Picture(96, 72, 1);
    const Rgb fill{5, 6, 7};
    const Bitmap24 framed = FramedWith(source, kSimpleFrame, 150, fill);
    // Margin 150 adds 75 on each side: 96 + 150 = 246 and 72 + 150 = 222. The picture's pixel
    // (0,0) therefore sits at (75,75).
    ASSERT_EQ(framed.Width(), 246);
    ASSERT_EQ(framed.Height(), 222);
    // Columns 75, 76 and 170, 169 and rows 75, 76 and 146, 145 are the picture's two outermost
    // rings. They are painted over with the fill.
    for (int i : {0, 1}) {
        EXPECT_EQ(framed.Pixel(75 + i, 100), fill);
        EXPECT_EQ(framed.Pixel(170 - i, 100), fill);
        EXPECT_EQ(framed.Pixel(100, 75 + i), fill);
        EXPECT_EQ(framed.Pixel(100, 146 - i), fill);
    }
    // Just inside those rings the picture is unchanged: (77,77) is source (2,2) and (168,144) is
    // source (93,69).
    EXPECT_EQ(framed.Pixel(77, 77), source.Pixel(2, 2));
    EXPECT_EQ(framed.Pixel(168, 144), source.Pixel(93, 69));
    EXPECT_EQ(framed.Pixel(0, 0), fill);
}

TEST(FrameFinishing, LinedFrameDrawsItsLineThreePixelsOutside) {
    const Bitmap24 source = Picture(96, 72, 2);
    const Rgb fill{5, 6, 7}, line{250, 240, 230};
    // The picture again starts at 75 and ends at 170 across and 146 down. The line at 72, 173 and
    // 149 is therefore three pixels outside it on each side.
    const Bitmap24 framed = FramedWith(source, kLinedFrame, 150, fill, line);
    EXPECT_EQ(framed.Pixel(72, 100), line);   // g = 145 div 2 = 72
    EXPECT_EQ(framed.Pixel(173, 100), line);  // Fw - g - 1
    EXPECT_EQ(framed.Pixel(100, 72), line);
    EXPECT_EQ(framed.Pixel(100, 149), line);  // Fh - g - 1
    // The line is one pixel wide: its neighbours at 71, 73 and 174 are fill.
    EXPECT_EQ(framed.Pixel(73, 100), fill);
    EXPECT_EQ(framed.Pixel(71, 100), fill);
    EXPECT_EQ(framed.Pixel(174, 100), fill);
    EXPECT_EQ(framed.Pixel(245, 221), fill);  // the line stops short of the corner
}

TEST(FrameFinishing, OddMarginPaintsOneRingOnTheRightAndBottom) {
    const Bitmap24 source = Picture(96, 72, 3);
    const Rgb fill{9, 9, 9};
    const Bitmap24 framed = FramedWith(source, kSimpleFrame, 31, fill);
    // 31 div 2 = 15 goes to the left and top and the remaining 16 to the right and bottom. So 96 +
    // 31 = 127 and 72 + 31 = 103.
    ASSERT_EQ(framed.Width(), 127);
    ASSERT_EQ(framed.Height(), 103);
    // On the left the picture starts at 15 and its columns 0 and 1 (at 15 and 16) are painted.
    // Column 17 is therefore source column 2.
    EXPECT_EQ(framed.Pixel(16, 40), fill);
    EXPECT_EQ(framed.Pixel(17, 40), source.Pixel(2, 25));
    // On the right only source column 95 (at 110) is painted, and 109 still shows column 94. The
    // bottom behaves the same: 85 is source row 70 and 86 is fill.
    EXPECT_EQ(framed.Pixel(109, 40), source.Pixel(94, 25));
    EXPECT_EQ(framed.Pixel(110, 40), fill);
    EXPECT_EQ(framed.Pixel(40, 85), source.Pixel(25, 70));
    EXPECT_EQ(framed.Pixel(40, 86), fill);
}

TEST(FrameFinishing, FrameSizesForEveryStyleAlsoOnPicturesSmallerThanTheMargin) {
    struct Case {
        int style, w, h, margin, width, height;
    };
    // Triptych: w + 2 x 75 + margin - 1 by h + margin, no canvas margin.
    const std::vector<Case> cases = {
        {kSimpleFrame, 3, 2, 150, 153, 152},  {kLinedFrame, 1, 1, 150, 151, 151},
        {kLinedFrame, 5, 4, 3, 8, 7},         {kTriptychFrame, 3, 2, 150, 302, 152},
        {kTriptychFrame, 96, 72, 0, 245, 72}, {kBrushstrokeFrame, 3, 2, 150, 153, 152},
        {kBrushstrokeFrame, 4, 4, 0, 4, 4},   {kSimpleFrame, 9, 9, 1000, 1009, 1009},
    };
    // Simple, lined and brushstroke frames grow by exactly the margin in each direction, even on
    // pictures far smaller than it. The triptych adds its panels instead, e.g. 96 + 150 + 0 - 1 =
    // 245 with no margin.
    for (const Case& c : cases) {
        const Bitmap24 framed = FramedWith(Picture(c.w, c.h, 4), c.style, c.margin);
        EXPECT_EQ(framed.Width(), c.width) << "style " << c.style << ", margin " << c.margin;
        EXPECT_EQ(framed.Height(), c.height) << "style " << c.style << ", margin " << c.margin;
    }
    // The stock frames on tiny canvases: larger than the canvas with a margin; without
    // one the scaled frame truncates, but a picture remains.
    for (int style : {kRealisticFrame, kColouredFrame}) {
        // 2 + 150 and 3 + 150 are the sizes the margin alone would give. The stock frames must
        // come out larger than that.
        const Bitmap24 framed = FramedWith(Picture(2, 3, 5), style, 150);
        EXPECT_GT(framed.Width(), 152) << "style " << style;
        EXPECT_GT(framed.Height(), 153) << "style " << style;
        // Only a non-empty picture is required here; the exact size is left open.
        const Bitmap24 tiny = FramedWith(Picture(1, 1, 5), style, 0);
        EXPECT_GE(tiny.Width(), 1) << "style " << style;
        EXPECT_GE(tiny.Height(), 1) << "style " << style;
    }
}

TEST(FrameFinishing, NoFrameKeepsTheSize) {
    const Bitmap24 source = Picture(30, 20, 6);
    const Bitmap24 framed = Framed(source, [](FinishingSettings& f) {
        // Clearing AddFrame here overrides the box ticked in the silent settings. The lined style
        // is never drawn and the source comes back unchanged.
        f.AddFrame = false;
        f.Frame.FrameStyle = kLinedFrame;
    });
    EXPECT_EQ(framed, source);
}

// The deepest row of the top strip that the brushstroke frame changes: strips of
// (margin div 2) x 2 pixels, at least 10; strokes fully to b div 2 + 1, then blended
// over 20 rows.
TEST(FrameFinishing, BrushstrokeStripsFollowTheMargin) {
    struct Case {
        int margin, deepest;
    };
    const std::vector<Case> cases = {{5, 9}, {40, 39}, {151, 94}};
    const Bitmap24 source = Picture(320, 260, 7);
    for (const Case& c : cases) {
        const Rgb fill{20, 40, 60};
        // Both runs use the same margin and fill. Any pixel that differs between them was changed
        // by the brushstrokes.
        const Bitmap24 plain = FramedWith(source, kSimpleFrame, c.margin, fill);
        const Bitmap24 brushed = FramedWith(source, kBrushstrokeFrame, c.margin, fill);
        // Equal widths show the brushstroke frame adds the same margin as the simple one, so the
        // same coordinates can be compared.
        ASSERT_EQ(plain.Width(), brushed.Width());
        // Margin 5 gives max(10, 4) = 10, margin 40 gives 40, and margin 151 gives 150.
        const int b = std::max(10, (c.margin / 2) * 2);
        int deepest = -1;
        // Only the top half is scanned, and columns within b of either side are skipped, so side
        // strips and corners do not count. deepest stays -1 if nothing differs.
        for (int y = 0; y < plain.Height() / 2; ++y)
            for (int x = b; x < plain.Width() - b; ++x)
                if (!(plain.Pixel(x, y) == brushed.Pixel(x, y))) deepest = std::max(deepest, y);
        EXPECT_EQ(deepest, c.deepest) << "margin " << c.margin;
    }
}

// The setters clamp rather than refuse. Margin is kept within 0 to 1000, panel distance at most
// 500, realistic frame number at most 12, coloured frame number at least 1, and the style at most
// kBrushstrokeFrame.
TEST(FrameSettingsModel, StartValuesAndRanges) {
    FrameSettings f;
    EXPECT_EQ(f.FrameStyle, kLinedFrame);
    EXPECT_EQ(f.FrameMargin, 150);
    EXPECT_EQ(f.PanelDistance, 75);
    EXPECT_EQ(f.RealisticFrameNumber, 1);
    EXPECT_EQ(f.ColouredFrameNumber, 1);
    f.SetFrameMargin(5000);
    EXPECT_EQ(f.FrameMargin, 1000);
    f.SetFrameMargin(-4);
    EXPECT_EQ(f.FrameMargin, 0);
    f.SetPanelDistance(501);
    EXPECT_EQ(f.PanelDistance, 500);
    f.SetRealisticFrameNumber(13);
    EXPECT_EQ(f.RealisticFrameNumber, 12);
    f.SetColouredFrameNumber(0);
    EXPECT_EQ(f.ColouredFrameNumber, 1);
    // Channel 1 is the green shift, and -300 is clamped to -255.
    f.SetColourShift(1, -300);
    EXPECT_EQ(f.Shift.Green, -255);
    f.SetFrameStyle(9);
    EXPECT_EQ(f.FrameStyle, kBrushstrokeFrame);
}

TEST(FrameSettingsModel, NumberBoxTextsAreClampedOrRefused) {
    struct Case {
        std::string text;
        bool taken;
        int margin, distance;  // after the text, starting from 150 and 75
    };
    // A text is taken when it is a non-negative whole number, however long, and is then clamped to
    // its field's range. That is why 1001 and the overflowing number give 1000 and 500. Negative,
    // empty or mixed texts return false and change nothing.
    const std::vector<Case> cases = {
        {"200", true, 200, 200}, {"1001", true, 1000, 500}, {"99999999999999", true, 1000, 500},
        {"-5", false, 150, 75},  {"", false, 150, 75},      {"12a", false, 150, 75},
        {"0", true, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh FrameSettings, so a value taken in one case never carries into
        // the next.
        FrameSettings f;
        EXPECT_EQ(f.SetFrameMarginText(c.text), c.taken) << c.text;
        EXPECT_EQ(f.SetPanelDistanceText(c.text), c.taken) << c.text;
        EXPECT_EQ(f.FrameMargin, c.margin) << c.text;
        EXPECT_EQ(f.PanelDistance, c.distance) << c.text;
    }
}

}  // namespace
}  // namespace vm
