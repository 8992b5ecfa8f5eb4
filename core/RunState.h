#pragma once
// The flags that keep a single-threaded program from re-entering its own work.
// One object, passed to whoever needs it; never a global.
namespace vm {

struct RunState {
    bool Busy = false;              // a run or another long picture operation is going on
    bool StopRequested = false;     // the user asked to stop; only the listed actions set it
    bool Quiet = false;             // silences progress and the preview progress line
    int PreviewBusyCode = 0;        // the preview's state, 0 when idle
    bool SilentRunPending = false;  // the silent mode's run is still to come
    bool BatchCancel = false;       // set with StopRequested by "Cancel operation"
};

}  // namespace vm
