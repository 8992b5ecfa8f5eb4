#include "engine/WorkingImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "TestPictures.h"
#include "core/Errors.h"

namespace vm {
namespace {

using vm::testing::Picture;

class History : public ::testing::Test {
  protected:
    void SetUp() override { images.StartWith(Picture(6, 4, 1), Picture(6, 4, 2)); }
    // A drawing run's end: the result replaced and pushed under the style's name.
    void Draw(uint32_t seed, const std::string& style) {
        images.Result = Picture(images.Source.Width(), images.Source.Height(), seed);
        images.ResultIsCopy = false;
        images.SaveToHistory(kResultSide, style);
        images.ResultStyleName = style;
    }
    void Load(uint32_t seed, int w = 5, int h = 3) { images.TakeNewPicture(Picture(w, h, seed)); }

    LosslessStateCodec codec;
    WorkingImages images{codec};
};

TEST_F(History, StartUpPushesTwoStatesWithUndoAndRedoOff) {
    EXPECT_EQ(images.HistoryCount(), 2);
    EXPECT_EQ(images.HistorySide(1), kSourceSide);
    EXPECT_EQ(images.HistorySide(2), kResultSide);
    EXPECT_FALSE(images.UndoEnabled());
    EXPECT_FALSE(images.RedoEnabled());
    EXPECT_EQ(images.SourceMeanColour, ComputeMeanColour(Picture(6, 4, 1)));
}

TEST_F(History, LoadDrawUndoRedo) {
    Load(10);
    Draw(11, "Pencil sketch 1");
    EXPECT_TRUE(images.UndoEnabled());
    EXPECT_EQ(images.Undo(), kResultSide);
    EXPECT_EQ(images.Result, Picture(5, 3, 10));  // the copy of the source
    EXPECT_EQ(images.ResultStyleName, "");
    EXPECT_TRUE(images.RedoEnabled());
    EXPECT_EQ(images.Redo(), kResultSide);
    EXPECT_EQ(images.Result, Picture(5, 3, 11));
    EXPECT_EQ(images.ResultStyleName, "Pencil sketch 1");
    EXPECT_FALSE(images.RedoEnabled());
}

TEST_F(History, DrawingAgainAfterUndoKillsRedo) {
    Load(10);
    Draw(11, "A");
    images.Undo();
    Draw(12, "B");
    EXPECT_FALSE(images.RedoEnabled());
    EXPECT_EQ(images.Redo(), 0);
    EXPECT_EQ(images.Result, Picture(5, 3, 12));
    images.Undo();
    EXPECT_EQ(images.Result, Picture(5, 3, 10));
    EXPECT_EQ(images.StateNames(kResultSide), (std::vector<std::string>{"", "", "B"}));
}

TEST_F(History, TwoLoadsUndoneInOrder) {
    Load(10, 5, 3);
    Load(20, 7, 2);
    EXPECT_EQ(images.Undo(), kResultSide);
    EXPECT_EQ(images.Result, Picture(5, 3, 10));  // the first picture's result copy
    EXPECT_EQ(images.Source, Picture(7, 2, 20));
    EXPECT_EQ(images.Undo(), kSourceSide);
    EXPECT_EQ(images.Source, Picture(5, 3, 10));  // then the first picture's source
    EXPECT_EQ(images.SourceSize, (PictureSize{5, 3}));
    EXPECT_EQ(images.SourceMeanColour, ComputeMeanColour(Picture(5, 3, 10)));
    EXPECT_EQ(images.HistoryCount(), 4);
}

TEST_F(History, SwapTwice) {
    Load(10);
    Draw(11, "A");
    const int before = images.HistoryCount();
    images.Swap();
    EXPECT_EQ(images.Source, Picture(5, 3, 11));
    EXPECT_EQ(images.Result, Picture(5, 3, 10));
    images.Swap();
    EXPECT_EQ(images.Source, Picture(5, 3, 10));
    EXPECT_EQ(images.Result, Picture(5, 3, 11));
    EXPECT_EQ(images.HistoryCount(), before + 4);
    EXPECT_TRUE(images.ResultIsCopy);
    EXPECT_EQ(images.ResultStyleName, "");
}

TEST_F(History, UndoStopsAtTheStartUpStates) {
    Draw(11, "A");
    EXPECT_TRUE(images.UndoEnabled());
    images.Undo();
    EXPECT_EQ(images.HistoryCount(), 2);
    EXPECT_FALSE(images.UndoEnabled());
    // The routine itself at the bottom shows the same state again.
    EXPECT_EQ(images.Undo(), kResultSide);
    EXPECT_EQ(images.HistoryCount(), 2);
    EXPECT_EQ(images.Result, Picture(6, 4, 2));
}

TEST_F(History, The511thPushDropsStateOne) {
    for (uint32_t i = 0; i < 508; ++i) Draw(100 + i, "s");
    EXPECT_EQ(images.HistoryCount(), 510);
    Draw(999, "last");
    EXPECT_EQ(images.HistoryCount(), 510);
    EXPECT_EQ(images.HistorySide(1), kResultSide);  // the start-up source state went
    EXPECT_EQ(images.StateCount(kSourceSide), 0);
    EXPECT_EQ(images.StateCount(kResultSide), 510);
    EXPECT_EQ(images.HistorySide(511), 0);
}

// The oldest state being the only state of its picture: after it is dropped, a
// later change of that picture must still undo to the picture before the change.
TEST_F(History, UndoAfterTheOnlySourceStateWasDropped) {
    for (uint32_t i = 0; i < 510; ++i) Draw(100 + i, "s");  // drops the start-up source
    ASSERT_EQ(images.StateCount(kSourceSide), 0);
    const Bitmap24 sourceBefore = images.Source;
    images.Source = Picture(6, 4, 77);  // a source tool changes the source
    images.SaveToHistory(kSourceSide);
    EXPECT_EQ(images.Undo(), kSourceSide);
    EXPECT_EQ(images.Source, sourceBefore);
    EXPECT_EQ(images.Undo(), kResultSide);  // and undo goes on through the drawings
    EXPECT_EQ(images.Result, Picture(6, 4, 100 + 508));
    EXPECT_EQ(images.Redo(), kResultSide);
    EXPECT_EQ(images.Redo(), kSourceSide);
    EXPECT_EQ(images.Source, Picture(6, 4, 77));
}

// A side whose oldest remaining state lies deep in the history must not block undo.
TEST_F(History, UndoPassesASideWhoseEarlierStatesWereDropped) {
    images.Source = Picture(6, 4, 50);
    images.SaveToHistory(kSourceSide);  // states: S0 R0 S1
    for (uint32_t i = 0; i < 508; ++i) Draw(100 + i, "s");
    images.Source = Picture(6, 4, 60);
    images.SaveToHistory(kSourceSide);  // drops S0 and then R0; S1 is the oldest source state
    ASSERT_EQ(images.HistorySide(1), kSourceSide);
    Draw(900, "x");  // drops S1: the source side keeps only S2
    ASSERT_EQ(images.StateCount(kSourceSide), 1);
    EXPECT_EQ(images.Undo(), kResultSide);
    EXPECT_EQ(images.Undo(), kSourceSide);
    EXPECT_EQ(images.Source, Picture(6, 4, 50));  // the dropped S1, not S2 again
    EXPECT_EQ(images.Undo(), kResultSide);
    EXPECT_EQ(images.Result, Picture(6, 4, 100 + 506));
}

TEST(JpegStateCodec, RestoredStatesCarryTheJpegLosses) {
    JpegStateCodec codec;
    WorkingImages images(codec);
    Bitmap24 smooth(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            smooth.SetPixel(x, y,
                            Rgb{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 16), 90});
    images.StartWith(smooth, smooth);
    images.Result = Picture(32, 16, 5);
    images.ResultIsCopy = false;
    images.SaveToHistory(kResultSide, "drawn");
    images.Undo();
    ASSERT_EQ(images.Result.Width(), 32);
    ASSERT_EQ(images.Result.Height(), 16);
    EXPECT_NE(images.Result, smooth);  // not bit-exact ...
    int worst = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            const Rgb a = images.Result.Pixel(x, y), b = smooth.Pixel(x, y);
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 8);  // ... but close at quality 95
    // An empty picture (nothing loaded) is kept as well.
    EXPECT_TRUE(codec.Decode(codec.Encode(Bitmap24())).Empty());
}

TEST(MeanColour, IntegerMeanOfEachChannel) {
    Bitmap24 image(2, 1);
    image.SetPixel(0, 0, Rgb{10, 0, 255});
    image.SetPixel(1, 0, Rgb{11, 3, 0});
    EXPECT_EQ(ComputeMeanColour(image), (MeanColour{10, 1, 127}));
    EXPECT_EQ(ComputeMeanColour(Bitmap24()), MeanColour{});
}

TEST(LosslessStateCodec, RoundTripAndDamage) {
    LosslessStateCodec codec;
    const Bitmap24 image = Picture(3, 5, 4);
    std::vector<uint8_t> bytes = codec.Encode(image);
    EXPECT_EQ(codec.Decode(bytes), image);
    bytes.pop_back();
    EXPECT_THROW(codec.Decode(bytes), FileError);
}

}  // namespace
}  // namespace vm
