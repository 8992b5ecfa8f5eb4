// StyleCode 22 "Emergence" and 25 "Emergence 2": polygons or shaded triangles laid
// from a copy of the source into another copy, then finished into the result. The
// maximum radius is first raised to the minimum one; "MAX" beside the iterations
// triples the attempts.
#include "effects/paint/EmergenceMosaics.h"

#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

namespace {

using Mosaic = EmergenceOutcome (*)(Bitmap24&, Bitmap24&, EffectContext&, const EmergenceOptions&);

// The mosaic moves the maximum radius's slider up to the minimum radius.
void RaiseMaximumRadius(DrawingParameters& parameters) {
    if (parameters.Slot(4) < parameters.Slot(3)) parameters.SetSlot(4, parameters.Slot(3));
}

EmergenceOptions Options(const DrawingParameters& parameters) {
    return EmergenceOptions{.MaxAttempts = parameters.ValueShowsMax(1)};
}

void RunMosaic(DrawingRun& run, Mosaic mosaic) {
    DrawingSession& session = run.Session();
    RaiseMaximumRadius(session.Parameters);
    run.Result() = run.Source();
    Bitmap24 a = run.Source(), c = run.Source();
    EffectContext context = run.MakeEffectContext();
    const EmergenceOutcome outcome = mosaic(a, c, context, Options(session.Parameters));
    // Too many rejected shapes end the run as a stop does and ask for the window.
    if (outcome.GaveUp && !context.ManualBrushActive) session.Window.RequestParametersWindow();
    CopyAndFinish(c, run.Result(), run.Finishing());
}

void PreviewMosaic(PreviewComputation& preview, const Bitmap24& region, Bitmap24& result,
                   Mosaic mosaic) {
    DrawingParameters& parameters = preview.Session().Parameters;
    RaiseMaximumRadius(parameters);
    Bitmap24 a = region, b = region;
    EffectContext context = preview.MakeEffectContext();
    mosaic(a, b, context, Options(parameters));
    CopyAndFinish(b, result, context.Finishing);
}

}  // namespace

void ProcessRandomPolygons(DrawingRun& run) {
    RunMosaic(run, &RandomPolygons);
}

void ProcessShadedTriangles(DrawingRun& run) {
    RunMosaic(run, &ShadedTriangles);
}

void PreviewRandomPolygons(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    PreviewMosaic(preview, region, result, &RandomPolygons);
}

void PreviewShadedTriangles(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    PreviewMosaic(preview, region, result, &ShadedTriangles);
}

}  // namespace vm
