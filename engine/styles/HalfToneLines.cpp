// StyleCode 26, "Linear halftoning", in the drawing run and in the live preview: the
// same steps on the source and on the preview's region (whose turn also works on a
// picture padded by 25 pixels), then the finishing in place.
#include "effects/sketch/HalftoneLines.h"
#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessHalfToneLines(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    Bitmap24& result = run.Result();
    DrawTurnedHalftoneLines(run.Source(), result, context);
    CopyAndFinish(result, result, context.Finishing);
}

void PreviewHalfToneLines(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    DrawTurnedHalftoneLines(region, result, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace vm
