// StyleCode 15 "Painting 7 (brushstrokes)" and 20 "Painting 8 (expressive
// brushstrokes)". Both paintings boost the local contrast of the picture they are
// given, so they get a copy of the source: the source picture stays as it was and a
// second run paints the same picture again.
#include "effects/paint/BrushStrokes.h"

#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

namespace {

// The painting's own opening phase and ground, and the two switches of the window.
RandomStrokesOptions PaintingOptions(const DrawingParameters& parameters) {
    return RandomStrokesOptions{.FirstPhase = true,
                                .Ground = kBrushstrokeGround,
                                .DoubleSize = parameters.DoubleBrushSize,
                                .MaxStrokes = parameters.ValueShowsMax(2)};
}

void Paint(Bitmap24& source, Bitmap24& output, EffectContext& context,
           const DrawingParameters& parameters) {
    const ParameterSet& v = parameters.Slots();
    RandomStrokes(source, output, v[0], v[1], v[2], v[3], v[4], context,
                  PaintingOptions(parameters));
}

}  // namespace

void ProcessRandomStrokes(DrawingRun& run) {
    DrawingParameters& parameters = run.Session().Parameters;
    parameters.ApplyStrokeSizeRule();
    Bitmap24 source = run.Source();
    EffectContext context = run.MakeEffectContext();
    Paint(source, run.Result(), context, parameters);
    CopyAndFinish(run.Result(), run.Result(), run.Finishing());
}

void PreviewRandomStrokes(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    DrawingParameters& parameters = preview.Session().Parameters;
    parameters.ApplyStrokeSizeRule();
    Bitmap24 a = region, b = region;
    EffectContext context = preview.MakeEffectContext();
    Paint(a, b, context, parameters);
    CopyAndFinish(b, result, context.Finishing);
}

void ProcessExpressivePainting(DrawingRun& run) {
    DrawingSession& session = run.Session();
    run.Result() = run.Source();
    session.Images.ResultSize = session.Images.SourceSize;
    session.Window.RepaintPanels();
    session.HostRef.ProcessEvents();
    Bitmap24 source = run.Source();
    EffectContext context = run.MakeEffectContext();
    ExpressivePainting(source, run.Result(), context);
    CopyAndFinish(run.Result(), run.Result(), run.Finishing());
    session.State.PreviewBusyCode = 0;
}

void PreviewExpressivePainting(PreviewComputation& preview, Bitmap24& region, Bitmap24& result) {
    Bitmap24 a = region, b = region;
    EffectContext context = preview.MakeEffectContext();
    ExpressivePainting(a, b, context);
    CopyAndFinish(b, result, context.Finishing);
}

}  // namespace vm
