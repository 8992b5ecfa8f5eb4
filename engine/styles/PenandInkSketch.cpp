#include "effects/sketch/PenAndInk.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPenandInkSketch(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    // The filter prepares its source in place, so it works on a copy.
    Bitmap24 work = run.Source();
    PenAndInkFilter(work, run.Result(), context);
}

void PreviewPenandInkSketch(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    PenAndInkFilter(region, result, context);
}

}  // namespace vm
