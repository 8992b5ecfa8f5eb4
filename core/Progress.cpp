/*
 * Turns a loop's step and pass into a progress event for the host, or none while the run is idle
 * or quiet.
 */
#include "core/Progress.h"

#include <cstdint>

namespace vm {

std::optional<ProgressEvent> ComputeProgress(const RunState& state, int current, int total,
                                             int pass, int passes) {
    if (!state.Busy || passes == 0 || state.Quiet) return std::nullopt;
    ProgressEvent event;
    event.Starting = current == 0 && pass == 1;
    if (current < total || pass < passes) {
        // A total of 0 (pictures of one or two rows) counts as no progress within the pass.
        const int64_t within = total != 0 ? static_cast<int64_t>(current) * 101 / total : 0;
        // Each pass takes an equal share of the whole; e.g. current 50 of 100 in pass 2 of 3 gives
        // within 50, then (50 + 200 - 100) / 3 = 50.
        const int64_t p = (within + static_cast<int64_t>(pass) * 100 - 100) / passes;
        event.Position = p < 0 ? 0 : (p > 100 ? 100 : static_cast<int>(p));
    } else {
        // Reached only once current reaches total on the last pass.
        event.Finished = true;
        event.Position = 100;
    }
    return event;
}

void ProgressSink::ReportProgress(int current, int total, int pass, int passes) {
    if (auto event = ComputeProgress(state_, current, total, pass, passes))
        host_.ShowProgress(*event);
}

}  // namespace vm
