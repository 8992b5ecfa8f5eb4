#pragma once
// Progress reporting and stop polling, the only channel between an effect and
// the program around it.
#include <optional>

#include "core/Host.h"
#include "core/RunState.h"

namespace vm {

// The arithmetic of ReportProgress (current a, total b, pass c, passes d):
// nothing while not busy, quiet or d = 0; otherwise the display event.
std::optional<ProgressEvent> ComputeProgress(const RunState& state, int current, int total,
                                             int pass, int passes);

class ProgressSink {
  public:
    ProgressSink(RunState& state, Host& host) : state_(state), host_(host) {}

    void ReportProgress(int current, int total, int pass, int passes);

    // Lets pending events run, then tells whether the user asked to stop.
    bool ProcessEventsAndCheckStop() {
        host_.ProcessEvents();
        return state_.StopRequested;
    }
    void ProcessEvents() { host_.ProcessEvents(); }
    bool StopRequested() const { return state_.StopRequested; }

    RunState& State() { return state_; }
    const RunState& State() const { return state_; }
    Host& HostRef() const { return host_; }

  private:
    RunState& state_;
    Host& host_;
};

}  // namespace vm
