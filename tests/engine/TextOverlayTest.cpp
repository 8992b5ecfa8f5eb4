// The text step with block glyphs: the supersampled writing, the nine preset
// positions, the shadow, and the text written at the end of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Document.h"
#include "engine/TextOverlay.h"
#include "tests/engine/TestPictures.h"

namespace vm {
namespace {

// Every character but a space is a solid block; a character advances size div 2
// pixels, the line is size + 4 high, a block starts 1 right and 2 down of its cell.
class BlockGlyphs : public TextRasteriser {
  public:
    TextExtent Measure(const TextFont& font, std::string_view text) const override {
        return {static_cast<int>(text.size()) * (font.Size / 2), font.Size + 4};
    }
    void Draw(Bitmap24& image, const TextFont& font, int x, int y, std::string_view text,
              Rgb colour) const override {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            const int left = x + static_cast<int>(i) * (font.Size / 2) + 1;
            for (int v = y + 2; v < y + 2 + font.Size; ++v)
                for (int u = left; u < left + font.Size / 3; ++u)
                    if (image.Contains(u, v)) image.SetPixel(u, v, colour);
        }
    }
};

Bitmap24 Grey(int w, int h, uint8_t v) {
    Bitmap24 image(w, h);
    image.Fill(Rgb{v, v, v});
    return image;
}

TEST(WriteAntiAlias, AveragesTheDoubledPictureInTwoByTwoBlocks) {
    const BlockGlyphs glyphs;
    Bitmap24 canvas = Grey(40, 30, 100);
    TextFont font;
    font.Size = 12;
    WriteAntiAlias(canvas, 5, 3, "a", font, kWhite, glyphs);
    // At twice the size the block covers big columns -1 .. 6 (written at -2) and rows 2 .. 25.
    const auto at = [&](int c, int r) { return canvas.Pixel(5 + c, 3 + r).g; };
    EXPECT_EQ(at(0, 5), 255);
    EXPECT_EQ(at(2, 5), 255);
    EXPECT_EQ(at(3, 5), (2 * 255 + 2 * 100) / 4);  // half the block's columns
    EXPECT_EQ(at(4, 5), 100);
    EXPECT_EQ(at(1, 0), 100);
    EXPECT_EQ(at(1, 1), 255);
    EXPECT_EQ(at(1, 12), 255);
    EXPECT_EQ(at(1, 13), 100);
    EXPECT_EQ(canvas.Pixel(4, 8), (Rgb{100, 100, 100}));  // left of the rectangle
}

TEST(WriteAntiAlias, RectanglesOutsideTheCanvasAreClipped) {
    const BlockGlyphs glyphs;
    TextFont font;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-8, -5}, {35, 25}, {-100, 0}, {0, 100}}) {
        Bitmap24 canvas = Grey(40, 30, 100);
        WriteAntiAlias(canvas, x, y, "ab ", font, kBlack, glyphs);
        EXPECT_EQ(canvas.Width(), 40);
        if (x == -8) {
            EXPECT_EQ(canvas.Pixel(0, 0).g, 0);  // the block reaches the corner
        }
    }
}

TEST(SetPos, NinePresetsWithAndWithoutFrame) {
    TextLayout l;
    l.ResultWidth = 400;
    l.ResultHeight = 300;
    l.SourceWidth = 250;
    l.SourceHeight = 150;
    l.Alone = {60, 16};
    l.WithSpace = {66, 16};
    struct Case {
        int position;
        bool frame, italic;
        TextPoint expected;
    };
    const std::vector<Case> cases = {
        {1, false, false, {3, 3}},    {2, false, false, {170, 3}},   {3, false, false, {337, 3}},
        {4, false, false, {3, 142}},  {5, false, false, {170, 142}}, {6, false, false, {337, 142}},
        {7, false, false, {3, 287}},  {8, false, false, {170, 287}}, {9, false, false, {337, 287}},
        {9, false, true, {331, 287}}, {1, true, false, {78, 78}},    {9, true, false, {262, 212}},
        {3, true, true, {256, 78}},   {0, true, false, {-7, 11}},
    };
    for (const Case& c : cases) {
        l.FrameOn = c.frame;
        l.ItalicOnly = c.italic;
        EXPECT_EQ(SetPos(c.position, l, {-7, 11}), c.expected)
            << "position " << c.position << (c.frame ? " framed" : "")
            << (c.italic ? " italic" : "");
    }
    // A text wider than the result goes no further left than 1.5 times its width.
    l.FrameOn = false;
    l.Alone = {1000, 16};
    l.WithSpace = {1006, 16};
    EXPECT_EQ(SetPos(9, l, {}).X, -603);
    EXPECT_EQ(SetPos(0, l, {-3000, 0}).X, -1509);
    EXPECT_EQ(SetPos(0, l, {500, 0}).X, 400);
}

TEST(TextStep, WritesAtTheBottomRightWithItsShadow) {
    const BlockGlyphs glyphs;
    TextSettings settings;
    settings.Text = "ab";
    Bitmap24 result = Grey(100, 60, 128);
    const TextLayout layout = MeasureLayout(settings, result, 100, 60, false, glyphs);
    const TextPlacement place = PlaceText(settings, layout, {});
    // Twelve-point blocks: the text alone is 12 x 16; position 9 is (85, 47).
    EXPECT_EQ(place.Position, (TextPoint{85, 47}));
    EXPECT_EQ(place.TextLeft, 84);
    EXPECT_EQ(place.TextTop, 42);
    WriteTextAt(result, settings, place.TextLeft, place.TextTop, glyphs);
    EXPECT_EQ(result.Pixel(84, 45), kWhite);          // the text
    EXPECT_EQ(result.Pixel(85, 55), (Rgb{0, 0, 0}));  // its shadow below it
    Bitmap24 noShadow = Grey(100, 60, 128);
    settings.Shadow = false;
    WriteTextAt(noShadow, settings, place.TextLeft, place.TextTop, glyphs);
    EXPECT_EQ(noShadow.Pixel(85, 55), (Rgb{128, 128, 128}));
}

TEST(TextPreview, OpeningAndCancellingLeavesTheResultAsItWas) {
    const BlockGlyphs glyphs;
    TextSettings settings;
    settings.Text = std::string("abc");
    for (TextPoint at : {TextPoint{20, 20}, TextPoint{-30, -12}, TextPoint{45, 35}}) {
        Bitmap24 result = testing::Picture(50, 40, 4);
        const Bitmap24 before = result;
        TextPreview preview;
        const TextExtent withSpace = glyphs.Measure(settings.EffectiveFont(), "abc ");
        preview.WriteText(result, settings, at, withSpace, glyphs);
        if (at.X == 20) {
            EXPECT_NE(result, before);
        }
        preview.EraseText(result);
        EXPECT_EQ(result, before) << at.X << "," << at.Y;
    }
}

// A result replaced while the preview was on it (a run, a new picture) keeps every
// pixel when the preview is erased: the kept part belongs to the old result. A result
// still showing the preview gets its kept part back.
TEST(TextPreview, ErasingLeavesAReplacedResultAlone) {
    const BlockGlyphs glyphs;
    TextSettings settings;
    settings.Text = std::string("abc");
    const TextExtent withSpace = glyphs.Measure(settings.EffectiveFont(), "abc ");
    struct Case {
        const char* what;
        Bitmap24 replacement;  // empty: the result keeps the preview
        bool erased;
    };
    const Case cases[] = {
        {"unchanged", Bitmap24(), true},
        {"another picture of the same size", testing::Picture(50, 40, 9), false},
        {"a larger picture", testing::Picture(80, 60, 4), false},
        {"a smaller picture", testing::Picture(30, 20, 4), false},
        {"the same picture without the preview", testing::Picture(50, 40, 4), false},
    };
    for (const Case& c : cases) {
        Bitmap24 result = testing::Picture(50, 40, 4);
        const Bitmap24 before = result;
        TextPreview preview;
        preview.WriteText(result, settings, {10, 12}, withSpace, glyphs);
        ASSERT_NE(result, before);
        if (!c.replacement.Empty()) result = c.replacement;
        EXPECT_EQ(preview.ShowsPreview(result), c.erased) << c.what;
        EXPECT_EQ(preview.EraseText(result), c.erased) << c.what;
        EXPECT_EQ(result, c.replacement.Empty() ? before : c.replacement) << c.what;
    }
}

TEST(TextStep, EmptyTextDrawsNothing) {
    const BlockGlyphs glyphs;
    TextSettings settings;
    settings.Text = "";
    Bitmap24 result = testing::Picture(50, 40, 3);
    const Bitmap24 before = result;
    WriteTextAt(result, settings, 3, 3, glyphs);
    EXPECT_EQ(result, before);
}

TEST(TextStep, RunWritesTheTextOnTheFramedResult) {
    const BlockGlyphs glyphs;
    LosslessStateCodec codec;
    Document document(codec);
    document.Images.StartWith(Grey(60, 40, 90), Grey(60, 40, 90));
    document.Images.TakeNewPicture(Grey(60, 40, 90));
    TextOverlayFinisher text(document.Parameters, document.Images, glyphs);
    document.Resources.Text = &text;
    document.Parameters.SelectRow(34);  // "Frame, texture and text only"
    FinishingSettings& f = document.Parameters.Finishing();
    f.AddText = true;
    f.Text.Text = std::string("x");  // (a literal assignment trips a false -Wrestrict in GCC 12)
    f.Text.TextPosition = 1;
    f.AddFrame = true;
    document.Resources.Frames = nullptr;  // no frame finisher: the canvas keeps the source size
    HeadlessHost host;
    HeadlessWindowSide window;
    DrawingRun run(document.MakeDrawingSession(host, window));
    ASSERT_TRUE(run.Timer1Timer());
    // Top left: (3, 3), TextLeft 2, TextTop -2; the block of "x" begins at (2, 1).
    EXPECT_EQ(document.Images.Result.Pixel(2, 1), kWhite);
    EXPECT_EQ(document.Images.Result.Pixel(1, 1), (Rgb{90, 90, 90}));
    EXPECT_EQ(text.ScrollPosition, (TextPoint{3, 3}));
}

}  // namespace
}  // namespace vm
