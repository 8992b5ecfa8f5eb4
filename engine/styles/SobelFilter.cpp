/*
 * Runs the Sobel sketch from EdgeSketches either over a drawing run's whole source into its
 * result, or over a preview region.
 */
#include "effects/sketch/EdgeSketches.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessSobelFilter(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    SobelSketch(run.Source(), run.Result(), context);
}

void PreviewSobelFilter(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    SobelSketch(region, result, context);
}

}  // namespace vm
