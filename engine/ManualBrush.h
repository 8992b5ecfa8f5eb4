#pragma once
// The manual brush: painting the selected drawing style onto chosen parts of the
// result with the mouse. While a stroke is drawn the brush leaves a magenta stain on
// the result and lowers BrushMask (one byte per result pixel, 255 where untouched);
// when the stroke ends the style is computed on the box around the painted pixels
// (widened by 10 pixels of context) and blended into the result through the mask.
#include <cstdint>
#include <vector>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "engine/DrawingParameters.h"

namespace vm {

class BrushMask {
  public:
    // Sized to the result and filled with 255.
    void Reset(int width, int height);
    void Fill(uint8_t value = 255);
    void Release() { *this = BrushMask(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return values_.empty(); }
    uint8_t At(int x, int y) const { return values_[Index(x, y)]; }
    uint8_t& At(int x, int y) { return values_[Index(x, y)]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> values_;
};

// The dab's side: the brush size rounded up to an even number, doubled with "X 2".
int BrushDabSide(int size, bool doubled);
// BrushDab: the stock brush picture stretched (StretchBilinear) to that side.
Bitmap24 MakeBrushDab(const Bitmap24& brush, int size, bool doubled);

// The brush window's preview: a size x size stretch of the brush, lightened toward
// white as the opacity falls (v x opacity div 100 + (100 - opacity) x 255 div 100),
// centred on a white 200 x 200 field.
Bitmap24 MakeBrushPreview(const Bitmap24& brush, int size, int opacity);

// ApplyBrushDab: B lies at picture position (x0, y0). Where the dab is dark (red below
// 250) B gets the magenta stain; every dab pixel over the result lowers the mask to
// t_r x opacity div 100 + (100 - opacity) x 255 div 100.
void ApplyBrushDab(Bitmap24& b, int x0, int y0, const Bitmap24& dab, BrushMask& mask, int opacity);

// One dab at picture position (px, py) on the result: its s x s square centred there is
// stained and the mask lowered.
void PaintDab(Bitmap24& result, int px, int py, const Bitmap24& dab, BrushMask& mask, int opacity);

// A box of the result, right and bottom exclusive.
struct BrushBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const BrushBox&, const BrushBox&) = default;
};

// The bounding box of the mask values below 255, widened by `margin` on every side and
// held inside the mask; empty when nothing was painted.
BrushBox PaintedBox(const BrushMask& mask, int margin = 10);

// R := (m x R + (255 - m) x P) div 255 for the box's pixels of the result, with m the
// mask value there and P the style's picture of the box (its top-left at the box's).
void BlendThroughMask(Bitmap24& result, const Bitmap24& p, const BrushBox& box,
                      const BrushMask& mask);

// ProcessManualBrush: the style of `styleCode` applied to region r into p (both of the
// box's size; p starts as the picture the style works over), as the brush's table of
// styles says. Codes without a row leave p as it is.
void ProcessManualBrush(int styleCode, Bitmap24& r, Bitmap24& p, EffectContext& context,
                        const DrawingParameters& parameters);

// The end of a stroke: the box around the painted pixels; the result put back to
// `clean` (the picture before the stroke's stains); the style computed from the source's
// pixels of the box, moved by (-ox, -oy) (a framed result holds the source at (ox, oy)),
// or for style 13 from the result's; and blended into the result through the mask.
// Returns the box (empty, with the result put back, when nothing was painted).
BrushBox FinishBrushStroke(Bitmap24& result, const Bitmap24& clean, const Bitmap24& source,
                           const BrushMask& mask, int ox, int oy, int styleCode,
                           EffectContext& context, const DrawingParameters& parameters);

// Where a framed result holds the source: half the difference of the sizes when the
// source is smaller in both directions, otherwise (0, 0).
struct BrushOffset {
    int X = 0, Y = 0;
};
BrushOffset SourceOffsetInResult(int sourceWidth, int sourceHeight, int resultWidth,
                                 int resultHeight);

}  // namespace vm
