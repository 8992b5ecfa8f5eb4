/*
 * Checks Document, which holds the working images, parameters, run state, random generator,
 * resources and a texture tile cut from a 1280 x 512 sheet. ChooseTextureTile only cuts a tile
 * once a sheet is set, and CurrentTextureTile is null until then. MakeDrawingSession and
 * MakePreviewSession hand out references to the document's own members, which the tests confirm by
 * comparing addresses. A borrowed lossless codec gives undo states back exactly, and
 * LoadStartupPictures fills both panels, the sheet and the stock resources.
 */
#include "engine/Document.h"

#include <gtest/gtest.h>

#include "TestPictures.h"
#include "core/Canvas.h"
#include "engine/StyleCatalogue.h"

namespace vm {
namespace {

using vm::testing::Picture;

// A 1280 x 512 sheet whose tile t (column t mod 5, row t div 5) is filled with grey 10 t + 5.
Bitmap24 NumberedSheet() {
    Bitmap24 sheet(1280, 512);
    for (int t = 0; t < 10; ++t) {
        // Five tiles per row. For example, t = 7 is column 2, row 1, at x = 512, y = 256, with
        // grey 75.
        const int x = (t % 5) * 256, y = (t / 5) * 256;
        const uint8_t grey = static_cast<uint8_t>(10 * t + 5);
        // Each tile is filled edge to edge, so any pixel of a cut tile shows which tile it came
        // from.
        Canvas(sheet).FillRect({x, y, x + 256, y + 256}, Rgb{grey, grey, grey});
    }
    return sheet;
}

class MarkingText : public TextFinisher {
  public:
    // Leaves one known pixel, so a test can tell that the text step ran.
    void AddText(Bitmap24& result) override { result.SetPixel(0, 0, Rgb{1, 2, 3}); }
};

class RecordingWindow : public WindowSide {
  public:
    // Keeps only the last status text shown.
    void ShowStatusLabel(const std::string& text) override { status = text; }
    std::string status;
};

TEST(Document, TheTextureTileIsCutFromTheSheet) {
    LosslessStateCodec codec;
    Document document(codec);
    // Without a sheet the tile stays as it is and no run reads it.
    document.ChooseTextureTile(3);
    // With no sheet, the tile keeps its initial white, and CurrentTextureTile reports that there
    // is nothing to read.
    EXPECT_EQ(document.TextureTile.Pixel(100, 100), kWhite);
    EXPECT_EQ(document.CurrentTextureTile(), nullptr);

    const Bitmap24 sheet = NumberedSheet();
    document.TextureSheet = &sheet;
    // Covers the first and last tiles of row 0, the first of row 1, one in the middle and the last
    // tile.
    for (int t : {0, 4, 5, 7, 9}) {
        document.ChooseTextureTile(t);
        const uint8_t grey = static_cast<uint8_t>(10 * t + 5);
        EXPECT_EQ(document.TextureTile.Width(), 256);
        EXPECT_EQ(document.TextureTile.Height(), 256);
        // Opposite corners carry the same grey, so the cut neither straddles nor misses a tile
        // boundary.
        EXPECT_EQ(document.TextureTile.Pixel(0, 0), (Rgb{grey, grey, grey})) << "tile " << t;
        EXPECT_EQ(document.TextureTile.Pixel(255, 255), (Rgb{grey, grey, grey})) << "tile " << t;
    }
    EXPECT_EQ(document.CurrentTextureTile(), &document.TextureTile);
}

TEST(Document, ADrawingSessionRunsOnTheDocumentAndItsResources) {
    LosslessStateCodec codec;
    Document document(codec);
    MarkingText text;
    document.Resources.Text = &text;
    document.Images.StartWith(Picture(6, 4, 1), Picture(6, 4, 2));
    document.Images.TakeNewPicture(Picture(6, 4, 3));
    // The no-effect row leaves the result equal to the source except for the text mark, so the
    // expected picture is easy to build.
    document.Parameters.SelectRow(kNoEffectRow);
    document.Parameters.Finishing().AddText = true;
    HeadlessHost host;
    RecordingWindow window;

    DrawingSession session = document.MakeDrawingSession(host, window);
    EXPECT_EQ(&session.Images, &document.Images);
    EXPECT_EQ(&session.Parameters, &document.Parameters);
    EXPECT_EQ(&session.State, &document.State);
    EXPECT_EQ(&session.Rng, &document.Rng);
    EXPECT_EQ(&session.Window, &window);
    // No sheet was set, so the session gets no tile.
    EXPECT_EQ(session.TextureTile, nullptr);

    // Taken before the run so that the rise in history can be measured.
    const int before = document.Images.HistoryCount();
    DrawingRun run(session);
    ASSERT_TRUE(run.Timer1Timer());
    // The source unchanged but for the text finisher's mark, pushed and named.
    Bitmap24 expected = document.Images.Source;
    expected.SetPixel(0, 0, Rgb{1, 2, 3});
    EXPECT_EQ(document.Images.Result, expected);
    // The add-text OK pushes the result, and the run pushes it once more.
    EXPECT_EQ(document.Images.HistoryCount(), before + 2);
    // The status line is the style box text followed by three spaces.
    EXPECT_EQ(window.status, document.Parameters.StyleBoxText() + "   ");
    EXPECT_FALSE(document.State.Busy);
}

TEST(Document, APreviewSessionReadsTheSameDocument) {
    Document document;  // the program's own JPEG codec
    const Bitmap24 sheet = NumberedSheet();
    document.TextureSheet = &sheet;
    document.ChooseTextureTile(6);
    HeadlessHost host;
    const PreviewSession session = document.MakePreviewSession(host);
    EXPECT_EQ(&session.Images, &document.Images);
    EXPECT_EQ(&session.Parameters, &document.Parameters);
    EXPECT_EQ(&session.State, &document.State);
    EXPECT_EQ(&session.Rng, &document.Rng);
    EXPECT_EQ(&session.HostRef, &host);
    EXPECT_EQ(session.TextureTile, &document.TextureTile);
    // Tile 6 is grey 10 × 6 + 5 = 65.
    EXPECT_EQ(session.TextureTile->Pixel(7, 7), (Rgb{65, 65, 65}));
}

TEST(Document, ABorrowedLosslessCodecBringsStatesBackExactly) {
    LosslessStateCodec codec;
    Document document(codec);
    // A document given a codec does not own one.
    EXPECT_EQ(document.OwnCodec, nullptr);
    document.Images.StartWith(Picture(5, 3, 1), Picture(5, 3, 2));
    document.Images.TakeNewPicture(Picture(5, 3, 3));
    document.Images.Result = Picture(5, 3, 4);
    document.Images.SaveToHistory(kResultSide, "drawn");
    // Undo reports which side it restored. The lossless codec makes the earlier picture come back
    // bit for bit.
    ASSERT_EQ(document.Images.Undo(), kResultSide);
    EXPECT_EQ(document.Images.Result, Picture(5, 3, 3));
}

TEST(Document, StartupPicturesFillBothPanelsAndTheResources) {
    Document document;
    LoadStartupPictures(document);
    EXPECT_FALSE(document.Images.Source.Empty());
    EXPECT_FALSE(document.Images.Result.Empty());
    ASSERT_NE(document.TextureSheet, nullptr);
    // The startup sheet holds 5 × 2 tiles of 256 pixels.
    EXPECT_EQ(document.TextureSheet->Width(), 1280);
    EXPECT_EQ(document.TextureSheet->Height(), 512);
    EXPECT_NE(document.Resources.Stock, nullptr);
}

}  // namespace
}  // namespace vm
