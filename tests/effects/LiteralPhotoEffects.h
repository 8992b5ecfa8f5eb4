#pragma once
// The photo effects written step by step as their definitions read, pixel by pixel
// through Pixel and SetPixel, columns outer where the definition says so, the blur
// in place and the vignette's rings drawn with the canvas's ellipse outlines: the
// reference that the fast routines are compared with.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

void Vivify(Bitmap24& s, Bitmap24& d, EffectContext& context);
void VintagePhoto(Bitmap24& s, Bitmap24& d, EffectContext& context);
void VignetteMask(Bitmap24& s);
void AlphaBlendImages(const Bitmap24& s, Bitmap24& d, EffectContext& context);

}  // namespace vm::literal
