/*
 * Runs the live preview: PreviewComputation holds the session and region, builds effect contexts
 * for the preview methods, and sends Compute to the method the style code selects.
 * ShowPreviewResult then places the result into the 200 x 200 picture and frames it.
 */
#include "engine/Preview.h"

#include "core/Canvas.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "engine/PreviewPicture.h"
#include "engine/StyleContext.h"

namespace vm {

PreviewComputation::PreviewComputation(PreviewSession session, int regionX, int regionY, int side)
    : session_(session),
      progress_(session.State, session.HostRef),
      x_(regionX),
      y_(regionY),
      side_(side) {}

FinishingOptions PreviewComputation::Finishing() const {
    return MakeFinishingOptions(session_.Parameters.Finishing(), session_.TextureTile);
}

EffectContext PreviewComputation::MakeEffectContext() {
    return MakeStyleContext(session_.Rng, progress_, session_.Parameters, session_.Images,
                            session_.Stock, session_.Textures, session_.TextureTile);
}

void PreviewComputation::Compute(Bitmap24& region, Bitmap24& result) {
    // A style code without a preview method gives an empty method, which tests false.
    if (PreviewMethod method = PreviewMethodFor(session_.Parameters.StyleCode())) {
        method(*this, region, result);
        return;
    }
    // The size test keeps the white rectangle inside the one-pixel margin from being empty or
    // inverted on tiny results.
    if (result.Width() > 2 && result.Height() > 2)
        Canvas(result).FillRect({1, 1, result.Width() - 1, result.Height() - 1}, kWhite);
}

Bitmap24 CopyPreviewRegion(const Bitmap24& source, int x, int y, int side) {
    Bitmap24 region(side, side);
    Canvas(region).CopyRect({0, 0, side, side}, source, {x, y, x + side, y + side});
    return region;
}

void ShowPreviewResult(Bitmap24& picture, const Bitmap24& result, int zoom, bool soften) {
    picture.SetSize(200, 200);
    if (zoom == 100) {
        // Only the inner area is copied because the border pixels are overwritten by the outlines
        // below.
        Canvas(picture).CopyRect({1, 1, 198, 198}, result, {1, 1, 198, 198});
    } else {
        StretchBilinearFast(result, picture);
        Sharpen(picture);
    }
    // A pencil grain is softened once more on screen: at preview size it would
    // otherwise look harsher than in the full drawing.
    if (soften) SoftenImage(picture);
    // The outlines come last so that sharpening and softening never blur the frame.
    Outline(picture, 1, 1, 198, 198);
    Outline(picture, 0, 0, 199, 199);
}

}  // namespace vm
