// The script runner: a script's run equals its steps done by hand, the finishing pass,
// stopping and the errors of hand-edited files.
#include "engine/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPictures.h"
#include "core/ColourTone.h"
#include "core/Resample.h"
#include "engine/Document.h"
#include "engine/DrawingRun.h"
#include "engine/SilentMode.h"
#include "engine/StyleCatalogue.h"

namespace vm {
namespace {

using vm::testing::Picture;

struct TestDocument {
    // Members start in the order they are declared, so codec already exists when document is built
    // with it. The fixed default seed makes two TestDocuments draw alike.
    explicit TestDocument(uint32_t seed = 4711) : document(codec) {
        const HeadlessResources resources = DefaultHeadlessResources();
        document.Resources = resources;
        document.TextureSheet = resources.TextureSheet;
        document.Rng.SetSeed(seed);
        // The source and the result start as the same 48 x 36 picture.
        document.Images.StartWith(Picture(48, 36, 1), Picture(48, 36, 1));
    }
    LosslessStateCodec codec;
    Document document;
};

// A grid with the given rows (caption, five numbers, code) from row 1 down.
ScriptGrid Script(const std::vector<std::vector<std::string>>& rows) {
    ScriptGrid grid;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kScriptColumns; ++c)
            grid.SetCell(c, static_cast<int>(r) + 1, rows[r][static_cast<size_t>(c)]);
    return grid;
}

std::vector<std::string> Step(int code, std::vector<std::string> numbers = {}) {
    // The numbers are padded to five, giving seven cells: caption, five numbers and code.
    numbers.resize(5);
    std::vector<std::string> row = {"step"};
    row.insert(row.end(), numbers.begin(), numbers.end());
    row.push_back(std::to_string(code));
    return row;
}

// What a user does by hand for a style step: choose the style, move the sliders, "Draw!"
// (code -1: with the row already selected).
void DrawByHand(Document& d, int code, std::vector<std::pair<int, int32_t>> slots = {}) {
    // A code of -1 skips choosing the style, so the run draws with whatever row is already
    // selected.
    if (code >= 0) d.Parameters.SelectRow(RowForStyleCode(code));
    for (auto [slot, value] : slots) d.Parameters.SetSlot(slot, value);
    // The texture tile follows the finishing options and is picked before the run.
    d.ChooseTextureTile(d.Parameters.Finishing().EffectiveTextureIndex());
    HeadlessHost host;
    HeadlessWindowSide window;
    DrawingRun run(d.MakeDrawingSession(host, window));
    // ASSERT in a void helper ends only this helper when it fails, not the calling test.
    ASSERT_TRUE(run.Timer1Timer());
}

Bitmap24 Stretched(const Bitmap24& image, int w, int h) {
    Bitmap24 out(w, h);
    StretchBilinear(image, out);
    return out;
}

void ExpectSameDocuments(const Document& a, const Document& b) {
    EXPECT_TRUE(a.Images.Source == b.Images.Source) << "source";
    EXPECT_TRUE(a.Images.Result == b.Images.Result) << "result";
    EXPECT_EQ(a.Images.SourceSize, b.Images.SourceSize);
    EXPECT_EQ(a.Images.ResultSize, b.Images.ResultSize);
    EXPECT_EQ(a.Images.HistoryCount(), b.Images.HistoryCount());
    EXPECT_EQ(a.Parameters.SelectedRow(), b.Parameters.SelectedRow());
    EXPECT_EQ(a.Parameters.CurrentParameters(), b.Parameters.CurrentParameters());
}

// Both pictures as each step starts, and once more at the end.
struct Snapshot {
    Bitmap24 Source, Result;
    bool operator==(const Snapshot&) const = default;
};

// Draws each step through HeadlessScriptHost on the same document. When each step starts, it
// records the row, the progress and a snapshot of both pictures.
class RecordingHost final : public ScriptRunHost {
  public:
    explicit RecordingHost(Document& d) : document_(d) {}
    void DrawAndWait() override {
        HeadlessHost host;
        HeadlessWindowSide window;
        HeadlessScriptHost(document_, host, window).DrawAndWait();
    }
    void StepStarted(int row, int done, int total) override {
        rows.push_back(row);
        progress.push_back({done, total});
        snapshots.push_back({document_.Images.Source, document_.Images.Result});
    }
    std::vector<int> rows;
    std::vector<std::pair<int, int>> progress;
    std::vector<Snapshot> snapshots;

  private:
    Document& document_;
};

TEST(ScriptRunner, ARunEqualsItsStepsDoneByHand) {
    ScriptGrid grid = Script({
        Step(0, {"3", "", "", "", ""}),  // pencil sketch, slot 0 moved
        Step(kScriptStoreLeft),
        Step(kScriptSwap),
        Step(kScriptResizeLeft, {"40", "30"}),
        Step(kScriptAutoContrast),
        Step(kScriptInvert),
        Step(kScriptRotateRight),
        Step(kScriptRetrieveRight),
        Step(19),  // sepia with its stored values
        Step(kScriptStoreRight),
        Step(kScriptResizeRight, {"20", "16"}),
        Step(150),  // no command: skipped
        Step(kScriptRotateLeft),
        Step(kScriptRetrieveLeft),
        Step(kScriptRestoreSource),
    });
    // Row 17 has a caption but no code, so it is not a step, and nothing follows it.
    grid.SetCell(0, 17, "an empty code: no step");
    TestDocument scripted;
    Document& s = scripted.document;
    RecordingHost host(s);
    HeadlessWindowSide window;
    ScriptRunner runner;
    const ScriptRunResult result =
        runner.Run(grid, {s.Images, s.Parameters, s.State, window, host});
    EXPECT_EQ(result.Outcome, ScriptOutcome::Finished) << result.Message;
    // The count is 15 because the row with the skipped code 150 still counts as a step.
    EXPECT_EQ(result.StepsRun, 15);
    EXPECT_EQ(host.rows, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    // When the last step starts, 14 of the 15 are done.
    EXPECT_EQ(host.progress.back(), (std::pair<int, int>{14, 15}));
    // One more snapshot after the run, matching the final snap() of the manual replay.
    host.snapshots.push_back({s.Images.Source, s.Images.Result});

    TestDocument manual;
    Document& d = manual.document;
    std::vector<Snapshot> snapshots;
    const auto snap = [&] { snapshots.push_back({d.Images.Source, d.Images.Result}); };
    const Bitmap24 start = d.Images.Source;
    // Each snap() here stands for one StepStarted in the scripted run: the state before steps 1 to
    // 15 in order, then the end.
    snap();
    DrawByHand(d, 0, {{0, 3}});
    snap();
    // Store left copies the source and adds no history entry.
    Bitmap24 stored = d.Images.Source;
    snap();
    d.Images.Swap();
    snap();
    // Resize left stretches the source bilinearly to 40 x 30 and adds one source history entry.
    d.Images.Source = Stretched(d.Images.Source, 40, 30);
    d.Images.RefreshSizes();
    d.Images.SaveToHistory(kSourceSide);
    snap();
    // Auto contrast is these two calls on the source, with these numbers, then one history entry.
    EqualiseChannels(d.Images.Source, 0.23f);
    LocalContrast5(d.Images.Source, d.Images.Source, 25);
    d.Images.SaveToHistory(kSourceSide);
    snap();
    // Invert acts on both pictures and records a history entry for each.
    InvertImage(d.Images.Source);
    InvertImage(d.Images.Result);
    d.Images.SaveToHistory(kSourceSide);
    d.Images.SaveToHistory(kResultSide);
    snap();
    // Rotate right turns both pictures a quarter turn and adds no history entry. The sizes are
    // refreshed because width and height swap.
    RotateQuarterInPlace(d.Images.Source, 90);
    RotateQuarterInPlace(d.Images.Result, 90);
    d.Images.RefreshSizes();
    snap();
    // Retrieve to right puts the stored copy, the source taken at step 2, into the result.
    d.Images.Result = stored;
    d.Images.SaveToHistory(kResultSide);
    snap();
    DrawByHand(d, 19);
    snap();
    // Store right replaces the stored copy with the result drawn in step 9.
    stored = d.Images.Result;
    snap();
    d.Images.Result = Stretched(d.Images.Result, 20, 16);
    d.Images.RefreshSizes();
    d.Images.SaveToHistory(kResultSide);
    snap();
    snap();  // the skipped row
    RotateQuarterInPlace(d.Images.Source, -90);
    RotateQuarterInPlace(d.Images.Result, -90);
    snap();
    // Retrieve to left puts the result stored at step 10 into the source.
    d.Images.Source = stored;
    d.Images.SaveToHistory(kSourceSide);
    snap();
    // The Restore source step sets the start picture as the source.
    d.Images.Source = start;
    d.Images.SaveToHistory(kSourceSide);
    // The end: the source panel shows the start source again.
    d.Images.Source = start;
    d.Images.RefreshSizes();
    d.Images.SaveToHistory(kSourceSide);
    snap();

    ASSERT_EQ(host.snapshots.size(), snapshots.size());
    for (size_t i = 0; i < snapshots.size(); ++i)
        EXPECT_TRUE(host.snapshots[i] == snapshots[i]) << "before step " << i + 1;
    // The documents must also agree on sizes, history counts, the selected row and the parameters.
    ExpectSameDocuments(s, d);
    EXPECT_EQ(s.Images.Result.Width(), 16);  // turned back after 20 x 16
}

TEST(ScriptRunner, OnlyASwapExchangesThePanelsAndRestoresTheSource) {
    TestDocument t;
    Document& d = t.document;
    d.Images.Result = Picture(30, 20, 2);
    d.Images.RefreshSizes();
    const Bitmap24 source = d.Images.Source;
    const Bitmap24 result = d.Images.Result;
    // The grid holds only one swap. After the run the source is set back to the start picture, and
    // the result keeps the old source.
    RunScriptHeadless(Script({Step(kScriptSwap)}), d);
    EXPECT_TRUE(d.Images.Source == source);
    EXPECT_TRUE(d.Images.Result == source);  // the old source, swapped over
    EXPECT_FALSE(d.Images.Result == result);
}

// Frame and texture are left out of both steps and added once, by "no effect" drawn on
// the final picture; the options are ticked again afterwards.
TEST(ScriptRunner, TheFinishingPassFramesTheFinalPictureOnce) {
    const ScriptGrid grid = Script({Step(19), Step(kScriptInvert), Step(12)});
    TestDocument scripted;
    scripted.document.Parameters.Finishing().AddFrame = true;
    scripted.document.Parameters.Finishing().Texture = true;
    ASSERT_EQ(RunScriptHeadless(grid, scripted.document).Outcome, ScriptOutcome::Finished);
    // Frame and texture are ticked again after the run, and "no effect" is left as the selected
    // style.
    EXPECT_TRUE(scripted.document.Parameters.Finishing().AddFrame);
    EXPECT_TRUE(scripted.document.Parameters.Finishing().Texture);
    EXPECT_EQ(scripted.document.Parameters.StyleCode(), kNoEffectStyleCode);

    TestDocument manual;
    Document& d = manual.document;
    const Bitmap24 start = d.Images.Source;
    // By hand, both styles are drawn with frame and texture off, as the run leaves them out; only
    // the final pass has them on.
    DrawByHand(d, 19);
    InvertImage(d.Images.Source);
    InvertImage(d.Images.Result);
    d.Images.SaveToHistory(kSourceSide);
    d.Images.SaveToHistory(kResultSide);
    DrawByHand(d, 12);
    // The swap moves the last result into the source, so "no effect" draws on the final picture.
    d.Images.Swap();
    d.Parameters.Finishing().AddFrame = true;
    d.Parameters.Finishing().Texture = true;
    d.Parameters.SelectRow(kNoEffectRow);
    DrawByHand(d, -1);
    // The run ends by showing the start source again, with its own history entry.
    d.Images.Source = start;
    d.Images.RefreshSizes();
    d.Images.SaveToHistory(kSourceSide);

    ExpectSameDocuments(scripted.document, d);
    EXPECT_EQ(d.Images.Result.Width(), 48 + 150);  // one frame, not three
}

// A host that asks to stop at a chosen moment, as Escape does.
class StoppingHost final : public ScriptRunHost {
  public:
    // Sets StopRequested after the chosen draw or event. The counters start from 1, so -1 never
    // stops anything.
    StoppingHost(Document& d, int stopAtDraw, int stopAtEvent)
        : document_(d), stopAtDraw_(stopAtDraw), stopAtEvent_(stopAtEvent) {}
    void DrawAndWait() override {
        HeadlessHost host;
        HeadlessWindowSide window;
        HeadlessScriptHost(document_, host, window).DrawAndWait();
        if (++draws == stopAtDraw_) document_.State.StopRequested = true;
    }
    void ProcessEvents() override {
        if (++events == stopAtEvent_) document_.State.StopRequested = true;
    }
    void EndScriptRun() override { ended = true; }
    int draws = 0, events = 0;
    bool ended = false;

  private:
    Document& document_;
    int stopAtDraw_, stopAtEvent_;
};

TEST(ScriptRunner, AStopSkipsTheRestTheFinishingPassAndTheRestore) {
    const ScriptGrid grid = Script({Step(19), Step(kScriptInvert), Step(12), Step(kScriptSwap)});
    struct Case {
        const char* when;
        int stopAtDraw, stopAtEvent;
        int stepsRun;
    };
    // Events: 1 at the start, then per style step one before "Draw!" and one after each step.
    const Case cases[] = {{"during the first drawing run", 1, -1, 0},
                          {"Escape between the invert and the next step", -1, 4, 2}};
    // In the second case, event 1 comes at the start, event 2 before drawing style 19, event 3
    // after that step and event 4 after the invert, so two steps have run.
    for (const Case& c : cases) {
        TestDocument t;
        Document& d = t.document;
        d.Parameters.Finishing().AddFrame = true;
        const Bitmap24 start = d.Images.Source;
        StoppingHost host(d, c.stopAtDraw, c.stopAtEvent);
        HeadlessWindowSide window;
        ScriptRunner runner;
        const ScriptRunResult result =
            runner.Run(grid, {d.Images, d.Parameters, d.State, window, host});
        EXPECT_EQ(result.Outcome, ScriptOutcome::Stopped) << c.when;
        EXPECT_EQ(result.StepsRun, c.stepsRun) << c.when;
        // Only the first style is drawn in both cases, so there is neither a second style nor a
        // finishing pass.
        EXPECT_EQ(host.draws, 1) << c.when << ": no second style, no finishing pass";
        EXPECT_TRUE(host.ended) << c.when;
        EXPECT_TRUE(d.Parameters.Finishing().AddFrame) << c.when << ": ticked again";
        // A width of 48 shows that no frame was added.
        EXPECT_EQ(d.Images.Result.Width(), 48) << c.when << ": no frame was drawn";
        if (c.stepsRun == 2) {
            Bitmap24 inverted = start;
            InvertImage(inverted);
            // No restore after a stop, so the source is still the inverted start picture.
            EXPECT_TRUE(d.Images.Source == inverted) << "the start source was not restored";
        }
    }
}

TEST(ScriptRunner, ANumberThatIsNoIntegerEndsTheRunNamingTheRow) {
    struct Case {
        std::vector<std::string> row;
        std::string message;
    };
    // Row 1 holds the invert, so the faulty row is row 2. The numbers start at grid column 1, so
    // "x7" is in column 3. Empty style numbers pass, but a resize needs both of its numbers. "1o1"
    // has a letter o.
    const Case cases[] = {
        {Step(0, {"3", "", "x7", "", ""}), "row 2, column 3: \"x7\" is not a decimal integer"},
        {Step(kScriptResizeLeft, {"40", ""}), "row 2, column 2: \"\" is not a decimal integer"},
        {{"step", "", "", "", "", "", "1o1"}, "row 2, the command code: \"1o1\""},
    };
    for (const Case& c : cases) {
        TestDocument t;
        Document& d = t.document;
        d.Parameters.Finishing().Texture = true;
        const ParameterSet before = d.Parameters.CurrentParameters()[0];
        const ScriptRunResult result =
            RunScriptHeadless(Script({Step(kScriptInvert), c.row, Step(kScriptSwap)}), d);
        EXPECT_EQ(result.Outcome, ScriptOutcome::Failed);
        EXPECT_NE(result.Message.find(c.message), std::string::npos) << result.Message;
        // Only the invert in row 1 ran, and the swap in row 3 never did.
        EXPECT_EQ(result.StepsRun, 1);
        // The row is checked before any slider is set, so the valid "3" for slot 0 is not applied
        // either.
        EXPECT_EQ(d.Parameters.CurrentParameters()[0], before) << "no slider half set";
        EXPECT_TRUE(d.Parameters.Finishing().Texture);
    }
}

TEST(ScriptRunner, StyleStepsSetTheirSlidersLikeTheWindow) {
    // Slot 4 is set before slot 3, so a saved pair of the ordered styles replays as saved,
    // whatever the values were before; values beyond a slider are clamped by it.
    const int code = 10;
    ASSERT_TRUE(StyleFactsFor(code).OrderedSizes);
    const SlotFacts& s3 = StyleFactsFor(code).Slots[3];
    const SlotFacts& s4 = StyleFactsFor(code).Slots[4];
    TestDocument t;
    Document& d = t.document;
    d.Parameters.SelectStyleCode(code);
    d.Parameters.SetSlot(4, s4.Minimum);
    d.Parameters.SetSlot(3, s3.Minimum);
    // high3 is no greater than slot 4's maximum, so it fits the pair once slot 4 is set first.
    const int32_t high3 = std::min(s3.Maximum, s4.Maximum);
    // Slot 4 is given its maximum plus 1000, which the slider clamps to its maximum.
    RunScriptHeadless(Script({Step(code, {"", "", "", std::to_string(high3),
                                          std::to_string(s4.Maximum + 1000)})}),
                      d);
    EXPECT_EQ(d.Parameters.CurrentParameters()[code][3], high3);
    EXPECT_EQ(d.Parameters.CurrentParameters()[code][4], s4.Maximum);

    // A code without a list row keeps the style and sets its sliders.
    TestDocument u;
    u.document.Parameters.SelectStyleCode(0);
    const int32_t max0 = StyleFactsFor(0).Slots[0].Maximum;
    // Code -5 has no list row, and slot 0 is given one more than its maximum, which is clamped.
    RunScriptHeadless(Script({Step(-5, {std::to_string(max0 + 1)})}), u.document);
    EXPECT_EQ(u.document.Parameters.StyleCode(), 0);
    EXPECT_EQ(u.document.Parameters.CurrentParameters()[0][0], max0);
}

}  // namespace
}  // namespace vm
