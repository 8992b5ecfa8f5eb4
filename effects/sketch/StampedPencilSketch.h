#pragma once
// The new pencil sketch: hundreds of thousands of small pencil-stroke stamps laid at
// random places on a white sheet. Along the photograph's edges a stroke follows the
// edge, longer where the edge is stronger; elsewhere short shading strokes at two fixed
// slants build up the tone, more of them where the photograph is dark. Each stamp
// darkens the sheet by a blend of the stroke picture and the local brightness and is
// tinted by the local colour.
#include <array>
#include <vector>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

class StockPictures;

// The five values of the sketch, in argument order.
struct NewPencilSketchValues {
    int EdgeThreshold = 20;     // T1: minimum edge value for an edge stroke
    int Iterations = 101;       // N: the slot plus one, strokes per 200 pixels and unit
    int StrokeLength = 25;      // L: the starting stroke length, 0 .. 1000
    int Abstraction = 10;       // A: suppresses shading strokes; 255 switches them off
    int ColourIntensity = 140;  // K: weight of the source colour in the tint
};

// The values from the style's slots (slot 1 plus one strokes per unit).
NewPencilSketchValues NewPencilSketchValuesFromSlots(const std::array<int, 5>& slots);

inline constexpr int kPencilStampCount = 360;
inline constexpr int kPencilStampSide = 100;

// One turned stamp as the sketch builds it: the stroke picture (100 x 100) turned by
// `degrees` onto its enlarged white canvas, box-blurred for even angles, and cut to
// the 100 x 100 about its centre.
Bitmap24 MakePencilStrokeStamp(const Bitmap24& stroke, int degrees);

// The 360 turned stamps of the stock strokes, one per whole degree: the arched stroke
// for multiples of three, the straight one for the others. Built by the first caller
// in the program and kept; safe to call from several threads at once. `onStamp`, when
// given, runs before each stamp is built, in the caller that builds them.
using StampProgress = void (*)(void* user, int degrees);
const std::vector<Bitmap24>& PencilStrokeStamps(const StockPictures& stock,
                                                StampProgress onStamp = nullptr,
                                                void* user = nullptr);

// NewPencilSketch (S, D, T1, N, L, A, K): D becomes S's size, white, and is drawn with
// seed 1,969. The first call of the program builds the stamps, processing events at
// every 60th and clearing StopRequested before each (a stop during that time does not
// end the sketch). Progress as pass 1 of 1 while the drawing-parameters window is
// hidden; the preview and its progress line while it is visible. A stop leaves the
// strokes drawn so far. Sources under 3 x 3 give a white sheet.
void NewPencilSketch(const Bitmap24& source, Bitmap24& destination,
                     const NewPencilSketchValues& values, EffectContext& context);

// The stroke angle in whole degrees for gradients gx, gy and the draw r (0 or 1):
// Floor(r + 57 (arctan(gy / gx) + 1.5708)) in extended precision, r when gx is 0.
int NewPencilStrokeAngle(int gx, int gy, int r);

}  // namespace vm
