#pragma once
// The emergence mosaics written step by step as their definition reads: the tile
// copied from the picture, the shape drawn on it with the raster canvas, the sums
// over the whole box, the whole tile drawn back. The reference the fast mosaics are
// compared with.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "effects/paint/EmergenceMosaics.h"

namespace vm::literal {

// Same calls to the context as vm::RandomPolygons and vm::ShadedTriangles, for
// pictures of at least 1 x 1 and slots within the sliders' ranges (no checks here).
EmergenceOutcome RandomPolygons(Bitmap24& source, Bitmap24& output, EffectContext& context,
                                const EmergenceOptions& options);
EmergenceOutcome ShadedTriangles(Bitmap24& source, Bitmap24& output, EffectContext& context,
                                 const EmergenceOptions& options);

// The scan-line fill with its vertex ordering, pixel by pixel; stops at the first
// pixel address outside the target.
void ShadeTriangle(Bitmap24& target, const ShadedTriangle& triangle);

}  // namespace vm::literal
