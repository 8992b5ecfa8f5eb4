#pragma once
// The new pencil sketch written step by step as its definition reads: the stamps
// turned one by one, every stroke's stamp resampled anew, pixels through Pixel and
// SetPixel and the generator's own Draw. The reference for the fast routine.
#include <vector>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "effects/sketch/StampedPencilSketch.h"

namespace vm::literal {

// Step 4 for every entry: the stroke resampled, turned, blurred for even angles, drawn
// centred onto the work image, and the entry made the work image.
std::vector<Bitmap24> BuildPencilStrokeStamps(const Bitmap24& straight, const Bitmap24& arched);

// Steps 1 to 7 with the given stamps (already built).
void NewPencilSketch(const Bitmap24& s, Bitmap24& d, const NewPencilSketchValues& values,
                     EffectContext& context, const std::vector<Bitmap24>& stamps);

}  // namespace vm::literal
