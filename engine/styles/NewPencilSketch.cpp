// StyleCode 23, "Pencil sketch 4": stroke stamps on a white sheet, then the finishing
// options.
#include "core/Neighbourhood.h"
#include "effects/sketch/StampedPencilSketch.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessNewPencilSketch(DrawingRun& run) {
    Bitmap24& result = run.Result();
    // The result becomes a new picture of the source's size before the sketch, so the stamps are
    // laid on it rather than on the earlier result.
    result = Bitmap24(run.Source().Width(), run.Source().Height());
    run.Session().Window.CenterImages();
    EffectContext context = run.MakeEffectContext();
    // The sketch's values come from the context's slots, the same conversion the preview uses.
    NewPencilSketch(run.Source(), result, NewPencilSketchValuesFromSlots(context.Slots), context);
    CopyAndFinish(result, result, run.Finishing());
}

void PreviewNewPencilSketch(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    // Unlike the run, the preview's result is not replaced first; the sketch draws onto it as it
    // is.
    NewPencilSketch(region, result, NewPencilSketchValuesFromSlots(context.Slots), context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace vm
