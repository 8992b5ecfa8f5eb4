#pragma once
// The live preview's computation: the square region of the source, the effect
// of the selected style run on it through a table from StyleCode to a preview
// method, and the steps that put the result into the 200 x 200 preview
// picture. Free of Qt: the drawing-parameters window only calls it.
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

struct PreviewSession {
    const WorkingImages& Images;
    DrawingParameters& Parameters;
    RunState& State;
    Host& HostRef;
    Random& Rng;
    const StockPictures* Stock = nullptr;
    const PaintTextures* Textures = nullptr;
    const Bitmap24* TextureTile = nullptr;
};

class PreviewComputation;
// One preview method: computes into P from the region R (R may be changed).
using PreviewMethod = void (*)(PreviewComputation& preview, Bitmap24& region, Bitmap24& result);

// The preview method of a StyleCode, or null when the code has none (yet).
PreviewMethod PreviewMethodFor(int styleCode);

class PreviewComputation {
  public:
    PreviewComputation(PreviewSession session, int regionX, int regionY, int side);

    // Step 7: computes PreviewResult from the region by the table; a code without a
    // method whitens the result inside a one-pixel margin.
    void Compute(Bitmap24& region, Bitmap24& result);

    // For the preview methods.
    PreviewSession& Session() { return session_; }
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

// Step 3: a side x side copy of the source rectangle at (x, y), white where the
// rectangle leaves the source.
Bitmap24 CopyPreviewRegion(const Bitmap24& source, int x, int y, int side);

// Step 3's immediate feedback: the region stretched into (1, 1) .. (199, 199) of the
// picture and the outline through its corners.
void ShowRegionInPicture(Bitmap24& picture, const Bitmap24& region);

// ShowInPreview: an intermediate picture stretched into the rectangle (1, 1) ..
// (width - 1, height - 1) of the preview picture.
void StretchIntoPreview(Bitmap24& picture, const Bitmap24& image);

// The two progress lines of rows 198 and 199 from 0 to x.
void DrawPreviewProgressLine(Bitmap24& picture, int x);

// Step 9: the computed picture shown in the 200 x 200 picture at the given zoom, with
// the softening of StyleCode 0 and the two outlines.
void ShowPreviewResult(Bitmap24& picture, const Bitmap24& result, int zoom, int styleCode);

// The source rectangle (x, y) .. (x + 199, y + 199) copied into (1, 1) .. (198, 198).
void CopyRegionToPicture(Bitmap24& picture, const Bitmap24& source, int x, int y);

// The first activation's picture: the source rectangle (x, y) .. (x + 199, y + 199)
// into (1, 1) .. (198, 198) and a black outline four pixels wide.
void ShowFirstRegion(Bitmap24& picture, const Bitmap24& source, int x, int y);

// The source's top-left 200 x 200 pixels copied into the picture (undo, redo, paste).
void CopySourceCorner(Bitmap24& picture, const Bitmap24& source);

}  // namespace vm
