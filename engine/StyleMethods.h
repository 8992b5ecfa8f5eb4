#pragma once
// The style methods of the drawing run, one per StyleCode, each between the
// common preamble and Finalize. A method prepares its working images from the
// source, calls its effect routine with run.MakeEffectContext() and leaves the
// finished picture in the result. StyleTable.cpp maps codes to methods.
#include "engine/DrawingRun.h"

namespace vm {

// StyleCode 14, "Frame, texture and text only": the source, finished.
void ProcessNoFilter(DrawingRun& run);

}  // namespace vm
