/*
 * Places and writes one line of text on a result bitmap. MeasureLayout gathers the sizes the
 * presets read, PlaceText turns the settings and the last scroll-bar positions into a point
 * through SetPos, and WriteTextAt writes the shadow and the text through WriteAntiAlias, which
 * smooths the rasteriser's plain output itself. TextPreview keeps the pixels under a preview so
 * that EraseText can put them back. TextOverlayFinisher runs the same measure, place and write
 * sequence at the end of a run and carries ScrollPosition from one run to the next.
 */
#include "engine/TextOverlay.h"

#include <algorithm>

#include "core/Canvas.h"
#include "engine/DrawingParameters.h"
#include "engine/WorkingImages.h"

namespace vm {

void WriteAntiAlias(Bitmap24& canvas, int x, int y, std::string_view text, const TextFont& font,
                    Rgb colour, const TextRasteriser& rasteriser) {
    const TextExtent extent = rasteriser.Measure(font, text);
    const int w = extent.Width + 10, h = extent.Height;
    // An empty measurement still gives w = 10, but a zero height returns without drawing.
    if (w <= 0 || h <= 0) return;
    Bitmap24 small(w, h);
    Canvas(small).CopyRect({0, 0, w, h}, canvas, {x, y, x + w, y + h});

    // Each pixel doubled in both directions, the text written over it at twice the size.
    Bitmap24 big(2 * w, 2 * h);
    for (int r = 0; r < h; ++r) {
        const uint8_t* s = small.Row(r);
        uint8_t* d0 = big.Row(2 * r);
        for (int c = 0; c < w; ++c, s += 3, d0 += 6) {
            std::copy(s, s + 3, d0);
            std::copy(s, s + 3, d0 + 3);
        }
        // The odd row of each pair copies the even row just filled, so each pixel of the small
        // image becomes a 2 x 2 block.
        std::copy(big.Row(2 * r), big.Row(2 * r) + big.Stride(), big.Row(2 * r + 1));
    }
    TextFont twice = font;
    twice.Size = font.Size * 2;
    rasteriser.Draw(big, twice, -2, 0, text, colour);

    for (int r = 0; r < h; ++r) {
        const uint8_t* a = big.Row(2 * r);
        const uint8_t* b = big.Row(2 * r + 1);
        uint8_t* s = small.Row(r);
        // Example: one channel reading 255, 255, 0, 0 across a block averages to 510 / 4 = 127, so
        // a pixel half covered by the text gets half its colour.
        for (int c = 0; c < w; ++c, a += 6, b += 6, s += 3)
            for (int k = 0; k < 3; ++k)
                s[k] = static_cast<uint8_t>((a[k] + a[k + 3] + b[k] + b[k + 3]) / 4);
    }
    Canvas(canvas).CopyRect({x, y, x + w, y + h}, small, {0, 0, w, h});
}

TextPoint SetPos(int position, const TextLayout& l, TextPoint current) {
    // The frame offsets are half the difference between result and source size: a result 1100 wide
    // over a source 1000 wide gives fx = 50, so the left column sits at x = 53.
    const int fx = l.FrameOn ? (l.ResultWidth - l.SourceWidth) / 2 : 0;
    const int fy = l.FrameOn ? (l.ResultHeight - l.SourceHeight) / 2 : 0;
    const int tw = l.Alone.Width, th = l.Alone.Height;
    // For an italic-only font the right column is placed by the width with the trailing space
    // instead of the text alone.
    const int twItalic = l.ItalicOnly ? l.WithSpace.Width : tw;
    TextPoint p = current;
    // Positions run row by row, 1..3 top, 4..6 middle and 7..9 bottom, each row left, centre,
    // right; position 5 gives column 1 and row 1, the centred place.
    const int column = (position - 1) % 3, row = (position - 1) / 3;
    if (position >= 1 && position <= 9) {
        p.X = column == 0   ? fx + 3
              : column == 1 ? (l.ResultWidth - tw) / 2
                            : l.ResultWidth - (fx + 3) - twItalic;
        p.Y = row == 0   ? fy + 3
              : row == 1 ? (l.ResultHeight - th) / 2
                         : l.ResultHeight - fy - th + 3;
    }
    // The scroll bars hold their positions within their ranges.
    p.X = std::clamp(p.X, -(l.WithSpace.Width * 150 / 100), std::max(0, l.ResultWidth));
    // Example: with the text and its space 200 wide and 40 tall, X may run from -300 and Y from
    // -60 up to the result's width and height; max with 0 keeps each range ordered for std::clamp.
    p.Y = std::clamp(p.Y, -(l.WithSpace.Height * 150 / 100), std::max(0, l.ResultHeight));
    return p;
}

TextLayout MeasureLayout(const TextSettings& settings, const Bitmap24& result, int sourceWidth,
                         int sourceHeight, bool frameOn, const TextRasteriser& rasteriser) {
    const TextFont font = settings.EffectiveFont();
    TextLayout l;
    l.ResultWidth = result.Width();
    l.ResultHeight = result.Height();
    l.SourceWidth = sourceWidth;
    l.SourceHeight = sourceHeight;
    l.FrameOn = frameOn;
    l.Alone = rasteriser.Measure(font, settings.Text);
    l.WithSpace = rasteriser.Measure(font, settings.Text + " ");
    l.ItalicOnly = font.Italic && !font.Bold && !font.Underline && !font.StrikeOut;
    return l;
}

TextPlacement PlaceText(const TextSettings& settings, const TextLayout& layout, TextPoint current) {
    if (settings.EffectivePosition() == 0) {
        // The user-defined place: the last scroll-bar positions when there are any.
        if (settings.TextX >= 0) current.X = settings.TextX;
        if (settings.TextY >= 0) current.Y = settings.TextY;
    }
    TextPlacement placement;
    placement.Position = SetPos(settings.EffectivePosition(), layout, current);
    // SaveBackground uses the same offsets of 1 left and 5 up, so the preview's kept rectangle
    // starts where this placement writes.
    placement.TextLeft = placement.Position.X - 1;
    placement.TextTop = placement.Position.Y - 5;
    return placement;
}

void WriteTextAt(Bitmap24& result, const TextSettings& settings, int textLeft, int textTop,
                 const TextRasteriser& rasteriser) {
    if (settings.Text.empty()) return;
    const TextFont font = settings.EffectiveFont();
    const std::string line = settings.Text + " ";
    // The shadow goes first, so the coloured text written after it covers where they overlap.
    if (settings.Shadow)
        WriteAntiAlias(result, textLeft + 1, textTop + 1, line, font, kBlack, rasteriser);
    WriteAntiAlias(result, textLeft, textTop, line, font, settings.EffectiveColour(), rasteriser);
}

namespace {

// The rectangle of the kept part's size at (left, top) of the result; what lies
// outside the result stays white.
Bitmap24 CopyOut(const Bitmap24& result, int left, int top, int width, int height) {
    Bitmap24 part(std::max(0, width), std::max(0, height));
    Canvas(part).CopyRect({0, 0, part.Width(), part.Height()}, result,
                          {left, top, left + part.Width(), top + part.Height()});
    return part;
}

}  // namespace

void TextPreview::SaveBackground(const Bitmap24& result, TextPoint position, TextExtent withSpace) {
    TextLeft = position.X - 1;
    TextTop = position.Y - 5;
    // The 50 and 20 extra pixels hold the 10-pixel wider work area of WriteAntiAlias and the
    // shadow's one-pixel shift.
    TextBackground =
        CopyOut(result, TextLeft, TextTop, withSpace.Width + 50, withSpace.Height + 20);
    // Nothing is drawn yet: the result shows what was kept.
    TextShown = TextBackground;
    ShownOnWidth = result.Width();
    ShownOnHeight = result.Height();
}

bool TextPreview::ShowsPreview(const Bitmap24& result) const {
    // Size and pixels must both match, so a new result of the same size with other pixels fails
    // the test.
    return result.Width() == ShownOnWidth && result.Height() == ShownOnHeight &&
           CopyOut(result, TextLeft, TextTop, TextShown.Width(), TextShown.Height()) == TextShown;
}

bool TextPreview::EraseText(Bitmap24& result) const {
    if (!ShowsPreview(result)) return false;
    Canvas(result).Draw(TextLeft, TextTop, TextBackground);
    return true;
}

void TextPreview::WriteText(Bitmap24& result, const TextSettings& settings, TextPoint position,
                            TextExtent withSpace, const TextRasteriser& rasteriser) {
    SaveBackground(result, position, withSpace);
    WriteTextAt(result, settings, TextLeft, TextTop, rasteriser);
    // TextShown is taken after writing, so ShowsPreview later recognises exactly these pixels, and
    // any change to them makes EraseText refuse.
    TextShown = CopyOut(result, TextLeft, TextTop, TextBackground.Width(), TextBackground.Height());
}

void TextOverlayFinisher::AddText(Bitmap24& result) {
    // The count rises before the empty-text check, so runs without text are counted too.
    ++StepsRun;
    const FinishingSettings& finishing = parameters_.Finishing();
    const TextSettings& settings = finishing.Text;
    if (settings.Text.empty()) return;
    const TextLayout layout =
        MeasureLayout(settings, result, images_.Source.Width(), images_.Source.Height(),
                      finishing.AddFrame, rasteriser_);
    const TextPlacement placement = PlaceText(settings, layout, ScrollPosition);
    // The placed position is kept, and the next run's user-defined place starts from it when the
    // settings hold no scroll-bar positions.
    ScrollPosition = placement.Position;
    WriteTextAt(result, settings, placement.TextLeft, placement.TextTop, rasteriser_);
}

}  // namespace vm
