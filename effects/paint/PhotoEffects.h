#pragma once
// Photo effects that keep the photograph recognisable and change its look: a
// vivid version with inked dark edges and stronger colour, an old sepia print on
// blemished paper with dark corners, and the merge of the source with the result.
//
// The slots arrive in the context in slot order (TrackBar1, TrackBar2, TrackBar5,
// TrackBar3, TrackBar4). None of the three polls StopRequested; only the
// saturation step inside Vivify may end early. No random numbers are drawn.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// "Vivify photo". Slots: 0 edge threshold, 1 edge intensity, 2 colour intensity
// (0..100), 3 darken/lighten, 4 level of contrast. The source is changed in place
// (local contrast), so callers pass a copy. The output takes the source's size.
// With the busy flag set and the manual brush off, the main window's result is
// whitened at the start and shows the output at the end; the busy flag is cleared.
void Vivify(Bitmap24& source, Bitmap24& output, EffectContext& context);

// "Vintage photo". Slots: 0 strength of effect, 1 blur strength, 2 old paper
// defects (0..100), 3 sepia colouring, 4 darken/lighten. The source is changed in
// place (vignette, blur). While the drawing-parameters window is visible there is no
// vignette and no progress report. Sets the busy flag at the start and clears it at
// the end. Reads the old-paper stock picture.
void VintagePhoto(Bitmap24& source, Bitmap24& output, EffectContext& context);

// Darkens the image towards its corners in place: concentric ellipse rings two
// pixels wide, from the inscribed ellipse outwards, each one darker, multiplied in.
void VignetteMask(Bitmap24& image);

// "Merge source and result images". Slots: 0 blending intensity, 1 multiplication,
// 2 darken/lighten (0..100). The output holds the result to merge with and receives
// the merged picture. Images of different sizes are left as they are.
void AlphaBlendImages(const Bitmap24& source, Bitmap24& output, EffectContext& context);

}  // namespace vm
