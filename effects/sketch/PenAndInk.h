#pragma once
// The two ink styles. Pen and ink fills flat areas with nine stock hatching
// tiles chosen by tone and draws edges as grey-to-black ink. Colour ink smooths
// the photograph into flat colour regions, keeps its outlines, brightens, and
// turns dark detail found by a sharpening kernel into black ink.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// Pen and ink. Slots: 0 edge threshold, 1 ink darkness, 3 tone offset (127
// neutral). Sets the seed to 1,969. The source is prepared in place (blurred,
// brightened, saturated); the destination becomes a white sheet of its size with
// the hatching and the ink, then soften edges and a texture twice as strong as
// the usual one. A stop leaves the rows drawn so far and white below.
void PenAndInkFilter(Bitmap24& source, Bitmap24& destination, EffectContext& context);

// Colour ink. Slots: 0 smoothing tolerance, 1 line and ink threshold, 2 smoothing
// passes minus one, 3 brightness (127 neutral). Sets the seed to 1,969, softens
// the source in place and writes the drawing into the destination (the source's
// size), with the texture option applied in ColourInkLines and again at the end.
// The local contrast of the smoothing reads the context's source mean colour.
// Polls no stop itself: a stop inside the smoothing goes on with the passes
// finished so far.
void ColourInk(Bitmap24& source, Bitmap24& destination, EffectContext& context);

// The flat colour regions and outlines of colour ink: the working image is
// softened and prepared in place, the destination becomes the smoothed picture
// with the outlines drawn in. Reports progress per pass while the
// drawing-parameters window is hidden and returns early when asked to stop.
void ColourInkLines(Bitmap24& work, Bitmap24& destination, EffectContext& context);

}  // namespace vm
