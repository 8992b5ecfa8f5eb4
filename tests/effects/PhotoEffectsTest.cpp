// The photo effects: the fast routines against the literal transcription of their
// definitions (LiteralPhotoEffects.cpp) on random pictures, slot sets and hosts, and
// the cases of the definitions that catch real faults.
#include "effects/paint/PhotoEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageDifference.h"
#include "LiteralPhotoEffects.h"
#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/core/filters/FilterTestSupport.h"

namespace vm {
namespace {

using testing::DescribeDifference;

// Records what a routine asks of the program.
class RecordingHost : public Host {
  public:
    void ProcessEvents() override { ++Events; }
    bool PreviewVisible() const override { return Visible; }
    void ShowProgress(const ProgressEvent& event) override {
        // Each event is packed into one number, the position plus 1000 when starting plus 2000
        // when finished, so comparing the vectors checks positions and both flags in order. For
        // example, a start at 0 records 1000 and a finish at 85 records 2085.
        Progress.push_back(event.Position + 1000 * event.Starting + 2000 * event.Finished);
    }
    // Every picture handed to the result is kept, so the two runs can be compared drawing by
    // drawing.
    void DrawIntoResult(const Bitmap24& image) override { Drawn.push_back(image); }

    bool Visible = false;
    int Events = 0;
    std::vector<int> Progress;
    std::vector<Bitmap24> Drawn;
};

// The members are initialised in the order they are declared, which this order relies on: Sink
// refers to State and HostImpl, and Context refers to Rng and Sink, so each comes after what it
// uses.
struct World {
    // The busy flag goes into the run state, the slots into the context and the visibility into
    // the host; nothing else differs between worlds.
    World(std::array<int, 5> slots, bool busy, bool visible) : State{.Busy = busy} {
        Context.Slots = slots;
        HostImpl.Visible = visible;
    }
    // With a fixed seed, two worlds built with the same arguments hand both routines the same
    // random numbers.
    Random Rng{5};
    RunState State;
    RecordingHost HostImpl;
    ProgressSink Sink{State, HostImpl};
    EffectContext Context{.Rng = Rng, .Progress = Sink};
};

// A deterministic picture from a seed, one linear congruential step per pixel, with the channels
// taken from bits 8, 16 and 24. With spread 256 each channel is a raw byte. Otherwise it is base +
// (bits mod spread), with base = (5x + 3y) mod 200. So at x = 2, y = 1 and spread 30 a channel
// lies in 13..42, giving gentle gradients instead of pure noise.
Bitmap24 Noise(int w, int h, uint32_t seed, int spread = 256) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            const int base = (x * 5 + y * 3) % 200;
            auto v = [&](int shift) {
                return static_cast<uint8_t>(spread >= 256
                                                ? (s >> shift) & 255
                                                : base + static_cast<int>((s >> shift) % spread));
            };
            image.SetPixel(x, y, Rgb{v(8), v(16), v(24)});
        }
    return image;
}

Bitmap24 Flat(int w, int h, Rgb c) {
    Bitmap24 image(w, h);
    image.Fill(c);
    return image;
}

// The sizes include one-pixel rows and columns, 1 x 1, odd sizes and a wide strip, so the edge
// handling of every routine is reached.
const std::vector<std::pair<int, int>> kSizes = {{1, 1}, {2, 2},   {1, 7},   {9, 1},
                                                 {3, 3}, {2, 9},   {4, 6},   {5, 8},
                                                 {6, 7}, {17, 12}, {40, 33}, {64, 5}};

using Routine = void (*)(Bitmap24&, Bitmap24&, EffectContext&);

// Both versions in worlds alike: the same picture, source, events, progress, live
// pictures and busy flag.
void ExpectSameAsLiteral(Routine fast, Routine literal, const Bitmap24& picture,
                         std::array<int, 5> slots, bool busy, bool visible) {
    // Separate worlds keep one routine's draws, events and busy flag from reaching the other's.
    World a(slots, busy, visible), b(slots, busy, visible);
    // Both destinations start at 3 x 3, so each routine must resize them itself. The sources are
    // copies, so any change a routine makes to its source is compared as well.
    Bitmap24 sa = picture, sb = picture, da(3, 3), db(3, 3);
    fast(sa, da, a.Context);
    literal(sb, db, b.Context);
    EXPECT_TRUE(da == db) << DescribeDifference(da, db);
    EXPECT_TRUE(sa == sb) << "source: " << DescribeDifference(sa, sb);
    EXPECT_EQ(a.HostImpl.Events, b.HostImpl.Events);
    EXPECT_EQ(a.HostImpl.Progress, b.HostImpl.Progress);
    // The pictures drawn into the result must match in number, order and content.
    EXPECT_TRUE(a.HostImpl.Drawn == b.HostImpl.Drawn);
    EXPECT_EQ(a.State.Busy, b.State.Busy);
}

// Every size and slot set, in each kernel build. Seeds not divisible by 3 give full-range noise
// and the rest narrow-spread noise; even seeds run busy, and multiples of 5 with the window
// visible.
TEST(Vivify, SameAsItsDefinition) {
    const std::vector<std::array<int, 5>> slotSets = {{35, 100, 55, 128, 20},
                                                      {0, 0, 50, 0, 0},
                                                      {255, 255, 100, 255, 255},
                                                      {10, 200, 0, 60, 1},
                                                      {80, 240, 75, 200, 2},
                                                      {3, 30, 51, 127, 90},
                                                      // beyond the slider: a negative divisor
                                                      {-60, 260, 60, 128, 4}};
    // The body runs once per kernel build, and the build's name is added to each trace.
    testing::ForBothKernelBuilds([&](const std::string& build) {
        // The counter restarts inside the lambda, so both builds see the same pictures and the
        // same flags.
        int seed = 0;
        for (auto [w, h] : kSizes)
            for (const auto& slots : slotSets) {
                SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", slots " +
                             std::to_string(slots[0]) + " " + std::to_string(slots[1]) + ", " +
                             build);
                ++seed;
                ExpectSameAsLiteral(&Vivify, &literal::Vivify,
                                    Noise(w, h, seed, seed % 3 ? 256 : 30), slots, seed % 2 == 0,
                                    seed % 5 == 0);
            }
    });
}

TEST(Vivify, FlatSourceTakesTheShiftedSourceOrKeepsIt) {
    const Rgb c{90, 140, 250};
    for (int threshold : {0, 1}) {
        World world({threshold, 100, 50, 150, 0}, false, false);
        // The destination starts empty; Vivify gives it the source's size.
        Bitmap24 s = Flat(12, 9, c), d;
        Vivify(s, d, world.Context);
        // g = 0 everywhere, so e = 0: below a threshold of 1 every pixel is shifted by
        // 150 - 127; with threshold 0 the inner pixels keep 255 x S div 255 = S.
        const Rgb shifted{113, 163, 255};
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                // The last column and row always take the shifted colour, whatever the threshold.
                const bool edge = x == 11 || y == 8;
                EXPECT_EQ(d.Pixel(x, y), threshold == 1 || edge ? shifted : c) << x << ", " << y;
            }
    }
}

// The run starts busy in both passes; only the manual brush differs.
TEST(Vivify, ShowsTheResultOnlyWhenBusyWithoutTheManualBrush) {
    for (bool manual : {false, true}) {
        World world({35, 100, 55, 128, 20}, true, false);
        world.Context.ManualBrushActive = manual;
        Bitmap24 s = Noise(20, 10, 4), d;
        Vivify(s, d, world.Context);
        // The busy flag is cleared whether or not anything was drawn.
        EXPECT_FALSE(world.State.Busy);
        if (manual) {
            EXPECT_TRUE(world.HostImpl.Drawn.empty());
        } else {
            // The first drawing is a white picture of the source's size, the second the finished
            // result.
            ASSERT_EQ(world.HostImpl.Drawn.size(), 2u);
            EXPECT_TRUE(world.HostImpl.Drawn[0] == Flat(20, 10, kWhite));
            EXPECT_TRUE(world.HostImpl.Drawn[1] == d);
        }
    }
}

TEST(VignetteMask, SameAsTheRingsDrawnOneByOne) {
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1},
                                                        {1, 2},
                                                        {2, 1},
                                                        {2, 2},
                                                        {1, 9},
                                                        {7, 1},
                                                        {3, 3},
                                                        {5, 8},
                                                        {31, 20},
                                                        {64, 64},
                                                        {100, 30},
                                                        {29, 91}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // The seed w x 100 + h differs for each size in the list.
        Bitmap24 a = Noise(w, h, static_cast<uint32_t>(w * 100 + h)), b = a;
        VignetteMask(a);
        literal::VignetteMask(b);
        EXPECT_TRUE(a == b) << DescribeDifference(a, b);
    }
}

TEST(VignetteMask, WhiteInsideDarkerTowardsTheCorners) {
    Bitmap24 image = Flat(60, 40, kWhite);
    VignetteMask(image);
    // 255 x 255 shr 8 = 254 inside the inscribed ellipse, then rings ever darker.
    EXPECT_EQ(image.Pixel(30, 20), (Rgb{254, 254, 254}));
    EXPECT_EQ(image.Pixel(50, 20), (Rgb{254, 254, 254}));
    // The walk goes from the centre towards the top-left corner, 1.5 pixels across per pixel up
    // (at i = 19 it reaches (2, 1)), and red must never rise along it.
    for (int i = 1; i < 20; ++i)
        EXPECT_LE(image.Pixel(30 - i - i / 2, 20 - i).r,
                  image.Pixel(30 - (i - 1) - (i - 1) / 2, 20 - (i - 1)).r);
    EXPECT_LT(image.Pixel(0, 0).r, 128);
    // Opposite corners get the same value.
    EXPECT_EQ(image.Pixel(0, 0), image.Pixel(59, 39));
}

// Every size, slot set and visibility, with busy alternating by seed.
TEST(VintagePhoto, SameAsItsDefinition) {
    const std::vector<std::array<int, 5>> slotSets = {{255, 127, 50, 220, 140},
                                                      {0, 0, 0, 0, 0},
                                                      {255, 255, 100, 255, 255},
                                                      {100, 9, 77, 30, 10},
                                                      {20, 200, 25, 128, 127},
                                                      {90, 5, 60, 200, 100},
                                                      // beyond the slider: a < 0
                                                      {60, 258, 40, 90, 200},
                                                      // strength and sepia beyond theirs
                                                      {300, 40, 30, -20, 127}};
    testing::ForBothKernelBuilds([&](const std::string& build) {
        // The seed restarts at 100 for each build, so both builds get the same pictures.
        int seed = 100;
        for (auto [w, h] : kSizes)
            for (const auto& slots : slotSets)
                for (bool visible : {false, true}) {
                    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", blur " +
                                 std::to_string(slots[1]) + (visible ? ", visible" : ", hidden") +
                                 ", " + build);
                    ++seed;
                    ExpectSameAsLiteral(&VintagePhoto, &literal::VintagePhoto, Noise(w, h, seed),
                                        slots, seed % 2 == 0, visible);
                }
    });
}

// A photograph has the smooth areas and runs of like colours that noise lacks; white
// gives the blur's largest sums (blur 5 the largest that fit 16 bits, blur 4 the
// first beyond).
TEST(PhotoEffects, SameAsTheirDefinitionsOnAPhotographAndOnWhite) {
    const Bitmap24 photo =
        LoadImageFile(std::string(VELLUMAIRE_TEST_DATA_DIR) + "/photos/chelsea_96x72.png").Image;
    // The crop below takes columns 5..75, which needs the width of 96 checked here.
    ASSERT_EQ(photo.Width(), 96);
    Bitmap24 crop(71, 49);  // odd width and height
    for (int y = 0; y < crop.Height(); ++y)
        for (int x = 0; x < crop.Width(); ++x) crop.SetPixel(x, y, photo.Pixel(x + 5, y + 3));
    const Bitmap24 white = Flat(13, 9, kWhite);
    testing::ForBothKernelBuilds([&](const std::string& build) {
        // The full photograph, an odd-sized crop of it, and a small white picture.
        for (const Bitmap24* picture : std::vector<const Bitmap24*>{&photo, &crop, &white}) {
            for (const auto& slots : std::vector<std::array<int, 5>>{
                     {35, 100, 55, 128, 20},
                     {0, 30, 100, 100, 255},
                     {90, 250, 80, 160, 3},
                     // beyond the sliders: the divisor -1 inks the smooth parts with
                     // 255 + g x w, whose products with bright channels pass 255
                     {-255, 257, 60, 128, 4}}) {
                SCOPED_TRACE(build + ", vivify, width " + std::to_string(picture->Width()) +
                             ", colour " + std::to_string(slots[2]));
                // Each Vivify run here is busy with the window hidden.
                ExpectSameAsLiteral(&Vivify, &literal::Vivify, *picture, slots, true, false);
            }
            // The last two slot sets differ only in the blur slot, 5 against 4.
            for (const auto& slots : std::vector<std::array<int, 5>>{{255, 127, 50, 220, 140},
                                                                     {128, 255, 100, 0, 60},
                                                                     {200, 1, 20, 255, 127},
                                                                     {255, 5, 0, 255, 127},
                                                                     {255, 4, 0, 255, 127}}) {
                SCOPED_TRACE(build + ", vintage, width " + std::to_string(picture->Width()) +
                             ", blur " + std::to_string(slots[1]));
                // White stays white only without the vignette (window visible).
                ExpectSameAsLiteral(&VintagePhoto, &literal::VintagePhoto, *picture, slots, true,
                                    picture == &white);
            }
        }
    });
}

TEST(VintagePhoto, WithoutStrengthAndWithFullSepiaOnlyTheBrightnessMoves) {
    // A flat picture stays flat through the blur; with the window visible there is no
    // vignette; strength 0 keeps the blurred source and sepia colouring 255 adds 150 - 127.
    World world({0, 60, 50, 255, 150}, false, true);
    Bitmap24 s = Flat(30, 20, Rgb{100, 50, 240}), d;
    VintagePhoto(s, d, world.Context);
    // 100 + 23 = 123, 50 + 23 = 73, and 240 + 23 is clamped to 255.
    EXPECT_TRUE(d == Flat(30, 20, Rgb{123, 73, 255}))
        << DescribeDifference(d, Flat(30, 20, {123, 73, 255}));
    EXPECT_FALSE(world.State.Busy);
    // With the window visible no progress is reported at all.
    EXPECT_TRUE(world.HostImpl.Progress.empty()) << "no reports while the window is visible";
}

TEST(VintagePhoto, TheVignetteOnlyWhileTheWindowIsHidden) {
    Bitmap24 hiddenOut, visibleOut;
    for (bool visible : {false, true}) {
        // The two runs differ only in visibility and write to separate outputs.
        World world({255, 127, 50, 220, 140}, true, visible);
        Bitmap24 s = Flat(80, 60, Rgb{200, 200, 200});
        VintagePhoto(s, visible ? visibleOut : hiddenOut, world.Context);
    }
    // The hidden run's corner is more than 60 darker, while the centre stays within 2 of the
    // visible run.
    EXPECT_LT(hiddenOut.Pixel(2, 2).r + 60, visibleOut.Pixel(2, 2).r);
    EXPECT_NEAR(hiddenOut.Pixel(40, 30).r, visibleOut.Pixel(40, 30).r, 2);
}

// The source and the starting result are different noise pictures of the same size, and both
// versions begin from the same result.
TEST(AlphaBlendImages, SameAsItsDefinition) {
    const std::vector<std::array<int, 5>> slotSets = {
        {127, 0, 50, 0, 0}, {0, 0, 0, 0, 0}, {255, 255, 100, 0, 0}, {40, 200, 13, 0, 0}};
    int seed = 300;
    for (auto [w, h] : kSizes)
        for (const auto& slots : slotSets) {
            World a(slots, true, false), b(slots, true, false);
            const Bitmap24 s = Noise(w, h, ++seed);
            // The destination starts as a second picture because the blend mixes the source into
            // what the result already holds.
            Bitmap24 da = Noise(w, h, ++seed), db = da;
            AlphaBlendImages(s, da, a.Context);
            literal::AlphaBlendImages(s, db, b.Context);
            EXPECT_TRUE(da == db) << DescribeDifference(da, db);
            EXPECT_EQ(a.HostImpl.Progress, b.HostImpl.Progress);
            // A completed blend clears the busy flag.
            EXPECT_FALSE(a.State.Busy);
        }
}

TEST(AlphaBlendImages, EndsOfTheBlendSlot) {
    const Bitmap24 source = Noise(23, 17, 1), result = Noise(23, 17, 2);
    // Each case holds a reference to source or result, both of which outlive the loop.
    struct Case {
        int blend;
        const Bitmap24& expected;
    };
    // Blend 0 gives the source exactly and blend 255 keeps the result exactly.
    for (const Case& c : {Case{0, source}, Case{255, result}}) {
        World world({c.blend, 0, 37, 0, 0}, true, false);
        Bitmap24 d = result;
        AlphaBlendImages(source, d, world.Context);
        EXPECT_TRUE(d == c.expected)
            << "blend " << c.blend << ": " << DescribeDifference(d, c.expected);
    }
}

TEST(AlphaBlendImages, PicturesOfDifferentSizesStayAsTheyAre) {
    const Bitmap24 source = Noise(23, 17, 1);
    // The result is one pixel wider, one pixel lower, or has width and height swapped.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{24, 17}, {23, 16}, {17, 23}}) {
        World world({127, 100, 50, 0, 0}, true, false);
        const Bitmap24 result = Noise(w, h, 2);
        Bitmap24 d = result;
        AlphaBlendImages(source, d, world.Context);
        EXPECT_TRUE(d == result);
        // On mismatched sizes the flag stays set and no progress is reported.
        EXPECT_TRUE(world.State.Busy) << "nothing happened, the flag included";
        EXPECT_TRUE(world.HostImpl.Progress.empty());
    }
}

}  // namespace
}  // namespace vm
