#pragma once
// "Painting 1 (watercolor)": a painting in three layers. Dark strokes across the
// source's edges are redrawn with the brush stroke engine into an edge layer; a
// random walk of small smears melts neighbouring colours of the source into
// flowing patches; then brightness, a slight saturation boost and local contrast,
// the edge layer multiplied in and the watercolour paper grain.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// The edge layer is built from this "Edge intensity" on.
inline constexpr int kPaintingEdgeLayerFrom = 11;

// Paints source into output, which must have the source's size (ImageLimitError
// otherwise). Slots: 0 colour blending L, 1 edge intensity E, 2 strength N (N + 1
// walk passes), 3 darken/lighten, 4 paper grain strength. With E >= 11 the stroke
// engine reseeds the generator, so the picture is the same on every run; with a
// lower E it depends on the generator's state. Pictures narrower or lower than
// three pixels skip the walk. A stop leaves the source copy with the smears
// painted so far and skips the finishing steps.
void PaintingFilter(const Bitmap24& source, Bitmap24& output, EffectContext& context);

}  // namespace vm
