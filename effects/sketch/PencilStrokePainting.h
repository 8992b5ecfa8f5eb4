#pragma once
// Pencil strokes: a stochastic painter that builds the picture from many small
// pencil-textured stamps of decreasing size on a cream sheet. Each stamp takes the
// photograph's mean colour under the brush, is placed at a random point where the sheet
// still differs from the photograph, and stays only if it brings the sheet closer to the
// photograph. The edge strokes of DrawEdgeStrokes and the remaining difference are then
// shaded in.
//
// Slots, in slot order: minimum stroke size T1, maximum stroke size T2, density T5,
// shading strength T3, acceptance T4.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// PencilStrokes (S, D): S's local contrast is raised first, in place; D becomes S's size
// and the painting. T1 is taken as T2 when it is not below it (the caller moves the
// slider). Stamps from T2 + 6 pixels down, a tenth smaller at each stage, while the size
// is at least T1 + 5; the generator is used as it stands. The edge strokes report pass 1
// of 2, the stamps pass 2. A stop leaves the stamps drawn so far, without the shading,
// and clears Busy, as the normal end does. When no pixel of the sheet differs enough
// from the photograph for a placement, the stamping ends.
void PencilStrokes(Bitmap24& source, Bitmap24& destination, EffectContext& context);
// The same with a given brush picture (its red channel is the mask).
void PencilStrokes(Bitmap24& source, Bitmap24& destination, EffectContext& context,
                   const Bitmap24& brush);

// When no pixel of the sheet differs enough from the photograph, the placement search
// gives up after this many failed pairs of draws, and the stamping ends.
inline constexpr int64_t kPlacementSearchAfter = 1000000;

}  // namespace vm
