#pragma once
// RandomStrokes written step by step as its definition reads: the scratch copy of
// every stroke's square, the tip painted into it, both difference sums in full
// loops, the drawing canvas for every copy. The reference the fast painter is
// compared with, byte for byte.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "effects/paint/BrushStrokes.h"

namespace vm::literal {

// Same arguments and calls to the context as vm::RandomStrokes, for slots within the
// sliders' ranges (no checks here).
void RandomStrokes(Bitmap24& source, Bitmap24& output, int lo, int hi, int amount, int edge,
                   int precision, EffectContext& context, const RandomStrokesOptions& options);

}  // namespace vm::literal
