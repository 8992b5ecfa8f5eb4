// StyleCode 8 "Painting 5 (watercolor)" and 9 "Painting 6 (oil painting)": one
// region-growing painter with the watercolour or the impasto texture.
#include "effects/paint/RegionGrowing.h"
#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

std::string_view RegionGrowingTextureFor(int styleCode) {
    return styleCode == kWatercolourStyleCode ? kWatercolourTextureName : kImpastoTextureName;
}

void ProcessRegionGrowing(DrawingRun& run) {
    // The result takes the source's size first; the painting replaces it at the end.
    run.Result() = run.Source();
    const Bitmap24 source = run.Source();
    Bitmap24 painting(source.Width(), source.Height());
    EffectContext context = run.MakeEffectContext();
    RegionGrowingPaint(source, painting,
                       RegionGrowingTextureFor(run.Session().Parameters.StyleCode()), context);
    CopyAndFinish(painting, run.Result(), run.Finishing());
}

void PreviewRegionGrowing(const Bitmap24& region, Bitmap24& preview, int styleCode,
                          EffectContext& context) {
    RegionGrowingPaint(region, preview, RegionGrowingTextureFor(styleCode), context);
    CopyAndFinish(preview, preview, context.Finishing);
}

void PreviewWatercolour(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    PreviewRegionGrowing(region, result, kWatercolourStyleCode, context);
}

void PreviewOilPainting(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    PreviewRegionGrowing(region, result, kOilPaintingStyleCode, context);
}

}  // namespace vm
