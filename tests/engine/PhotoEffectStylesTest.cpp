// The drawing-run and live-preview rows of the photo effects: Vivify (12), the merge
// of source and result (13) and the vintage photo (19) run their effects on the right
// pictures with the selected style's slots and finishing; the merge takes the centre
// of a larger result and refuses a smaller one.
#include <gtest/gtest.h>

#include <utility>

#include "TestPictures.h"
#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/paint/PhotoEffects.h"
#include "engine/DrawingRun.h"
#include "engine/Preview.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

// Style codes used both as the run's and the preview's table rows.
constexpr int kVivify = 12;
constexpr int kMerge = 13;
constexpr int kVintage = 19;

class PhotoEffectStyles : public ::testing::Test {
  protected:
    // Built afresh on each call from the current finishing settings and the fixture's paper tile.
    FinishingOptions Finishing() { return MakeFinishingOptions(parameters.Finishing(), &tile); }

    // The style's effect called directly, as the run calls it: source copy and output
    // in, the output finished.
    Bitmap24 Direct(int code, const Bitmap24& source, const Bitmap24& result, bool visible) {
        RunState s{.Busy = true};
        struct VisibleHost : Host {
            bool visible = false;
            bool PreviewVisible() const override { return visible; }
        } h;
        h.visible = visible;
        ProgressSink sink(s, h);
        Random r(1);
        EffectContext context{.Rng = r,
                              .Progress = sink,
                              .Slots = parameters.Slots(),
                              .Finishing = Finishing(),
                              .SourceMeanColour = images.SourceMeanColour};
        // Only the merge reads the existing result; the other effects draw into a blank picture
        // the size of the source.
        Bitmap24 a = source,
                 c = code == kMerge ? result : Bitmap24(source.Width(), source.Height());
        if (code == kVivify) Vivify(a, c, context);
        if (code == kVintage) VintagePhoto(a, c, context);
        if (code == kMerge) AlphaBlendImages(a, c, context);
        // Every code finishes its output in place, as the run does after the effect.
        CopyAndFinish(c, c, Finishing());
        return c;
    }

    // No stock pictures are attached to this session, unlike the pencil runs.
    Bitmap24 Run() {
        DrawingSession session{images, parameters, state, host, window, rng};
        session.TextureTile = &tile;
        DrawingRun run(session);
        EXPECT_TRUE(run.Timer1Timer());
        return images.Result;
    }

    // Both finishing switches are set together, so "finished" means softened edges and texture at
    // once.
    void Select(int code, bool finishing) {
        parameters.SelectStyleCode(code);
        parameters.Finishing().SoftenEdges = finishing;
        parameters.Finishing().Texture = finishing;
    }

    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    HeadlessWindowSide window;
    Random rng{321};
    Bitmap24 tile = StockPictures::Shared().PaperTexture(3);
    // Two different pictures, so a merge of source and result differs from either one.
    Bitmap24 photo = testing::Picture(42, 30, 8);
    Bitmap24 other = testing::Picture(42, 30, 9);
};

TEST_F(PhotoEffectStyles, RunsAreTheEffectThenFinishing) {
    ASSERT_EQ(StyleMethodFor(kVivify), &ProcessVivify);
    ASSERT_EQ(StyleMethodFor(kMerge), &ProcessAlphaBlend);
    ASSERT_EQ(StyleMethodFor(kVintage), &ProcessSepia);
    for (int code : {kVivify, kMerge, kVintage})
        for (bool finishing : {false, true}) {
            SCOPED_TRACE(std::to_string(code) + (finishing ? " finished" : ""));
            Select(code, finishing);
            images.StartWith(photo, other);
            const Bitmap24 drawn = Run();
            // The run draws from the source and, for the merge, the result that was there before.
            EXPECT_TRUE(drawn == Direct(code, photo, other, false));
            EXPECT_TRUE(images.Source == photo);
            EXPECT_FALSE(state.Busy);
        }
}

// After TakeNewPicture the merge is expected to blend the new picture with itself, not with the
// earlier result.
TEST_F(PhotoEffectStyles, MergeOfAFreshlyLoadedPictureMergesItWithItself) {
    Select(kMerge, false);
    parameters.SetSlot(1, 200);  // the multiplication darkens, so the merge is seen
    images.StartWith(other, other);
    images.TakeNewPicture(photo);
    const Bitmap24 drawn = Run();
    EXPECT_TRUE(drawn == Direct(kMerge, photo, photo, false));
    EXPECT_FALSE(drawn == photo);
}

// extra 12 gives d = 6 and rectangle (6, 6)..(48, 36), exactly 42 x 30; extra 7 gives d = 3 and
// (3, 3)..(46, 34), 43 x 31, which CopyRect scales down to 42 x 30.
TEST_F(PhotoEffectStyles, MergeTakesTheCentreOfALargerResult) {
    Select(kMerge, false);
    // A result framed by 6 pixels on each side, and one larger by an odd amount, whose
    // centre rectangle is one pixel larger than the source and is scaled down.
    for (int extra : {12, 7}) {
        SCOPED_TRACE(extra);
        const Bitmap24 framed = testing::Picture(42 + extra, 30 + extra, 10);
        images.StartWith(photo, framed);
        const Bitmap24 drawn = Run();
        Bitmap24 centre(42, 30);
        const int d = extra / 2;
        Canvas(centre).CopyRect({0, 0, 42, 30}, framed, {d, d, 42 + extra - d, 30 + extra - d});
        EXPECT_TRUE(drawn == Direct(kMerge, photo, centre, false));
    }
}

// Each size is smaller in at least one direction; 60 x 20 is wider but shorter.
TEST_F(PhotoEffectStyles, MergeWithASmallerResultIsAnErrorThatChangesNothing) {
    Select(kMerge, true);
    for (auto [w, h] : {std::pair{41, 30}, std::pair{42, 29}, std::pair{60, 20}}) {
        const Bitmap24 smaller = testing::Picture(w, h, 11);
        images.StartWith(photo, smaller);
        DrawingSession session{images, parameters, state, host, window, rng};
        session.TextureTile = &tile;
        DrawingRun run(session);
        // The throw leaves source and result as they were, so nothing is drawn into either.
        EXPECT_THROW(run.Timer1Timer(), Error);
        EXPECT_TRUE(images.Source == photo);
        EXPECT_TRUE(images.Result == smaller);
        // A fresh run state for each case, whatever the throw left in it.
        state = RunState();
    }
}

TEST_F(PhotoEffectStyles, PreviewsDrawTheRegion) {
    ASSERT_EQ(PreviewMethodFor(kVivify), &PreviewVivify);
    ASSERT_EQ(PreviewMethodFor(kMerge), &PreviewAlphaBlend);
    ASSERT_EQ(PreviewMethodFor(kVintage), &PreviewSepia);
    // A region at (10, 5) with side 40 lies inside these 70 x 50 pictures, so neither copy has a
    // white border.
    const Bitmap24 source = testing::Picture(70, 50, 12), result = testing::Picture(70, 50, 13);
    images.StartWith(source, result);
    for (int code : {kVivify, kMerge, kVintage}) {
        SCOPED_TRACE(code);
        Select(code, true);
        struct VisibleHost : Host {
            bool PreviewVisible() const override { return true; }
        } visibleHost;
        PreviewSession session{images, parameters, state, visibleHost, rng};
        session.TextureTile = &tile;
        // The preview copies its region from the images, while the test passes its own region of
        // the same source.
        PreviewComputation preview(session, 10, 5, 40);
        Bitmap24 region = CopyPreviewRegion(source, 10, 5, 40), out(40, 40);
        preview.Compute(region, out);
        const Bitmap24 expected = Direct(code, CopyPreviewRegion(source, 10, 5, 40),
                                         CopyPreviewRegion(result, 10, 5, 40), true);
        EXPECT_TRUE(out == expected);
        EXPECT_FALSE(state.Busy) << "the vintage photo clears the flag its preview sets";
    }
}

TEST_F(PhotoEffectStyles, TinyPicturesDraw) {
    for (int code : {kVivify, kMerge, kVintage})
        for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{1, 9}, std::pair{9, 1}}) {
            SCOPED_TRACE(std::to_string(code) + ": " + std::to_string(w) + " x " +
                         std::to_string(h));
            // The picture is both source and result, so the merge always has a result of the
            // source's size.
            Select(code, true);
            const Bitmap24 picture = testing::Picture(w, h, 14);
            images.StartWith(picture, picture);
            const Bitmap24 drawn = Run();
            EXPECT_EQ(drawn.Width(), w);
            EXPECT_EQ(drawn.Height(), h);
            // Odd sizes pass through Finalize's centring stretch; 2 x 2 does not.
            if (w == 2) {
                EXPECT_TRUE(drawn == Direct(code, picture, picture, false));
            }
        }
}

}  // namespace
}  // namespace vm
