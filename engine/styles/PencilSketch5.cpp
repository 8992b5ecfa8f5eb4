// StyleCode 24, "Pencil sketch 5": hatching, edge strokes and shading tiles; the effect
// applies the soften-edges and texture options itself.
#include "effects/sketch/LayeredPencilSketch.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPencilSketch5(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    Bitmap24 drawing;
    PencilSketch5(run.Source(), drawing, context);
    run.Result() = std::move(drawing);
}

void PreviewPencilSketch5(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    PencilSketch5(region, result, context);
}

}  // namespace vm
