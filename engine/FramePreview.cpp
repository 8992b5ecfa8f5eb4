/*
 * Builds the 200 x 200 picture the frame window shows for the current frame settings. The margin
 * frames draw the top-left corner with the fill bands and the picture at real scale. The stock
 * frames stretch the frame picture large, locate its inner corner and place the picture there. The
 * triptych is built in full and reduced to fit. The brushstroke style gets only the bands here;
 * its strokes are painted separately.
 */
#include "engine/FramePreview.h"

#include <algorithm>

#include "core/Canvas.h"
#include "core/StockPictures.h"
#include "engine/FrameFinishing.h"
#include "frames/FrameRoutines.h"

namespace vm {

namespace {

constexpr int kSide = kFramePreviewSide;
constexpr Rgb kGrey{128, 128, 128};

// The fill-colour bands along the top and left and the picture at real scale.
void MarginCorner(Bitmap24& picture, const FinishingSettings& settings, const Bitmap24& source) {
    // The bands start 2 pixels in and run half the margin deep; the picture is drawn at half, so
    // it covers the last 2 pixels of each band.
    const int half = settings.Frame.FrameMargin / 2;
    Canvas canvas(picture);
    canvas.FillRect({2, 2, kSide, half + 2}, settings.FrameFillColour);
    canvas.FillRect({2, 2, half + 2, kSide}, settings.FrameFillColour);
    canvas.Draw(half, half, source);
}

void StockCorner(Bitmap24& picture, const FinishingSettings& settings, const Bitmap24& source,
                 const StockPictures& stock) {
    const FrameSettings& f = settings.Frame;
    const bool coloured = f.FrameStyle == kColouredFrame;
    const Bitmap24& frame =
        stock.Get(coloured ? StockPictures::ColouredFrame(f.ColouredFrameNumber)
                           : StockPictures::RealisticFrame(f.RealisticFrameNumber));
    Canvas canvas(picture);
    // Stretched to 700 x 700, so only the top-left 200 x 200 of the frame picture is visible.
    canvas.StretchDraw({0, 0, 700, 700}, frame);
    // The inner corner: the lowest dark pixel of column 180, the rightmost of row 180.
    int cornerY = 0, cornerX = 0;
    // Scans column 180 upwards from the bottom; cornerY lies just below the lowest dark pixel, or
    // stays 0 if the column is entirely light.
    for (int y = kSide - 1; y >= 0; --y)
        if (!IsLightFramePixel(picture.Pixel(180, y))) {
            cornerY = y + 1;
            break;
        }
    for (int x = kSide - 1; x >= 0; --x)
        if (!IsLightFramePixel(picture.Pixel(x, 180))) {
            cornerX = x + 1;
            break;
        }
    // Each channel is shifted by the frame's colour shift and clamped to 0..255, for example 250
    // shifted by +10 gives 255.
    if (coloured) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const Rgb c = picture.Pixel(x, y);
                const auto shift = [](int v, int s) {
                    return static_cast<uint8_t>(std::clamp(v + s, 0, 255));
                };
                picture.SetPixel(x, y,
                                 Rgb{shift(c.r, f.Shift.Red), shift(c.g, f.Shift.Green),
                                     shift(c.b, f.Shift.Blue)});
            }
    }
    // The area inside the inner corner becomes the margin, and the picture sits half the margin
    // further in.
    canvas.FillRect({cornerX, cornerY, kSide, kSide}, settings.FrameFillColour);
    const int half = f.FrameMargin / 2;
    canvas.Draw(cornerX + half, cornerY + half, source);
}

void TriptychView(Bitmap24& picture, const FinishingSettings& settings, const Bitmap24& source) {
    const FrameSettings& f = settings.Frame;
    // The background is white when the fill colour's number is below the threshold, and grey
    // otherwise.
    const bool dark = ColourNumber(settings.FrameFillColour) < 10648000;
    picture.Fill(dark ? kWhite : kGrey);
    // The triptych is built on a copy, leaving the source untouched.
    Bitmap24 triptych = source;
    MakeTriptych(triptych, f.FrameMargin, f.PanelDistance, settings.FrameFillColour);
    const double wt = triptych.Width(), ht = triptych.Height();
    // A triptych with no pixels leaves only the background.
    if (wt <= 0 || ht <= 0) return;
    Canvas canvas(picture);
    // Fitted with the aspect ratio kept and centred: a 300 x 150 triptych gives e = 50 and fills
    // rows 50 to 150 across the full width.
    if (wt >= ht) {
        const int e = static_cast<int>(ht / wt * kSide) / 2;
        canvas.StretchDraw({0, 100 - e, kSide, 100 + e}, triptych);
    } else {
        const int e = static_cast<int>(wt / ht * kSide) / 2;
        canvas.StretchDraw({100 - e, 0, 100 + e, kSide}, triptych);
    }
}

}  // namespace

Bitmap24 BlankFramePreview() {
    Bitmap24 picture(kSide, kSide);
    Canvas canvas(picture);
    canvas.PenColor = kBlack;
    // Two nested square outlines, at 0 and 1 pixel from the edge.
    for (int i : {0, 1}) {
        canvas.MoveTo(i, i);
        canvas.LineTo(kSide - 1 - i, i);
        canvas.LineTo(kSide - 1 - i, kSide - 1 - i);
        canvas.LineTo(i, kSide - 1 - i);
        canvas.LineTo(i, i);
    }
    return picture;
}

Bitmap24 FramePreview(const FinishingSettings& settings, const Bitmap24& source,
                      const StockPictures& stock) {
    Bitmap24 picture(kSide, kSide);
    const FrameSettings& f = settings.Frame;
    const int half = f.FrameMargin / 2;
    switch (f.FrameStyle) {
        case kSimpleFrame:
        case kLinedFrame:
            picture.Fill(kGrey);
            MarginCorner(picture, settings, source);
            // The lined frame's line lies 2 pixels outside the picture's corner and runs to the
            // right and bottom edges.
            if (f.FrameStyle == kLinedFrame) {
                Canvas canvas(picture);
                canvas.PenColor = settings.FrameLineColour;
                canvas.MoveTo(half - 2, half - 2);
                canvas.LineTo(kSide, half - 2);
                canvas.MoveTo(half - 2, half - 2);
                canvas.LineTo(half - 2, kSide);
            }
            break;
        case kRealisticFrame:
        case kColouredFrame:
            StockCorner(picture, settings, source, stock);
            break;
        case kTriptychFrame:
            TriptychView(picture, settings, source);
            break;
        default:
            // The brushstroke style and any unknown style get the margin corner on black.
            picture.Fill(kBlack);
            MarginCorner(picture, settings, source);
            break;
    }
    return picture;
}

}  // namespace vm
