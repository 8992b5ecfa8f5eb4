#pragma once
// Pencil sketch 5: a pencil drawing in layers on a white sheet. Short random hatching
// strokes whose number and darkness follow the photograph's darkness, strokes laid
// along the edges, and a tone layer cut from ten stock shading tiles chosen by the
// local grey; then the photograph's colours are screened in, finer edge strokes added,
// and colour and contrast adjusted.
//
// Slots, in slot order: edge threshold T1, edge intensity T2, blending intensity T5,
// darken/lighten T3, colour intensity T4.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// PencilSketch5 (S, D): D becomes S's size and the finished drawing, the soften-edges
// and texture options included (the texture with this style's own strengths, 128, 200
// and 400). The hatching draws from the generator as it stands; the tone layer leaves
// the seed at 1,969. Phases 1, 2 and 4 report passes 1, 2 and 3 of 3, process events
// every 200th row and stop when asked, leaving the strokes drawn so far.
void PencilSketch5(const Bitmap24& source, Bitmap24& destination, EffectContext& context);

// PencilSketch5Hatching (S, D): the tone layer laid over D in place, D first made S's
// size (top-left kept). Sets the seed to 1,969 and draws nothing.
void PencilSketch5Hatching(const Bitmap24& source, Bitmap24& destination, EffectContext& context);
// The same with a given atlas of ten 256 x 205 tiles in five columns and two rows.
void PencilSketch5Hatching(const Bitmap24& source, Bitmap24& destination, EffectContext& context,
                           const Bitmap24& atlas);

// The style's texture strength for the finishing option's 64, 128 or 256.
int PencilSketch5TextureStrength(int finishingStrength);

}  // namespace vm
