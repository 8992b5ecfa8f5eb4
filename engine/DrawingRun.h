#pragma once
// The drawing run: the run timer's handler Timer1Timer dispatches on the
// StyleCode to one style method through a table, with the common preamble
// before it and the common tail (Finalize, history push, status label) after.
// Adding a style is one row in StyleTable.cpp and its method.
#include <array>
#include <string>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/PaperTexture.h"
#include "core/Progress.h"
#include "core/Random.h"
#include "core/RunState.h"
#include "engine/DrawingParameters.h"
#include "engine/WindowSide.h"
#include "engine/WorkingImages.h"

namespace vm {

class StockPictures;
class DrawingRun;

// Added to the status label's style name after a run the user stopped.
inline constexpr const char* kStoppedMark = " (stopped)";

// The frame part of Finalize (frame styles 0..5, the edge shading, the frame routines).
// Until one is installed a run draws no frame, whatever the "Add a frame" box says.
class FrameFinisher {
  public:
    virtual ~FrameFinisher() = default;
    // Step 3: the margin bx (= by) added to the canvas; 0 without a frame.
    virtual int Margin(const FinishingSettings& settings) const = 0;
    // Step 4: before the canvas is made (edge shading of the realistic and coloured frames).
    virtual void BeforeCanvas(Bitmap24& /*result*/, const FinishingSettings& /*settings*/) {}
    // Step 6: on the new canvas F, with the picture at (hx, hy) (edge lines, the lined frame).
    virtual void OnCanvas(Bitmap24& /*canvas*/, const FinishingSettings& /*settings*/) {}
    // Steps 8..10: on the framed result (shading again, brushstroke frame, frame routines).
    virtual void AfterCanvas(DrawingRun& /*run*/) {}
};

// Finalize's text step: writes the line of text onto the result.
class TextFinisher {
  public:
    virtual ~TextFinisher() = default;
    virtual void AddText(Bitmap24& result) = 0;
};

// Everything a run reads and changes. The objects belong to the caller and must
// outlive the run.
struct DrawingSession {
    WorkingImages& Images;
    DrawingParameters& Parameters;
    RunState& State;
    Host& HostRef;
    WindowSide& Window;
    Random& Rng;
    const StockPictures* Stock = nullptr;
    const PaintTextures* Textures = nullptr;
    // The 256 x 256 paper of the current texture number (the main window's Image4).
    const Bitmap24* TextureTile = nullptr;
    FrameFinisher* Frames = nullptr;
    TextFinisher* Text = nullptr;
};

class DrawingRun {
  public:
    explicit DrawingRun(DrawingSession session);

    // The run timer's handler. Held back (returns false, nothing changes) while
    // StopRequested is set or a preview is computing; otherwise it runs the whole
    // run and returns true. An error of the effect propagates after the images kept
    // what they held; the tail (history, status) then does not take place.
    bool Timer1Timer();

    // Places the style's picture on the canvas of the source size (frame and text
    // through the finishers), remembers the result size and clears Busy.
    void Finalize();

    // --- for the style methods ------------------------------------------------
    DrawingSession& Session() { return session_; }
    Bitmap24& Source() { return session_.Images.Source; }
    Bitmap24& Result() { return session_.Images.Result; }
    // The options of CopyAndFinish for this run.
    FinishingOptions Finishing() const;
    // A context for an effect routine: generator, progress, the five slots of the
    // selected style, finishing, brush, stock pictures, source size.
    EffectContext MakeEffectContext();
    ProgressSink& Progress() { return progress_; }

  private:
    void RunStyle(int styleCode, StyleMethod method);

    DrawingSession session_;
    ProgressSink progress_;
    int savedZoom_ = 100;
};

}  // namespace vm
