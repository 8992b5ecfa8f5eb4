#pragma once
// Pencil sketch 5 written step by step as its definition reads: pixels through Pixel
// and SetPixel, the generator's own Draw, an arc tangent for every interior pixel and a
// sine and cosine for every stroke point. The reference for the fast routines.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

void PencilSketch5(const Bitmap24& s, Bitmap24& d, EffectContext& context);
void PencilSketch5Hatching(const Bitmap24& s, Bitmap24& d, EffectContext& context,
                           const Bitmap24& atlas);

}  // namespace vm::literal
