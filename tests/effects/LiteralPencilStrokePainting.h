#pragma once
// The pencil strokes painter written step by step as its definition reads: every
// stamp's mean, candidate and errors pixel by pixel through Pixel and SetPixel, the
// placement search drawing until a pixel differs enough. The reference for the fast
// routine. A placement search that finds nothing ends the stamping, as the fast routine
// does (it looks for a qualifying pixel after a million failed draws).
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

void PencilStrokes(Bitmap24& s, Bitmap24& d, EffectContext& context, const Bitmap24& brush);

}  // namespace vm::literal
