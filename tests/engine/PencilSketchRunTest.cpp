// The pencil sketch in the drawing run and in the live preview: its steps around the
// filter, the zoom it keeps, a stop in the middle of the drawing, the preview row and
// the preview display's extra softening.
#include <gtest/gtest.h>

#include <vector>

#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/StockPictures.h"
#include "effects/sketch/PencilSketch.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/SilentMode.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// A photograph-like picture: soft gradients, a few hard edges.
Bitmap24 Photo(int w, int h) {
    Bitmap24 image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool disc = (x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < h * h / 9;
            image.SetPixel(x, y,
                           disc ? Rgb{200, 60, 40}
                                : Rgb{static_cast<uint8_t>(40 + 3 * x % 200),
                                      static_cast<uint8_t>(90 + y), static_cast<uint8_t>(160)});
        }
    return image;
}

class StoppingHost : public Host {
  public:
    explicit StoppingHost(RunState& state) : state_(state) {}
    void ProcessEvents() override {
        if (++events == stopAt) state_.StopRequested = true;
    }
    int stopAt = 0;
    int events = 0;

  private:
    RunState& state_;
};

class ZoomWindow : public WindowSide {
  public:
    int ZoomPosition() const override { return zoom; }
    void SetZoomPosition(int position) override {
        zoom = position;
        zooms.push_back(position);
    }
    void CenterImages() override { ++centred; }
    int zoom = 63;
    std::vector<int> zooms;
    int centred = 0;
};

class Frames : public FrameFinisher {
  public:
    int Margin(const FinishingSettings&) const override { return 8; }
    void OnCanvas(Bitmap24&, const FinishingSettings&) override { ++canvases; }
    int canvases = 0;
};

class PencilRun : public ::testing::Test {
  protected:
    void SetUp() override {
        images.StartWith(Photo(64, 48), Photo(64, 48));
        images.SourceMeanColour = MeanColour{140, 100, 60};
        parameters.SelectStyleCode(0);
    }
    DrawingRun MakeRun() {
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &paper;
        session.Frames = &frames;
        return DrawingRun(session);
    }
    // The drawing the run should give: the turned drawing with the run's context, the
    // second column copied onto the first, softened.
    Bitmap24 Expected(int stopAtEvent = 0) {
        RunState s{.Busy = true};
        StoppingHost h(s);
        h.stopAt = stopAtEvent;
        ProgressSink sink(s, h);
        Random r;
        EffectContext ctx{.Rng = r,
                          .Progress = sink,
                          .Slots = parameters.Slots(),
                          .Finishing = MakeFinishingOptions(parameters.Finishing(), &paper),
                          .Stock = &StockPictures::Shared(),
                          .SourceMeanColour = images.SourceMeanColour};
        Bitmap24 out;
        DrawTurnedPencilSketch(images.Source, out, ctx);
        for (int y = 0; y + 1 < out.Height(); ++y) out.SetPixel(0, y, out.Pixel(1, y));
        SoftenImage(out);
        return out;
    }

    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    StoppingHost host{state};
    ZoomWindow window;
    Random rng{5};
    Frames frames;
    Bitmap24 paper = StockPictures::Shared().PaperTexture(3);
};

TEST_F(PencilRun, DrawsTheTurnedSketchThenColumnAndSoftening) {
    parameters.SetSlot(0, 12);
    parameters.Finishing().SoftenEdges = true;
    parameters.Finishing().Texture = true;
    parameters.Finishing().TextureStrength = 2;
    ASSERT_TRUE(MakeRun().Timer1Timer());
    EXPECT_EQ(images.Result, Expected());
    EXPECT_NE(images.Result, images.Source);
    EXPECT_FALSE(state.Busy);
}

TEST_F(PencilRun, KeepsTheZoomItFoundAndCentresTwice) {
    ASSERT_TRUE(MakeRun().Timer1Timer());
    EXPECT_EQ(window.zoom, 63);
    EXPECT_EQ(window.zooms, (std::vector<int>{100, 63, 63}));
    EXPECT_EQ(window.centred, 2);  // the preamble and Finalize
}

// A stop while the filter draws (pass 2 of 3): the rows drawn so far are turned back
// into place, the rest is white, and nothing is finished: no speck cleaning, sharpening
// or texture in the filter, no frame in Finalize. The run still pushes the picture.
TEST_F(PencilRun, StopDuringTheSecondPassLeavesAPartlyDrawnPictureWithoutFinishing) {
    parameters.Finishing().Texture = true;
    parameters.Finishing().AddFrame = true;
    const RotatedSize turned = RotatedSizeFor(64, 48, 40);
    const int firstPassEvents = (turned.Height + 9) / 10;
    const int stopAt = firstPassEvents + turned.Height / 2;  // halfway through the rows
    host.stopAt = stopAt;
    const int historyBefore = images.HistoryCount();
    ASSERT_TRUE(MakeRun().Timer1Timer());

    EXPECT_EQ(images.Result, Expected(stopAt));
    EXPECT_EQ(frames.canvases, 0);
    EXPECT_EQ(images.Result.Width(), 64);
    EXPECT_EQ(images.HistoryCount(), historyBefore + 1);
    EXPECT_EQ(window.zoom, 63);
    // Partly drawn: white where the rows did not reach, drawing elsewhere.
    int white = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) white += images.Result.Pixel(x, y) == kWhite;
    EXPECT_GT(white, 64 * 48 / 8);
    EXPECT_LT(white, 64 * 48 * 7 / 8);
    // Not the finished drawing.
    EXPECT_NE(images.Result, Expected());
}

// Tiny and one-row pictures go through every step (the turns leave little or nothing
// to draw) and keep their size; a picture whose turn has more rows than the filter's
// row tables hold is refused before anything is drawn.
TEST(PencilRunSizes, TinyPicturesKeepTheirSizeAndTooTallTurnsAreRefused) {
    SilentSettings settings;
    settings.StyleNumber = 1;
    settings.SoftenEdges = true;
    HeadlessResources resources;
    resources.Stock = &StockPictures::Shared();
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {1, 9}, {9, 1}, {3, 3}, {40, 1}, {2, 60}};
    for (auto [w, h] : sizes) {
        const Bitmap24 result = RunStyleHeadless(Photo(w, h), settings, resources);
        EXPECT_EQ(result.Width(), w);
        EXPECT_EQ(result.Height(), h);
    }
    // Refused before the run by the style's row, in the user's words.
    EXPECT_THROW(RunStyleHeadless(Photo(32000, 20), settings, resources), ImageLimitError);
}

// ---- the live preview ----------------------------------------------------------------

class PencilPreview : public PencilRun {
  protected:
    PreviewComputation MakePreview() {
        PreviewSession session{images, parameters, state, host, rng};
        session.Stock = &StockPictures::Shared();
        session.TextureTile = &paper;
        return PreviewComputation(session, 10, 5, 40);
    }
};

// Rotate, filter, rotate back, centre cut: no column copy, no softening, no finishing
// beyond the filter's own texture.
TEST_F(PencilPreview, RowZeroIsTheTurnedDrawingOfTheRegion) {
    ASSERT_NE(PreviewMethodFor(0), nullptr);
    for (bool texture : {false, true}) {
        parameters.Finishing().Texture = texture;
        Bitmap24 region = CopyPreviewRegion(images.Source, 10, 5, 40);
        const Bitmap24 original = region;
        Bitmap24 result(40, 40);
        PreviewComputation preview = MakePreview();
        preview.Compute(region, result);

        RunState s;
        HeadlessHost h;
        ProgressSink sink(s, h);
        Random r;
        EffectContext ctx{.Rng = r,
                          .Progress = sink,
                          .Slots = parameters.Slots(),
                          .Finishing = MakeFinishingOptions(parameters.Finishing(), &paper),
                          .Stock = &StockPictures::Shared(),
                          .SourceMeanColour = images.SourceMeanColour};
        Bitmap24 expected;
        DrawTurnedPencilSketch(original, expected, ctx);
        EXPECT_EQ(result, expected) << "texture " << texture;
    }
}

TEST_F(PencilPreview, DisplaySoftensOnlyThePencilSketch) {
    Bitmap24 result = Photo(200, 200);
    for (int zoom : {100, 50}) {
        Bitmap24 pencil(200, 200), other(200, 200);
        ShowPreviewResult(pencil, result, zoom, StyleFactsFor(0).SoftensPreview);
        ShowPreviewResult(other, result, zoom, StyleFactsFor(14).SoftensPreview);
        Bitmap24 softened = other;
        SoftenImage(softened);
        // Inside the outlines the pencil picture is the other one softened once more.
        for (int y = 3; y < 196; ++y)
            for (int x = 3; x < 196; ++x)
                ASSERT_EQ(pencil.Pixel(x, y), softened.Pixel(x, y))
                    << zoom << ": " << x << ", " << y;
        EXPECT_NE(pencil, other);
        for (const Bitmap24* p : {&pencil, &other}) {
            EXPECT_EQ(p->Pixel(0, 0), kBlack);
            EXPECT_EQ(p->Pixel(198, 120), kBlack);
            EXPECT_EQ(p->Pixel(199, 199), kBlack);
        }
    }
    // At 100 % the picture is the result's rectangle (1, 1) .. (198, 198) in place.
    Bitmap24 shown(200, 200);
    ShowPreviewResult(shown, result, 100, false);
    EXPECT_EQ(shown.Pixel(100, 50), result.Pixel(100, 50));
}

TEST_F(PencilPreview, StyleWithoutAMethodWhitensInsideAMargin) {
    // Every style code has its method; a code beyond them (as the silent mode and scripts
    // may set) takes the table's "other" row.
    const int code = kStyleCount;
    ASSERT_EQ(PreviewMethodFor(code), nullptr);
    parameters.SelectStyleCode(code);
    Bitmap24 region = CopyPreviewRegion(images.Source, 0, 0, 40);
    Bitmap24 result = Photo(40, 40);
    const Bitmap24 before = result;
    MakePreview().Compute(region, result);
    EXPECT_EQ(result.Pixel(0, 0), before.Pixel(0, 0));
    EXPECT_EQ(result.Pixel(39, 39), before.Pixel(39, 39));
    EXPECT_EQ(result.Pixel(1, 1), kWhite);
    EXPECT_EQ(result.Pixel(38, 38), kWhite);
}

TEST(PreviewRegion, WhiteWhereTheRegionLeavesTheSource) {
    const Bitmap24 source = Photo(30, 20);
    const Bitmap24 region = CopyPreviewRegion(source, 10, 5, 25);
    EXPECT_EQ(region.Width(), 25);
    EXPECT_EQ(region.Pixel(0, 0), source.Pixel(10, 5));
    EXPECT_EQ(region.Pixel(19, 14), source.Pixel(29, 19));
    EXPECT_EQ(region.Pixel(20, 3), kWhite);
    EXPECT_EQ(region.Pixel(3, 15), kWhite);
}

}  // namespace
}  // namespace vm
