#pragma once
// The cartoon written step by step as its definition reads, pixel by pixel through
// Pixel and SetPixel, a white working image, the canvas flood fill and the core
// colour routines: the reference that the fast routines are compared with.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

// The three passes from source s into d (made s's size).
void Cartoonify(const Bitmap24& s, Bitmap24& d, EffectContext& context);

// Contrast per 10 x 10 tile, two passes of tiles, the second shifted by 5 pixels.
// Tiles reaching beyond a small picture see white there.
void TileContrast(Bitmap24& image, int a, EffectContext& context);

}  // namespace vm::literal
