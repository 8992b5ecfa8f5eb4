#pragma once
// The frame part of Finalize: the margins, the edge shading of the realistic and
// coloured frames, the edge lines of every margin frame and the lined frame's
// line, the brushstroke frame, and the calls of the frame routines.
#include "core/Bitmap24.h"
#include "engine/DrawingParameters.h"
#include "engine/DrawingRun.h"

namespace vm {

// The frame styles of the frame window's list.
enum FrameStyleCode : int {
    kSimpleFrame = 0,
    kLinedFrame = 1,
    kRealisticFrame = 2,
    kColouredFrame = 3,
    kTriptychFrame = 4,
    kBrushstrokeFrame = 5,
};

class FrameDrawing final : public FrameFinisher {
  public:
    int Margin(const FinishingSettings& settings) const override;
    void BeforeCanvas(Bitmap24& result, const FinishingSettings& settings) override;
    void OnCanvas(Bitmap24& canvas, const FinishingSettings& settings) override;
    void AfterCanvas(DrawingRun& run) override;
};

// The program's frame finisher (stateless, shared by every run).
FrameFinisher& StandardFrameFinisher();

// The outer two pixel rings of the picture at (margin div 2, margin div 2) on the
// canvas painted in the fill colour, and for the lined frame the line (margin - 5)
// div 2 pixels from the canvas's edge.
void DrawFrameEdgeLines(Bitmap24& canvas, int margin, int frameStyle, Rgb fill, Rgb line);

// The brushstroke frame: strips of (margin div 2) x 2 pixels (at least 10) along the
// four edges painted with brush strokes on the fill colour and merged back.
void PaintBrushstrokeFrame(DrawingRun& run);

// The strips of the brushstroke frame on a picture: all four sides, or only the top
// and the left (the frame window's corner view). The context's run state should be
// quiet, as in the finishing.
void PaintBrushstrokeSides(Bitmap24& picture, int margin, const DrawingParameters& parameters,
                           EffectContext& context, bool allSides);

// The frame window's corner view shows the strokes only below this margin.
inline constexpr int kBrushstrokePreviewMargins = 350;

// The strokes on the top and left bands of the frame window's corner view, when the
// brushstroke frame is chosen with a margin below 350.
void PaintBrushstrokePreview(Bitmap24& preview, const DrawingParameters& parameters,
                             EffectContext& context);

}  // namespace vm
