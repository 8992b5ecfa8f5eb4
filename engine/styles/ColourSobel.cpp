#include "effects/sketch/EdgeSketches.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessColourSobel(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    ColourSobelSketch(run.Source(), run.Result(), context);
}

void PreviewColourSobel(Bitmap24& region, Bitmap24& preview, EffectContext& context) {
    ColourSobelSketch(region, preview, context);
}

}  // namespace vm
