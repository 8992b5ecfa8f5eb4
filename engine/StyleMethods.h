#pragma once
// The style methods of the drawing run, one per StyleCode, each between the
// common preamble and Finalize. A method prepares its working images from the
// source, calls its effect routine with run.MakeEffectContext() and leaves the
// finished picture in the result. StyleTable.cpp maps codes to methods.
#include "engine/DrawingRun.h"

namespace vm {

// StyleCode 5, "Painting 2 (bilateral filter)": BilateralPainting with its dots.
void ProcessPainting2(DrawingRun& run);
// StyleCode 6, "Painting 3 (median + bilateral filter)".
void ProcessPainting3(DrawingRun& run);
// StyleCode 7, "Painting 4 (recursive median filter)".
void ProcessPainting4(DrawingRun& run);

// StyleCode 14, "Frame, texture and text only": the source, finished.
void ProcessNoFilter(DrawingRun& run);

}  // namespace vm
