// StyleCode 8 "Painting 5 (watercolor)" and 9 "Painting 6 (oil painting)": one
// region-growing painter with the watercolour or the impasto texture.
#include "effects/paint/RegionGrowing.h"
#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

namespace {

void RunRegionGrowing(DrawingRun& run, std::string_view texture) {
    // The result takes the source's size first; the painting replaces it at the end.
    run.Result() = run.Source();
    const Bitmap24 source = run.Source();
    Bitmap24 painting(source.Width(), source.Height());
    EffectContext context = run.MakeEffectContext();
    RegionGrowingPaint(source, painting, texture, context);
    CopyAndFinish(painting, run.Result(), run.Finishing());
}

void PreviewRegionGrowing(PreviewComputation& preview, Bitmap24& region, Bitmap24& result,
                          std::string_view texture) {
    EffectContext context = preview.MakeEffectContext();
    RegionGrowingPaint(region, result, texture, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace

void ProcessWatercolour(DrawingRun& run) {
    RunRegionGrowing(run, kWatercolourTextureName);
}

void ProcessOilPainting(DrawingRun& run) {
    RunRegionGrowing(run, kImpastoTextureName);
}

void PreviewWatercolour(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    PreviewRegionGrowing(preview, region, result, kWatercolourTextureName);
}

void PreviewOilPainting(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    PreviewRegionGrowing(preview, region, result, kImpastoTextureName);
}

}  // namespace vm
