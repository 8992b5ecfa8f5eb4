/*
 * Implements the manual brush. A BrushMask starts at 255 (untouched) everywhere, and each dab
 * lowers it where the brush is dark. The dab is painted as a tinted mark on the displayed result.
 * To finish a stroke, the result is restored from the clean copy, the mask's bounding box of the
 * source is run through the selected style into P, and P is blended back through the mask. The
 * order is Reset, MakeBrushDab, one PaintDab per point, then FinishBrushStroke.
 */
#include "engine/ManualBrush.h"

#include <algorithm>
#include <string_view>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "effects/paint/BilateralPaintings.h"
#include "effects/paint/BrushStrokes.h"
#include "effects/paint/EmergenceMosaics.h"
#include "effects/paint/PaintShapes.h"
#include "effects/paint/PaintingFilter.h"
#include "effects/paint/PhotoEffects.h"
#include "effects/paint/RegionGrowing.h"
#include "effects/paint/SizeSweepMosaics.h"
#include "effects/sketch/Cartoon.h"
#include "effects/sketch/EdgeSketches.h"
#include "effects/sketch/HalftoneLines.h"
#include "effects/sketch/LayeredPencilSketch.h"
#include "effects/sketch/PenAndInk.h"
#include "effects/sketch/PenAndInk2.h"
#include "effects/sketch/PencilSketch.h"
#include "effects/sketch/PencilStrokePainting.h"
#include "effects/sketch/StampedPencilSketch.h"

namespace vm {

void BrushMask::Reset(int width, int height) {
    // Negative sizes become 0, giving an empty mask; every value starts at 255, meaning unpainted.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    values_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 255);
}

void BrushMask::Fill(uint8_t value) {
    std::fill(values_.begin(), values_.end(), value);
}

int BrushDabSide(int size, bool doubled) {
    // Rounded up to even and at least 1: size 5 gives 6 (12 when doubled), size 0 gives 2.
    const int even = std::max(size, 1) + (std::max(size, 1) & 1);
    return doubled ? 2 * even : even;
}

Bitmap24 MakeBrushDab(const Bitmap24& brush, int size, bool doubled) {
    const int s = BrushDabSide(size, doubled);
    Bitmap24 dab(s, s);
    StretchBilinear(brush, dab);
    return dab;
}

namespace {

int Lightened(int t, int opacity) {
    // Mixes t towards white by the opacity: t = 0 at opacity 40 gives 153, and opacity 100 returns
    // t unchanged.
    return t * opacity / 100 + (100 - opacity) * 255 / 100;
}

}  // namespace

Bitmap24 MakeBrushPreview(const Bitmap24& brush, int size, int opacity) {
    Bitmap24 field(200, 200);
    // A zero or negative size leaves an empty 200 x 200 field.
    if (size <= 0) return field;
    Bitmap24 scaled(size, size);
    StretchBilinear(brush, scaled);
    for (int y = 0; y < size; ++y) {
        uint8_t* p = scaled.Row(y);
        for (int i = 0; i < 3 * size; ++i) p[i] = static_cast<uint8_t>(Lightened(p[i], opacity));
    }
    // Centred in the field: size 60 is drawn at (70, 70).
    Canvas(field).Draw((200 - size) / 2, (200 - size) / 2, scaled);
    return field;
}

void ApplyBrushDab(Bitmap24& b, int x0, int y0, const Bitmap24& dab, BrushMask& mask, int opacity) {
    // Only the overlap of the dab and the copied patch is visited; x0, y0 place the patch in mask
    // coordinates.
    const int s = std::min(dab.Width(), b.Width()), t = std::min(dab.Height(), b.Height());
    for (int j = 0; j < t; ++j) {
        for (int i = 0; i < s; ++i) {
            const Rgb tone = dab.Pixel(i, j);
            // Dab pixels with red below 250 tint the patch: red and blue are raised to at least
            // 150 minus the tone, and green is lowered to at most three times the tone.
            if (tone.r < 250) {
                Rgb c = b.Pixel(i, j);
                c.r = static_cast<uint8_t>(std::max<int>(c.r, 150 - tone.r));
                c.g = static_cast<uint8_t>(std::min<int>(c.g, 3 * tone.g));
                c.b = static_cast<uint8_t>(std::max<int>(c.b, 150 - tone.b));
                b.SetPixel(i, j, c);
            }
            const int x = x0 + i, y = y0 + j;
            if (mask.Contains(x, y)) {
                uint8_t& m = mask.At(x, y);
                // The mask only ever decreases, so repeated dabs never undo paint. A darker tone
                // or higher opacity leaves a lower value, which takes more of P in
                // BlendThroughMask.
                m = static_cast<uint8_t>(std::min<int>(m, Lightened(tone.r, opacity)));
            }
        }
    }
}

void PaintDab(Bitmap24& result, int px, int py, const Bitmap24& dab, BrushMask& mask, int opacity) {
    const int s = dab.Width();
    // The dab is centred on (px, py); the patch is copied out of the result, tinted, and drawn
    // back at the same place.
    const int left = px - s / 2, top = py - s / 2;
    Bitmap24 b(s, s);
    Canvas(b).CopyRect({0, 0, s, s}, result, {left, top, left + s, top + s});
    ApplyBrushDab(b, left, top, dab, mask, opacity);
    Canvas(result).Draw(left, top, b);
}

BrushBox PaintedBox(const BrushMask& mask, int margin) {
    // Starts with an inverted box, so right stays -1 when no mask value is below 255.
    int left = mask.Width(), right = -1, top = mask.Height(), bottom = -1;
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (mask.At(x, y) < 255) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // An unpainted mask gives an empty box. Otherwise the painted extent grows by the margin and
    // is clipped to the mask, which is half-open on the right and bottom.
    if (right < 0) return {};
    return {std::max(left - margin, 0), std::max(top - margin, 0),
            std::min(right + 1 + margin, mask.Width()),
            std::min(bottom + 1 + margin, mask.Height())};
}

void BlendThroughMask(Bitmap24& result, const Bitmap24& p, const BrushBox& box,
                      const BrushMask& mask) {
    for (int y = box.Top; y < box.Bottom; ++y) {
        // Rows and columns outside the result or outside P are skipped.
        if (y < 0 || y >= result.Height() || y - box.Top >= p.Height()) continue;
        uint8_t* out = result.Row(y);
        const uint8_t* in = p.Row(y - box.Top);
        for (int x = box.Left; x < box.Right; ++x) {
            if (x < 0 || x >= result.Width() || x - box.Left >= p.Width()) continue;
            // m = 255 keeps the result and 0 takes P; m = 153 keeps 60 % of the result. Points
            // outside the mask keep the result.
            const int m = mask.Contains(x, y) ? mask.At(x, y) : 255;
            for (int c = 0; c < 3; ++c) {
                uint8_t& v = out[3 * x + c];
                v = static_cast<uint8_t>((m * v + (255 - m) * in[3 * (x - box.Left) + c]) / 255);
            }
        }
    }
}

namespace {

// "Draw P onto R": the picture of the same size copied over.
void DrawOnto(Bitmap24& r, const Bitmap24& p) {
    Canvas(r).Draw(0, 0, p);
}

// The routines of the styles that paint P from R and are then finished from R.
void PaintThenFinish(Bitmap24& r, Bitmap24& p, EffectContext& context,
                     void (*routine)(Bitmap24&, Bitmap24&, EffectContext&)) {
    // The routine paints P from R; P is then drawn over R, and R is finished into P.
    routine(r, p, context);
    DrawOnto(r, p);
    CopyAndFinish(r, p, context.Finishing);
}

}  // namespace

void ProcessManualBrush(int styleCode, Bitmap24& r, Bitmap24& p, EffectContext& context,
                        const DrawingParameters& parameters) {
    const auto& slot = context.Slots;
    ProgressSink& progress = context.Progress;
    // Dispatches on the style code; a code outside 0..28 leaves P as it was.
    switch (styleCode) {
        case 0:
            // Turned by 40 degrees, drawn, turned back and cut to R's size, softened.
            DrawTurnedPencilSketch(r, p, context);
            SoftenImage(p);
            break;
        case 1:
            SobelSketch(r, p, context);
            break;
        case 2:
            ColourSobelSketch(r, p, context);
            break;
        case 3:
            PenAndInkFilter(r, p, context);
            break;
        case 4:
            PaintingFilter(r, p, context);
            // This style finishes P onto itself rather than from R.
            CopyAndFinish(p, p, context.Finishing);
            break;
        case 5:
            BilateralPainting(r, p, 1, 1, context, PaintDots::On);
            break;
        case 6: {
            // Works on a blurred copy, so R stays unchanged.
            Bitmap24 x = r;
            BoxBlur3(x);
            MedianFilter(p, x, slot[1] + 1, 1, 1, progress);
            Sharpen(x);
            BilateralPainting(x, p, 1, 1, context, PaintDots::Off);
            break;
        }
        case 7:
            ChangeSaturation(r, (slot[2] - 50) * 2, progress);
            ChangeBrightness(r, slot[3] - 127);
            // Runs slot 0 times; the sixth pass uses a window of 5 and the others 3. Each pass
            // copies the sharpened P back into R for the next pass.
            for (int i = 1; i <= slot[0]; ++i) {
                MedianFilter(r, p, i == 6 ? 5 : 3, 1, 1, progress);
                Sharpen(p);
                Sharpen(p);
                DrawOnto(r, p);
            }
            // Selective contrast is applied only when slot 1 is at least 1.
            if (slot[1] >= 1) SelectiveContrast(r, slot[1], context.SourceMeanColour);
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 8:
        case 9:
            RegionGrowingPaint(r, p, styleCode == 8 ? kWatercolourTextureName : kImpastoTextureName,
                               context);
            DrawOnto(r, p);
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 10:
        case 11:
            (styleCode == 10 ? ColouredSquares : ColouredCircles)(r, p, context);
            DrawOnto(r, p);
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 12:
            PaintThenFinish(r, p, context, &Vivify);
            break;
        case 13:
            AlphaBlendImages(r, p, context);
            DrawOnto(r, p);
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 14:
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 15:
            RandomStrokes(r, p, slot[0], slot[1], slot[2], slot[3], slot[4], context,
                          RandomStrokesOptions{.FirstPhase = true,
                                               .Ground = kBrushstrokeGround,
                                               .DoubleSize = parameters.DoubleBrushSize,
                                               .MaxStrokes = parameters.ValueShowsMax(2)});
            DrawOnto(r, p);
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 16:
            PaintThenFinish(r, p, context, &PencilStrokes);
            break;
        case 17:
            Cartoonify(r, p, context);
            DrawOnto(r, p);
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 18:
            PaintThenFinish(r, p, context, &ColourInk);
            break;
        case 19:
            PaintThenFinish(r, p, context, &VintagePhoto);
            break;
        case 20:
            PaintThenFinish(r, p, context, &ExpressivePainting);
            break;
        case 21:
            PenAndInk2Strokes(r, kPenAndInk2StrokeArgument, context);
            for (int i = 0; i < 3; ++i) PenAndInk2Lines(r, context);
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 22:
        case 25: {
            // The emergence routines work on copies, and the second copy is finished into P.
            Bitmap24 x = r, y = r;
            const EmergenceOptions options{.MaxAttempts = parameters.ValueShowsMax(1)};
            if (styleCode == 22)
                RandomPolygons(x, y, context, options);
            else
                ShadedTriangles(x, y, context, options);
            CopyAndFinish(y, p, context.Finishing);
            break;
        }
        case 23:
            // This sketch draws onto a white P.
            p.Fill(kWhite);
            NewPencilSketch(r, p, NewPencilSketchValuesFromSlots(slot), context);
            break;
        case 24:
            PencilSketch5(r, p, context);
            break;
        case 26:
            // As the drawing run's halftone, sharpened once instead of twice, unfinished.
            DrawTurnedHalftoneLines(r, p, context, 1);
            break;
        case 27:
            Painting9Filter(r, p, context);
            DrawOnto(r, p);
            CopyAndFinish(r, p, context.Finishing);
            break;
        case 28:
            Painting10Filter(r, p, context);
            DrawOnto(r, p);
            CopyAndFinish(r, p, context.Finishing);
            break;
        default:
            break;
    }
}

BrushOffset SourceOffsetInResult(int sourceWidth, int sourceHeight, int resultWidth,
                                 int resultHeight) {
    // An offset exists only when the result is larger than the source in both directions, as after
    // a frame; the source is then taken as centred. For example, 400 x 300 in 440 x 340 gives (20,
    // 20). Otherwise the offset is (0, 0).
    if (sourceWidth < resultWidth && sourceHeight < resultHeight)
        return {(resultWidth - sourceWidth) / 2, (resultHeight - sourceHeight) / 2};
    return {};
}

BrushBox FinishBrushStroke(Bitmap24& result, const Bitmap24& clean, const Bitmap24& source,
                           const BrushMask& mask, int ox, int oy, int styleCode,
                           EffectContext& context, const DrawingParameters& parameters) {
    const BrushBox box = PaintedBox(mask);
    // The result is always restored from the clean copy first, so the dab tints disappear even
    // when nothing was painted.
    result = clean;
    if (box.Empty()) return box;
    const int w = box.Width(), h = box.Height();
    Bitmap24 r(w, h);
    // The box is taken from the source, shifted back by the offset into source coordinates.
    Canvas(r).CopyRect({0, 0, w, h}, source,
                       {box.Left - ox, box.Top - oy, box.Right - ox, box.Bottom - oy});
    Bitmap24 p = r;
    // Alpha blending (style 13) mixes with what the result already shows, so its P starts from the
    // result's box and not from the source.
    if (styleCode == 13)
        Canvas(p).CopyRect({0, 0, w, h}, result, {box.Left, box.Top, box.Right, box.Bottom});
    ProcessManualBrush(styleCode, r, p, context, parameters);
    BlendThroughMask(result, p, box, mask);
    return box;
}

}  // namespace vm
