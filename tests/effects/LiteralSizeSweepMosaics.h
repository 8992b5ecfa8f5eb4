#pragma once
// The size-sweep mosaics written step by step as their definition reads: every
// stamp's two passes over its window, the stamp test in full, the shapes drawn
// with the raster canvas. The reference the fast sweep is compared with.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm::literal {

// Same calls to the context as vm::ColouredSquares and vm::ColouredCircles, for
// pictures of at least 2 x 2 and slots within the sliders' ranges (no checks here).
void ColouredSquares(const Bitmap24& source, Bitmap24& output, EffectContext& context);
void ColouredCircles(const Bitmap24& source, Bitmap24& output, EffectContext& context);

}  // namespace vm::literal
