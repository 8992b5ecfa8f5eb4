// StyleCode 13, "Merge source and result images", in the drawing run and in the live
// preview: the source merged with the current result.
#include <string>

#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "effects/paint/PhotoEffects.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessAlphaBlend(DrawingRun& run) {
    const Bitmap24& source = run.Source();
    Bitmap24& result = run.Result();
    const int w = source.Width(), h = source.Height();
    const int rw = result.Width(), rh = result.Height();
    // The centre of a framed result has the source's size; a smaller result has no such
    // centre, and the run ends before anything changes.
    if (rw < w || rh < h)
        throw Error("Merging needs a result picture at least as large as the source picture (" +
                    std::to_string(rw) + " x " + std::to_string(rh) + " against " +
                    std::to_string(w) + " x " + std::to_string(h) + ")");
    const Bitmap24 a = source;
    Bitmap24 c(w, h);
    const int dx = (rw - w) / 2, dy = (rh - h) / 2;
    Canvas(c).CopyRect({0, 0, w, h}, result, {dx, dy, rw - dx, rh - dy});
    EffectContext context = run.MakeEffectContext();
    AlphaBlendImages(a, c, context);
    CopyAndFinish(c, result, run.Finishing());
}

void PreviewAlphaBlend(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    const WorkingImages& images = preview.Session().Images;
    const int x = preview.RegionX(), y = preview.RegionY(), side = preview.Side();
    region = CopyPreviewRegion(images.Source, x, y, side);
    result = CopyPreviewRegion(images.Result, x, y, side);
    EffectContext context = preview.MakeEffectContext();
    AlphaBlendImages(region, result, context);
    CopyAndFinish(result, result, context.Finishing);
}

}  // namespace vm
