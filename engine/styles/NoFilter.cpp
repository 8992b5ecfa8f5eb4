/*
 * Applies no effect, only the finishing options: source to result in a run, and region to a
 * whitened result in the preview.
 */
#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessNoFilter(DrawingRun& run) {
    CopyAndFinish(run.Source(), run.Result(), run.Finishing());
}

void PreviewNoFilter(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    result.Fill(kWhite);
    CopyAndFinish(region, result, preview.Finishing());
}

}  // namespace vm
