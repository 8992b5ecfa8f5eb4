#pragma once
// Pen and ink 2: a black-and-white ink drawing. The first pass thresholds every
// pixel against a blend of its 9 x 9 neighbourhood's mean, the source's mean
// colour and a darkness setting, then adds black ink where a sharpening kernel
// finds dark detail. The second pass cleans the two-tone picture with eleven
// rounds of a weighted 7 x 7 vote that fills small holes and removes specks.
//
// Slots, in slot order: ink level T1 of the kernel pass, threshold offset T2
// (higher gives more white), cleaning strength T5 (0 switches the cleaning off).
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// The factory value of the first pass's second argument, which changes nothing.
inline constexpr int kPenAndInk2StrokeArgument = 100;

// The first pass, in place: every pixel becomes white or black by the threshold
// against its softened 9 x 9 neighbourhood (on a copy padded with the picture
// itself at the top and left and white at the right and bottom) and the
// context's source mean colour; then pixels whose 5 x 5 sharpening sum of the
// softened picture falls below 5 T1 - 75 turn black. `unused` has no effect.
// Progress is pass 1 of 2 while the drawing-parameters window is hidden; events
// are processed every 50th row while busy; a stop leaves the rows thresholded so
// far and the rest unchanged, without the ink. Pictures whose padded copy
// (18 pixels wider and higher) passes the raster limits are refused before
// anything is written.
void PenAndInk2Strokes(Bitmap24& image, int unused, EffectContext& context);

// The second pass, in place: eleven rounds in which a red value of 255 whose
// weighted 7 x 7 neighbourhood (weights 7 - |dx| - |dy|, white beyond the
// picture) sums to at most 175 T5 becomes 0 and one of 0 whose sum is at least
// 175 (255 - T5) becomes 255; then red is copied into green and blue. Nothing
// happens with T5 = 0 or a stop already asked. Progress is pass 2 of 2; a stop
// leaves the red channel partly cleaned and green and blue as they were.
void PenAndInk2Lines(Bitmap24& image, EffectContext& context);

}  // namespace vm
