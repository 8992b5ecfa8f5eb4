// StyleCode 21, "Pen & Ink sketch 2", in the drawing run and in the live preview.
#include "core/Neighbourhood.h"
#include "effects/sketch/PenAndInk2.h"
#include "engine/StyleMethods.h"

namespace vm {

namespace {

// Both passes on a copy of the picture, then the finishing into the destination.
void DrawPenAndInk2(const Bitmap24& picture, Bitmap24& destination, EffectContext& context) {
    Bitmap24 work = picture;
    PenAndInk2Strokes(work, kPenAndInk2StrokeArgument, context);
    PenAndInk2Lines(work, context);
    CopyAndFinish(work, destination, context.Finishing);
}

}  // namespace

void ProcessPenandInkSketch2(DrawingRun& run) {
    EffectContext context = run.MakeEffectContext();
    DrawPenAndInk2(run.Source(), run.Result(), context);
}

void PreviewPenandInkSketch2(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    EffectContext context = preview.MakeEffectContext();
    DrawPenAndInk2(region, result, context);
}

}  // namespace vm
