// StyleCode 27, "Painting 9": watercolour blobs, lightened and edged, then finished.
#include "core/Neighbourhood.h"
#include "effects/paint/PaintShapes.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPainting9(DrawingRun& run) {
    // The result takes the source's picture and size before CenterImages, so the panels are
    // centred for the size the drawing will have.
    run.Result() = run.Source();
    run.Session().Window.CenterImages();
    Bitmap24 a = run.Source();
    Bitmap24 c = a;
    ProgressSink& progress = run.Progress();
    progress.ReportProgress(0, 100, 1, 1);
    EffectContext context = run.MakeEffectContext();
    Painting9Filter(a, c, context);
    // The finished drawing goes into a, which then replaces the result by move; c keeps the
    // filter's output before finishing.
    CopyAndFinish(c, a, run.Finishing());
    run.Result() = std::move(a);
    progress.ReportProgress(101, 100, 1, 1);
}

void PreviewPainting9(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    // The filter reads a constant copy of the region and paints a second copy, which is then
    // finished into result.
    const Bitmap24 a = region;
    Bitmap24 b = region;
    EffectContext context = preview.MakeEffectContext();
    Painting9Filter(a, b, context);
    CopyAndFinish(b, result, context.Finishing);
}

}  // namespace vm
