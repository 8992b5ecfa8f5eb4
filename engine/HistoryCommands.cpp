/*
 * Carries out Undo, Redo and Swap on the working images while Busy is clear. Each saves the zoom,
 * redraws at 100 %, updates the status line, status label and undo/redo buttons, then restores the
 * zoom. Undo and Redo first set StopRequested so that a running preview stops before the pictures
 * change.
 */
#include "engine/HistoryCommands.h"

namespace vm {

namespace {

// Steps 1 and 3 to 6 of undo and redo around the history move itself.
bool Step(WorkingImages& images, RunState& state, WindowSide& window, bool forward) {
    if (state.Busy) return false;
    const int zoom = window.ZoomPosition();
    state.StopRequested = true;  // a computing preview stops before its pictures change
    const int side = forward ? images.Redo() : images.Undo();
    // Only a move on the result side shows that state's style name in the status label.
    if (side == kResultSide) window.ShowStatusLabel(images.ResultStyleName + "   ");
    window.NaturalSizeDisplay();
    window.ShowStatusLine(SourceStatusLine(images));
    // The display is rebuilt at 100 % before the saved zoom is restored.
    window.SetZoomPosition(100);
    window.ZoomedDisplay();
    window.UndoRedoChanged(images.UndoEnabled(), images.RedoEnabled());
    window.SetZoomPosition(zoom);
    window.CenterImages();
    return true;
}

}  // namespace

std::string SourceStatusLine(const WorkingImages& images) {
    std::string line = images.SourceName;
    // For example, a source named "photo" at 640 x 480 and 72 dpi gives "photo - 640x480 - 72
    // dpi".
    line.append(" - ")
        .append(std::to_string(images.SourceSize.Width))
        .append("x")
        .append(std::to_string(images.SourceSize.Height))
        .append(" - ")
        .append(std::to_string(images.SourceDpi))
        .append(" dpi");
    return line;
}

bool UndoCommand(WorkingImages& images, RunState& state, WindowSide& window) {
    return Step(images, state, window, false);
}

bool RedoCommand(WorkingImages& images, RunState& state, WindowSide& window) {
    return Step(images, state, window, true);
}

bool SwapCommand(WorkingImages& images, RunState& state, WindowSide& window) {
    if (state.Busy) return false;
    const int zoom = window.ZoomPosition();
    window.SetZoomPosition(100);
    // The natural-size display is set up before the swap, while the zoom is at 100 %.
    window.NaturalSizeDisplay();
    images.Swap();  // exchange, sizes, ResultIsCopy, names, both sides pushed
    window.SetZoomPosition(100);
    window.ZoomedDisplay();
    window.CenterImages();
    window.ShowStatusLine(SourceStatusLine(images));
    // A swapped result shows no style name, so the label is cleared.
    window.ShowStatusLabel("");
    window.UndoRedoChanged(images.UndoEnabled(), images.RedoEnabled());
    window.SetZoomPosition(zoom);
    return true;
}

}  // namespace vm
