/*
 * Tests the picture commands that act on the working images. Quarter turns and inversion keep
 * source and result in step, automatic contrast changes only the source, and resize resamples each
 * picture from its own pixels. The fixture builds a 3 x 2 source and result with some history, so
 * each test can count the states a command pushes. Turns and resize push none, inversion pushes a
 * source state and then a result state, and automatic contrast pushes one source state. While
 * busy, the commands taking a RunState refuse and change nothing.
 */
#include "engine/ImageCommands.h"

#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/ColourTone.h"
#include "core/Resample.h"

namespace vm {
namespace {

using vm::testing::Picture;

class PictureCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        images.StartWith(Picture(3, 2, 1), Picture(3, 2, 2));
        images.TakeNewPicture(Picture(3, 2, 3));
        images.Result = Picture(3, 2, 4);
        images.ResultIsCopy = false;
        images.ResultStyleName = "Cartoon 1";
        images.SaveToHistory(kResultSide, "Cartoon 1");
    }
    LosslessStateCodec codec;
    WorkingImages images{codec};
    RunState state;
};

// Where a pixel of a W x H picture lands after a quarter turn.
Rgb TurnedPixel(const Bitmap24& turned, const Bitmap24& original, int x, int y, bool clockwise) {
    const int h = original.Height(), w = original.Width();
    // Clockwise, pixel (x, y) lands at (h - 1 - y, x), so in a 3 x 2 picture (0,0) goes to (1,0).
    // Anticlockwise it lands at (y, w - 1 - x), so (0,0) goes to (0,2).
    return clockwise ? turned.Pixel(h - 1 - y, x) : turned.Pixel(y, w - 1 - x);
}

TEST_F(PictureCommands, QuarterTurnsMoveEveryPixelOfBothPicturesAndPushNothing) {
    for (const bool clockwise : {true, false}) {
        const Bitmap24 source = images.Source, result = images.Result;
        const int count = images.HistoryCount();
        // The angle is in degrees. Both pictures and both recorded sizes swap width and height, so
        // 3 x 2 becomes 2 x 3.
        RotateImages(images, clockwise ? 90 : -90);
        ASSERT_EQ(images.Source.Width(), 2);
        ASSERT_EQ(images.Source.Height(), 3);
        EXPECT_EQ(images.SourceSize, (PictureSize{2, 3}));
        EXPECT_EQ(images.ResultSize, (PictureSize{2, 3}));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(TurnedPixel(images.Source, source, x, y, clockwise), source.Pixel(x, y));
                EXPECT_EQ(TurnedPixel(images.Result, result, x, y, clockwise), result.Pixel(x, y));
            }
        EXPECT_EQ(images.HistoryCount(), count);
        RotateImages(images, clockwise ? -90 : 90);  // back for the other direction
        EXPECT_EQ(images.Source, source);
    }
}

TEST_F(PictureCommands, FourLeftTurnsGiveBackBothPicturesAndUndoShowsTheUnturnedState) {
    const Bitmap24 source = images.Source, result = images.Result;
    for (int i = 0; i < 4; ++i) RotateImages(images, -90);
    EXPECT_EQ(images.Source, source);
    EXPECT_EQ(images.Result, result);
    RotateImages(images, 90);
    // The last pushed state is the unturned result.
    EXPECT_EQ(images.Undo(), kResultSide);
    // Width 3, not 2, shows the undone state is one saved before any turn.
    EXPECT_EQ(images.Result.Width(), 3);
}

TEST_F(PictureCommands, InvertTurnsBothPicturesAndPushesSourceThenResult) {
    const Bitmap24 source = images.Source, result = images.Result;
    const int count = images.HistoryCount();
    ASSERT_TRUE(InvertCommand(images, state));
    // Each channel c becomes 255 - c, so inverting twice gives the picture back.
    EXPECT_EQ(images.Source.Pixel(1, 1).r, 255 - source.Pixel(1, 1).r);
    EXPECT_EQ(images.Result.Pixel(2, 0).b, 255 - result.Pixel(2, 0).b);
    Bitmap24 twice = images.Source;
    InvertImage(twice);
    EXPECT_EQ(twice, source);
    // Exactly two states are added, the source one first and the result one last, and the result
    // keeps the name Cartoon 1.
    ASSERT_EQ(images.HistoryCount(), count + 2);
    EXPECT_EQ(images.HistorySide(count + 1), kSourceSide);
    EXPECT_EQ(images.HistorySide(count + 2), kResultSide);
    EXPECT_EQ(images.StateNames(kResultSide).back(), "Cartoon 1");
    // Undo walks back the result first, then the source.
    EXPECT_EQ(images.Undo(), kResultSide);
    EXPECT_EQ(images.Result, result);
    EXPECT_NE(images.Source, source);
    EXPECT_EQ(images.Undo(), kSourceSide);
    EXPECT_EQ(images.Source, source);
    // Redo replays in push order, source then result, ending on the inverted result.
    EXPECT_EQ(images.Redo(), kSourceSide);
    EXPECT_EQ(images.Redo(), kResultSide);
    EXPECT_EQ(images.Result.Pixel(2, 0).b, 255 - result.Pixel(2, 0).b);
}

TEST_F(PictureCommands, AutomaticContrastChangesTheSourceOnlyAndAddsOneState) {
    // A 9 x 7 picture gives the local contrast step an interior, which a 4 x 4 or smaller picture
    // lacks.
    images.TakeNewPicture(Picture(9, 7, 5));
    images.Result = Picture(9, 7, 6);
    const Bitmap24 source = images.Source, result = images.Result;
    const int count = images.HistoryCount();
    ASSERT_TRUE(AutoContrastCommand(images, state));
    // The three steps read literally, in their order, on a copy.
    Bitmap24 expected = source;
    EqualiseChannels(expected, 0.2f);
    LocalContrast5(expected, expected, 20);
    BoostColours(expected, expected);
    EXPECT_EQ(images.Source, expected);
    EXPECT_NE(images.Source, source);
    EXPECT_EQ(images.Result, result);
    EXPECT_FALSE(state.Busy);
    // Only one source-side state is added, so a single undo restores the original source.
    ASSERT_EQ(images.HistoryCount(), count + 1);
    EXPECT_EQ(images.HistorySide(count + 1), kSourceSide);
    EXPECT_EQ(images.Undo(), kSourceSide);
    EXPECT_EQ(images.Source, source);
}

TEST_F(PictureCommands, AutomaticContrastOfTwoTonesByHand) {
    // Per channel half the pixels 0 and half 255: equal weights, so 0 goes to
    // Trunc(255 / 2w x w) = 127 and 255 stays; a 4 x 4 picture has no interior for the
    // local contrast; the grey and white then keep no saturation to boost.
    Bitmap24 image(4, 4);
    // Only the top two rows are set to black. The bottom rows keep the bitmap's starting colour,
    // which the checks on (3,3) expect to be white.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) image.SetPixel(x, y, Rgb{0, 0, 0});
    Bitmap24 equalised = image;
    EqualiseChannels(equalised, 0.2f);
    EXPECT_EQ(equalised.Pixel(0, 0), (Rgb{127, 127, 127}));
    EXPECT_EQ(equalised.Pixel(3, 3), (Rgb{255, 255, 255}));
    // The full sequence runs in place here. The grey stays neutral, with r = g = b.
    AutoContrastPicture(image);
    const Rgb grey = image.Pixel(0, 0);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_GT(grey.r, 127);  // the lightness is raised, being above 10 on the 240 scale
    EXPECT_EQ(image.Pixel(3, 3), (Rgb{255, 255, 255}));
}

TEST_F(PictureCommands, EveryCommandIsRefusedWhileBusy) {
    // A refusal leaves Busy set and both pictures and the history count as they were.
    state.Busy = true;
    const Bitmap24 source = images.Source, result = images.Result;
    const int count = images.HistoryCount();
    EXPECT_FALSE(InvertCommand(images, state));
    EXPECT_FALSE(AutoContrastCommand(images, state));
    EXPECT_EQ(images.Source, source);
    EXPECT_EQ(images.Result, result);
    EXPECT_EQ(images.HistoryCount(), count);
    EXPECT_TRUE(state.Busy);
}

TEST_F(PictureCommands, ResizeResamplesBothPicturesFromTheirOwnPixels) {
    const Bitmap24 source = images.Source, result = images.Result;
    const int count = images.HistoryCount();
    // The expected pictures are StretchBilinear applied to each saved copy separately, so neither
    // picture is scaled from the other.
    ASSERT_TRUE(ResizeSource(images, 7, 5));
    Bitmap24 s(7, 5), r(7, 5);
    StretchBilinear(source, s);
    StretchBilinear(result, r);
    EXPECT_EQ(images.Source, s);
    EXPECT_EQ(images.Result, r);
    EXPECT_EQ(images.SourceSize, (PictureSize{7, 5}));
    EXPECT_EQ(images.ResultSize, (PictureSize{7, 5}));
    EXPECT_EQ(images.HistoryCount(), count);  // the callers push
}

TEST_F(PictureCommands, ResizeRefusesSizesOfOneOrLessAndBeyondTheLimits) {
    struct Case {
        int w, h;
        bool refused;
    };
    // Each side must be at least 2. Widths up to 32767 and heights up to 15001 pass, and one more
    // is refused. ResizeRefusal returns an empty text for an accepted size.
    const Case cases[] = {{0, 5, true},     {5, 1, true},      {2, 2, false},   {32767, 2, false},
                          {32768, 2, true}, {2, 15001, false}, {2, 15002, true}};
    for (const Case& c : cases)
        EXPECT_EQ(!ResizeRefusal(c.w, c.h).empty(), c.refused) << c.w << " x " << c.h;
    const Bitmap24 source = images.Source;
    // ResizeSource refuses the same sizes and leaves the source untouched.
    EXPECT_FALSE(ResizeSource(images, 1, 9));
    EXPECT_FALSE(ResizeSource(images, 0, 0));
    EXPECT_EQ(images.Source, source);
    EXPECT_NE(ResizeRefusal(0, 10).find("too small"), std::string::npos);
}

}  // namespace
}  // namespace vm
