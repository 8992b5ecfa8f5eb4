#include "core/Neighbourhood.h"
#include "effects/sketch/PenAndInk.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessColourInk(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    // Colour ink softens its source in place, so it works on a copy.
    Bitmap24 work = run.Source();
    ColourInk(work, run.Result(), context);
    // Colour ink brings the drawing-parameters window back when the main window is
    // next activated, unless a batch is being drawn.
    WindowSide& window = run.Session().Window;
    if (!window.BatchWindowVisible()) window.RequestParametersWindow();
}

void PreviewColourInk(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    // The main window counts as busy while this preview computes.
    preview.Session().State.Busy = true;
    EffectContext context = preview.MakeEffectContext();
    ColourInk(region, result, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace vm
