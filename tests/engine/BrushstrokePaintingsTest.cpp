// The drawing-run and live-preview rows of StyleCode 15 "Painting 7 (brushstrokes)"
// and 20 "Painting 8 (expressive brushstrokes)", the custom brush that both read
// through the effect context, "X 2" and the "MAX" shortcut.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestPictures.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "effects/paint/BrushStrokes.h"
#include "engine/CustomBrush.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

constexpr int kPainting7 = 15;
constexpr int kPainting8 = 20;

// A picture with smooth patches and edges, so that strokes are kept.
Bitmap24 Patches(int w, int h) {
    Bitmap24 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Picks one of four colours per 9 x 7 block, stepping diagonally, with small x % 5 and
            // y % 4 ripples. For example, (20, 15) gives patch (2 + 2) % 4 = 0, so Rgb{40, 203,
            // 90}. Red stays at most 194 and green at least 95, so nothing wraps.
            const int patch = (x / 9 + y / 7) % 4;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(40 + 50 * patch + x % 5),
                               static_cast<uint8_t>(200 - 35 * patch + y % 4),
                               static_cast<uint8_t>(90 + 30 * (patch % 2))});
        }
    return image;
}

// A dark, shaded ellipse on white as a custom brush picture.
Bitmap24 BrushPicture() {
    Bitmap24 b(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            const int dx = x - 20, dy = y - 12;
            // Weighted squared distance from (20, 12). Inside r2 < 1500, grey rises from 20 at the
            // centre to 207 at the rim, and everything else is white. The bound allows |dx| up to
            // 19 and |dy| up to 12, so the ellipse nearly fills the 40 x 24 picture.
            const int r2 = dx * dx * 4 + dy * dy * 9;
            const auto v = static_cast<uint8_t>(r2 < 1500 ? 20 + r2 / 8 : 255);
            b.SetPixel(x, y, Rgb{v, v, v});
        }
    return b;
}

class BrushstrokePaintings : public ::testing::Test {
  protected:
    // The run of the selected style; the source must come back unchanged.
    Bitmap24 Run(const Bitmap24& source) {
        LosslessStateCodec codec;
        WorkingImages images{codec};
        // The second picture is the result held before the run. Painting 7's check relies on this
        // 7 x 5 size reaching the routine as its output.
        images.StartWith(source, testing::Picture(7, 5, 1));
        RunState state;
        HeadlessHost host;
        HeadlessWindowSide window;
        Random rng(9);
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &tile;
        DrawingRun run(session);
        // A finished run must report true, leave Busy cleared and the preview code at 0, and leave
        // the source unchanged.
        EXPECT_TRUE(run.Timer1Timer());
        EXPECT_FALSE(state.Busy);
        EXPECT_EQ(state.PreviewBusyCode, 0);
        EXPECT_TRUE(images.Source == source);
        return images.Result;
    }

    // The context of a run or preview whose source picture is `whole`.
    EffectContext Context(Random& rng, ProgressSink& sink, const Bitmap24& whole) {
        // Slots are read from the parameters at call time, so any change the run made to them
        // (such as slot 0 lowered) is seen here too.
        EffectContext c{.Rng = rng,
                        .Progress = sink,
                        .Slots = parameters.Slots(),
                        .Finishing = MakeFinishingOptions(parameters.Finishing(), &tile),
                        .Brush = &parameters.Brush,
                        .Stock = &StockPictures::Shared()};
        // The mean colour is taken from `whole`, so preview comparisons can pass the full source
        // while painting only the region.
        c.SourceMeanColour = ComputeMeanColour(whole);
        return c;
    }

    // Painting 7 called directly: a copy of the source, the output as passed in.
    Bitmap24 Direct7(const Bitmap24& source, const Bitmap24& output,
                     const RandomStrokesOptions& options, const Bitmap24* whole = nullptr) {
        RunState s{.Busy = true};
        HeadlessHost h;
        ProgressSink sink(s, h);
        // Same seed as Run's generator, so a direct call can reproduce the run's random strokes.
        Random r(9);
        EffectContext context = Context(r, sink, whole ? *whole : source);
        Bitmap24 a = source, d = output;
        const ParameterSet& v = parameters.Slots();
        RandomStrokes(a, d, v[0], v[1], v[2], v[3], v[4], context, options);
        // Finishing is applied in place on the painted output, as the run applies it after the
        // painting.
        CopyAndFinish(d, d, context.Finishing);
        return d;
    }

    // Lets the caller choose Busy: run comparisons pass true and the preview comparison passes
    // false. The output starts as a copy of the source, not a separate picture.
    Bitmap24 Direct8(const Bitmap24& source, bool busy, const Bitmap24* whole = nullptr) {
        RunState s{.Busy = busy};
        HeadlessHost h;
        ProgressSink sink(s, h);
        Random r(9);
        EffectContext context = Context(r, sink, whole ? *whole : source);
        Bitmap24 a = source, d = source;
        ExpressivePainting(a, d, context);
        CopyAndFinish(d, d, context.Finishing);
        return d;
    }

    DrawingParameters parameters;
    Bitmap24 tile = StockPictures::Shared().PaperTexture(1);
    // Options for the painting as style 15 uses them: the opening phase on and the brushstroke
    // ground. Double size and MAX stay off.
    const RandomStrokesOptions painting{.FirstPhase = true, .Ground = kBrushstrokeGround};
};

TEST_F(BrushstrokePaintings, Painting7RunIsRandomStrokesOnACopyThenFinishing) {
    parameters.SelectStyleCode(kPainting7);
    parameters.CurrentParameters()[kPainting7] = {200, 14, 60, 40, 190};
    parameters.Finishing().SoftenEdges = parameters.Finishing().Texture = true;
    const Bitmap24 source = Patches(50, 38);
    const Bitmap24 result = Run(source);
    // Slot 0 was lowered to slot 1 and stays so.
    EXPECT_EQ(parameters.Slots(), (ParameterSet{14, 14, 60, 40, 190}));
    // The output passed in is the result before the run (7 x 5), which sets the stroke area.
    EXPECT_TRUE(result == Direct7(source, testing::Picture(7, 5, 1), painting));
    // Using the source as the output gives a different result, so the output handed in matters.
    EXPECT_FALSE(result == Direct7(source, source, painting));
}

// "X 2" and slot 2's "MAX" reach the painting from the drawing parameters.
TEST_F(BrushstrokePaintings, DoubleSizeAndMaxReachPainting7) {
    parameters.SelectStyleCode(kPainting7);
    parameters.CurrentParameters()[kPainting7] = {4, 12, 30, 40, 190};
    const Bitmap24 source = Patches(44, 36);
    const Bitmap24 plain = Run(source);
    parameters.DoubleBrushSize = true;
    const Bitmap24 doubled = Run(source);
    EXPECT_FALSE(doubled == plain);
    // Positional options are FirstPhase, Ground, DoubleSize and MaxStrokes, so this is the doubled
    // brush without MAX.
    EXPECT_TRUE(doubled == Direct7(source, testing::Picture(7, 5, 1),
                                   {true, kBrushstrokeGround, true, false}));
    // The shortcut returns the slot it set, here slot 2 at 100. The next run must then pass
    // MaxStrokes as true.
    ASSERT_EQ(parameters.ClickMaxShortcut(), 2);
    EXPECT_EQ(parameters.Slot(2), 100);
    EXPECT_TRUE(Run(source) ==
                Direct7(source, testing::Picture(7, 5, 1), {true, kBrushstrokeGround, true, true}));
}

// The custom brush of the drawing parameters reaches both brush styles.
TEST_F(BrushstrokePaintings, CustomBrushReachesBothStyles) {
    const Bitmap24 source = Patches(56, 42);
    for (const int code : {kPainting7, kPainting8}) {
        SCOPED_TRACE(code);
        parameters.SelectStyleCode(code);
        // Only Painting 7 gets explicit slots; Painting 8 keeps whatever its row holds.
        if (code == kPainting7) parameters.CurrentParameters()[kPainting7] = {4, 14, 60, 40, 190};
        // Clears any brush left from the previous code, so the first run uses the stock brush.
        parameters.Brush = {};
        const Bitmap24 stock = Run(source);
        parameters.Brush.CustomBrush = MakeCustomBrush(BrushPicture());
        parameters.Brush.UseCustomBrush = true;
        const Bitmap24 custom = Run(source);
        EXPECT_FALSE(custom == stock);
        EXPECT_TRUE(custom == (code == kPainting7
                                   ? Direct7(source, testing::Picture(7, 5, 1), painting)
                                   : Direct8(source, true)));
        EXPECT_TRUE(ResetCustomBrush(parameters.Brush));
        // After the reset, the run must match the stock-brush result again.
        EXPECT_TRUE(Run(source) == stock);
    }
}

TEST_F(BrushstrokePaintings, Painting8RunIsExpressivePaintingOnACopyThenFinishing) {
    parameters.SelectStyleCode(kPainting8);
    parameters.Finishing().SoftenEdges = parameters.Finishing().Texture = true;
    const Bitmap24 source = Patches(64, 48);
    const Bitmap24 result = Run(source);
    EXPECT_TRUE(result == Direct8(source, true));
    EXPECT_FALSE(result == source);
}

TEST_F(BrushstrokePaintings, PreviewRowsPaintTheRegionAndFinishIt) {
    parameters.Finishing().SoftenEdges = parameters.Finishing().Texture = true;
    const Bitmap24 source = Patches(60, 50);
    for (const int code : {kPainting7, kPainting8}) {
        SCOPED_TRACE(code);
        parameters.SelectStyleCode(code);
        if (code == kPainting7) parameters.CurrentParameters()[kPainting7] = {30, 12, 50, 30, 190};
        // A 40 x 40 region from (3, 2) of the 60 x 50 source.
        const Bitmap24 region = CopyPreviewRegion(source, 3, 2, 40);
        LosslessStateCodec codec;
        WorkingImages images{codec};
        images.StartWith(source, source);
        RunState state;
        HeadlessHost host;
        Random rng(9);
        PreviewSession session{images, parameters, state, host, rng};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &tile;
        PreviewComputation preview(session, 3, 2, 40);
        Bitmap24 work = region, result(40, 40);
        preview.Compute(work, result);
        if (code == kPainting7) {
            EXPECT_EQ(parameters.Slot(0), 12);  // lowered to slot 1 first
            // The region is both the routine's input and its output, while the whole source
            // supplies the mean colour.
            EXPECT_TRUE(result == Direct7(region, region, painting, &source));
        } else {
            EXPECT_TRUE(result == Direct8(region, false, &source));
        }
    }
}

TEST_F(BrushstrokePaintings, TinySourcesKeepTheirSize) {
    for (const int code : {kPainting7, kPainting8}) {
        parameters.SelectStyleCode(code);
        // Single pixels and one-pixel-wide strips in both directions.
        for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 30}, std::pair{30, 1}}) {
            SCOPED_TRACE(std::to_string(code) + ": " + std::to_string(w) + " x " +
                         std::to_string(h));
            const Bitmap24 result = Run(testing::Picture(w, h, 4));
            EXPECT_EQ(result.Width(), w);
            EXPECT_EQ(result.Height(), h);
        }
    }
}

// ---- the custom brush rule ----------------------------------------------------------

TEST(CustomBrush, SquareOfTheLongerSideWithThePictureCentred) {
    Bitmap24 picture(100, 50);
    picture.Fill(Rgb{10, 20, 30});
    const Bitmap24 brush = MakeCustomBrush(picture);
    // The side is the longer side times 142 / 100, here 142. The 100 x 50 picture sits at offset
    // ((142 - 100) / 2, (142 - 50) / 2) = (21, 46), covering x 21..120 and y 46..95. The checks
    // below probe just inside and just outside those edges.
    ASSERT_EQ(brush.Width(), 142);
    ASSERT_EQ(brush.Height(), 142);
    EXPECT_EQ(brush.Pixel(21, 46), (Rgb{10, 20, 30}));
    EXPECT_EQ(brush.Pixel(120, 95), (Rgb{10, 20, 30}));
    EXPECT_EQ(brush.Pixel(20, 46), kWhite);
    EXPECT_EQ(brush.Pixel(21, 45), kWhite);
    EXPECT_EQ(brush.Pixel(121, 96), kWhite);
    // One pixel: a 1 x 1 brush, which both paintings take like any other.
    Bitmap24 dot(1, 1);
    dot.Fill(kBlack);
    // Here 1 * 142 / 100 truncates to 1, so the brush is the picture itself.
    EXPECT_TRUE(MakeCustomBrush(dot) == dot);
    // Beyond the row tables the picture is refused, not scaled.
    EXPECT_THROW(MakeCustomBrush(Bitmap24(kMaxCustomBrushSide * 100 / 142 + 1, 1)),
                 ImageLimitError);
    // 2000 * 142 / 100 = 2840, which is still within the limit.
    EXPECT_EQ(MakeCustomBrush(Bitmap24(2000, 1)).Width(), 2840);
    EXPECT_THROW(MakeCustomBrush(Bitmap24()), ImageLimitError);
}

TEST(CustomBrush, OnePixelBrushPaintsInBothStyles) {
    DrawingParameters parameters;
    Bitmap24 dot(1, 1);
    dot.Fill(Rgb{30, 30, 30});
    parameters.Brush = {.UseCustomBrush = true, .CustomBrush = MakeCustomBrush(dot)};
    const Bitmap24 source = Patches(40, 30);
    for (const int code : {kPainting7, kPainting8}) {
        parameters.SelectStyleCode(code);
        LosslessStateCodec codec;
        WorkingImages images{codec};
        images.StartWith(source, source);
        RunState state;
        HeadlessHost host;
        HeadlessWindowSide window;
        Random rng(1);
        DrawingSession session{images, parameters, state, host, window, rng};
        DrawingRun run(session);
        EXPECT_TRUE(run.Timer1Timer());
        EXPECT_EQ(images.Result.Width(), 40);
    }
}

TEST(CustomBrush, LoadingKeepsThePreviousBrushOnAnyError) {
    namespace fs = std::filesystem;
    // The process id keeps the directory apart from other test processes running at the same time.
    const fs::path dir =
        fs::temp_directory_path() / ("vellumaire-brush-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SavePngFile((dir / "tip.PNG").string(), BrushPicture());
    SaveBmpFile((dir / "tip.data").string(), BrushPicture());  // any other extension: BMP
    // Three bytes under a .jpg name, which cannot load as an image.
    WriteFileAtomically((dir / "broken.jpg").string(), std::vector<uint8_t>{1, 2, 3});
    SavePngFile((dir / "png-named.jpg").string(), BrushPicture());

    BrushState brush;
    LoadCustomBrush(brush, (dir / "tip.PNG").string());
    EXPECT_TRUE(brush.UseCustomBrush);
    // A loaded brush goes through the same square rule as MakeCustomBrush, and loading switches
    // the custom brush on.
    EXPECT_TRUE(brush.CustomBrush == MakeCustomBrush(BrushPicture()));
    BrushState bmp;
    LoadCustomBrush(bmp, (dir / "tip.data").string());
    EXPECT_TRUE(bmp.CustomBrush == brush.CustomBrush);

    // Each failing load must leave both fields as they were: the flag off and the earlier brush
    // kept.
    const BrushState before = {.UseCustomBrush = false,
                               .CustomBrush = MakeCustomBrush(BrushPicture())};
    for (const char* name : {"broken.jpg", "png-named.jpg", "missing.png"}) {
        BrushState b = before;
        EXPECT_THROW(LoadCustomBrush(b, (dir / name).string()), FileError) << name;
        EXPECT_FALSE(b.UseCustomBrush);
        EXPECT_TRUE(b.CustomBrush == before.CustomBrush);
    }
    EXPECT_TRUE(ResetCustomBrush(brush));
    // Reset reports true only when there was a brush to clear; a second reset reports false.
    EXPECT_FALSE(ResetCustomBrush(brush));
    fs::remove_all(dir);
}

// ---- the "MAX" shortcut ----------------------------------------------------------------

TEST(MaxShortcut, ShowsMaxUntilTheSlotIsStoredAgain) {
    DrawingParameters p;
    EXPECT_EQ(p.ClickMaxShortcut(), -1);  // pencil sketch has none
    p.SelectStyleCode(kPainting7);
    EXPECT_EQ(p.ClickMaxShortcut(), 2);
    EXPECT_EQ(p.Slot(2), 100);
    EXPECT_TRUE(p.ValueShowsMax(2));
    // Changing style keeps slot 2 showing MAX.
    p.SelectStyleCode(kPainting8);  // the label stays as it is
    EXPECT_TRUE(p.ValueShowsMax(2));
    p.SelectStyleCode(kPainting7);
    // Storing a value clears MAX even when it equals the shortcut's 100.
    p.SetSlot(2, 100);  // a slider moved: the number again
    EXPECT_FALSE(p.ValueShowsMax(2));
    // Style 22's shortcut is slot 1, which it sets to 255.
    p.SelectStyleCode(22);
    EXPECT_EQ(p.ClickMaxShortcut(), 1);
    EXPECT_EQ(p.Slot(1), 255);
    EXPECT_TRUE(p.ValueShowsMax(1));
    p.ResetSlot(1);
    EXPECT_FALSE(p.ValueShowsMax(1));
    p.ClickMaxShortcut();
    // ResetAll clears the MAX label too, after the shortcut set it again.
    p.ResetAll();
    EXPECT_FALSE(p.ValueShowsMax(1));
}

}  // namespace
}  // namespace vm
