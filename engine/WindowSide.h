#pragma once
// What a drawing run asks of the windows around it: zoom, centring, repaints,
// the status label, the run timer and the deferred showing of the
// drawing-parameters window. The application implements it; without windows
// (silent mode, tools, tests) nothing needs doing.
#include <string>

namespace vm {

class WindowSide {
  public:
    virtual ~WindowSide() = default;

    // The main window's zoom slider (TrackBar3; 100 = 100 %).
    virtual int ZoomPosition() const { return 100; }
    virtual void SetZoomPosition(int /*position*/) {}
    // Both panels to natural-size display (automatic sizing on, stretching off).
    virtual void NaturalSizeDisplay() {}
    // Both panels back to the zoomed display after a natural-size step.
    virtual void ZoomedDisplay() {}
    // CenterImages: both pictures centred in their panels.
    virtual void CenterImages() {}
    // Repaints both panels' paint boxes.
    virtual void RepaintPanels() {}
    // The status line (Label1, see SourceStatusLine) and the status label (Label4).
    virtual void ShowStatusLine(const std::string& /*text*/) {}
    virtual void ShowStatusLabel(const std::string& /*text*/) {}
    // Disarms the run timer (interval 0) as the run starts.
    virtual void DisarmRunTimer() {}
    // A style starts drawing: show the running state at once, before the style's
    // first progress report (some styles prepare for seconds before they report).
    virtual void RunStarting() {}
    // The run is over: the progress display back to idle if the style left it running.
    virtual void RunEnded() {}

    // Finalize, step 1 and step 15: top-most windows into normal order and back, the
    // frame window shown once unseen; and the collapsed parameters window's thumbnail.
    // EndFinalize follows BeginFinalize on every path, the stop short-cut included.
    virtual void BeginFinalize() {}
    virtual void EndFinalize() {}
    // Finalize's stop short-cut: normal cursor, normal menu bar.
    virtual void RestoreCursorAndMenus() {}
    // The brushstroke frame's own busy state in place of the progress display: the
    // hourglass (busy) cursor while it paints.
    virtual void ShowBusyIndicator(bool /*on*/) {}
    // Whether the batch window is visible (Finalize then leaves the parameters window hidden).
    virtual bool BatchWindowVisible() const { return false; }
    // Show the drawing-parameters window at the next idle moment.
    virtual void RequestParametersWindow() {}
    // The enabled state of Undo and Redo changed (menu items and tool-bar buttons).
    virtual void UndoRedoChanged(bool /*undoEnabled*/, bool /*redoEnabled*/) {}
};

// The window side of the silent mode, the tools and the tests.
class HeadlessWindowSide final : public WindowSide {};

}  // namespace vm
