#pragma once
// Pen and ink 2 written step by step as its definition reads, pixel by pixel
// through Pixel and SetPixel and the canvas: the reference that the fast
// routines are compared with.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

// The threshold pass over the padded, softened copy, then the ink of the 5 x 5
// kernel on the softened picture.
void PenAndInk2Strokes(Bitmap24& image, int unused, EffectContext& context);

// The eleven rounds of the weighted 7 x 7 vote on red, then red into green and blue.
void PenAndInk2Lines(Bitmap24& image, EffectContext& context);

}  // namespace vm::literal
