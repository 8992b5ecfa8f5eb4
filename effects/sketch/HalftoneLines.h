#pragma once
// Linear halftoning: the picture rebuilt from short parallel line segments whose
// length follows the darkness of the area, at a chosen angle, like an engraving.
// The source is padded, turned by the angle, drawn by HalftoneLines as vertical
// segments in square cells, turned back and cut to its size.
//
// Slots, in slot order: level of abstraction T1 (cell size b = T1 div 2 + 4),
// line angle T2 in degrees, colour share T5 in percent (0 gives grey lines).
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// The margin the turn needs so that it brings in no empty corners.
inline constexpr int kHalftoneMargin = 25;

// Step 2 of the style: a (W + 50) x (H + 50) picture with the source at (25, 25)
// and its margins filled from the neighbouring 25-pixel bands (the right and bottom
// bands squeezed into 24 pixels; the last column and row stay white).
Bitmap24 PadForHalftone(const Bitmap24& source);

// Draws the segments of A into B, which must have A's size and be white: cells of
// b x b pixels, each drawn as b vertical segments whose length follows the cell's
// darkness and changes smoothly from column to column, with anti-aliased ends.
// Progress is pass 2 of 3 while the drawing-parameters window is hidden; events are
// processed on rows of cells at multiples of 100. Polls no stop. Reads beyond A see
// white; writes beyond B are clipped. A cell size below one pixel, or above 255 when
// a cell is drawn, is an OverflowError.
void HalftoneLines(const Bitmap24& a, Bitmap24& b, EffectContext& context);

// Steps 2 to 7 of the style: pad, turn by T2 (pass 1 of 3), HalftoneLines (pass 2),
// turn back (pass 3), cut the centre to the source's size into `result`, then
// SoftenImage and Sharpen `sharpenings` times (twice in a drawing run). A stop ends the turn it
// happens in; the picture is then cut from what the turned-back picture holds (the first turn's
// picture where the turn back did not reach). Pictures whose padded or turned pictures pass the
// raster limits are refused before anything is drawn.
void DrawTurnedHalftoneLines(const Bitmap24& source, Bitmap24& result, EffectContext& context,
                             int sharpenings = 2);

}  // namespace vm
