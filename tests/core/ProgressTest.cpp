/*
 * Checks how ComputeProgress turns a step count, a total, a pass number and a pass count into an
 * event with a start flag, an end flag and a position out of 100. It also checks when ProgressSink
 * hands such events to its Host (while the run is busy, not quiet and has at least one pass), and
 * that polling reports a stop request.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Progress.h"

namespace vm {
namespace {

// Host that keeps every event it is shown, so a test can count and inspect them afterwards.
struct RecordingHost : Host {
    std::vector<ProgressEvent> events;
    void ShowProgress(const ProgressEvent& e) override { events.push_back(e); }
};

TEST(ReportProgress, Examples) {
    RunState state;
    state.Busy = true;
    struct Case {
        int a, b, c, d;
        bool starting, finished;
        int position;
    };
    // Finished needs the last step of the last pass; a full pass 1 of 2 only reaches the halfway
    // position of 50.
    const Case cases[] = {
        {0, 100, 1, 3, true, false, 0},
        {50, 100, 2, 3, false, false, 50},  // (5050 div 100 + 100) div 3
        {99, 99, 1, 2, false, false, 50},   // pass 1 of 2 done: not the end
        {99, 99, 2, 2, false, true, 100},
        {0, 0, 1, 1, true, true, 100},  // a total of 0 ends a one-pass effect cleanly
        {0, 0, 1, 2, true, false, 0},   // and counts as nothing done in a longer one
        {100, 100, 1, 1, false, true, 100},
    };
    for (const Case& c : cases) {
        auto e = ComputeProgress(state, c.a, c.b, c.c, c.d);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->Starting, c.starting) << c.a << "," << c.b << "," << c.c << "," << c.d;
        EXPECT_EQ(e->Finished, c.finished) << c.a << "," << c.b << "," << c.c << "," << c.d;
        EXPECT_EQ(e->Position, c.position) << c.a << "," << c.b << "," << c.c << "," << c.d;
    }
}

TEST(ReportProgress, SilentWhenNotBusyQuietOrNoPasses) {
    RecordingHost host;
    RunState state;
    ProgressSink sink(state, host);
    sink.ReportProgress(0, 100, 1, 1);  // busy clear: a filter called from the preview
    state.Busy = true;
    state.Quiet = true;
    sink.ReportProgress(0, 100, 1, 1);
    state.Quiet = false;
    sink.ReportProgress(0, 100, 1, 0);
    EXPECT_TRUE(host.events.empty());
    sink.ReportProgress(10, 100, 1, 1);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].Position, 10);
}

// Polling reports the stop flag but leaves it set, so every later poll in the same run also sees
// the request.
TEST(ProgressSink, PollingNeverClearsTheStopFlag) {
    RecordingHost host;
    RunState state;
    ProgressSink sink(state, host);
    EXPECT_FALSE(sink.ProcessEventsAndCheckStop());
    state.StopRequested = true;
    EXPECT_TRUE(sink.ProcessEventsAndCheckStop());
    EXPECT_TRUE(sink.ProcessEventsAndCheckStop());
    EXPECT_TRUE(state.StopRequested);
}

}  // namespace
}  // namespace vm
