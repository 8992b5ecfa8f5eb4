#pragma once
// The style methods of the drawing run and of the live preview, one of each per
// StyleCode. A run method runs between the common preamble and Finalize: it
// prepares its working images from the source, calls its effect routine with
// run.MakeEffectContext() and leaves the finished picture in the result. A preview
// method draws the preview's region into its result the way the preview table
// says. StyleTable.cpp and Preview.cpp map codes to methods.
#include "engine/DrawingRun.h"
#include "engine/Preview.h"

namespace vm {

// StyleCode 0, "Pencil sketch": turned by 40 degrees, drawn, turned back, softened.
void ProcessPencilSketch(DrawingRun& run);
void PreviewPencilSketch(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// StyleCode 14, "Frame, texture and text only": the source, finished.
void ProcessNoFilter(DrawingRun& run);
void PreviewNoFilter(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

}  // namespace vm
