#pragma once
// The window program's start: the splash, the windows created in their fixed
// order (each creation guarded), the start-up pictures, the command line served
// when the main window is first shown, and the event loop.
#include "engine/CommandLine.h"

namespace vm {

// Runs the window program for a command line that asks for it; returns the exit code.
int RunWindowProgram(int& argc, char** argv, const Command& command);

}  // namespace vm
