#pragma once
// Shared pieces of the filter tests: a host that counts what the routines ask of it
// and can stop them, and a helper that runs a check with both kernel builds.
#include <functional>
#include <string>

#include "core/Host.h"
#include "core/KernelDispatch.h"
#include "core/Progress.h"
#include "core/RunState.h"

namespace vm::testing {

class RecordingHost : public Host {
  public:
    explicit RecordingHost(RunState& state) : state_(state) {}
    void ProcessEvents() override {
        ++Events;
        if (StopAfterEvents > 0 && Events >= StopAfterEvents) state_.StopRequested = true;
    }
    bool PreviewVisible() const override { return Visible; }
    void PreviewProgressLine(int x) override {
        ++PreviewLines;
        LastPreviewX = x;
    }
    void RepaintResult() override { ++Repaints; }
    void RecentreImages() override { ++Recentres; }
    void ShowProgress(const ProgressEvent&) override { ++Reports; }

    bool Visible = false;
    int StopAfterEvents = 0;  // sets StopRequested on that call of ProcessEvents
    int Events = 0, PreviewLines = 0, LastPreviewX = -1, Repaints = 0, Recentres = 0, Reports = 0;

  private:
    RunState& state_;
};

// A sink over a recording host; Busy is set so that progress reports arrive.
struct TestSink {
    RunState State{.Busy = true};
    RecordingHost HostImpl{State};
    ProgressSink Sink{State, HostImpl};
};

// Runs check once with the baseline kernels and once with the processor's choice.
inline void ForBothKernelBuilds(const std::function<void(const std::string&)>& check) {
    ForceBaselineKernels(true);
    check("baseline kernels");
    ForceBaselineKernels(false);
    check(UseAvx2Kernels() ? "AVX2 kernels" : "baseline kernels (no AVX2 here)");
}

}  // namespace vm::testing
