#pragma once
// What an effect may ask of the program around it. The window program
// implements it with the real event loop; the headless host does nothing, so
// only StopRequested (in RunState) can end an effect early.
#include "core/Bitmap24.h"

namespace vm {

// What the progress display should do after one ReportProgress call.
struct ProgressEvent {
    bool Starting = false;  // the first report of an effect: switch to the running state
    bool Finished = false;  // the last pass is complete: back to idle
    int Position = 0;       // bar position 0..100 while running
};

class Host {
  public:
    virtual ~Host() = default;

    // Lets the window system deliver pending input and repaint.
    virtual void ProcessEvents() {}
    // Whether the drawing-parameters window (and so its preview) is visible.
    virtual bool PreviewVisible() const { return false; }
    // Draws an intermediate stage scaled into the preview picture.
    virtual void ShowInPreview(const Bitmap24& /*image*/) {}
    // The two progress lines (rows 198 and 199, 0..x) in the preview, then a repaint.
    virtual void PreviewProgressLine(int /*x*/) {}
    // Repaints the main window's result picture so the drawing is seen to grow.
    virtual void RepaintResult() {}
    // Draws an intermediate stage at (0, 0) into the main window's result picture,
    // clipped to it, then repaints that picture.
    virtual void DrawIntoResult(const Bitmap24& /*image*/) {}
    // Re-centres the main window's pictures.
    virtual void RecentreImages() {}
    // The window side of a progress report (status line, bar, percent, menus).
    virtual void ShowProgress(const ProgressEvent& /*event*/) {}
};

// The host of the command line, the tests and the tools.
class HeadlessHost final : public Host {};

}  // namespace vm
