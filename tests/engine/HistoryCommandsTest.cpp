/*
 * Tests the undo, redo and swap commands on WorkingImages, with a recording window standing in for
 * the interface. Each command is refused while a run is busy and then leaves pictures, history and
 * the stop flag alone. Otherwise undo and redo request a stop, keep the zoom, and report the shown
 * state's style name, the status line and whether undo and redo remain possible. Swap moves the
 * result into the source, clears the style label and adds two history states.
 */
#include "engine/HistoryCommands.h"

#include <gtest/gtest.h>

#include "TestPictures.h"

namespace vm {
namespace {

using vm::testing::Picture;

class Window : public WindowSide {
  public:
    // Zoom starts at 42, so a command that reset it would be caught.
    int ZoomPosition() const override { return zoom; }
    void SetZoomPosition(int position) override { zoom = position; }
    void ShowStatusLabel(const std::string& text) override { label = text; }
    void ShowStatusLine(const std::string& text) override { line = text; }
    void UndoRedoChanged(bool u, bool r) override { undo = u, redo = r; }
    int zoom = 42;
    std::string label = "unchanged", line;
    bool undo = false, redo = false;
};

class Commands : public ::testing::Test {
  protected:
    void SetUp() override {
        // StartWith, TakeNewPicture and SaveToHistory together leave five history states, which
        // the busy test checks.
        images.StartWith(Picture(4, 2, 1), Picture(4, 2, 2));
        images.SourceName = "photo.jpg";
        images.TakeNewPicture(Picture(4, 2, 3));
        images.Result = Picture(4, 2, 4);
        images.ResultIsCopy = false;
        images.SaveToHistory(kResultSide, "Cartoon 1");
        images.ResultStyleName = "Cartoon 1";
    }
    LosslessStateCodec codec;
    WorkingImages images{codec};
    RunState state;
    Window window;
};

TEST_F(Commands, RefusedWhileBusy) {
    state.Busy = true;
    EXPECT_FALSE(UndoCommand(images, state, window));
    EXPECT_FALSE(RedoCommand(images, state, window));
    EXPECT_FALSE(SwapCommand(images, state, window));
    EXPECT_EQ(images.HistoryCount(), 5);
    EXPECT_EQ(images.Result, Picture(4, 2, 4));
    EXPECT_FALSE(state.StopRequested);
}

TEST_F(Commands, UndoAndRedoKeepTheZoomAndShowTheNames) {
    ASSERT_TRUE(UndoCommand(images, state, window));
    EXPECT_TRUE(state.StopRequested);
    EXPECT_EQ(window.zoom, 42);
    // The label is the shown state's style name plus three spaces. After undo the state has no
    // name, so only the spaces remain.
    EXPECT_EQ(window.label, "   ");
    EXPECT_EQ(window.line, "photo.jpg - 4x2 - 300 dpi");
    EXPECT_TRUE(window.undo);
    EXPECT_TRUE(window.redo);
    ASSERT_TRUE(RedoCommand(images, state, window));
    EXPECT_EQ(window.label, "Cartoon 1   ");
    EXPECT_FALSE(window.redo);
}

TEST_F(Commands, SwapEmptiesTheStyleLabel) {
    ASSERT_TRUE(SwapCommand(images, state, window));
    EXPECT_EQ(images.Source, Picture(4, 2, 4));
    EXPECT_EQ(window.label, "");
    EXPECT_EQ(window.zoom, 42);
    // Swap adds two states, going from 5 to 7, while the source keeps its file name.
    EXPECT_EQ(images.HistoryCount(), 7);
    EXPECT_EQ(images.SourceName, "photo.jpg");
}

TEST(StatusLine, NameSizeAndDensity) {
    LosslessStateCodec codec;
    WorkingImages images(codec);
    images.SourceName = "photo.jpg";
    images.SourceSize = {1024, 768};
    EXPECT_EQ(SourceStatusLine(images), "photo.jpg - 1024x768 - 300 dpi");
}

}  // namespace
}  // namespace vm
