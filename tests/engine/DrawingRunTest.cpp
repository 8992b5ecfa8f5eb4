/*
 * Checks DrawingRun: Timer1Timer starts a run that draws the selected style into the working
 * images. Finalize fits the result back to the source size and applies the frame, texture and text
 * finishers, then the run pushes the result to history and reports to the window. Fakes record the
 * window calls, the canvas size given to the frame finisher, a text mark, and host event
 * processing and progress reports. The fixture selects the no-effect row 34 on a 6 x 4 source, and
 * the tests expect four history entries after SetUp.
 */
#include "engine/DrawingRun.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestPictures.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

using vm::testing::Picture;

// Records what the run asked of the windows.
class RecordingWindow : public WindowSide {
  public:
    // The zoom starts at 37 so a test can see it restored after the run moves it.
    int ZoomPosition() const override { return zoom; }
    void SetZoomPosition(int position) override {
        zoom = position;
        // Keeps every zoom position set, in order.
        zooms.push_back(position);
    }
    void CenterImages() override { ++centred; }
    void ShowStatusLabel(const std::string& text) override { status = text; }
    void DisarmRunTimer() override { ++disarmed; }
    void RestoreCursorAndMenus() override { ++restored; }
    void RequestParametersWindow() override { ++parametersRequested; }
    bool BatchWindowVisible() const override { return batchVisible; }
    void RunStarting() override { ++runStarting; }
    void RunEnded() override { ++runEnded; }

    int zoom = 37;
    std::vector<int> zooms;
    int centred = 0, disarmed = 0, restored = 0, parametersRequested = 0;
    int runStarting = 0, runEnded = 0;
    bool batchVisible = false;
    std::string status;
};

class FakeFrames : public FrameFinisher {
  public:
    // A margin of 10 turns the 6 x 4 source into a 16 x 14 canvas, as the frame test expects.
    int Margin(const FinishingSettings&) const override { return 10; }
    void OnCanvas(Bitmap24& canvas, const FinishingSettings&) override {
        canvasSize = {canvas.Width(), canvas.Height()};
    }
    void AfterCanvas(DrawingRun&) override { ++after; }
    PictureSize canvasSize;
    int after = 0;
};

class FakeText : public TextFinisher {
  public:
    // Marks pixel (0, 0) so the tests can see when and whether the text step ran.
    void AddText(Bitmap24& result) override { result.SetPixel(0, 0, Rgb{1, 2, 3}); }
};

class Run : public ::testing::Test {
  protected:
    void SetUp() override {
        images.StartWith(Picture(6, 4, 1), Picture(6, 4, 2));
        images.TakeNewPicture(Picture(6, 4, 3));
        parameters.SelectRow(34);  // "Frame, texture and text only"
    }
    DrawingRun MakeRun() {
        // Frames and text stay null unless a test sets them before MakeRun.
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Frames = frames;
        session.Text = text;
        // The session refers to the fixture's members, so a run is only usable while the fixture
        // lives.
        return DrawingRun(session);
    }

    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    RecordingWindow window;
    Random rng{1};
    FrameFinisher* frames = nullptr;
    TextFinisher* text = nullptr;
};

TEST_F(Run, HeldBackWhileAStopIsPendingOrAPreviewComputes) {
    DrawingRun run = MakeRun();
    state.StopRequested = true;
    // A pending stop or a non-zero preview code makes the tick return false. There is no push, no
    // disarm, and the result stays marked as a copy.
    EXPECT_FALSE(run.Timer1Timer());
    state.StopRequested = false;
    state.PreviewBusyCode = 2;
    EXPECT_FALSE(run.Timer1Timer());
    EXPECT_EQ(images.HistoryCount(), 4);
    EXPECT_EQ(window.disarmed, 0);
    EXPECT_TRUE(images.ResultIsCopy);
}

TEST_F(Run, NoEffectStyleWithoutFinishingGivesTheSource) {
    images.Result = Picture(6, 4, 9);
    // Set so the test can check that the run clears it.
    state.SilentRunPending = true;
    DrawingRun run = MakeRun();
    EXPECT_TRUE(run.Timer1Timer());
    EXPECT_EQ(images.Result, images.Source);
    // The style name is padded with 53 spaces to 81 characters; the status adds three more spaces.
    const std::string name = "Frame, texture and text only" + std::string(53, ' ');
    EXPECT_EQ(images.HistoryCount(), 5);
    EXPECT_EQ(images.StateNames(kResultSide).back(), name);
    EXPECT_EQ(images.ResultStyleName, name);
    EXPECT_EQ(window.status, name + "   ");
    EXPECT_FALSE(state.Busy);
    EXPECT_FALSE(state.SilentRunPending);
    EXPECT_FALSE(images.ResultIsCopy);
    EXPECT_EQ(window.disarmed, 1);
    EXPECT_EQ(window.zoom, 37);  // the zoom is back where it was
    // The run first sets the zoom to 100, then puts back the 37 it found.
    EXPECT_EQ(window.zooms.front(), 100);
    EXPECT_EQ(window.centred, 1);  // style 14 does not centre before; Finalize centres once
    // Requested because the batch window is hidden.
    EXPECT_EQ(window.parametersRequested, 1);
    EXPECT_EQ(images.ResultSize, (PictureSize{6, 4}));
}

TEST_F(Run, NoEffectStyleAppliesSoftenEdges) {
    parameters.Finishing().SoftenEdges = true;
    EXPECT_TRUE(MakeRun().Timer1Timer());
    Bitmap24 expected = images.Source;
    // The expectation applies the same soften step to the source directly.
    SoftenImage(expected);
    EXPECT_EQ(images.Result, expected);
    EXPECT_NE(images.Result, images.Source);
}

TEST_F(Run, TextureWithoutAPaperIsAnErrorAndTheRunEndsThere) {
    parameters.Finishing().Texture = true;
    const Bitmap24 before = images.Result;
    DrawingRun run = MakeRun();
    // Texture is on but the session has no tile, so the run throws. History, the result and the
    // Busy flag are all left as they were at the throw.
    EXPECT_THROW(run.Timer1Timer(), Error);
    EXPECT_EQ(images.HistoryCount(), 4);  // no push after an error
    EXPECT_TRUE(state.Busy);              // the idle handler clears it later
    EXPECT_EQ(images.Result, before);
}

TEST_F(Run, TooWideAPictureEndsTheRunWithTheLimitError) {
    // A row of kMaxRowPixels pixels, with soften edges on, makes the run throw the limit error.
    images.TakeNewPicture(Bitmap24(kMaxRowPixels, 1));
    parameters.Finishing().SoftenEdges = true;
    DrawingRun run = MakeRun();
    EXPECT_THROW(run.Timer1Timer(), ImageLimitError);
    EXPECT_EQ(images.HistoryCount(), 6);
}

TEST_F(Run, CodeOutsideTheTableDrawsNothingButStillPushes) {
    // Code 29 has no style method, yet the run still pushes the unchanged result. Row 34 stays
    // selected, so its name is shown.
    parameters.SelectStyleCode(29);
    const Bitmap24 before = images.Result;
    state.SilentRunPending = true;
    EXPECT_TRUE(MakeRun().Timer1Timer());
    EXPECT_EQ(images.Result, before);
    EXPECT_EQ(images.HistoryCount(), 5);
    EXPECT_FALSE(state.SilentRunPending);
    EXPECT_FALSE(state.Busy);
    EXPECT_EQ(window.status, "Frame, texture and text only" + std::string(53, ' ') + "   ");
    EXPECT_EQ(StyleMethodFor(-1), nullptr);
    EXPECT_EQ(StyleMethodFor(14), &ProcessNoFilter);
}

TEST_F(Run, FinalizeCopiesTheCentreOfALargerResult) {
    // A 10 x 8 result over a 6 x 4 source is offset by (10 − 6) / 2 = 2 and (8 − 4) / 2 = 2, so
    // the centre is copied.
    images.Result = Picture(10, 8, 5);
    DrawingRun run = MakeRun();
    state.Busy = true;
    run.Finalize();
    ASSERT_EQ(images.Result.Width(), 6);
    ASSERT_EQ(images.Result.Height(), 4);
    const Bitmap24 big = Picture(10, 8, 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(images.Result.Pixel(x, y), big.Pixel(x + 2, y + 2));
    EXPECT_FALSE(state.Busy);
    EXPECT_EQ(images.ResultSize, (PictureSize{6, 4}));
}

TEST_F(Run, FinalizeStretchesOddSizesByOnePixel) {
    images.TakeNewPicture(Picture(5, 3, 6));
    DrawingRun run = MakeRun();
    // For a 5 x 3 source, result pixel x reads x × 4 / 5 and y reads y × 2 / 3. For example, (4,
    // 2) reads (3, 1).
    run.Finalize();
    // The source rectangle (0, 0, 4, 2) is stretched onto 5 x 3.
    const Bitmap24 original = Picture(5, 3, 6);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(images.Result.Pixel(x, y), original.Pixel(x * 4 / 5, y * 2 / 3))
                << x << "," << y;
}

TEST_F(Run, FinalizeKeepsAOnePixelPicture) {
    images.TakeNewPicture(Picture(1, 1, 7));
    DrawingRun run = MakeRun();
    run.Finalize();
    EXPECT_EQ(images.Result, Picture(1, 1, 7));
    images.TakeNewPicture(Picture(1, 3, 8));
    // A one-pixel width is used whole. The odd height of 3 maps rows 0, 1 and 2 to 0, 0 and 1.
    run.Finalize();
    // One pixel wide: the whole column is used; 3 rows odd: rows 0, 0, 1.
    const Bitmap24 original = Picture(1, 3, 8);
    EXPECT_EQ(images.Result.Pixel(0, 0), original.Pixel(0, 0));
    EXPECT_EQ(images.Result.Pixel(0, 1), original.Pixel(0, 0));
    EXPECT_EQ(images.Result.Pixel(0, 2), original.Pixel(0, 1));
}

TEST_F(Run, StopRequestShortCutsFinalize) {
    images.Result = Picture(3, 3, 5);
    state.Busy = true;
    state.StopRequested = true;
    parameters.Finishing().AddText = true;
    FakeText fakeText;
    text = &fakeText;
    DrawingRun run = MakeRun();
    // With a stop pending, Finalize keeps the 3 x 3 picture but still records the source size. It
    // clears Busy, restores the cursor and menus, and skips the text step and the parameters
    // window.
    run.Finalize();
    EXPECT_EQ(images.Result, Picture(3, 3, 5));  // partly drawn picture kept as it is
    EXPECT_EQ(images.ResultSize, (PictureSize{6, 4}));
    EXPECT_FALSE(state.Busy);
    EXPECT_EQ(window.restored, 1);
    EXPECT_EQ(window.parametersRequested, 0);
}

// A host where the user confirms the stop question at the first event processing;
// it notes whether the window had shown the running state before each report.
class StoppingHost : public Host {
  public:
    StoppingHost(RunState& state, const RecordingWindow& window) : state_(state), window_(window) {}
    void ProcessEvents() override {
        ++processed;
        // Setting the flag during event processing stands for the user confirming the stop
        // question.
        if (stopAtFirst) state_.StopRequested = true;
    }
    void ShowProgress(const ProgressEvent&) override {
        ++reports;
        // Counts reports that arrived before the window was told the run started; the test expects
        // none.
        if (window_.runStarting == 0) ++reportsBeforeStart;
    }
    bool stopAtFirst = false;
    int processed = 0, reports = 0, reportsBeforeStart = 0;

  private:
    RunState& state_;
    const RecordingWindow& window_;
};

TEST_F(Run, RunningStateShownBeforeTheFirstReportAndStoppedRunSaysSo) {
    images.TakeNewPicture(Picture(40, 30, 7));
    // Style code 1 on a 40 x 30 picture makes the run process events and report progress.
    parameters.SelectStyleCode(1);
    const std::string name = parameters.StyleBoxText();
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "complete");
        RecordingWindow seen;
        StoppingHost stopping(state, seen);
        stopping.stopAtFirst = stop;
        // The state is reset each time round because the stopping host writes to this same object.
        state = RunState{};
        DrawingSession session{images, parameters, state, stopping, seen, rng};
        EXPECT_TRUE(DrawingRun(session).Timer1Timer());
        EXPECT_GT(stopping.processed, 0);
        EXPECT_GT(stopping.reports, 0);
        EXPECT_EQ(seen.runStarting, 1);
        EXPECT_EQ(seen.runEnded, 1);
        EXPECT_EQ(stopping.reportsBeforeStart, 0);
        // A stopped run puts kStoppedMark between the name and the three spaces in the status
        // only.
        EXPECT_EQ(seen.status, name + (stop ? std::string(kStoppedMark) : std::string()) + "   ");
        // The history and the style name stay those of the style.
        EXPECT_EQ(images.ResultStyleName, name);
    }
}

TEST_F(Run, FrameAndTextGoThroughTheirFinishers) {
    FakeFrames fakeFrames;
    FakeText fakeText;
    frames = &fakeFrames;
    text = &fakeText;
    // A visible batch window keeps the run from requesting the parameters window.
    window.batchVisible = true;
    DrawingRun run = MakeRun();
    // With frame and text off, Finalize leaves the source unchanged and never calls AfterCanvas.
    run.Finalize();  // frame and text off: neither is asked
    EXPECT_EQ(fakeFrames.after, 0);
    EXPECT_EQ(images.Result, images.Source);

    parameters.Finishing().AddFrame = true;
    parameters.Finishing().AddText = true;
    parameters.Finishing().FrameFillColour = Rgb{9, 9, 9};
    images.Result = images.Source;
    run.Finalize();
    // The 6 x 4 source plus a margin of 10 on each side gives 16 x 14.
    EXPECT_EQ(fakeFrames.canvasSize, (PictureSize{16, 14}));
    EXPECT_EQ(fakeFrames.after, 1);
    EXPECT_EQ(images.ResultSize, (PictureSize{16, 14}));
    EXPECT_EQ(images.Result.Pixel(0, 0), (Rgb{1, 2, 3}));  // the text step ran last
    // The frame fill is at (4, 4) and the picture starts at (5, 5). The text mark at (0, 0) shows
    // that text ran after the frame.
    EXPECT_EQ(images.Result.Pixel(4, 4), (Rgb{9, 9, 9}));
    EXPECT_EQ(images.Result.Pixel(5, 5), images.Source.Pixel(0, 0));
    EXPECT_EQ(window.parametersRequested, 0);  // the batch window is visible
}

TEST_F(Run, EffectContextCarriesTheSelectedSlots) {
    parameters.SelectRow(12);  // StyleCode 5
    parameters.SetSlot(2, 77);
    DrawingRun run = MakeRun();
    const EffectContext context = run.MakeEffectContext();
    // Style 5's factory slots, with slot 2 changed to 77.
    EXPECT_EQ(context.Slots, (std::array<int, 5>{35, 255, 77, 140, 0}));
    EXPECT_EQ(context.SourceWidth, 6);
    EXPECT_EQ(&context.Rng, &rng);
}

}  // namespace
}  // namespace vm
