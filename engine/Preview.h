#pragma once
// The live preview's computation: a square region of the source drawn by the
// selected style through a table from StyleCode to a preview method, and the
// display of the result in the 200 x 200 preview picture. Free of any window
// system: the drawing-parameters window copies the region, calls Compute and
// ShowPreviewResult, and owns the timer, the panning and the zoom slider.
// Adding a style's preview is one row in Preview.cpp and its method.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/PaperTexture.h"
#include "core/Progress.h"
#include "core/Random.h"
#include "core/RunState.h"
#include "engine/DrawingParameters.h"
#include "engine/WorkingImages.h"

namespace vm {

class StockPictures;

// Everything a preview reads. The objects belong to the caller and must outlive
// the computation.
struct PreviewSession {
    const WorkingImages& Images;
    DrawingParameters& Parameters;
    RunState& State;
    Host& HostRef;
    Random& Rng;
    const StockPictures* Stock = nullptr;
    const PaintTextures* Textures = nullptr;
    // The 256 x 256 paper of the current texture number.
    const Bitmap24* TextureTile = nullptr;
};

class PreviewComputation {
  public:
    // The region is the source's square of `side` pixels at (regionX, regionY).
    PreviewComputation(PreviewSession session, int regionX, int regionY, int side);

    // Computes the result from the region by the table; a code without a method
    // whitens the result inside a one-pixel margin.
    void Compute(Bitmap24& region, Bitmap24& result);

    // --- for the preview methods ---------------------------------------------
    PreviewSession& Session() { return session_; }
    // A context like the drawing run's: generator, progress (not busy, so nothing is
    // reported), the selected style's slots, finishing, brush, stock pictures, the
    // source's size and mean colour.
    EffectContext MakeEffectContext();
    FinishingOptions Finishing() const;
    ProgressSink& Progress() { return progress_; }
    int RegionX() const { return x_; }
    int RegionY() const { return y_; }
    int Side() const { return side_; }

  private:
    PreviewSession session_;
    ProgressSink progress_;
    int x_, y_, side_;
};

// The region: a side x side copy of the source rectangle at (x, y), white where the
// rectangle leaves the source.
Bitmap24 CopyPreviewRegion(const Bitmap24& source, int x, int y, int side);

// Shows the computed result in the 200 x 200 preview picture: at zoom 100 its
// rectangle (1, 1) .. (198, 198) in place, otherwise stretched (StretchBilinearFast)
// and sharpened; softened once more when `soften` (the style's row says so); two black
// outlines, through (1, 1) .. (198, 198) and through (0, 0) .. (199, 199).
void ShowPreviewResult(Bitmap24& picture, const Bitmap24& result, int zoom, bool soften);

}  // namespace vm
