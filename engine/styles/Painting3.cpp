#include <utility>

#include "effects/paint/BilateralPaintings.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPainting3(DrawingRun& run) {
    Bitmap24 a = run.Source();
    EffectContext context = run.MakeEffectContext();
    // The median is the first of two progress passes, the painting the second.
    MedianBilateralPainting(a, PassNumbers{1, 2}, PassNumbers{2, 2}, context);
    run.Result() = std::move(a);
}

// The preview counts the median and the painting as one pass each, not as two halves.
void PreviewPainting3(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    MedianBilateralPainting(region, PassNumbers{1, 1}, PassNumbers{1, 1}, context);
    result = region;
}

}  // namespace vm
