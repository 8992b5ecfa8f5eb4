// StyleCode 10 "Pixelation" and 11 "Colored dots": the size sweep of squares or
// circles from a copy of the source into a black picture, then the finishing options.
#include "effects/paint/SizeSweepMosaics.h"

#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

namespace {

using Mosaic = void (*)(const Bitmap24&, Bitmap24&, EffectContext&);

void RunMosaic(DrawingRun& run, Mosaic mosaic) {
    const Bitmap24 a = run.Source();
    Bitmap24 c(a.Width(), a.Height());
    c.Fill(kBlack);
    EffectContext context = run.MakeEffectContext();
    mosaic(a, c, context);
    CopyAndFinish(c, run.Result(), run.Finishing());
}

void PreviewMosaic(PreviewComputation& preview, const Bitmap24& region, Bitmap24& result,
                   Mosaic mosaic) {
    EffectContext context = preview.MakeEffectContext();
    mosaic(region, result, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace

void ProcessColouredSquares(DrawingRun& run) {
    RunMosaic(run, &ColouredSquares);
}

void ProcessColouredCircles(DrawingRun& run) {
    RunMosaic(run, &ColouredCircles);
}

void PreviewColouredSquares(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    PreviewMosaic(preview, region, result, &ColouredSquares);
}

void PreviewColouredCircles(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    PreviewMosaic(preview, region, result, &ColouredCircles);
}

}  // namespace vm
