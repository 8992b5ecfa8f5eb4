#pragma once
// The pencil sketch: the photograph is turned by 40 degrees, drawn along its rows
// (dark strokes in the local colour at edges, pencil grain in the flat areas, a
// share of the photograph's colour kept), turned back and cut to its size, so the
// grain and the strokes run diagonally in the finished drawing.
//
// Slots, in slot order: edge threshold T1, edge intensity T2, colour share T5 in
// percent, tone offset T3 of flat areas (127 neutral), tone contrast T4.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// What the filter reads of a grain picture: column 2 x 255 and rows 1 .. height - 2.
inline constexpr int kPencilGrainMinWidth = 511;
inline constexpr int kPencilGrainMinHeight = 3;
// The turn that makes the hatching diagonal.
inline constexpr int kPencilSketchAngle = 40;

// PencilSketchFilter (A, B): B becomes A's size, white, and is drawn from A with
// the stock pencil grain: the rows (pass 2 of 3), the speck cleaning when soften
// edges is on, Sharpen, EnhanceLocalContrast (25) and the texture option with the
// texture's full period. A stop leaves the rows drawn so far and skips the rest.
void PencilSketchFilter(const Bitmap24& source, Bitmap24& destination, EffectContext& context);
// The same with a given grain picture (at least kPencilGrainMinWidth x
// kPencilGrainMinHeight; a smaller one is an ImageLimitError before anything is drawn).
void PencilSketchFilter(const Bitmap24& source, Bitmap24& destination, EffectContext& context,
                        const Bitmap24& grain);

// The stages of the filter, for callers that show or check one of them.
// Steps 1 and 2: seed 1,969, B white at A's size, rows 1 .. H-2 drawn one pixel up
// and to the left. Returns false when the user stopped it (B keeps the rows done).
bool DrawPencilSketchRows(const Bitmap24& source, Bitmap24& destination, EffectContext& context,
                          const Bitmap24& grain);
// Step 3: pixels of grey mean exactly 1 or above 253 become (2 centre + 8 neighbours)
// div 10, in place, rows and columns ascending, so later pixels see earlier results.
void CleanPencilSpecks(Bitmap24& image);
// Step 5: the paper texture of PaperTextureAt, but read at (x mod width, y mod
// height) of the texture, on rows 1 .. H-1 and columns 1 .. W-1.
void ApplyPencilTexture(Bitmap24& image, const Bitmap24& texture, int strength);

// Steps 2 to 5 of the style: the source turned by 40 degrees (pass 1 of 3), drawn by
// PencilSketchFilter (pass 2), turned back (pass 3) and cut about the centre to the
// source's size into `result` (which may be the source itself). The preview shows exactly this; the
// drawing run adds its last two steps. A stop during the first two passes still turns back what was
// drawn, so that the partly drawn picture appears in place.
void DrawTurnedPencilSketch(const Bitmap24& source, Bitmap24& result, EffectContext& context);
// The same with a given grain picture.
void DrawTurnedPencilSketch(const Bitmap24& source, Bitmap24& result, EffectContext& context,
                            const Bitmap24& grain);

// The stock pencil grain of the context's picture store.
const Bitmap24& PencilGrain(const EffectContext& context);

}  // namespace vm
