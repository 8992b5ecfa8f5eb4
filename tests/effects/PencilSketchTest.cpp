// The pencil filter and the turned drawing: the fast routines against the literal
// ones, the edge cases of the definition, stops, progress and limits.
#include "effects/sketch/PencilSketch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/StockPictures.h"
#include "tests/core/filters/FilterTestSupport.h"
#include "tests/effects/LiteralPencilSketch.h"

namespace vm {
namespace {

using testing::RecordingHost;

uint32_t Next(uint32_t& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

// Flat blocks with a little noise and a few sharp spots, so that both the grain rule
// and the stroke rule are met at the factory threshold.
Bitmap24 BlockyPicture(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed;
    Rgb blocks[4];
    for (Rgb& b : blocks)
        b = Rgb{static_cast<uint8_t>(Next(s)), static_cast<uint8_t>(Next(s)),
                static_cast<uint8_t>(Next(s))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = blocks[(x / 7 + y / 5) % 4];
            const int n = static_cast<int>(Next(s) % 9) - 4;
            c.r = static_cast<uint8_t>(std::clamp(c.r + n, 0, 255));
            c.g = static_cast<uint8_t>(std::clamp(c.g + n, 0, 255));
            if (Next(s) % 23 == 0) c.b = static_cast<uint8_t>(Next(s));
            image.SetPixel(x, y, c);
        }
    return image;
}

Bitmap24 RandomPicture(int w, int h, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed;
    for (size_t i = 0; i < image.ByteCount(); ++i) image.Data()[i] = static_cast<uint8_t>(Next(s));
    return image;
}

// A grain of the stock size whose columns grow lighter with noise on top.
Bitmap24 NoisyGrain(uint32_t seed, int w = 512, int h = 166) {
    Bitmap24 grain(w, h);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto v = static_cast<uint8_t>(
                std::clamp(x / 2 + static_cast<int>(Next(s) % 61) - 30, 0, 255));
            grain.SetPixel(x, y, Rgb{v, v, v});
        }
    return grain;
}

Bitmap24 Uniform(int w, int h, Rgb c) {
    Bitmap24 image(w, h);
    image.Fill(c);
    return image;
}

Bitmap24 PaperTile(uint32_t seed, int w = 256, int h = 256) {
    return RandomPicture(w, h, seed);
}

// An effect context over its own generator, state and recording host.
struct Context {
    explicit Context(std::array<int, 5> slots = {25, 100, 80, 160, 25}) {
        Effect.Slots = slots;
        Effect.SourceMeanColour = MeanColour{120, 110, 90};
    }
    Random Rng{77};
    RunState State;
    RecordingHost HostImpl{State};
    ProgressSink Sink{State, HostImpl};
    EffectContext Effect{.Rng = Rng, .Progress = Sink};
};

std::string Describe(const Bitmap24& image) {
    return std::to_string(image.Width()) + " x " + std::to_string(image.Height());
}

// ---- the fast routines against the literal ones ------------------------------------

struct Settings {
    std::array<int, 5> slots;
    bool soften, texture;
    int strength;
};

const Settings kSettings[] = {
    {{25, 100, 80, 160, 25}, false, false, 128},  // factory values
    {{25, 100, 80, 160, 25}, true, true, 64},    {{0, 255, 0, 0, 255}, false, true, 256},
    {{255, 0, 100, 255, 0}, true, false, 128},   {{7, 37, 53, 127, 90}, false, false, 128},
};

TEST(PencilSketchFilter, SameAsTheLiteralFilter) {
    const Bitmap24 grain = NoisyGrain(5);
    const Bitmap24 paper = PaperTile(9);
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 2},  {3, 3},   {1, 7},  {7, 1},
                                                    {4, 3}, {5, 40}, {37, 23}, {96, 71}};
    testing::ForBothKernelBuilds([&](const std::string& build) {
        uint32_t seed = 1;
        for (auto [w, h] : sizes)
            for (const Bitmap24& picture :
                 {BlockyPicture(w, h, seed++), RandomPicture(w, h, seed++)})
                for (const Settings& s : kSettings) {
                    Context fast(s.slots), slow(s.slots);
                    for (Context* c : {&fast, &slow}) {
                        c->Effect.Finishing = {s.soften, s.texture, s.strength, &paper};
                        c->State.Busy = true;
                    }
                    Bitmap24 a, b;
                    PencilSketchFilter(picture, a, fast.Effect, grain);
                    literal::PencilSketchFilter(picture, b, slow.Effect, grain);
                    ASSERT_EQ(a, b)
                        << Describe(picture) << " slot 0 = " << s.slots[0] << ", " << build;
                    EXPECT_EQ(fast.Rng.Seed(), slow.Rng.Seed()) << Describe(picture);
                    EXPECT_EQ(fast.HostImpl.Reports, slow.HostImpl.Reports);
                    EXPECT_EQ(fast.HostImpl.Events, slow.HostImpl.Events);
                }
    });
}

// The stock grain, which reaches its last rows and its darkest and lightest columns.
TEST(PencilSketchFilter, SameAsTheLiteralFilterWithTheStockGrain) {
    const Bitmap24& grain = StockPictures::Shared().Get(StockPicture::PencilGrain);
    Bitmap24 picture = BlockyPicture(300, 200, 3);
    for (int x = 0; x < 300; ++x) {
        picture.SetPixel(x, 0, kWhite);
        picture.SetPixel(x, 199, kBlack);
    }
    for (const Settings& s : kSettings) {
        if (s.texture) continue;
        Context fast(s.slots), slow(s.slots);
        fast.Effect.Finishing.SoftenEdges = slow.Effect.Finishing.SoftenEdges = s.soften;
        Bitmap24 a, b;
        PencilSketchFilter(picture, a, fast.Effect, grain);
        literal::PencilSketchFilter(picture, b, slow.Effect, grain);
        ASSERT_EQ(a, b) << "slot 0 = " << s.slots[0];
    }
}

TEST(PencilSketchFilter, TurnedDrawingSameAsTheLiteralSteps) {
    const Bitmap24 grain = NoisyGrain(8);
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 1}, {1, 2}, {2, 2},   {3, 5},
                                                    {5, 3}, {1, 9}, {9, 1}, {64, 48}, {41, 77}};
    uint32_t seed = 40;
    for (auto [w, h] : sizes) {
        const Bitmap24 picture = BlockyPicture(w, h, seed++);
        Context fast, slow, reused, alias;
        Bitmap24 a, b;
        DrawTurnedPencilSketch(picture, a, fast.Effect, grain);
        literal::TurnedPencilSketch(picture, b, slow.Effect, grain);
        ASSERT_EQ(a, b) << Describe(picture);
        EXPECT_EQ(a.Width(), w);
        EXPECT_EQ(a.Height(), h);
        // A result of the right size is drawn over, whatever it held; the source itself
        // may be the result.
        Bitmap24 c = RandomPicture(w, h, seed);
        DrawTurnedPencilSketch(picture, c, reused.Effect, grain);
        EXPECT_EQ(c, a) << Describe(picture);
        Bitmap24 d = picture;
        DrawTurnedPencilSketch(d, d, alias.Effect, grain);
        EXPECT_EQ(d, a) << Describe(picture);
    }
}

// ---- the edge cases of the definition ----------------------------------------------

// On a uniform picture every pixel has zero differences: with a threshold of 1 or more
// all are drawn by the grain rule, with 0 all by the stroke rule.
TEST(PencilSketchRows, UniformPictureFollowsOneRuleEverywhere) {
    const Rgb colour{100, 150, 200};  // Q = (300 + 900 + 200) div 10 = 140
    const Bitmap24 grain = Uniform(512, 166, Rgb{90, 90, 90});
    // Grain rule with soften edges on (no light patches): V = 140 - 90 + 2 (160 - 127)
    // + (25 x 140) div 64 - 25 = 50 + 66 + 54 - 25 = 145; the left neighbour in tens is
    // (100, 150, 200) in red, green, blue, m = 150; p = (245, 255, 255), q = 255;
    // out = (80 p + 20 q) div 100.
    const Rgb grainRule{static_cast<uint8_t>((80 * 245 + 20 * 255) / 100), 255, 255};
    struct Case {
        std::array<int, 5> slots;
        Rgb expected;
    } cases[] = {
        {{1, 100, 80, 160, 25}, grainRule},
        {{255, 100, 80, 160, 25}, grainRule},
        // Strokes: c' = left - 2 T2 + 255 (no differences), mixed by the colour share.
        {{0, 128, 100, 160, 25}, Rgb{99, 149, 199}},
        {{0, 0, 100, 160, 25}, kWhite},
        {{0, 128, 0, 160, 25}, Rgb{149, 149, 149}},
    };
    for (const Case& c : cases) {
        Context ctx(c.slots);
        ctx.Effect.Finishing.SoftenEdges = true;
        Bitmap24 out;
        ASSERT_TRUE(DrawPencilSketchRows(Uniform(9, 7, colour), out, ctx.Effect, grain));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(out.Pixel(x, y), x < 7 && y < 5 ? c.expected : kWhite)
                    << "slot 0 = " << c.slots[0] << " at " << x << ", " << y;
    }
}

// Without soften edges the light patches lift flat pixels by Q div 2, and they occur.
TEST(PencilSketchRows, LightPatchesOnlyWithoutSoftenEdges) {
    const Bitmap24 grain = Uniform(512, 166, Rgb{200, 200, 200});
    const Bitmap24 picture = Uniform(60, 40, Rgb{60, 60, 60});  // Q = 60
    // V = 60 - 200 + 66 + 23 - 25 = -76, lifted -46; with (60, 60, 60) left: 0 or 14.
    for (bool soften : {false, true}) {
        Context ctx;
        ctx.Effect.Finishing.SoftenEdges = soften;
        Bitmap24 out;
        ASSERT_TRUE(DrawPencilSketchRows(picture, out, ctx.Effect, grain));
        int plain = 0, lifted = 0;
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 58; ++x) {
                const Rgb p = out.Pixel(x, y);
                if (p == Rgb{0, 0, 0}) ++plain;
                if (p == Rgb{14, 14, 14}) ++lifted;
            }
        EXPECT_EQ(plain + lifted, 58 * 38);
        if (soften) {
            EXPECT_EQ(lifted, 0);
        } else {
            EXPECT_GT(lifted, 0);
        }
    }
}

TEST(PencilSketchRows, NoColourShareIsGrey) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        Context ctx({25, 100, 0, 160, 25});
        Bitmap24 out;
        ASSERT_TRUE(
            DrawPencilSketchRows(BlockyPicture(50, 30, seed), out, ctx.Effect, NoisyGrain(seed)));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x) {
                const Rgb p = out.Pixel(x, y);
                ASSERT_TRUE(p.r == p.g && p.g == p.b) << x << ", " << y;
            }
    }
}

TEST(PencilSketchFilter, RepeatableWhateverTheGeneratorHeld) {
    const Bitmap24 picture = BlockyPicture(70, 50, 11);
    const Bitmap24 grain = NoisyGrain(2);
    Context first, second;
    second.Rng.SetSeed(123456);
    Bitmap24 a, b;
    PencilSketchFilter(picture, a, first.Effect, grain);
    PencilSketchFilter(picture, b, second.Effect, grain);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.Rng.Seed(), second.Rng.Seed());
    EXPECT_NE(first.Rng.Seed(), Random::kEffectSeed);
}

// The output goes one pixel up and to the left, so the last two rows and columns stay
// white, also after Sharpen and EnhanceLocalContrast; soften edges cleans them.
TEST(PencilSketchFilter, LastTwoRowsAndColumnsWhiteOnlyWithoutSoftenAndTexture) {
    const Bitmap24 picture = Uniform(40, 30, Rgb{30, 40, 50});
    const Bitmap24 grain = NoisyGrain(4);
    const Bitmap24 paper = PaperTile(6);
    for (int options = 0; options < 3; ++options) {
        Context ctx;
        ctx.Effect.Finishing = {options == 1, options == 2, 128, &paper};
        Bitmap24 out;
        PencilSketchFilter(picture, out, ctx.Effect, grain);
        bool allWhite = true;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if ((x >= 38 || y >= 28) && out.Pixel(x, y) != kWhite) allWhite = false;
        EXPECT_EQ(allWhite, options == 0) << "options " << options;
    }
}

// ---- the steps after the rows ------------------------------------------------------

TEST(PencilSketchFilter, ComposedOfRowsSpecksSharpenContrastAndTexture) {
    const Bitmap24 picture = BlockyPicture(45, 33, 21);
    const Bitmap24 grain = NoisyGrain(21);
    const Bitmap24 paper = PaperTile(2);
    Context ctx, steps;
    ctx.Effect.Finishing = steps.Effect.Finishing = {true, true, 256, &paper};
    Bitmap24 out, expected;
    PencilSketchFilter(picture, out, ctx.Effect, grain);
    ASSERT_TRUE(DrawPencilSketchRows(picture, expected, steps.Effect, grain));
    CleanPencilSpecks(expected);
    Sharpen(expected);
    EnhanceLocalContrast(expected, 25, steps.Effect.SourceMeanColour, steps.Sink);
    ApplyPencilTexture(expected, paper, 256);
    EXPECT_EQ(out, expected);
}

TEST(CleanPencilSpecks, GreyMeanOneOrAbove253InPlace) {
    // Centres of mean 1 and 254 are cleaned; 2 and 253 are not. The second speck of a
    // row sees the first one's new value.
    struct Case {
        Rgb centre;
        bool cleaned;
    } cases[] = {{{1, 1, 1}, true},  {{0, 1, 3}, true},        {{2, 2, 2}, false},
                 {{0, 0, 0}, false}, {{253, 253, 253}, false}, {{254, 253, 255}, true}};
    for (const Case& c : cases) {
        Bitmap24 image = Uniform(3, 3, Rgb{100, 50, 10});
        image.SetPixel(1, 1, c.centre);
        CleanPencilSpecks(image);
        const Rgb expected = c.cleaned ? Rgb{static_cast<uint8_t>((2 * c.centre.r + 800) / 10),
                                             static_cast<uint8_t>((2 * c.centre.g + 400) / 10),
                                             static_cast<uint8_t>((2 * c.centre.b + 80) / 10)}
                                       : c.centre;
        EXPECT_EQ(image.Pixel(1, 1), expected);
        EXPECT_EQ(image.Pixel(0, 0), (Rgb{100, 50, 10}));
    }
    Bitmap24 pair = Uniform(4, 3, Rgb{100, 100, 100});
    pair.SetPixel(1, 1, kWhite);
    pair.SetPixel(2, 1, kWhite);
    CleanPencilSpecks(pair);
    const int first = (2 * 255 + 7 * 100 + 255) / 10;  // 146, a mean of 146: no more a speck
    EXPECT_EQ(pair.Pixel(1, 1).r, first);
    EXPECT_EQ(pair.Pixel(2, 1).r, (2 * 255 + 7 * 100 + first) / 10);
}

// The texture is read with its full period: column 3 and row 2 of a 4 x 3 texture are
// used, which the finishing option's PaperTextureAt never reads.
TEST(ApplyPencilTexture, FullTexturePeriodFromRowAndColumnOne) {
    Bitmap24 texture(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto v = static_cast<uint8_t>(20 * (4 * y + x));
            texture.SetPixel(x, y, Rgb{v, v, v});
        }
    Bitmap24 image = Uniform(9, 7, Rgb{100, 100, 100});
    ApplyPencilTexture(image, texture, 128);  // g = 10: c + 128 - t
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            const int t = 20 * (4 * (y % 3) + x % 4);
            const int expected = x == 0 || y == 0 ? 100 : std::clamp(100 + 128 - t, 0, 255);
            ASSERT_EQ(image.Pixel(x, y).g, expected) << x << ", " << y;
        }
}

// ---- stops, progress and limits ----------------------------------------------------

TEST(PencilSketchFilter, StopLeavesTheRowsDrawnAndNothingElse) {
    const Bitmap24 picture = BlockyPicture(30, 20, 8);
    const Bitmap24 grain = NoisyGrain(8);
    Context whole;
    Bitmap24 rows;
    ASSERT_TRUE(DrawPencilSketchRows(picture, rows, whole.Effect, grain));
    for (int stopAt : {1, 2, 7, 18}) {
        Context ctx;
        ctx.HostImpl.StopAfterEvents = stopAt;  // the poll before row y = stopAt
        Bitmap24 out;
        PencilSketchFilter(picture, out, ctx.Effect, grain);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(out.Pixel(x, y), y < stopAt - 1 ? rows.Pixel(x, y) : kWhite)
                    << "stop at " << stopAt << ": " << x << ", " << y;
        EXPECT_EQ(ctx.HostImpl.Events, stopAt);
    }
}

// Pass 2 of 3, one report per row while busy: from 33 % to 67 %.
TEST(PencilSketchFilter, ReportsPassTwoOfThreePerRowWhileBusy) {
    class Positions : public Host {
      public:
        void ShowProgress(const ProgressEvent& e) override { seen.push_back(e.Position); }
        std::vector<int> seen;
    };
    for (bool busy : {true, false}) {
        Random rng;
        RunState state{.Busy = busy};
        Positions host;
        ProgressSink sink(state, host);
        EffectContext ctx{.Rng = rng, .Progress = sink, .Slots = {25, 100, 80, 160, 25}};
        Bitmap24 out;
        PencilSketchFilter(BlockyPicture(10, 12, 1), out, ctx, NoisyGrain(1));
        if (!busy) {
            EXPECT_TRUE(host.seen.empty());
            continue;
        }
        ASSERT_EQ(host.seen.size(), 10u);  // rows 1 .. 10
        EXPECT_EQ(host.seen.front(), 33);
        EXPECT_EQ(host.seen.back(), (9 * 101 / 9 + 100) / 3);
    }
}

TEST(PencilSketchFilter, RefusesWhatItCannotDraw) {
    const Bitmap24 picture = BlockyPicture(8, 8, 1);
    Bitmap24 out;
    {
        Context ctx;
        EXPECT_THROW(PencilSketchFilter(picture, out, ctx.Effect, NoisyGrain(1, 510, 166)),
                     ImageLimitError);
        EXPECT_THROW(PencilSketchFilter(picture, out, ctx.Effect, NoisyGrain(1, 512, 2)),
                     ImageLimitError);
        EXPECT_NO_THROW(PencilSketchFilter(picture, out, ctx.Effect, NoisyGrain(1, 511, 3)));
        EXPECT_THROW(PencilSketchFilter(Bitmap24(32768, 3), out, ctx.Effect, NoisyGrain(1)),
                     ImageLimitError);
        out = Uniform(2, 2, kBlack);
        EXPECT_THROW(PencilSketchFilter(Bitmap24(3, 15002), out, ctx.Effect, NoisyGrain(1)),
                     IndexError);
        EXPECT_EQ(out, Uniform(2, 2, kBlack)) << "refused before drawing";
    }
    {
        Context ctx({25, 100, 80, 2'000'000, 25});
        EXPECT_THROW(PencilSketchFilter(picture, out, ctx.Effect, NoisyGrain(1)), OverflowError);
    }
    {
        Context ctx;
        ctx.Effect.Finishing.Texture = true;  // no paper chosen
        out = Uniform(2, 2, kBlack);
        EXPECT_THROW(PencilSketchFilter(picture, out, ctx.Effect, NoisyGrain(1)), Error);
        EXPECT_EQ(out, Uniform(2, 2, kBlack)) << "nothing drawn before the refusal";
    }
    {
        Context ctx;  // no stock pictures in the context
        EXPECT_THROW(PencilSketchFilter(picture, out, ctx.Effect), Error);
    }
}

// A stop during the turn back leaves white rows where it did not reach, never pieces
// of the turned photograph.
TEST(DrawTurnedPencilSketch, StopDuringTheTurnBackLeavesWhite) {
    const Bitmap24 picture = BlockyPicture(60, 40, 5);
    const Bitmap24 grain = NoisyGrain(5);
    Context whole;
    Bitmap24 full;
    DrawTurnedPencilSketch(picture, full, whole.Effect, grain);

    const RotatedSize turned = RotatedSizeFor(60, 40, 40);
    const RotatedSize back = RotatedSizeFor(turned.Width, turned.Height, -40);
    const int firstTurnEvents = (turned.Height + 9) / 10;
    const int filterEvents = turned.Height - 2;
    // The turn back works from the bottom up and lets events run on every 10th row;
    // stop it at the last such row at or below the middle of the cut.
    const int middle = (back.Height - 40) / 2 + 20;
    int turnBackEvents = 0;
    for (int r = back.Height - 1; r >= middle; --r) turnBackEvents += r % 10 == 0;
    Context ctx;
    ctx.HostImpl.StopAfterEvents = firstTurnEvents + filterEvents + turnBackEvents;
    Bitmap24 part;
    DrawTurnedPencilSketch(picture, part, ctx.Effect, grain);
    ASSERT_EQ(part.Width(), 60);
    int whiteRows = 0, fullRows = 0;
    for (int y = 0; y < 40; ++y) {
        bool white = true, same = true;
        for (int x = 0; x < 60; ++x) {
            white = white && part.Pixel(x, y) == kWhite;
            same = same && part.Pixel(x, y) == full.Pixel(x, y);
        }
        if (y <= 20) {
            EXPECT_TRUE(white) << "row " << y;
        }
        if (y >= 30) {
            EXPECT_TRUE(same) << "row " << y;
        }
        EXPECT_TRUE(white || same) << "row " << y;
        whiteRows += white;
        fullRows += same;
    }
    EXPECT_GT(whiteRows, 0);
    EXPECT_GT(fullRows, 0);
}

}  // namespace
}  // namespace vm
