// StyleCode 16, "Oil pastel sketch (color)": the pencil-stamp painter, then the
// finishing options.
#include "core/Neighbourhood.h"
#include "effects/sketch/PencilStrokePainting.h"
#include "engine/StyleMethods.h"

namespace vm {

// The painter raises its source's local contrast in place. It works on a copy, so that
// the source picture, which the history does not record, stays as the user loaded it.
void ProcessPencilStrokes(DrawingRun& run) {
    run.Session().Parameters.ApplyStrokeSizeRule();
    EffectContext context = run.MakeEffectContext();
    Bitmap24 source = run.Source();
    PencilStrokes(source, run.Result(), context);
    CopyAndFinish(run.Result(), run.Result(), run.Finishing());
}

void PreviewPencilStrokes(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    preview.Session().Parameters.ApplyStrokeSizeRule();
    EffectContext context = preview.MakeEffectContext();
    Bitmap24 a = region, b = region;
    PencilStrokes(a, b, context);
    CopyAndFinish(b, result, context.Finishing);
}

}  // namespace vm
