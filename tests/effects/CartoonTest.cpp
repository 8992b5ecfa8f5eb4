// The cartoon: the fast routines against the literal transcription of their
// definition (LiteralCartoon.cpp) on many small pictures, slot sets and hosts, in
// both kernel builds, and the cases that catch real faults.
#include "effects/sketch/Cartoon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LiteralCartoon.h"
#include "core/Errors.h"
#include "core/KernelDispatch.h"

namespace vm {
namespace {

// Counts what the routine asks of the program; can stop it at a chosen event.
class RecordingHost : public Host {
  public:
    explicit RecordingHost(RunState& state) : state_(state) {}
    void ProcessEvents() override {
        ++Events;
        if (StopAtEvent > 0 && Events >= StopAtEvent) state_.StopRequested = true;
    }
    bool PreviewVisible() const override { return Visible; }
    void ShowProgress(const ProgressEvent& event) override { Progress.push_back(event); }
    void DrawIntoResult(const Bitmap24& image) override { DrawnIntoResult.push_back(image); }

    bool Visible = false;
    int StopAtEvent = 0;
    int Events = 0;
    std::vector<ProgressEvent> Progress;
    std::vector<Bitmap24> DrawnIntoResult;

  private:
    RunState& state_;
};

// One routine's world: generator, run state, host and context.
struct World {
    explicit World(std::array<int, 5> slots, uint32_t seed = 7, bool busy = true,
                   bool visible = false)
        : Rng(seed), State{.Busy = busy} {
        Context.Slots = slots;
        HostImpl.Visible = visible;
    }
    Random Rng;
    RunState State;
    RecordingHost HostImpl{State};
    ProgressSink Sink{State, HostImpl};
    EffectContext Context{.Rng = Rng, .Progress = Sink};
};

constexpr std::array<int, 5> kFactory{225, 70, 55, 220, 127};

uint32_t Next(uint32_t& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

// Kinds of test picture: noise (most seeds fail), flat patches with light noise
// (regions grow), few colours (equal seed colours meet, leftover marks are taken
// in), the flood colour itself and green 127 (the marks the hole count reads),
// smooth gradients (long rings), near-white (no seeds).
enum class Kind { Noise, Patches, FewColours, FloodColour, Green127, Smooth, Light };
constexpr int kKinds = 7;

Bitmap24 MakePicture(int w, int h, Kind kind, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 17;
    const Rgb palette[4] = {{255, 127, 0}, {30, 90, 200}, {255, 127, 0}, {120, 120, 120}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t n = Next(s);
            Rgb c;
            switch (kind) {
                case Kind::Noise:
                    c = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                         static_cast<uint8_t>(n >> 16)};
                    break;
                case Kind::Patches: {
                    const int patch = (x / 9 + (y / 7) * 3 + static_cast<int>(seed)) % 5;
                    const int noise = static_cast<int>(n % 5) - 2;
                    c = {static_cast<uint8_t>(40 + patch * 45 + noise),
                         static_cast<uint8_t>(200 - patch * 30 + noise),
                         static_cast<uint8_t>(90 + (patch % 2) * 60)};
                    break;
                }
                case Kind::FewColours: {
                    const uint8_t v = static_cast<uint8_t>((n % 3) * 60 + 40);
                    c = {v, static_cast<uint8_t>(v + (n >> 4) % 2), v};
                    break;
                }
                case Kind::FloodColour:
                    c = palette[(n % 7 == 0 ? n >> 3 : static_cast<uint32_t>(x / 6 + y / 5)) % 4];
                    break;
                case Kind::Green127:
                    c = {static_cast<uint8_t>(60 + (x / 8) * 20 % 120 + n % 3), 127,
                         static_cast<uint8_t>(30 + (y / 6) * 25 % 150)};
                    break;
                case Kind::Smooth: {
                    const int wave = (x * 7 + y * 3) / 11 + ((x / 40 + y / 30) % 2) * 60;
                    c = {static_cast<uint8_t>(60 + wave % 150 + n % 2),
                         static_cast<uint8_t>(90 + (x + 2 * y) % 120),
                         static_cast<uint8_t>(200 - (y % 170))};
                    break;
                }
                case Kind::Light:
                    c = {static_cast<uint8_t>(240 + n % 16), static_cast<uint8_t>(245 + n % 11),
                         static_cast<uint8_t>(247 + n % 9)};
                    break;
            }
            image.SetPixel(x, y, c);
        }
    return image;
}

// How far two pictures are apart: differing pixels and the largest channel difference.
std::string Difference(const Bitmap24& a, const Bitmap24& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes " + std::to_string(a.Width()) + " x " + std::to_string(a.Height()) + " and " +
               std::to_string(b.Width()) + " x " + std::to_string(b.Height());
    int pixels = 0, largest = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = a.Pixel(x, y), q = b.Pixel(x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d) ++pixels;
            largest = std::max(largest, d);
        }
    return std::to_string(pixels) + " pixels differ, by up to " + std::to_string(largest);
}

// Runs both versions in worlds alike and expects the same picture, generator state,
// events, progress, live pictures and busy flag.
void ExpectSameAsLiteral(const Bitmap24& source, std::array<int, 5> slots, uint32_t seed, bool busy,
                         bool visible, int stopAtEvent = 0) {
    World fast(slots, seed, busy, visible), literal(slots, seed, busy, visible);
    fast.HostImpl.StopAtEvent = literal.HostImpl.StopAtEvent = stopAtEvent;
    Bitmap24 fastOut(3, 3), literalOut(5, 1);
    Cartoonify(source, fastOut, fast.Context);
    literal::Cartoonify(source, literalOut, literal.Context);
    EXPECT_TRUE(fastOut == literalOut) << Difference(fastOut, literalOut);
    EXPECT_EQ(fast.Rng.Seed(), literal.Rng.Seed());
    EXPECT_EQ(fast.HostImpl.Events, literal.HostImpl.Events);
    EXPECT_EQ(fast.State.Busy, literal.State.Busy);
    ASSERT_EQ(fast.HostImpl.Progress.size(), literal.HostImpl.Progress.size());
    for (size_t i = 0; i < fast.HostImpl.Progress.size(); ++i) {
        EXPECT_EQ(fast.HostImpl.Progress[i].Position, literal.HostImpl.Progress[i].Position);
        EXPECT_EQ(fast.HostImpl.Progress[i].Finished, literal.HostImpl.Progress[i].Finished);
    }
    ASSERT_EQ(fast.HostImpl.DrawnIntoResult.size(), literal.HostImpl.DrawnIntoResult.size());
    for (size_t i = 0; i < fast.HostImpl.DrawnIntoResult.size(); ++i)
        EXPECT_TRUE(fast.HostImpl.DrawnIntoResult[i] == literal.HostImpl.DrawnIntoResult[i]) << i;
}

class Cartoon : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { ForceBaselineKernels(GetParam()); }
    void TearDown() override { ForceBaselineKernels(false); }
};

struct ComparisonCase {
    const char* name;
    int w, h;
    Kind kind;
    std::array<int, 5> slots;
    bool busy, visible;
};

TEST_P(Cartoon, MatchesTheLiteralDefinition) {
    const ComparisonCase cases[] = {
        {"factory, patches", 64, 48, Kind::Patches, kFactory, true, false},
        {"factory, noise", 40, 30, Kind::Noise, kFactory, true, false},
        {"factory, few colours", 50, 37, Kind::FewColours, kFactory, true, false},
        {"factory, flood colour", 45, 41, Kind::FloodColour, kFactory, true, false},
        {"factory, green 127", 57, 44, Kind::Green127, kFactory, true, false},
        {"factory, light", 33, 29, Kind::Light, kFactory, true, false},
        {"factory, smooth", 240, 180, Kind::Smooth, kFactory, true, false},
        {"preview", 100, 100, Kind::Patches, kFactory, true, true},
        {"busy clear", 60, 60, Kind::Patches, kFactory, false, false},
        {"busy clear, smooth", 200, 150, Kind::Smooth, kFactory, false, true},
        {"coverage 0", 50, 40, Kind::Patches, {0, 70, 55, 220, 127}, true, false},
        {"no tolerance", 40, 40, Kind::FewColours, {255, 0, 0, 255, 0}, true, false},
        {"wide tolerance", 70, 50, Kind::Noise, {255, 255, 100, 100, 255}, true, false},
        {"no outlines", 64, 48, Kind::Patches, {225, 70, 55, 0, 127}, true, false},
        {"dark, greyed", 80, 60, Kind::Smooth, {200, 40, 10, 240, 20}, true, false},
        {"one row", 300, 1, Kind::Patches, kFactory, true, false},
        {"one column", 1, 300, Kind::Patches, kFactory, true, false},
        {"two rows", 150, 2, Kind::FewColours, kFactory, true, false},
        {"narrower than a tile", 7, 90, Kind::Patches, kFactory, true, false},
        {"lower than a tile and a half", 120, 13, Kind::Smooth, kFactory, true, false},
        {"under 140 pixels", 11, 12, Kind::Patches, kFactory, true, false},
        {"exactly 140 pixels", 14, 10, Kind::FewColours, kFactory, true, false},
        {"2 x 2", 2, 2, Kind::Noise, kFactory, true, false},
        {"1 x 1", 1, 1, Kind::Noise, kFactory, true, false},
    };
    for (const ComparisonCase& c : cases)
        for (uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            ExpectSameAsLiteral(MakePicture(c.w, c.h, c.kind, seed), c.slots, seed * 101, c.busy,
                                c.visible);
        }
}

// Random pictures of random sizes, slots and hosts.
TEST_P(Cartoon, MatchesTheLiteralDefinitionOnRandomPictures) {
    uint32_t s = 4242;
    for (int round = 0; round < 60; ++round) {
        const int w = 1 + static_cast<int>(Next(s) % 110);
        const int h = 1 + static_cast<int>(Next(s) % 80);
        const Kind kind = static_cast<Kind>(Next(s) % kKinds);
        std::array<int, 5> slots{};
        for (int i = 0; i < 5; ++i) slots[i] = static_cast<int>(Next(s) % (i == 2 ? 101 : 256));
        const bool busy = Next(s) % 3 != 0, visible = Next(s) % 4 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(w) + " x " +
                     std::to_string(h));
        const Bitmap24 source = MakePicture(w, h, kind, Next(s));
        ExpectSameAsLiteral(source, slots, Next(s), busy, visible);
    }
}

// A stop at events in each pass: during the growth, the block merging (part-way
// through a pass), the outlines (part-way through a strip) and the tile contrast.
TEST_P(Cartoon, StopsWhereTheDefinitionStops) {
    const Bitmap24 source = MakePicture(90, 70, Kind::Patches, 3);
    World count(kFactory, 6);
    Bitmap24 out;
    Cartoonify(source, out, count.Context);
    const int events = count.HostImpl.Events;
    // Of these, the last 70 are the saturation's rows, before them 7 + 6 rows of
    // tiles, 88 outline columns and 36 x 34 block rows; the rest are the seeds'.
    const int saturation = events - 70, tiles = saturation - 13, outlines = tiles - 88;
    for (int stopAt :
         {1, 20, outlines - 500, outlines + 40, tiles + 3, tiles + 10, saturation + 5}) {
        SCOPED_TRACE("stop at event " + std::to_string(stopAt) + " of " + std::to_string(events));
        ExpectSameAsLiteral(source, kFactory, 6, true, false, stopAt);
    }
}

INSTANTIATE_TEST_SUITE_P(KernelBuilds, Cartoon, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& build) {
                             return build.param ? "Baseline" : "Dispatched";
                         });

// --- Edge cases -------------------------------------------------------------------

// With no seed anywhere the first pass ends at once: D is the source limited to 254
// and posterized; the rest keeps a white picture white.
TEST(CartoonEdges, AllWhiteSourceFindsNoSeed) {
    Bitmap24 source(60, 40);
    source.Fill(Rgb{250, 251, 255});
    World world(kFactory, 99);
    Bitmap24 out;
    Cartoonify(source, out, world.Context);
    Random expected(99);
    for (int i = 0; i < 151 * 2; ++i) expected.Draw(1);
    EXPECT_EQ(world.Rng.Seed(), expected.Seed());
    // 250 and 251 posterize to 264 -> 255 and 22 x 12 = 264 -> 255 as well.
    Bitmap24 white(60, 40);
    EXPECT_TRUE(out == white) << Difference(out, white);
}

// Flat areas become flat colours with a dark line between them: the cartoon look.
TEST(CartoonEdges, FlatAreasWithAnOutline) {
    const int w = 120, h = 90;
    Bitmap24 source(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source.SetPixel(x, y, x < w / 2 ? Rgb{60, 90, 150} : Rgb{220, 200, 100});
    World world({225, 70, 50, 220, 127}, 11);
    Bitmap24 out;
    Cartoonify(source, out, world.Context);
    // The border columns are inked darker than both sides.
    for (int y = 10; y < h - 10; y += 7) {
        const Rgb left = out.Pixel(20, y), edge = out.Pixel(w / 2, y), right = out.Pixel(100, y);
        EXPECT_LT(edge.r + edge.g + edge.b, left.r + left.g + left.b - 60) << y;
        EXPECT_LT(edge.r + edge.g + edge.b, right.r + right.g + right.b - 60) << y;
    }
    // Inside each half, away from the edge and the tile seams, few colours remain.
    std::vector<uint32_t> colours;
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w / 2 - 3; ++x) {
            const Rgb p = out.Pixel(x, y);
            colours.push_back((p.r << 16) | (p.g << 8) | p.b);
        }
    std::sort(colours.begin(), colours.end());
    EXPECT_LE(std::unique(colours.begin(), colours.end()) - colours.begin(), 20);
}

// Progress in three passes while the window is hidden, ended by the last report;
// nothing while it shows. The preview's computation still lets events through in
// the block merging, and clears the busy flag.
TEST(CartoonEdges, ProgressEventsAndLiveResult) {
    const Bitmap24 source = MakePicture(64, 48, Kind::Patches, 5);
    World run(kFactory, 2), preview(kFactory, 2, true, true);
    Bitmap24 a, b;
    Cartoonify(source, a, run.Context);
    Cartoonify(source, b, preview.Context);
    EXPECT_TRUE(a == b);  // busy in both: the same tolerance
    const std::vector<ProgressEvent>& p = run.HostImpl.Progress;
    ASSERT_GE(p.size(), 3u);
    EXPECT_TRUE(p.front().Starting);
    EXPECT_TRUE(p.back().Finished);
    for (size_t i = 0; i + 1 < p.size(); ++i) EXPECT_FALSE(p[i].Finished) << i;
    EXPECT_TRUE(preview.HostImpl.Progress.empty());
    EXPECT_EQ(preview.HostImpl.Events, 36 * (48 / 2 - 1));
    EXPECT_FALSE(run.State.Busy);
    EXPECT_FALSE(preview.State.Busy);
    // The run shows white, every 150th seed, and the finished picture.
    const std::vector<Bitmap24>& drawn = run.HostImpl.DrawnIntoResult;
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_TRUE(drawn.front() == Bitmap24(64, 48));
    EXPECT_TRUE(drawn.back() == a);
    EXPECT_TRUE(preview.HostImpl.DrawnIntoResult.empty());
    World brush(kFactory, 2);
    brush.Context.ManualBrushActive = true;
    Cartoonify(source, b, brush.Context);
    EXPECT_TRUE(brush.HostImpl.DrawnIntoResult.empty());
}

TEST(CartoonEdges, ConsecutiveRunsDiffer) {
    const Bitmap24 source = MakePicture(64, 48, Kind::Patches, 2);
    World world(kFactory, 1);
    Bitmap24 first, second;
    Cartoonify(source, first, world.Context);
    world.State.Busy = true;
    Cartoonify(source, second, world.Context);
    EXPECT_FALSE(first == second);
}

TEST(CartoonEdges, SourceMayBeTheDestination) {
    const Bitmap24 source = MakePicture(40, 30, Kind::Patches, 1);
    World a(kFactory, 4), b(kFactory, 4);
    Bitmap24 same = source, out;
    Cartoonify(same, same, a.Context);
    Cartoonify(source, out, b.Context);
    EXPECT_TRUE(same == out);
}

TEST(CartoonEdges, RefusesPicturesAndSlotsBeyondTheLimits) {
    World world(kFactory);
    Bitmap24 out;
    EXPECT_THROW(Cartoonify(Bitmap24(32768, 1), out, world.Context), ImageLimitError);
    EXPECT_THROW(Cartoonify(Bitmap24(1, 15002), out, world.Context), IndexError);
    World huge({225, 70, 55, 220, 2'000'000'000});
    EXPECT_THROW(Cartoonify(Bitmap24(4, 4), out, huge.Context), OverflowError);
    World empty(kFactory);
    Cartoonify(Bitmap24(), out, empty.Context);
    EXPECT_TRUE(out.Empty());
}

// Wide bands of black and white (green at 128) with a few pixels of the other: the
// tiles' pivots drift towards the ends (they stay within 1 .. 254), so the
// differences v - t reach 254 either way.
Bitmap24 MakeSparks(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 17;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool white = ((x / 40 + y / 25) % 2 == 0) != (Next(s) % 13 == 0);
            const auto v = static_cast<uint8_t>(white ? 255 : 0);
            image.SetPixel(x, y, Rgb{v, 128, v});
        }
    return image;
}

// The tile contrast alone, on pictures of whole, partial and missing tiles, with
// the progress of a = 20 and a stop in either pass; contrast changes (a div 2) at
// and just beyond the largest one drawn in 16-bit lanes (128), on noise and on
// pictures whose pixels lie far from their tiles' pivots, in both kernel builds.
TEST(TileContrast, MatchesTheLiteralDefinition) {
    struct Size {
        int w, h;
    };
    struct Case {
        const char* name;
        Bitmap24 (*make)(int, int);
    };
    const Case cases[] = {
        {"smooth", [](int w, int h) { return MakePicture(w, h, Kind::Smooth, 9); }},
        {"noise", [](int w, int h) { return MakePicture(w, h, Kind::Noise, 4); }},
        {"sparks", [](int w, int h) { return MakeSparks(w, h, 2); }},
    };
    for (const Case& c : cases)
        for (Size size : {Size{1, 1}, Size{5, 5}, Size{9, 14}, Size{14, 9}, Size{10, 10},
                          Size{15, 15}, Size{37, 23}, Size{100, 61}, Size{163, 97}}) {
            for (int a : {50, 20, -30, 257, -257, 258, -259, 400, -1'000'000}) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.w) + " x " +
                             std::to_string(size.h) + ", a " + std::to_string(a));
                const Bitmap24 picture = c.make(size.w, size.h);
                for (int stopAt : {0, 2, 7})
                    for (bool baseline : {false, true}) {
                        World fast(kFactory, 1, true), literal(kFactory, 1, true);
                        fast.HostImpl.StopAtEvent = literal.HostImpl.StopAtEvent = stopAt;
                        Bitmap24 fastOut = picture, literalOut = picture;
                        ForceBaselineKernels(baseline);
                        TileContrast(fastOut, a, fast.Context);
                        ForceBaselineKernels(false);
                        literal::TileContrast(literalOut, a, literal.Context);
                        EXPECT_TRUE(fastOut == literalOut)
                            << Difference(fastOut, literalOut) << (baseline ? ", baseline" : "");
                        EXPECT_EQ(fast.HostImpl.Events, literal.HostImpl.Events);
                        EXPECT_EQ(fast.HostImpl.Progress.size(), literal.HostImpl.Progress.size());
                        if (stopAt == 0 && size.w >= 10 && size.h >= 10) {
                            EXPECT_FALSE(fastOut == picture);
                        }
                    }
            }
        }
}

// A stop already requested when the tile contrast starts: with the parameters
// window shown no events run, so the first pass ends and the second stops after
// its first tile.
TEST(TileContrast, AStopRequestedBeforehandEndsTheSecondPassAfterOneTile) {
    const Bitmap24 picture = MakePicture(100, 61, Kind::Noise, 5);
    World fast(kFactory, 1, true, true), literal(kFactory, 1, true, true);
    fast.State.StopRequested = literal.State.StopRequested = true;
    Bitmap24 fastOut = picture, literalOut = picture;
    TileContrast(fastOut, 50, fast.Context);
    literal::TileContrast(literalOut, 50, literal.Context);
    EXPECT_TRUE(fastOut == literalOut) << Difference(fastOut, literalOut);
    EXPECT_FALSE(fastOut == picture);
}

}  // namespace
}  // namespace vm
