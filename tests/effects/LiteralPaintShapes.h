#pragma once
// Paintings 9 and 10 written step by step as their definitions read: a full-size T
// for every blob with the canvas's polygon, one draw per pixel of the blob's box, the
// brush read from the stock picture and scaled per pixel: the reference that the fast
// routines are compared with.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

void Painting9Filter(const Bitmap24& s, Bitmap24& d, EffectContext& context);
void Painting10Filter(Bitmap24& s, Bitmap24& d, EffectContext& context);

}  // namespace vm::literal
