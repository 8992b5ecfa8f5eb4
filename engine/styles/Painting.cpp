// StyleCode 4, "Painting 1 (watercolor)": the edge layer, the walk of smears and
// the paper grain of PaintingFilter, then the finishing options.
#include "core/Neighbourhood.h"
#include "effects/paint/PaintingFilter.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPainting(DrawingRun& run) {
    run.Result() = run.Source();
    const Bitmap24 a = run.Source();
    Bitmap24 c(a.Width(), a.Height());
    EffectContext context = run.MakeEffectContext();
    PaintingFilter(a, c, context);
    CopyAndFinish(c, run.Result(), run.Finishing());
}

void PreviewPainting(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    PaintingFilter(region, result, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace vm
