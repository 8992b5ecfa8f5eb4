// Paintings 9 and 10: the fast routines against the literal transcription of their
// definitions (LiteralPaintShapes.cpp) on random pictures, slot sets and hosts, with
// stops at chosen events, and the cases of the definitions that catch real faults.
#include "effects/paint/PaintShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageDifference.h"
#include "LiteralPaintShapes.h"
#include "core/Errors.h"
#include "core/StockPictures.h"

namespace vm {
namespace {

using testing::DescribeDifference;

// Records what a routine asks of the program; can stop it at a chosen event.
class RecordingHost : public Host {
  public:
    // The host keeps the run state so it can raise the stop flag itself.
    explicit RecordingHost(RunState& state) : state_(state) {}
    // Every call is counted. Once the count reaches a positive StopAtEvent, the flag is set and
    // stays set; StopAtEvent = 5 stops at the fifth call.
    void ProcessEvents() override {
        ++Events;
        if (StopAtEvent > 0 && Events >= StopAtEvent) state_.StopRequested = true;
    }
    bool PreviewVisible() const override { return Visible; }
    void ShowProgress(const ProgressEvent& event) override {
        // Each event is packed into one number: the position, plus 1000 when starting and 2000
        // when finished. Position 3 with Finished gives 2003, so one vector compare checks all
        // three fields.
        Progress.push_back(event.Position + 1000 * event.Starting + 2000 * event.Finished);
    }
    void ShowInPreview(const Bitmap24& image) override { Shown.push_back(image); }
    void PreviewProgressLine(int x) override { Lines.push_back(x); }
    // Preview images and result images go into the same list, so the order between them is
    // compared too.
    void DrawIntoResult(const Bitmap24& image) override { Shown.push_back(image); }
    void RepaintResult() override { ++Repaints; }

    bool Visible = false;
    int StopAtEvent = 0;
    int Events = 0, Repaints = 0;
    std::vector<int> Progress, Lines;
    std::vector<Bitmap24> Shown;

  private:
    RunState& state_;
};

// One run's surroundings. The members are built in declaration order: the host needs State, the
// sink needs both, and Context comes last. The fixed seed 77 makes both runs start from the same
// generator.
struct World {
    World(std::array<int, 5> slots, bool busy, bool visible, int stopAt) : State{.Busy = busy} {
        Context.Slots = slots;
        HostImpl.Visible = visible;
        HostImpl.StopAtEvent = stopAt;
    }
    Random Rng{77};
    RunState State;
    RecordingHost HostImpl{State};
    ProgressSink Sink{State, HostImpl};
    EffectContext Context{.Rng = Rng, .Progress = Sink, .Textures = &StockPaintTextures()};
};

enum class Kind { Noise, Patches, Flat, Light };

Bitmap24 MakePicture(int w, int h, Kind kind, uint32_t seed) {
    Bitmap24 image(w, h);
    // The picture depends only on size, kind and seed, so each seed gives one repeatable picture.
    uint32_t s = seed * 2654435761u + 5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            // n takes the generator's upper bits, which vary more than the low ones.
            const int n = static_cast<int>(s >> 8);
            Rgb c;
            switch (kind) {
                case Kind::Noise:
                    c = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                         static_cast<uint8_t>(n >> 16)};
                    break;
                case Kind::Patches: {
                    // Patches are 7 wide and 5 tall with four levels, shifted by the seed, plus a
                    // little noise.
                    const int patch = (x / 7 + (y / 5) * 2 + static_cast<int>(seed)) % 4;
                    c = {static_cast<uint8_t>(30 + 60 * patch + n % 4),
                         static_cast<uint8_t>(200 - 45 * patch),
                         static_cast<uint8_t>(80 + 30 * (patch % 2) + n % 3)};
                    break;
                }
                case Kind::Flat:
                    c = {120, 60, 200};
                    break;
                case Kind::Light:
                    // Light pictures keep every channel at 235 or above, near white.
                    c = {static_cast<uint8_t>(235 + n % 21), static_cast<uint8_t>(240 + n % 16),
                         250};
                    break;
            }
            image.SetPixel(x, y, c);
        }
    return image;
}

using Routine = void (*)(Bitmap24&, Bitmap24&, EffectContext&);

// The wrappers give both Painting 9 versions the Routine signature.
void Painting9Fast(Bitmap24& s, Bitmap24& d, EffectContext& c) {
    Painting9Filter(s, d, c);
}
void Painting9Literal(Bitmap24& s, Bitmap24& d, EffectContext& c) {
    literal::Painting9Filter(s, d, c);
}

void ExpectSameAsLiteral(Routine fast, Routine literal, const Bitmap24& picture,
                         std::array<int, 5> slots, bool busy, bool visible, int stopAt = 0) {
    // Two identical worlds and separate copies of the picture. The source is compared too, because
    // the routines may change it. The generator's seed after the run shows that both made the same
    // draws.
    World a(slots, busy, visible, stopAt), b(slots, busy, visible, stopAt);
    Bitmap24 sa = picture, sb = picture;
    Bitmap24 da(picture.Width(), picture.Height()), db = da;
    fast(sa, da, a.Context);
    literal(sb, db, b.Context);
    EXPECT_TRUE(da == db) << DescribeDifference(da, db);
    EXPECT_TRUE(sa == sb) << "source: " << DescribeDifference(sa, sb);
    EXPECT_EQ(a.Rng.Seed(), b.Rng.Seed());
    EXPECT_EQ(a.HostImpl.Events, b.HostImpl.Events);
    EXPECT_EQ(a.HostImpl.Repaints, b.HostImpl.Repaints);
    EXPECT_EQ(a.HostImpl.Progress, b.HostImpl.Progress);
    EXPECT_EQ(a.HostImpl.Lines, b.HostImpl.Lines);
    EXPECT_TRUE(a.HostImpl.Shown == b.HostImpl.Shown);
}

TEST(Painting9Filter, SameAsItsDefinition) {
    // The slot sets include all zeros and the highest values. The sizes include 1 x 1 and single
    // rows and columns.
    const std::vector<std::array<int, 5>> slotSets = {{0, 170, 90, 127, 10},
                                                      {1, 170, 90, 127, 10},
                                                      {1, 0, 0, 0, 0},
                                                      {1, 255, 100, 255, 255},
                                                      {2, 60, 30, 40, 128}};
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 2},   {1, 6},
                                                    {7, 1}, {30, 22}, {61, 40}};
    uint32_t seed = 1;
    for (auto [w, h] : sizes)
        for (const auto& slots : slotSets)
            for (Kind kind : {Kind::Noise, Kind::Patches, Kind::Flat, Kind::Light}) {
                // The seed changes with every case. Even seeds run busy and multiples of 3 show
                // the preview, so the flag combinations vary across cases.
                ++seed;
                SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", slot 0 " +
                             std::to_string(slots[0]) + ", kind " +
                             std::to_string(static_cast<int>(kind)));
                ExpectSameAsLiteral(&Painting9Fast, &Painting9Literal,
                                    MakePicture(w, h, kind, seed), slots, seed % 2 == 0,
                                    seed % 3 == 0);
            }
}

TEST(Painting9Filter, StopsWhereTheDefinitionDoes) {
    // The edge strokes poll too, so early stops end inside them.
    for (int stopAt : {1, 2, 5, 40, 300})
        for (bool visible : {false, true}) {
            SCOPED_TRACE(stopAt);
            ExpectSameAsLiteral(&Painting9Fast, &Painting9Literal,
                                MakePicture(64, 48, Kind::Patches, 3), {2, 170, 90, 127, 10}, true,
                                visible, stopAt);
        }
}

TEST(Painting9Filter, LargerPictureWithManyBlobs) {
    // 400 x 250 has two blobs per step, and boxes that reach the picture's edges.
    ExpectSameAsLiteral(&Painting9Fast, &Painting9Literal, MakePicture(400, 250, Kind::Patches, 9),
                        {1, 200, 60, 100, 30}, true, false);
}

// An output of a different size throws ImageLimitError, and d stays equal to a fresh 10 x 11
// image.
TEST(Painting9Filter, RefusesAnOutputOfAnotherSize) {
    World world({7, 170, 90, 127, 10}, true, false, 0);
    const Bitmap24 s = MakePicture(10, 10, Kind::Noise, 1);
    Bitmap24 d(10, 11);
    EXPECT_THROW(Painting9Filter(s, d, world.Context), ImageLimitError);
    EXPECT_TRUE(d == Bitmap24(10, 11));
}

TEST(Painting10Filter, SameAsItsDefinition) {
    const std::vector<std::array<int, 5>> slotSets = {
        {50, 50, 50, 130, 130},    {0, 0, 0, 0, 0},       {255, 50, 50, 130, 130},
        {200, 255, 100, 255, 255}, {150, 120, 10, 60, 0}, {230, 30, 90, 200, 40}};
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 2}, {1, 6},
                                                    {7, 1}, {3, 3}, {40, 30}};
    uint32_t seed = 100;
    for (auto [w, h] : sizes)
        for (const auto& slots : slotSets) {
            // The kind cycles through three kinds by seed; Flat is not used here.
            const Kind kind = std::array{Kind::Noise, Kind::Patches, Kind::Light}[++seed % 3];
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", slot 0 " +
                         std::to_string(slots[0]) + ", kind " +
                         std::to_string(static_cast<int>(kind)));
            ExpectSameAsLiteral(&Painting10Filter, &literal::Painting10Filter,
                                MakePicture(w, h, kind, seed), slots, seed % 2 == 0, seed % 3 == 0);
        }
}

TEST(Painting10Filter, StopsWhereTheDefinitionDoes) {
    // Stops range from the first event to well into the run, each with the preview hidden and
    // shown.
    for (int stopAt : {1, 3, 50, 2000})
        for (bool visible : {false, true}) {
            SCOPED_TRACE(stopAt);
            ExpectSameAsLiteral(&Painting10Filter, &literal::Painting10Filter,
                                MakePicture(50, 40, Kind::Patches, 4), {150, 50, 50, 130, 130},
                                true, visible, stopAt);
        }
}

TEST(Painting10Filter, LargerPictureWithSeveralRepetitions) {
    // 460 x 300: 3 repetitions per level.
    ExpectSameAsLiteral(&Painting10Filter, &literal::Painting10Filter,
                        MakePicture(460, 300, Kind::Patches, 8), {200, 50, 40, 130, 160}, true,
                        false);
}

}  // namespace
}  // namespace vm
