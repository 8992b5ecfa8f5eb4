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

}  // namespace vm
