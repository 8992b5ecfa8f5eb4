#pragma once
// Brushstroke paintings. RandomStrokes scatters stamped brush tips at random
// places, from large tips down to small ones, each turned by a random angle,
// filled with the mean source colour under it and kept only when it brings the
// picture closer to the source; a last pass darkens the picture along the
// source's edges. ExpressivePainting drives the stroke engine in one or two
// passes with local-contrast steps before and after.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// The ground of the painting "Painting 7 (brushstrokes)" itself.
inline constexpr Rgb kBrushstrokeGround{255, 255, 251};

// What differs between the callers of RandomStrokes, and the two switches of the
// drawing parameters it reads.
struct RandomStrokesOptions {
    // The painting's own opening phase: until the first tip change the unturned first
    // stock tip is used, the stroke counter advances on about 16 draws in 100 and the
    // keep test is widened.
    bool FirstPhase = false;
    Rgb Ground = kWhite;      // what the output is filled with before the strokes
    bool DoubleSize = false;  // "X 2": the largest tip is hi x 194 div 100 + 5, not hi + 6
    bool MaxStrokes = false;  // "MAX" beside the stroke amount: three times the stroke area
};

// The largest tip side (the tip and scratch images keep at most 500 rows).
inline constexpr int kMaxStrokeTip = 499;
// The total stroke area per size is capped at this (three times it with "MAX").
inline constexpr int64_t kMaxStrokeArea = 700000000;
// A new tip is made after this many counted strokes (and at every size change).
inline constexpr int kStrokesPerTip = 500;

// Paints output (resized to the source and filled with the ground) with strokes that
// follow source, in the slot order lo ("Minimum brush size"), hi ("Maximum brush
// size"), amount ("Number of brushstrokes"), edge ("Edge intensity") and precision
// ("Brushstroke precision"). The source gets a local-contrast boost in place, so
// callers pass a copy when the picture must stay. Reads the context's brush state
// (the custom brush serves every tip change while it is chosen and holds a picture),
// stock tip sheet, finishing options (of the edge strokes), source mean colour and
// the host's preview visibility. Reseeds the generator with 1969. With the quiet flag
// set and the preview visible nothing happens; with the quiet flag set the edge image
// stays white. A stop keeps the strokes drawn so far (no edge pass) and leaves busy
// as it was; otherwise busy is cleared at the end. Sizes outside 0..255 (the tips
// would leave their 500 rows or shrink to nothing) and slot values whose products
// leave 32 bits raise an error before anything is drawn.
void RandomStrokes(Bitmap24& source, Bitmap24& output, int lo, int hi, int amount, int edge,
                   int precision, EffectContext& context, const RandomStrokesOptions& options);

// "Painting 8": reads the five slots of the context (brush size, stroke chance,
// precision, contrast, details). Boosts the source's local contrast in place, paints
// over output (same size as the source, not cleared) with the stroke engine, sharpens,
// adds a second finer pass when slot 4 > 0, and boosts the output's local contrast.
// Sets the busy flag when the preview is hidden (its caller clears it). A stop
// between the passes ends the painting there.
void ExpressivePainting(Bitmap24& source, Bitmap24& output, EffectContext& context);

}  // namespace vm
