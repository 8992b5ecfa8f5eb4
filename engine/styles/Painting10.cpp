// StyleCode 28, "Painting 10": a bristle brush stamped along the edges, from large
// brushes to small ones, sharpened, then finished.
#include "core/Neighbourhood.h"
#include "effects/paint/PaintShapes.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPainting10(DrawingRun& run) {
    Bitmap24 a = run.Source();
    run.Result() = run.Source();
    ProgressSink& progress = run.Progress();
    progress.ReportProgress(0, 100, 1, 1);
    EffectContext context = run.MakeEffectContext();
    Painting10Filter(a, run.Result(), context);
    CopyAndFinish(run.Result(), run.Result(), run.Finishing());
    progress.ReportProgress(101, 100, 1, 1);
}

void PreviewPainting10(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    Bitmap24 a = region;
    Bitmap24 b = region;
    EffectContext context = preview.MakeEffectContext();
    Painting10Filter(a, b, context);
    CopyAndFinish(b, result, context.Finishing);
}

}  // namespace vm
