#include <utility>

#include "effects/paint/BilateralPaintings.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPainting2(DrawingRun& run) {
    Bitmap24 a = run.Source();
    Bitmap24 c;  // BilateralPainting makes it the white sheet of the source's size
    EffectContext context = run.MakeEffectContext();
    BilateralPainting(a, c, 1, 1, context, PaintDots::On);
    run.Result() = std::move(c);
}

void PreviewPainting2(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    BilateralPainting(region, result, 1, 1, context, PaintDots::On);
}

}  // namespace vm
