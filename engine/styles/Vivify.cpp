// StyleCode 12, "Vivify photo", in the drawing run and in the live preview.
#include "core/Neighbourhood.h"
#include "effects/paint/PhotoEffects.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessVivify(DrawingRun& run) {
    run.Result() = run.Source();
    Bitmap24 a = run.Source();
    Bitmap24 c(a.Width(), a.Height());
    EffectContext context = run.MakeEffectContext();
    Vivify(a, c, context);
    CopyAndFinish(c, run.Result(), run.Finishing());
}

void PreviewVivify(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    Vivify(region, result, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace vm
