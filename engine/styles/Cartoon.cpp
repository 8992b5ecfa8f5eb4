// StyleCode 17, "Cartoon 1", in the drawing run and in the live preview.
#include "effects/sketch/Cartoon.h"
#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

// The result shows the photograph until the regions cover it; the effect whitens it
// at once in a drawing run, and shows the regions as they grow.
void ProcessCartoonify(DrawingRun& run) {
    run.Result() = run.Source();
    run.Session().Window.CenterImages();
    const Bitmap24 source = run.Source();
    Bitmap24 drawing(source.Width(), source.Height());
    EffectContext context = run.MakeEffectContext();
    Cartoonify(source, drawing, context);
    CopyAndFinish(drawing, run.Result(), run.Finishing());
}

void PreviewCartoonify(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    // The main window counts as busy while this preview computes, so the regions grow
    // with the drawing run's tolerance.
    preview.Session().State.Busy = true;
    EffectContext context = preview.MakeEffectContext();
    Cartoonify(region, result, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace vm
