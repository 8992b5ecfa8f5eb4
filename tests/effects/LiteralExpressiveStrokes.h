#pragma once
// The brush stroke engine written step by step as its definition reads: a match
// record for every pixel, ten footprint passes over every candidate, the grid's
// repeated smallest-error search and the scratch copy of every grid stroke. The
// reference the fast engine is compared with, byte for byte.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "effects/paint/ExpressiveStrokes.h"

namespace vm::literal {

// Same arguments and calls to the context as vm::ExpressiveStrokes; the arguments
// must lie within the engine's limits (no checks here).
void ExpressiveStrokes(const Bitmap24& source, Bitmap24& destination, int size, int cellStrokes,
                       int strokeChance, int pass, EffectContext& context,
                       const StrokeReports& reports);

}  // namespace vm::literal
