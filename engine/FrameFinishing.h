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

}  // namespace vm
