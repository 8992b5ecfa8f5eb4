#include "engine/DrawingRun.h"

#include <utility>

#include "core/Canvas.h"
#include "engine/PictureLimits.h"
#include "engine/StyleCatalogue.h"
#include "engine/StyleContext.h"

namespace vm {

DrawingRun::DrawingRun(DrawingSession session)
    : session_(session), progress_(session.State, session.HostRef) {}

FinishingOptions DrawingRun::Finishing() const {
    return MakeFinishingOptions(session_.Parameters.Finishing(), session_.TextureTile);
}

EffectContext DrawingRun::MakeEffectContext() {
    return MakeStyleContext(session_.Rng, progress_, session_.Parameters, session_.Images,
                            session_.Stock, session_.Textures, session_.TextureTile);
}

bool DrawingRun::Timer1Timer() {
    RunState& state = session_.State;
    WindowSide& window = session_.Window;
    if (state.StopRequested || state.PreviewBusyCode != 0) return false;  // a later tick
    window.DisarmRunTimer();
    savedZoom_ = window.ZoomPosition();

    const int styleCode = session_.Parameters.StyleCode();
    if (StyleMethod method = StyleMethodFor(styleCode)) {
        // A picture the style's working pictures cannot hold is refused before anything
        // is drawn, in the user's words.
        const Bitmap24& source = session_.Images.Source;
        RequirePictureFitsStyle(styleCode, source.Width(), source.Height(),
                                session_.Parameters.Slots());
        RunStyle(styleCode, method);
    } else {
        // No effect of this code: the unchanged result is pushed like a drawing.
        session_.HostRef.ProcessEvents();
        state.Busy = false;
        state.SilentRunPending = false;
    }

    const bool stopped = state.StopRequested;
    window.SetZoomPosition(savedZoom_);
    window.RepaintPanels();
    state.Busy = false;
    window.RunEnded();
    WorkingImages& images = session_.Images;
    images.ResultIsCopy = false;
    const std::string styleName = session_.Parameters.StyleBoxText();
    images.SaveToHistory(kResultSide, styleName);
    images.ResultStyleName = styleName;
    // A stopped run shows what it had drawn, which may be little or nothing of the
    // style: the label says so.
    window.ShowStatusLabel(styleName + (stopped ? std::string(kStoppedMark) : std::string()) +
                           "   ");
    window.UndoRedoChanged(images.UndoEnabled(), images.RedoEnabled());
    state.SilentRunPending = false;
    return true;
}

void DrawingRun::RunStyle(int styleCode, StyleMethod method) {
    const StyleFacts& facts = StyleFactsFor(styleCode);
    WindowSide& window = session_.Window;
    session_.State.Busy = true;
    const int foundZoom = window.ZoomPosition();
    window.NaturalSizeDisplay();
    window.SetZoomPosition(100);
    if (facts.CentresImages) window.CenterImages();
    window.RunStarting();
    method(*this);
    Finalize();
    if (facts.KeepsZoom) window.SetZoomPosition(foundZoom);
    session_.State.Busy = false;
}

void DrawingRun::Finalize() {
    RunState& state = session_.State;
    WindowSide& window = session_.Window;
    WorkingImages& images = session_.Images;
    window.BeginFinalize();

    // A stopped run keeps its partly drawn picture as it is.
    if (state.StopRequested) {
        window.RestoreCursorAndMenus();
        images.ResultSize = images.SourceSize;
        progress_.ReportProgress(100, 100, 1, 1);
        window.CenterImages();
        state.Busy = false;
        window.EndFinalize();
        return;
    }

    const FinishingSettings& settings = session_.Parameters.Finishing();
    FrameFinisher* frames = settings.AddFrame ? session_.Frames : nullptr;
    const int margin = frames ? frames->Margin(settings) : 0;
    if (frames) frames->BeforeCanvas(images.Result, settings);

    // The canvas of the source size plus the margins, the centre of the result on it.
    const int sw = images.Source.Width(), sh = images.Source.Height();
    const int w = images.Result.Width(), h = images.Result.Height();
    const int hx = margin / 2, hy = margin / 2;
    Bitmap24 canvas(sw + margin, sh + margin);
    canvas.Fill(settings.FrameFillColour);
    Canvas(canvas).CopyRect({hx, hy, sw + hx, sh + hy}, images.Result,
                            {w / 2 - sw / 2, h / 2 - sh / 2, w / 2 + sw / 2, h / 2 + sh / 2});
    if (frames) frames->OnCanvas(canvas, settings);
    images.Result = std::move(canvas);
    session_.HostRef.RepaintResult();
    images.ResultSize = {images.Result.Width(), images.Result.Height()};
    if (frames) frames->AfterCanvas(*this);

    images.ResultSize = {images.Result.Width(), images.Result.Height()};
    state.Busy = false;
    if (!window.BatchWindowVisible()) window.RequestParametersWindow();
    window.CenterImages();
    if (settings.AddText && session_.Text) {
        // The add-text window's OK writes the text and pushes the result itself; the
        // run pushes it once more at its end.
        session_.Text->AddText(images.Result);
        images.SaveToHistory(kResultSide, session_.Parameters.StyleBoxText());
    }
    window.EndFinalize();
}

}  // namespace vm
