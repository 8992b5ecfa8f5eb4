#pragma once
// Paintings made of visible paint shapes. "Painting 9" lays watercolour blobs: each
// grows from a seed along 150 rays until the photograph's colour changes too much,
// is filled with the seed's colour, grained with the watercolour texture and blended
// in with an opacity that rises towards its rim; a lightening pass and the edge
// strokes follow. "Painting 10" stamps a bristle brush with its own transparency
// along the photograph's edges, from large brushes to small ones.
//
// Both set the generator's seed themselves (1969 and 69006), so a run repeats
// exactly, and take their five slots from the context in slot order.
#include <cstdint>
#include <vector>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// Slots: 0 number of iterations (steps 0 .. slot 0 x 75), 1 size of paintbrush,
// 2 precision of paintbrush (0..100), 3 edge intensity, 4 darken/lighten. The output
// is whitened and painted; it must have the source's size (ImageLimitError otherwise).
// Needs the paint textures and, for the edge strokes, the context's finishing options.
// A stop after a blob leaves the blobs painted so far, without the closing passes.
void Painting9Filter(const Bitmap24& source, Bitmap24& output, EffectContext& context);

// Slots: 0 minimum brush size (the levels end at 4 x slot 0), 1 number of iterations,
// 2 level of abstraction (0..100), 3 strength of effect, 4 saturation. The source's
// saturation is changed in place; the output takes the source's size, is whitened and
// painted, then sharpened three times. Pictures narrower or lower than 3 pixels get no
// strokes. A stop at an even level's repetition leaves the strokes painted so far,
// unsharpened.
void Painting10Filter(Bitmap24& source, Bitmap24& output, EffectContext& context);

// The stock brush of Painting10Filter with its alpha scaled for "strength of effect"
// sw (128..255): min(a x sw div 255, 255); red values and alpha by rows from the top.
struct PaintBrush {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Red, Alpha;
};
PaintBrush ScaledPaintBrush(const EffectContext& context, int sw);

}  // namespace vm
