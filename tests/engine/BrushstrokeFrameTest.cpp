// The brushstroke frame against its literal transcription: four stroke runs of the
// literal RandomStrokes on copies of the strips, merged pixel by pixel as the frame
// is defined, compared byte for byte with the finishing's own frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/Document.h"
#include "engine/FrameFinishing.h"
#include "tests/effects/LiteralBrushStrokes.h"
#include "tests/engine/TestPictures.h"

namespace vm {
namespace {

// The frame written step by step: each side's strip copied, painted on a stroke
// image of the fill colour and merged back row by row or column by column.
void LiteralBrushstrokeFrame(DrawingRun& run) {
    DrawingSession& session = run.Session();
    const DrawingParameters& parameters = session.Parameters;
    const FinishingSettings& settings = parameters.Finishing();
    RunState& state = session.State;
    state.Quiet = true;
    const int b = std::max(10, (settings.Frame.FrameMargin / 2) * 2);
    const bool painting = parameters.StyleCode() == 15;
    const RandomStrokesOptions options{
        .FirstPhase = painting,
        .Ground = painting ? kBrushstrokeGround : settings.FrameFillColour,
        .DoubleSize = parameters.DoubleBrushSize,
        .MaxStrokes = parameters.ValueShowsMax(2)};
    for (int side = 0; side < 4; ++side) {  // top, bottom, left, right
        Bitmap24& r = run.Result();
        const int w = r.Width(), h = r.Height();
        const Rect strips[4] = {{0, 0, w, b}, {0, h - b, w, h}, {0, 0, b, h}, {w - b, 0, w, h}};
        const Rect strip = strips[side];
        Bitmap24 s(strip.Width(), strip.Height());
        Canvas(s).CopyRect({0, 0, s.Width(), s.Height()}, r, strip);
        Bitmap24 t(s.Width(), s.Height());
        t.Fill(settings.FrameFillColour);
        const bool across = side < 2;
        const int n = across ? std::min(b / 3 + 20, 120) : std::min(b / 3 + 18, 100);
        EffectContext context = run.MakeEffectContext();
        literal::RandomStrokes(s, t, n, 150, across ? 40 : 55, 0, across ? 190 : 230, context,
                               options);
        for (int sy = 0; sy < t.Height(); ++sy)
            for (int sx = 0; sx < t.Width(); ++sx) {
                const int x = strip.left + sx, y = strip.top + sy;
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const int i = across ? sy : sx;
                const bool fromEdge = side == 0 || side == 2;  // i counts from the image edge
                int d = 0;
                bool take = false;
                if (fromEdge) {
                    take = i <= b / 2 + 1;
                    d = i - b / 2;
                } else {
                    take = i > b / 2;
                    d = b / 2 - i;
                }
                Rgb px = r.Pixel(x, y);
                const Rgb tp = t.Pixel(sx, sy);
                if (take) {
                    px = tp;
                } else if (d <= 20) {
                    px.r = static_cast<uint8_t>((5 * d * px.r + (100 - 5 * d) * tp.r) / 100);
                    px.g = static_cast<uint8_t>((5 * d * px.g + (100 - 5 * d) * tp.g) / 100);
                    px.b = static_cast<uint8_t>((5 * d * px.b + (100 - 5 * d) * tp.b) / 100);
                }
                r.SetPixel(x, y, px);
            }
    }
}

struct Case {
    int width, height, margin;
    uint32_t seed;  // 0: the fixture photograph stretched to the size
    Rgb fill;
    int styleCode;  // 15 gives the painting's ground and opening phase
    bool doubleSize;
};

Bitmap24 Picture(const Case& c) {
    if (c.seed != 0) return testing::Picture(c.width, c.height, c.seed);
    static const Bitmap24 photo =
        LoadImageFile(std::string(VELLUMAIRE_TEST_DATA_DIR) + "/photos/chelsea_96x72.png").Image;
    Bitmap24 stretched(c.width, c.height);
    Canvas(stretched).StretchDraw({0, 0, c.width, c.height}, photo);
    return stretched;
}

Bitmap24 Brushed(const Case& c, void (*frame)(DrawingRun&)) {
    LosslessStateCodec codec;
    Document document(codec);
    document.Resources = DefaultHeadlessResources();
    const Bitmap24 picture = Picture(c);
    document.Images.StartWith(picture, picture);
    document.Parameters.SelectStyleCode(c.styleCode);
    document.Parameters.DoubleBrushSize = c.doubleSize;
    FinishingSettings& f = document.Parameters.Finishing();
    f.AddFrame = true;
    f.Frame.FrameStyle = kBrushstrokeFrame;
    f.Frame.FrameMargin = c.margin;
    f.FrameFillColour = c.fill;
    HeadlessHost host;
    HeadlessWindowSide window;
    DrawingRun run(document.MakeDrawingSession(host, window));
    frame(run);
    return document.Images.Result;
}

// Strips wider and narrower than the tips, odd and even sizes, strips that overlap on
// small pictures, margins below 10, photograph and noise, the painting's ground.
TEST(BrushstrokeFrame, FastEqualsLiteral) {
    const std::vector<Case> cases = {
        {150, 110, 150, 0, kBlack, 0, false},         {121, 83, 151, 0, Rgb{20, 40, 60}, 3, false},
        {260, 90, 40, 0, kWhite, 0, false},           {97, 61, 41, 7, Rgb{200, 10, 90}, 0, false},
        {45, 230, 60, 11, kBlack, 0, true},           {33, 90, 5, 3, Rgb{0, 128, 255}, 0, false},
        {64, 64, 200, 0, kBlack, 15, false},          {31, 17, 150, 5, Rgb{90, 90, 90}, 0, false},
        {20, 14, 300, 0, Rgb{250, 220, 0}, 0, false},
    };
    for (const Case& c : cases) {
        const Bitmap24 fast = Brushed(c, PaintBrushstrokeFrame);
        const Bitmap24 literal = Brushed(c, LiteralBrushstrokeFrame);
        ASSERT_EQ(fast.Width(), literal.Width());
        ASSERT_EQ(fast.Height(), literal.Height());
        int differing = 0;
        for (int y = 0; y < fast.Height(); ++y)
            for (int x = 0; x < fast.Width(); ++x)
                differing += !(fast.Pixel(x, y) == literal.Pixel(x, y));
        EXPECT_EQ(differing, 0) << c.width << " x " << c.height << " margin " << c.margin
                                << " seed " << c.seed;
    }
}

}  // namespace
}  // namespace vm
