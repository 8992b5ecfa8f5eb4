#pragma once
// The style methods of the drawing run, one per StyleCode, each between the
// common preamble and Finalize. A method prepares its working images from the
// source, calls its effect routine with run.MakeEffectContext() and leaves the
// finished picture in the result. StyleTable.cpp maps codes to methods.
#include "engine/DrawingRun.h"

namespace vm {

// StyleCode 1, "Pencil sketch 2 (b&w)": SobelSketch from the source into the result.
void ProcessSobelFilter(DrawingRun& run);
// StyleCode 2, "Pencil sketch 3 (color)": ColourSobelSketch from the source into the result.
void ProcessColourSobel(DrawingRun& run);
// StyleCode 3, "Pen & Ink sketch 1": PenAndInkFilter on a copy of the source.
void ProcessPenandInkSketch(DrawingRun& run);
// StyleCode 14, "Frame, texture and text only": the source, finished.
void ProcessNoFilter(DrawingRun& run);
// StyleCode 18, "Cartoon 2": ColourInk on a copy of the source; the drawing-parameters
// window is asked back unless the batch window is visible.
void ProcessColourInk(DrawingRun& run);

// The live-preview computations of these styles: the region R (changed where the
// effect prepares its source in place) into the preview result P.
void PreviewSobelFilter(Bitmap24& region, Bitmap24& preview, EffectContext& context);
void PreviewColourSobel(Bitmap24& region, Bitmap24& preview, EffectContext& context);
void PreviewPenandInkSketch(Bitmap24& region, Bitmap24& preview, EffectContext& context);
// Sets Busy for the computation (the preview clears it afterwards), then finishes P.
void PreviewColourInk(Bitmap24& region, Bitmap24& preview, EffectContext& context);

}  // namespace vm
