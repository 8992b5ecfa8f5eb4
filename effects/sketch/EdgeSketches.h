#pragma once
// The edge-filter sketches: dark tapered strokes along the edges of the
// luminance and a sparse hatching in the darker flat areas, on white paper
// (SobelSketch) or blended with the photograph's colours (ColourSobelSketch).
//
// Slots: 0 edge threshold, 1 stroke darkness, 2 stroke length, 3 hatching
// lightness, 4 (colour sketch only) balance between the multiplied and the
// screened blend. Neither routine sets the random seed: the hatching
// directions follow the generator's state.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// The destination becomes the source's size and holds the drawing, finished
// with the context's soften-edges and texture options. A stopped run keeps the
// strokes drawn so far and skips the finishing.
void SobelSketch(const Bitmap24& source, Bitmap24& destination, EffectContext& context);

// As SobelSketch with longer, lighter strokes, then the drawing blended with
// the source's colours, saturated by 25 % and finished. A stop skips the blend,
// the saturation and the finishing.
void ColourSobelSketch(const Bitmap24& source, Bitmap24& destination, EffectContext& context);

}  // namespace vm
