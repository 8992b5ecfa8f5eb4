// StyleCode 0, "Pencil sketch", in the drawing run and in the live preview.
#include "effects/sketch/PencilSketch.h"
#include "core/Neighbourhood.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {

namespace {

// The two turns move the picture about two pixels right and down, so column 0 of the
// cut lies partly outside the turned-back drawing; column 1 stands in for it (all rows
// but the last, as the style always did).
void CopyColumnOneOntoZero(Bitmap24& image) {
    if (image.Width() < 2) return;
    for (int y = 0; y <= image.Height() - 2; ++y) {
        uint8_t* row = image.Row(y);
        row[0] = row[3];
        row[1] = row[4];
        row[2] = row[5];
    }
}

}  // namespace

// The preamble (Busy, zoom at 100 %, centring) and the tail (Finalize, the zoom found
// before put back) come from the run; the soften-edges and texture options work
// inside the filter.
void ProcessPencilSketch(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    Bitmap24& result = run.Result();
    DrawTurnedPencilSketch(run.Source(), result, context);
    CopyColumnOneOntoZero(result);
    SoftenImage(result);
}

// The preview shows the turned drawing cut to the region, unsoftened: the preview's
// display softens this style itself.
void PreviewPencilSketch(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    DrawTurnedPencilSketch(region, result, context);
}

}  // namespace vm
