#include "effects/sketch/EdgeSketches.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessSobelFilter(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    SobelSketch(run.Source(), run.Result(), context);
}

void PreviewSobelFilter(Bitmap24& region, Bitmap24& preview, EffectContext& context) {
    SobelSketch(region, preview, context);
}

}  // namespace vm
