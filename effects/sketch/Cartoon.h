#pragma once
// The cartoon: the photograph becomes flat colour areas with dark outlines.
// Regions of similar colour grow from random seeds and take their mean colour;
// the picture is posterized and nearly equal neighbours merge in 2 x 2 blocks;
// then brightness, outlines inked where a blurred copy changes, contrast per
// 10 x 10 tile and the saturation.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// Draws source into destination (made the source's size, white at first).
// Slots: 0 coverage of the regions (the growth ends once the painted pixels
// exceed (slot 0 div 2) / 140 of the picture), 1 colour tolerance of the growth,
// 2 brightness (50 neutral), 3 outline strength (outlines where the gradient of
// the blurred picture exceeds 255 - slot 3), 4 saturation (127 neutral).
//
// The generator is not reseeded, so two runs differ. The tolerance grows with the
// seeds drawn, 64 times as fast while the busy flag is clear. Progress is reported
// as three passes, and pending events run, while the drawing-parameters window is
// hidden; a drawing run (busy, window hidden, no manual brush) sees the picture in
// its result: white at first, every 150th seed, finished at the end. The busy flag
// is cleared at the end. A stop returns at once: during the growth the destination
// holds the regions so far on white, later the passes done so far.
void Cartoonify(const Bitmap24& source, Bitmap24& destination, EffectContext& context);

// Contrast per 10 x 10 tile: rows of tiles at (10 j, 10 i), each row starting with
// the pivot 127 and moving it halfway to every tile's mean, each tile's contrast
// changed by a div 2 percent about its pivot; then the same on the tiles shifted
// by 5 pixels. Tiles reaching beyond a picture smaller than a tile (and a half)
// see white there. After every row of tiles, while the drawing-parameters window
// is hidden, events run (progress too when a = 20) and a stop ends it; in the
// second pass a stop is also noticed after every tile.
void TileContrast(Bitmap24& image, int a, EffectContext& context);

}  // namespace vm
