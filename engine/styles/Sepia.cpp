// StyleCode 19, "Vintage photo", in the drawing run and in the live preview.
#include "core/Neighbourhood.h"
#include "effects/paint/PhotoEffects.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessSepia(DrawingRun& run) {
    run.Result() = run.Source();
    Bitmap24 a = run.Source();
    Bitmap24 c(a.Width(), a.Height());
    EffectContext context = run.MakeEffectContext();
    VintagePhoto(a, c, context);
    CopyAndFinish(c, run.Result(), run.Finishing());
}

void PreviewSepia(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    // The main window counts as busy while this preview computes; VintagePhoto clears it.
    preview.Session().State.Busy = true;
    EffectContext context = preview.MakeEffectContext();
    VintagePhoto(region, result, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace vm
