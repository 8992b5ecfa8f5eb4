/*
 * Draws the colour Sobel sketch from the source into the result, or from the preview region into
 * its result; no CopyAndFinish follows either call.
 */
#include "effects/sketch/EdgeSketches.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessColourSobel(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    ColourSobelSketch(run.Source(), run.Result(), context);
}

void PreviewColourSobel(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    ColourSobelSketch(region, result, context);
}

}  // namespace vm
