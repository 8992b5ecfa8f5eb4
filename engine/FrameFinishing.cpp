/*
 * Implements the frame finisher that the drawing run calls around its canvas step: the margin,
 * edge shading before and after the canvas, the edge lines, and the stock or triptych frame
 * routines afterwards. The brushstroke frame cuts a strip along each edge, paints strokes into it
 * on the fill colour and merges the strip back with a blended inner border. The corner preview of
 * the frame window reuses the same strip code on the top and left sides only.
 */
#include "engine/FrameFinishing.h"

#include <algorithm>

#include "core/Canvas.h"
#include "core/StockPictures.h"
#include "effects/paint/BrushStrokes.h"
#include "frames/FrameRoutines.h"

namespace vm {

namespace {

bool ShadesEdges(int style) {
    return style == kRealisticFrame || style == kColouredFrame;
}

// Falls back to the shared stock pictures when the session was given none.
const StockPictures& StockOf(DrawingRun& run) {
    return run.Session().Stock ? *run.Session().Stock : StockPictures::Shared();
}

enum class Side { Top, Bottom, Left, Right };

// The (5d x R + (100 - 5d) x T) div 100 blend of one pixel.
void Blend(uint8_t* r, const uint8_t* t, int d) {
    // d runs from 0 to 20: d = 0 takes T whole, d = 10 mixes half of each, d = 20 keeps R whole.
    for (int c = 0; c < 3; ++c)
        r[c] = static_cast<uint8_t>((5 * d * r[c] + (100 - 5 * d) * t[c]) / 100);
}

// How strip pixel i (counted from the strip's first row or column) takes T: 0 keep R,
// 1 take T, 2 blend with the returned d.
int MergeRule(Side side, int i, int b, int& d) {
    // For b = 40 (half 20) on the top strip, rows 0..21 take T and row 30 blends with d = 10. On
    // the bottom strip the outer rows above 20 take T and row 15 blends with d = 5. Where d
    // exceeds 20 (only when b is above 42) R is kept.
    const int half = b / 2;
    if (side == Side::Top || side == Side::Left) {
        if (i <= half + 1) return 1;
        d = i - half;
    } else {
        if (i > half) return 1;
        d = half - i;
    }
    return d <= 20 ? 2 : 0;
}

void MergeStrip(Bitmap24& result, const Bitmap24& strokes, const Rect& strip, Side side, int b) {
    const bool rows = side == Side::Top || side == Side::Bottom;
    // Rows and columns are clipped to the result; the strokes bitmap is indexed relative to the
    // strip's corner.
    for (int y = std::max(strip.top, 0); y < std::min(strip.bottom, result.Height()); ++y) {
        uint8_t* r = result.Row(y);
        const uint8_t* t = strokes.Row(y - strip.top);
        for (int x = std::max(strip.left, 0); x < std::min(strip.right, result.Width()); ++x) {
            const int i = rows ? y - strip.top : x - strip.left;
            int d = 0;
            const int rule = MergeRule(side, i, b, d);
            uint8_t* rp = r + 3 * static_cast<size_t>(x);
            const uint8_t* tp = t + 3 * static_cast<size_t>(x - strip.left);
            if (rule == 1)
                std::copy(tp, tp + 3, rp);
            else if (rule == 2)
                Blend(rp, tp, d);
        }
    }
}

}  // namespace

int FrameDrawing::Margin(const FinishingSettings& settings) const {
    // The triptych draws its own margin in MakeTriptych after the canvas step, so the canvas gets
    // no margin for it.
    return settings.Frame.FrameStyle != kTriptychFrame ? settings.Frame.FrameMargin : 0;
}

void FrameDrawing::BeforeCanvas(Bitmap24& result, const FinishingSettings& settings) {
    if (ShadesEdges(settings.Frame.FrameStyle)) ShadeFrameEdges(result);
}

void FrameDrawing::OnCanvas(Bitmap24& canvas, const FinishingSettings& settings) {
    DrawFrameEdgeLines(canvas, Margin(settings), settings.Frame.FrameStyle,
                       settings.FrameFillColour, settings.FrameLineColour);
}

void FrameDrawing::AfterCanvas(DrawingRun& run) {
    DrawingSession& session = run.Session();
    const FinishingSettings& settings = session.Parameters.Finishing();
    const FrameSettings& frame = settings.Frame;
    Bitmap24& result = run.Result();
    if (ShadesEdges(frame.FrameStyle)) ShadeFrameEdges(result);
    if (frame.FrameStyle == kBrushstrokeFrame) PaintBrushstrokeFrame(run);

    // Runs only after AddFrame or AddColorFrame, so the remembered result size is the framed size.
    const auto framed = [&] {
        // The frame routines show the framed picture at 100 %, centred.
        session.Images.ResultSize = {result.Width(), result.Height()};
        session.Window.SetZoomPosition(100);
        session.Window.CenterImages();
    };
    switch (frame.FrameStyle) {
        case kRealisticFrame:
            AddFrame(result, frame.RealisticFrameNumber, StockOf(run));
            framed();
            break;
        case kColouredFrame:
            AddColorFrame(result, frame.ColouredFrameNumber, frame.Shift, StockOf(run));
            framed();
            break;
        case kTriptychFrame:
            MakeTriptych(result, frame.FrameMargin, frame.PanelDistance, settings.FrameFillColour);
            break;
        default:
            break;
    }
}

// A single function-local instance is handed to every caller.
FrameFinisher& StandardFrameFinisher() {
    static FrameDrawing drawing;
    return drawing;
}

void DrawFrameEdgeLines(Bitmap24& canvas, int margin, int frameStyle, Rgb fill, Rgb line) {
    // Nothing to draw without a margin, and the triptych has no surrounding canvas margin.
    if (margin <= 0 || frameStyle == kTriptychFrame) return;
    const int fw = canvas.Width(), fh = canvas.Height();
    const int hx = margin / 2, hy = margin / 2;
    Canvas c(canvas);
    // Down the left side and along the bottom to bottomEnd; along the top and down the
    // right side.
    auto box = [&c](int left, int top, int right, int bottom, int bottomEnd) {
        c.MoveTo(left, top);
        c.LineTo(left, bottom);
        c.LineTo(bottomEnd, bottom);
        c.MoveTo(left, top);
        c.LineTo(right, top);
        c.LineTo(right, bottom);
    };
    c.PenColor = fill;
    // Two nested boxes, one pixel apart, at half the margin: margin 20 gives boxes at 10 and 11
    // pixels in. The bottom line runs one past the right column.
    box(hx, hy, fw - hx - 1, fh - hy - 1, fw - hx);
    box(hx + 1, hy + 1, fw - hx - 2, fh - hy - 2, fw - hx + 1);
    if (frameStyle != kLinedFrame) return;
    // The lined frame's line lies (margin - 5) div 2 in: margin 20 gives 7.
    const int g = (margin - 5) / 2;
    c.PenColor = line;
    box(g, g, fw - g - 1, fh - g - 1, fw - g);
}

void PaintBrushstrokeSides(Bitmap24& picture, int margin, const DrawingParameters& parameters,
                           EffectContext& context, bool allSides) {
    RunState& state = context.State();
    const FinishingSettings& settings = parameters.Finishing();
    // The strip depth is the margin rounded down to even, at least 10: margin 35 gives 34, margin
    // 5 gives 10.
    const int b = std::max(10, (margin / 2) * 2);
    // The ground and the opening phase follow the current style, as for the painting.
    const bool painting = parameters.StyleCode() == 15;
    const RandomStrokesOptions options{
        .FirstPhase = painting,
        .Ground = painting ? kBrushstrokeGround : settings.FrameFillColour,
        .DoubleSize = parameters.DoubleBrushSize,
        .MaxStrokes = parameters.ValueShowsMax(2)};
    // Each strip is copied from the picture as it stands at that moment, so the left strip already
    // contains the top strip's strokes where the two overlap.
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) {
        if (!allSides && (side == Side::Bottom || side == Side::Right)) continue;
        const int w = picture.Width(), h = picture.Height();
        const bool across = side == Side::Top || side == Side::Bottom;
        Rect strip;
        switch (side) {
            case Side::Top:
                strip = {0, 0, w, b};
                break;
            case Side::Bottom:
                strip = {0, h - b, w, h};
                break;
            case Side::Left:
                strip = {0, 0, b, h};
                break;
            case Side::Right:
                strip = {w - b, 0, w, h};
                break;
        }
        Bitmap24 s(strip.Width(), strip.Height());
        Canvas(s).CopyRect({0, 0, s.Width(), s.Height()}, picture, strip);
        Bitmap24 t(s.Width(), s.Height());
        t.Fill(settings.FrameFillColour);
        // The stroke count grows with the strip depth and is capped: b = 34 gives 31 strokes
        // across the top or bottom and 29 down the sides.
        const int n = across ? std::min(b / 3 + 20, 120) : std::min(b / 3 + 18, 100);
        RandomStrokes(s, t, n, 150, across ? 40 : 55, 0, across ? 190 : 230, context, options);
        // Set again after every side so that the next side and the merge still run with Busy set.
        state.Busy = true;  // the stroke routine clears it
        MergeStrip(picture, t, strip, side, b);
    }
}

void PaintBrushstrokeFrame(DrawingRun& run) {
    DrawingSession& session = run.Session();
    RunState& state = session.State;
    session.Window.CenterImages();
    session.Window.ShowBusyIndicator(true);
    // Quiet is set for the painting and the caller's setting is restored afterwards.
    const bool wasQuiet = state.Quiet;
    state.Quiet = true;
    state.Busy = true;
    EffectContext context = run.MakeEffectContext();
    PaintBrushstrokeSides(run.Result(), session.Parameters.Finishing().Frame.FrameMargin,
                          session.Parameters, context, true);
    session.HostRef.RepaintResult();
    state.Busy = false;
    state.Quiet = wasQuiet;
    session.Window.ShowBusyIndicator(false);
}

void PaintBrushstrokePreview(Bitmap24& preview, const DrawingParameters& parameters,
                             EffectContext& context) {
    const FrameSettings& f = parameters.Finishing().Frame;
    // Nothing is drawn unless the brushstroke frame is selected and the margin is below
    // kBrushstrokePreviewMargins.
    if (f.FrameStyle != kBrushstrokeFrame || f.FrameMargin >= kBrushstrokePreviewMargins) return;
    PaintBrushstrokeSides(preview, f.FrameMargin, parameters, context, false);
}

}  // namespace vm
