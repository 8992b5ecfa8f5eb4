/*
 * Chooses a preview method by style code from a table and builds the 200 x 200 preview picture.
 * PreviewComputation holds the session, a progress sink and the region's position, and gives
 * methods their finishing options and effect context. Compute runs the style's method on a copied
 * square region, and a style without one gets a white square. Free helpers copy or stretch the
 * region into the picture, draw a progress line and show the result with black outlines.
 */
#include "app/PreviewComputation.h"

#include "core/Canvas.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "engine/StyleMethods.h"

namespace vm {

namespace {

// StyleCode 14, "Frame, texture and text only": the region, finished.
void PreviewNoFilter(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    result.Fill(kWhite);
    CopyAndFinish(region, result, preview.Finishing());
}

// StyleCode 8 and 9: the region-growing painter on the region, then finished.
void PreviewRegionGrowingRow(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    // Unlike PreviewNoFilter, this passes the finishing options to the painter inside the context.
    PreviewRegionGrowing(region, result, preview.Session().Parameters.StyleCode(), context);
}

struct PreviewRow {
    int StyleCode;
    PreviewMethod Method;
};

// One row per StyleCode whose effect exists; each style adds its own.
constexpr PreviewRow kPreviewMethods[] = {
    {kWatercolourStyleCode, &PreviewRegionGrowingRow},
    {kOilPaintingStyleCode, &PreviewRegionGrowingRow},
    {14, &PreviewNoFilter},
};

// Draws a closed rectangle through the four corners given: 0, 0, 199, 199 traces the outermost
// pixels of a 200 x 200 picture.
void Outline(Bitmap24& picture, int left, int top, int right, int bottom, int width = 1) {
    Canvas canvas(picture);
    canvas.PenColor = kBlack;
    canvas.PenWidth = width;
    canvas.MoveTo(left, top);
    canvas.LineTo(right, top);
    canvas.LineTo(right, bottom);
    canvas.LineTo(left, bottom);
    canvas.LineTo(left, top);
}

}  // namespace

PreviewMethod PreviewMethodFor(int styleCode) {
    for (const PreviewRow& row : kPreviewMethods)
        if (row.StyleCode == styleCode) return row.Method;
    return nullptr;
}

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
    // The finishing options are built afresh from the session on each call.
    return EffectContext{
        .Rng = session_.Rng,
        .Progress = progress_,
        .Slots = session_.Parameters.Slots(),
        .Finishing = Finishing(),
        .Brush = &session_.Parameters.Brush,
        .Stock = session_.Stock,
        .Textures = session_.Textures,
        .SourceWidth = session_.Images.Source.Width(),
        .SourceHeight = session_.Images.Source.Height(),
    };
}

void PreviewComputation::Compute(Bitmap24& region, Bitmap24& result) {
    if (PreviewMethod method = PreviewMethodFor(session_.Parameters.StyleCode())) {
        method(*this, region, result);
        return;
    }
    // Without a method, only the inside is whitened, keeping a 1-pixel border; a result 2 pixels
    // or less across is left as it is.
    if (result.Width() > 2 && result.Height() > 2)
        Canvas(result).FillRect({1, 1, result.Width() - 1, result.Height() - 1}, kWhite);
}

Bitmap24 CopyPreviewRegion(const Bitmap24& source, int x, int y, int side) {
    Bitmap24 region(side, side);
    Canvas(region).CopyRect({0, 0, side, side}, source, {x, y, x + side, y + side});
    return region;
}

void StretchIntoPreview(Bitmap24& picture, const Bitmap24& image) {
    if (image.Empty() || picture.Width() < 3 || picture.Height() < 3) return;
    Canvas(picture).StretchDraw({1, 1, picture.Width() - 1, picture.Height() - 1}, image);
}

void ShowRegionInPicture(Bitmap24& picture, const Bitmap24& region) {
    picture.SetSize(200, 200);
    // The region is stretched over the inner 198 x 198 pixels, whatever its side: a 100-pixel
    // region is doubled.
    Canvas(picture).StretchDraw({1, 1, 199, 199}, region);
    Outline(picture, 0, 0, 199, 199);
}

void DrawPreviewProgressLine(Bitmap24& picture, int x) {
    Canvas canvas(picture);
    canvas.PenColor = Rgb{128, 190, 255};
    for (int row : {198, 199}) {
        canvas.MoveTo(0, row);
        canvas.LineTo(x, row);
    }
}

void ShowPreviewResult(Bitmap24& picture, const Bitmap24& result, int zoom, int styleCode) {
    picture.SetSize(200, 200);
    if (zoom == 100) {
        // At zoom 100 the result's inside is copied pixel for pixel. Otherwise the whole result is
        // resampled to 200 x 200, sharpened, and replaces the picture.
        Canvas(picture).CopyRect({1, 1, 198, 198}, result, {1, 1, 198, 198});
    } else {
        Bitmap24 shown(200, 200);
        StretchBilinearFast(result, shown);
        Sharpen(shown);
        picture = std::move(shown);
    }
    if (styleCode == 0) SoftenImage(picture);
    // Two nested outlines give a black border 2 pixels wide.
    Outline(picture, 1, 1, 198, 198);
    Outline(picture, 0, 0, 199, 199);
}

void CopyRegionToPicture(Bitmap24& picture, const Bitmap24& source, int x, int y) {
    picture.SetSize(200, 200);
    Canvas(picture).CopyRect({1, 1, 198, 198}, source, {x, y, x + 199, y + 199});
}

void ShowFirstRegion(Bitmap24& picture, const Bitmap24& source, int x, int y) {
    CopyRegionToPicture(picture, source, x, y);
    // A 4-pixel outline frames the first region shown.
    Outline(picture, 0, 0, 199, 199, 4);
}

void CopySourceCorner(Bitmap24& picture, const Bitmap24& source) {
    picture.SetSize(200, 200);
    Canvas(picture).CopyRect({0, 0, 200, 200}, source, {0, 0, 200, 200});
}

}  // namespace vm
