#pragma once
// Linear halftoning written step by step as its definition reads: cells summed
// pixel by pixel, segments drawn with the canvas's lines, the whole turned-back
// picture made and cut. The reference that the fast routines are compared with.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

// HalftoneLines (A, B): B has A's size and is white.
void HalftoneLines(const Bitmap24& a, Bitmap24& b, EffectContext& context);

// Steps 2 to 7 of the style: pad, turn, draw, turn back, cut, soften, sharpen twice.
void TurnedHalftoneLines(const Bitmap24& s, Bitmap24& result, EffectContext& context);

}  // namespace vm::literal
