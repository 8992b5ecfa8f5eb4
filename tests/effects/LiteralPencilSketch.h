#pragma once
// The pencil filter written step by step as its definition reads, pixel by pixel
// through Pixel and SetPixel and the generator's own Draw: the reference that the
// fast routines are compared with.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

// Steps 1 and 2 (seed, white sheet, the rows). False when stopped.
bool PencilSketchRows(const Bitmap24& a, Bitmap24& b, EffectContext& context,
                      const Bitmap24& grain);

// The whole filter: rows, speck cleaning, Sharpen, EnhanceLocalContrast (25), texture.
void PencilSketchFilter(const Bitmap24& a, Bitmap24& b, EffectContext& context,
                        const Bitmap24& grain);

// Steps 2 to 5 of the style as written: turn by 40, filter, turn back into the
// turned source's image, B resized to the source size keeping its top-left, the
// turned-back picture drawn about the centre.
void TurnedPencilSketch(const Bitmap24& s, Bitmap24& result, EffectContext& context,
                        const Bitmap24& grain);

}  // namespace vm::literal
