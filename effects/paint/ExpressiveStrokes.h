#pragma once
// The brush stroke engine: paints a picture with stamped brush strokes. A brush
// tip in ten orientations is tried at every candidate position; the orientation
// whose footprint covers the most uniform source colour wins and is stamped in
// that mean colour. A sweep over all pixels favours detailed areas, then a grid
// pass adds the best-fitting strokes of each cell on top.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// Which progress the engine reports, as parts of the caller's whole bar: the sweep's
// rows as part SweepPart of Parts, the grid's rows of cells as part GridPart; a part
// of 0 reports nothing for that phase. With ShowStages the picture is shown in the
// visible preview as it grows (with the preview progress line in pass 1).
struct StrokeReports {
    int SweepPart = 0;
    int GridPart = 0;
    int Parts = 0;
    bool ShowStages = false;
};

// The argument limits of the engine.
inline constexpr int kMaxBrushSize = 256;
inline constexpr int kMaxCellStrokes = 2500;

// Paints over destination (same size as source, not cleared) with strokes that
// follow source. size is the brush side, 1..256 (odd sizes are raised by one),
// cellStrokes (0..2500) the number of extra strokes the grid phase may add per
// cell minus one, strokeChance the range of the draw that makes a sweep pixel a
// candidate, pass 1 or 2 the stock brush tile (ignored with the custom brush).
// Reads slots 2 and 1 of the context, its brush state (a chosen custom brush
// without a picture falls back to the stock tip), the stock brush sheet and the
// host's preview visibility; `reports` says which progress and preview stages the
// caller wants.
// The generator is reseeded with 1969, so two calls with the same pictures and
// values paint the same strokes. A stop keeps the strokes drawn so far. Arguments
// outside the limits (also a pass other than 1 or 2) raise ImageLimitError before
// anything is drawn; source and destination of different sizes raise
// ImageLimitError too, and a precision slot so far below 0 that the scaled ink
// leaves 32 bits raises OverflowError.
void ExpressiveStrokes(const Bitmap24& source, Bitmap24& destination, int size, int cellStrokes,
                       int strokeChance, int pass, EffectContext& context,
                       const StrokeReports& reports = {});

}  // namespace vm
