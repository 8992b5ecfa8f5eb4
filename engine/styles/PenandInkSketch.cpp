#include "effects/sketch/PenAndInk.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPenandInkSketch(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    // The filter prepares its source in place, so it works on a copy.
    Bitmap24 work = run.Source();
    PenAndInkFilter(work, run.Result(), context);
}

void PreviewPenandInkSketch(Bitmap24& region, Bitmap24& preview, EffectContext& context) {
    PenAndInkFilter(region, preview, context);
}

}  // namespace vm
