#pragma once
// The Undo, Redo and Swap commands of the main window around the history: the
// Busy guard, the stop request, the zoom kept, the display refreshed. The
// window then resets the preview of the drawing-parameters window.
#include <string>

#include "core/RunState.h"
#include "engine/WindowSide.h"
#include "engine/WorkingImages.h"

namespace vm {

// "name - WxH - dpi dpi", the status line of the source.
std::string SourceStatusLine(const WorkingImages& images);

// Each returns false, doing nothing, while Busy is set.
bool UndoCommand(WorkingImages& images, RunState& state, WindowSide& window);
bool RedoCommand(WorkingImages& images, RunState& state, WindowSide& window);
bool SwapCommand(WorkingImages& images, RunState& state, WindowSide& window);

}  // namespace vm
