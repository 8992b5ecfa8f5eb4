#pragma once
// The frame window's 200 x 200 preview: a corner of the framed picture for the
// margin frames and the stock frames, the whole triptych reduced for the triptych.
#include "core/Bitmap24.h"
#include "engine/DrawingParameters.h"

namespace vm {

class StockPictures;

inline constexpr int kFramePreviewSide = 200;

// The picture the window shows at creation: white with a black double outline.
Bitmap24 BlankFramePreview();

// The preview of the frame settings for the source picture. The brushstroke style
// shows its bands here; PaintBrushstrokePreview paints their strokes.
Bitmap24 FramePreview(const FinishingSettings& settings, const Bitmap24& source,
                      const StockPictures& stock);

}  // namespace vm
