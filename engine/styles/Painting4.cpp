/*
 * Recursive median painting: a drawing run paints from one copy of the source onto another copy,
 * which then becomes the result.
 */
#include <utility>

#include "effects/paint/BilateralPaintings.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessPainting4(DrawingRun& run) {
    Bitmap24 a = run.Source();
    Bitmap24 c = a;
    EffectContext context = run.MakeEffectContext();
    RecursiveMedianPainting(a, c, context);
    run.Result() = std::move(c);
}

void PreviewPainting4(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    // Whitened first, unlike the run's canvas, which starts as the source.
    result.Fill(kWhite);
    RecursiveMedianPainting(region, result, context);
}

}  // namespace vm
