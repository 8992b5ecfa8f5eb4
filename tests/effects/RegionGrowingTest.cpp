// Region-growing paint: the fast routine against a literal transcription of its
// definition on many small pictures, and the cases that catch real faults.
#include "effects/paint/RegionGrowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/StockPictures.h"

namespace vm {
namespace {

// --- The literal version: every step as written, a white working image, the
// canvas flood fill, box scans and the closing passes columns outer. ------------

void LiteralRegionGrowingPaint(const Bitmap24& source, Bitmap24& output, std::string_view texture,
                               EffectContext& ctx) {
    // Textures must be set; this version dereferences the pointer without a check.
    const PaintTextures& tex = *ctx.Textures;
    // Only the exact name "Watercolor" selects the watercolour table; any other name uses impasto.
    const bool watercolour = texture == "Watercolor";
    auto table = [&](int x, int y) {
        return watercolour ? tex.WatercolourAt(x, y) : tex.ImpastoAt(x, y);
    };
    // Grain is (M - t) x S / 255 for the table value t at a pixel.
    const int M = watercolour ? tex.WatercolourMean : tex.ImpastoMean;
    // Slots 0..3 map to coverage, growth threshold, saturation and brightness shift, in that
    // order.
    const int T1 = ctx.Slots[0], T2 = ctx.Slots[1], T5 = ctx.Slots[2], T3 = ctx.Slots[3];
    // For example, slot 4 = 70 gives grain strength 140.
    const int S = 2 * ctx.Slots[4];
    const int W = source.Width(), H = source.Height();
    Random& rng = ctx.Rng;

    Bitmap24 mask(W, H);
    output.SetSize(W, H);
    // White marks unpainted pixels, so every painted colour is clamped to 254 so that it can never
    // read as unpainted.
    output.Fill(kWhite);
    // Position 0 of 85 opens the progress display.
    ctx.Progress.ReportProgress(0, 85, 1, 1);
    auto unpainted = [&](int x, int y) { return output.Pixel(x, y) == kWhite; };
    // The closing hole pass counts neighbours by green 127, the green of this flood colour.
    const Rgb flood{255, 127, 0};
    // The table is read at the seed position, offset by the red mean, and wrapped to 1023 x 767.
    // The same grain is added to all three means and clamped to 0..254. With M - t = 10 and S =
    // 140, each channel gains 1400 / 255 = 5.
    auto paintAt = [&](int x, int y, int x0, int y0, const int mean[3]) {
        const int t = table((x0 + mean[0] + x) % 1023, (y0 + mean[0] + y) % 767);
        Rgb c;
        c.r = static_cast<uint8_t>(std::clamp(mean[0] + ((M - t) * S) / 255, 0, 254));
        c.g = static_cast<uint8_t>(std::clamp(mean[1] + ((M - t) * S) / 255, 0, 254));
        c.b = static_cast<uint8_t>(std::clamp(mean[2] + ((M - t) * S) / 255, 0, 254));
        output.SetPixel(x, y, c);
    };

    // Only pixels of the flood region are counted; the coverage stop and the progress both read
    // this count.
    uint32_t painted = 0;
    // At most (W + H) x 100 + 1 seeds; every seed costs at least the draws of its tries.
    for (int k = 0; k <= (W + H) * 100; ++k) {
        int x0 = 0, y0 = 0;
        bool found = false;
        // Up to 151 tries, two draws each, to find an unpainted seed with some channel below 250.
        // LastColumnAndRowAreNeverSeeds relies on Draw(W - 1) and Draw(H - 1) never reaching the
        // last column and row.
        for (int attempt = 0; attempt <= 150; ++attempt) {
            x0 = rng.Draw(W - 1);
            y0 = rng.Draw(H - 1);
            const Rgb s = source.Pixel(x0, y0);
            if (unpainted(x0, y0) && (s.r < 250 || s.g < 250 || s.b < 250)) {
                found = true;
                break;
            }
        }
        // If no seed is found in 151 tries, growth ends and the closing passes run.
        if (!found) break;
        // Under 140 pixels the divisor on the next line would be 0, so growth ends before any
        // region is painted.
        if ((W * H) / 140 == 0) break;  // a tiny picture counts as covered
        // For example, a 64 x 48 picture gives 3072 / 140 = 21, and coverage 200 stops once
        // painted / 21 > 100, that is from 2121 painted pixels.
        if (static_cast<int>(painted / static_cast<uint32_t>((W * H) / 140)) > T1 / 2) break;

        const Rgb c0 = source.Pixel(x0, y0);
        // The largest distance from the seed to an edge bounds the rings.
        const int Rmax = std::max({W - x0, x0, H - y0, y0});
        int r = 1;
        for (; r <= Rmax; ++r) {
            // The threshold falls from T2 - r + 1 to a floor of T2 / 8 + 1, and grows with the
            // seed index, 16 times faster when not busy. With T2 = 10 and r = 1: k = 0 gives 10, k
            // = 1000 gives 10 + 21 = 31 when busy and 10 + 343 = 353 otherwise.
            const int64_t T = std::max(T2 - r, T2 / 8) + 1 +
                              ((static_cast<int64_t>(T2 + 1) * k) >> (ctx.State().Busy ? 9 : 5));
            int run[4] = {0, 0, 0, 0}, longest[4] = {0, 0, 0, 0};
            // Pixels outside the picture or already painted are skipped without resetting the run,
            // so they do not break it. An accepted pixel, whose summed channel distance from the
            // seed is under T, is marked in the mask with the seed colour.
            auto visit = [&](int side, int x, int y) {
                if (!source.Contains(x, y) || !unpainted(x, y)) return;
                const Rgb s = source.Pixel(x, y);
                const int d = std::abs(s.r - c0.r) + std::abs(s.g - c0.g) + std::abs(s.b - c0.b);
                if (d < T) {
                    mask.SetPixel(x, y, c0);
                    ++run[side];
                    longest[side] = std::max(longest[side], run[side]);
                } else {
                    run[side] = 0;
                }
            };
            // A side is scanned only when its row or column lies inside the picture; corners are
            // visited by two sides.
            if (y0 - r >= 0)
                for (int x = x0 - r; x <= x0 + r; ++x) visit(0, x, y0 - r);
            if (y0 + r <= H - 1)
                for (int x = x0 - r; x <= x0 + r; ++x) visit(1, x, y0 + r);
            if (x0 - r >= 0)
                for (int y = y0 - r; y <= y0 + r; ++y) visit(2, x0 - r, y);
            if (x0 + r <= W - 1)
                for (int y = y0 - r; y <= y0 + r; ++y) visit(3, x0 + r, y);
            const int L = longest[0] + longest[1] + longest[2] + longest[3];
            // A ring fails if its four longest runs add up to under 4 (r < 20) or under 11 (r >=
            // 20). r is then the failing ring, or Rmax + 1 if none failed.
            if ((r < 20 && L < 4) || (r >= 20 && L < 11)) break;
        }

        // Events run once per seed, after the rings and before any painting, and only while the
        // window is hidden.
        if (!ctx.PreviewVisible()) ctx.Progress.ProcessEvents();
        // A stop returns at once: the busy flag is left set and the closing passes are skipped.
        if (ctx.Progress.StopRequested()) return;

        // Seeds whose rings failed before radius 4 paint nothing; their mask marks stay and the
        // box is not wiped.
        if (r >= 4) {
            mask.SetPixel(x0, y0, c0);
            // The flood fill recolours the connected run of seed-coloured mask pixels that starts
            // at the seed.
            Canvas(mask).FloodFill(x0, y0, flood);
            int64_t sum[3] = {0, 0, 0};
            uint32_t count = 0;
            int minX = W, maxX = -1, minY = H, maxY = -1;
            // Columns outer over the ring box, clipped to the picture: the sums, the count and the
            // bounding box of the flood region.
            for (int x = std::max(x0 - r, 0); x <= std::min(W - 1, x0 + r); ++x)
                for (int y = std::max(y0 - r, 0); y <= std::min(H - 1, y0 + r); ++y)
                    if (mask.Pixel(x, y) == flood) {
                        const Rgb s = source.Pixel(x, y);
                        sum[0] += s.r;
                        sum[1] += s.g;
                        sum[2] += s.b;
                        ++count;
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                        minY = std::min(minY, y);
                        maxY = std::max(maxY, y);
                    }
            int mean[3];
            // Dividing by count + 1 pulls the mean down: three pixels of 100 give 300 / 4 = 75.
            for (int c = 0; c < 3; ++c) mean[c] = static_cast<int>(sum[c] / (count + 1));
            // The same jitter moves all three means alike.
            const int j = rng.Draw(24) - 8;
            for (int c = 0; c < 3; ++c) mean[c] = std::clamp(mean[c] + j, 0, 255);
            for (int x = minX; x <= maxX; ++x)
                for (int y = minY; y <= maxY; ++y)
                    if (mask.Pixel(x, y) == flood) {
                        paintAt(x, y, x0, y0, mean);
                        ++painted;
                    }
            // Holes: a white mask pixel at least 2 inside the box, with at least 8 of its 25
            // neighbours green 127, is painted too. These pixels are not added to painted.
            for (int x = minX + 2; x <= maxX - 2; ++x)
                for (int y = minY + 2; y <= maxY - 2; ++y) {
                    if (!(mask.Pixel(x, y) == kWhite)) continue;
                    int n = 0;
                    for (int dx = -2; dx <= 2; ++dx)
                        for (int dy = -2; dy <= 2; ++dy)
                            if (mask.Pixel(x + dx, y + dy).g == 127) ++n;
                    if (n >= 8) paintAt(x, y, x0, y0, mean);
                }
            // The ring box, widened by one on each side, goes back to white so the next seed's
            // mask starts clean.
            Canvas(mask).FillRect({x0 - r - 1, y0 - r - 1, x0 + r + 1, y0 + r + 1}, kWhite);
        }
        // Every 33rd seed reports painted pixels per hundredth of the picture, with a divisor of
        // at least 1.
        if (k % 33 == 0)
            ctx.Progress.ReportProgress(
                static_cast<int>(painted / static_cast<uint32_t>(std::max((W * H) / 100, 1))), 85,
                1, 1);
    }

    // Pass A: pixels still unpainted take the source plus the grain read without an offset,
    // clamped to 254.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            if (!unpainted(x, y)) continue;
            const int g = ((M - table(x % 1023, y % 767)) * S) / 255;
            const Rgb s = source.Pixel(x, y);
            output.SetPixel(x, y,
                            Rgb{static_cast<uint8_t>(std::clamp(s.r + g, 0, 254)),
                                static_cast<uint8_t>(std::clamp(s.g + g, 0, 254)),
                                static_cast<uint8_t>(std::clamp(s.b + g, 0, 254))});
        }
    // The report at 85 of 85 closes the display.
    ctx.Progress.ReportProgress(85, 85, 1, 1);
    // Pass B draws once for every pixel, with Draw(0) under impasto. For a watercolour pixel of
    // 254, 254, 254, d = 762 >> 5 = 23 and e = 23 + Draw(5); then the shift T3 - 127 is added.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const Rgb o = output.Pixel(x, y);
            const int d = watercolour ? (o.r + o.g + o.b) >> 5 : 0;
            const int e = d + rng.Draw(d / 4);
            output.SetPixel(x, y,
                            Rgb{static_cast<uint8_t>(std::clamp(o.r + e + T3 - 127, 0, 255)),
                                static_cast<uint8_t>(std::clamp(o.g + e + T3 - 127, 0, 255)),
                                static_cast<uint8_t>(std::clamp(o.b + e + T3 - 127, 0, 255))});
        }
    // Darkening from the source's differences to the right and below; the last column and row are
    // left out. A grey 100 beside a right neighbour of 160 and an equal pixel below gives g = 180
    // and a = 100, so the pixel darkens by 45 x 256 / 256 = 45.
    for (int x = 0; x <= W - 2; ++x)
        for (int y = 0; y <= H - 2; ++y) {
            const Rgb c = source.Pixel(x, y), right = source.Pixel(x + 1, y),
                      down = source.Pixel(x, y + 1);
            const int g = std::abs(c.r - right.r) + std::abs(c.r - down.r) +
                          std::abs(c.g - right.g) + std::abs(c.g - down.g) +
                          std::abs(c.b - right.b) + std::abs(c.b - down.b);
            const int a = (c.r + c.g + c.b) / 3;
            const int v = std::min(((g / 4) * (356 - a)) / 256, 65);
            if (v < 5) continue;
            const Rgb o = output.Pixel(x, y);
            output.SetPixel(x, y,
                            Rgb{static_cast<uint8_t>(std::clamp(o.r - v, 0, 255)),
                                static_cast<uint8_t>(std::clamp(o.g - v, 0, 255)),
                                static_cast<uint8_t>(std::clamp(o.b - v, 0, 255))});
        }
    // Saturation slot 50 gives 0, which leaves colours as they are.
    ChangeSaturation(output, (T5 - 50) * 2, ctx.Progress);
    // The busy flag is cleared only when a run completes.
    ctx.State().Busy = false;
}

// --- Fixtures -------------------------------------------------------------------

// Counts what the routine asks of the program; can stop it after some events.
class RecordingHost : public Host {
  public:
    explicit RecordingHost(RunState& state) : state_(state) {}
    // Once StopAfterEvents is positive, reaching that many events sets the stop request the
    // routine polls.
    void ProcessEvents() override {
        ++Events;
        if (StopAfterEvents > 0 && Events >= StopAfterEvents) state_.StopRequested = true;
    }
    bool PreviewVisible() const override { return Visible; }
    // Whole events are kept, so tests can check the flags as well as the positions.
    void ShowProgress(const ProgressEvent& event) override { Progress.push_back(event); }
    void DrawIntoResult(const Bitmap24& image) override { DrawnIntoResult.push_back(image); }

    bool Visible = false;
    std::vector<Bitmap24> DrawnIntoResult;
    int StopAfterEvents = 0;
    int Events = 0;
    std::vector<ProgressEvent> Progress;

  private:
    RunState& state_;
};

// One routine's world: generator, run state, host and context.
struct World {
    // The defaults are seed 7 and a busy run; the textures always come from the stock set.
    explicit World(std::array<int, 5> slots, uint32_t seed = 7, bool busy = true)
        : Rng(seed), State{.Busy = busy} {
        Context.Slots = slots;
        Context.Textures = &StockPaintTextures();
    }
    Random Rng;
    RunState State;
    // The host needs State, declared above it, to set the stop request.
    RecordingHost HostImpl{State};
    ProgressSink Sink{State, HostImpl};
    EffectContext Context{.Rng = Rng, .Progress = Sink};
};

// The two factory sets differ only in the shift slot (160 against 140) and the grain slot (70
// against 50).
constexpr std::array<int, 5> kWatercolourFactory{200, 10, 60, 160, 70};
constexpr std::array<int, 5> kOilFactory{200, 10, 60, 140, 50};

// One linear congruential step; the top 24 bits are returned.
uint32_t Next(uint32_t& s) {
    s = s * 1103515245u + 12345u;
    return s >> 8;
}

// Kinds of test picture: noise (most seeds fail), flat patches with light noise
// (regions grow), few colours (equal seed colours meet), and the flood colour itself.
enum class Kind { Noise, Patches, FewColours, FloodColour, Light, Smooth, Gradient };

// Each pixel takes one step of the generator; the kind decides how the value becomes a colour.
Bitmap24 MakePicture(int w, int h, Kind kind, uint32_t seed) {
    Bitmap24 image(w, h);
    uint32_t s = seed * 2654435761u + 17;
    // Entries 0 and 2 are the flood colour.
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
                    // 9 x 7 blocks in five patches, offset by the seed, with noise of -2..2. At x
                    // = 10, y = 0 with seed 1, patch 2 gives red 130 ± 2, green 140 ± 2 and blue
                    // 90.
                    const int patch = (x / 9 + (y / 7) * 3 + static_cast<int>(seed)) % 5;
                    const int noise = static_cast<int>(n % 5) - 2;
                    c = {static_cast<uint8_t>(40 + patch * 45 + noise),
                         static_cast<uint8_t>(200 - patch * 30 + noise),
                         static_cast<uint8_t>(90 + (patch % 2) * 60)};
                    break;
                }
                case Kind::FewColours: {
                    // Three grey levels, 40, 100 and 160, with green sometimes one higher.
                    const uint8_t v = static_cast<uint8_t>((n % 3) * 60 + 40);
                    c = {v, static_cast<uint8_t>(v + (n >> 4) % 2), v};
                    break;
                }
                case Kind::FloodColour:
                    // Blocks of 6 x 5 pick palette entries in turn, and one value in seven picks a
                    // random entry instead.
                    c = palette[(n % 7 == 0 ? n >> 3 : static_cast<uint32_t>(x / 6 + y / 5)) % 4];
                    break;
                case Kind::Smooth: {  // gentle gradients, like a sky: long rings
                    const int wave = (x * 7 + y * 3) / 11 + ((x / 40 + y / 30) % 2) * 60;
                    c = {static_cast<uint8_t>(60 + wave % 150 + n % 2),
                         static_cast<uint8_t>(90 + (x + 2 * y) % 120),
                         static_cast<uint8_t>(200 - (y % 170))};
                    break;
                }
                case Kind::Gradient:  // barely changing colour: rings grow far
                    c = {static_cast<uint8_t>(40 + x * 100 / w),
                         static_cast<uint8_t>(60 + y * 100 / h), static_cast<uint8_t>(120 + n % 2)};
                    break;
                case Kind::Light:
                    // Every channel is at least 240, so only pixels with a channel under 250 can
                    // be seeds.
                    c = {static_cast<uint8_t>(240 + n % 16), static_cast<uint8_t>(245 + n % 11),
                         static_cast<uint8_t>(247 + n % 9)};
                    break;
            }
            image.SetPixel(x, y, c);
        }
    return image;
}

// --- The fast routine against the literal one ----------------------------------

struct ComparisonCase {
    const char* name;
    int w, h;
    Kind kind;
    std::array<int, 5> slots;
    bool busy;
};

// Each case runs with both textures and three seeds, and both routines get the generator seed seed
// x 101.
TEST(RegionGrowingPaint, MatchesTheLiteralDefinition) {
    const ComparisonCase cases[] = {
        {"factory, patches", 64, 48, Kind::Patches, kWatercolourFactory, true},
        {"factory, noise", 40, 30, Kind::Noise, kWatercolourFactory, true},
        {"factory, few colours", 50, 37, Kind::FewColours, kWatercolourFactory, true},
        {"factory, flood colour", 45, 41, Kind::FloodColour, kWatercolourFactory, true},
        {"factory, light", 33, 29, Kind::Light, kWatercolourFactory, true},
        {"preview shift, patches", 60, 60, Kind::Patches, kWatercolourFactory, false},
        {"preview shift, few colours", 48, 52, Kind::FewColours, kOilFactory, false},
        {"coverage 0", 50, 40, Kind::Patches, {0, 10, 60, 160, 70}, true},
        {"coverage 255, wide growth", 70, 50, Kind::Noise, {255, 255, 20, 90, 255}, true},
        {"no simplification", 40, 40, Kind::FewColours, {255, 0, 100, 200, 10}, true},
        {"large rings", 120, 90, Kind::Patches, {255, 60, 0, 0, 128}, true},
        {"smooth, factory", 240, 180, Kind::Smooth, kWatercolourFactory, true},
        {"smooth, preview shift", 200, 150, Kind::Smooth, kOilFactory, false},
        {"smooth, coarse", 320, 240, Kind::Smooth, {255, 60, 60, 127, 40}, true},
        {"gradient, preview shift", 300, 220, Kind::Gradient, kWatercolourFactory, false},
        {"gradient, run shift", 300, 220, Kind::Gradient, {250, 30, 60, 160, 70}, true},
        {"one row", 200, 1, Kind::Patches, kWatercolourFactory, true},
        {"one column", 1, 180, Kind::Patches, kWatercolourFactory, true},
        {"two rows", 90, 2, Kind::FewColours, kOilFactory, true},
        {"under 140 pixels", 11, 12, Kind::Patches, kWatercolourFactory, true},
        {"under 100 pixels", 9, 9, Kind::Noise, kWatercolourFactory, true},
        {"exactly 140 pixels", 14, 10, Kind::FewColours, {255, 40, 60, 160, 70}, true},
        {"2 x 2", 2, 2, Kind::Noise, kWatercolourFactory, true},
        {"1 x 1", 1, 1, Kind::Noise, kWatercolourFactory, true},
    };
    for (const ComparisonCase& c : cases)
        for (std::string_view texture : {kWatercolourTextureName, kImpastoTextureName})
            for (uint32_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::string(texture) + ", seed " +
                             std::to_string(seed));
                const Bitmap24 source = MakePicture(c.w, c.h, c.kind, seed);
                World fast(c.slots, seed * 101, c.busy), literal(c.slots, seed * 101, c.busy);
                // Both outputs start at wrong sizes of their own; the routines must resize them.
                Bitmap24 fastOut(3, 3), literalOut(5, 1);
                RegionGrowingPaint(source, fastOut, texture, fast.Context);
                LiteralRegionGrowingPaint(source, literalOut, texture, literal.Context);
                ASSERT_EQ(fastOut.Width(), c.w);
                ASSERT_EQ(fastOut.Height(), c.h);
                EXPECT_TRUE(fastOut == literalOut);
                // Equal final seeds show that both versions drew equally often.
                EXPECT_EQ(fast.Rng.Seed(), literal.Rng.Seed());
                EXPECT_EQ(fast.HostImpl.Events, literal.HostImpl.Events);
                ASSERT_EQ(fast.HostImpl.Progress.size(), literal.HostImpl.Progress.size());
                // Only the positions are compared, in order.
                for (size_t i = 0; i < fast.HostImpl.Progress.size(); ++i)
                    EXPECT_EQ(fast.HostImpl.Progress[i].Position,
                              literal.HostImpl.Progress[i].Position);
            }
}

// Random pictures of random sizes and slots, many seeds.
TEST(RegionGrowingPaint, MatchesTheLiteralDefinitionOnRandomPictures) {
    // 60 rounds of random size, kind, slots, busy flag and texture.
    uint32_t s = 4242;
    for (int round = 0; round < 60; ++round) {
        const int w = 1 + static_cast<int>(Next(s) % 90);
        const int h = 1 + static_cast<int>(Next(s) % 70);
        // Taken mod 5, so only the first five kinds (Noise through Light) appear.
        const Kind kind = static_cast<Kind>(Next(s) % 5);
        std::array<int, 5> slots{};
        // Slot 2 ranges over 0..100 and the others over 0..255.
        for (int i = 0; i < 5; ++i) slots[i] = static_cast<int>(Next(s) % (i == 2 ? 101 : 256));
        const bool busy = Next(s) % 3 != 0;
        const std::string_view texture =
            Next(s) % 2 ? kWatercolourTextureName : kImpastoTextureName;
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(w) + " x " +
                     std::to_string(h));
        const Bitmap24 source = MakePicture(w, h, kind, Next(s));
        const uint32_t seed = Next(s);
        World fast(slots, seed, busy), literal(slots, seed, busy);
        Bitmap24 fastOut, literalOut;
        RegionGrowingPaint(source, fastOut, texture, fast.Context);
        LiteralRegionGrowingPaint(source, literalOut, texture, literal.Context);
        EXPECT_TRUE(fastOut == literalOut);
        EXPECT_EQ(fast.Rng.Seed(), literal.Rng.Seed());
    }
}

// --- Edge cases -------------------------------------------------------------------

int Grain(std::string_view texture, int x, int y, int strength) {
    const PaintTextures& t = StockPaintTextures();
    const bool wc = texture == kWatercolourTextureName;
    const int mean = wc ? t.WatercolourMean : t.ImpastoMean;
    const int value = wc ? t.WatercolourAt(x % 1023, y % 767) : t.ImpastoAt(x % 1023, y % 767);
    return (mean - value) * strength / 255;
}

// With no seed anywhere the picture is the closing passes alone: for the impasto
// texture, source plus grain, then the plain brightness shift.
TEST(RegionGrowingPaint, AllWhiteSourceIsGrainAndShiftOnly) {
    // At 1100 wide the texture table wraps past column 1022.
    Bitmap24 source(1100, 20);
    source.Fill(kWhite);
    // Slot 4 = 70 gives strength 140, hence Grain(..., 140) below.
    const std::array<int, 5> slots{200, 10, 50, 150, 70};  // shift +23, saturation unchanged
    World world(slots, 99);
    Bitmap24 out;
    RegionGrowingPaint(source, out, kImpastoTextureName, world.Context);
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            // 255 plus grain clamped to 254, then the shift of 23.
            const int v = std::clamp(
                std::clamp(255 + Grain(kImpastoTextureName, x, y, 140), 0, 254) + 23, 0, 255);
            ASSERT_EQ(out.Pixel(x, y), (Rgb{static_cast<uint8_t>(v), static_cast<uint8_t>(v),
                                            static_cast<uint8_t>(v)}))
                << x << ", " << y;
        }
    // 151 failed tries of two draws, then one draw per pixel in pass B.
    Random expected(99);
    // Draw(1) stands in for each draw; the count of draws matters, not their values.
    for (int i = 0; i < 151 * 2 + 1100 * 20; ++i) expected.Draw(1);
    EXPECT_EQ(world.Rng.Seed(), expected.Seed());
}

// The last column and row are never seeds: a picture that is white but for them
// gets no region, so they keep the source plus grain.
TEST(RegionGrowingPaint, LastColumnAndRowAreNeverSeeds) {
    for (std::string_view texture : {kWatercolourTextureName, kImpastoTextureName}) {
        SCOPED_TRACE(std::string(texture));
        const int w = 30, h = 25;
        const Rgb dark{100, 110, 120};
        Bitmap24 source(w, h);
        source.Fill(kWhite);
        for (int y = 0; y < h; ++y) source.SetPixel(w - 1, y, dark);
        for (int x = 0; x < w; ++x) source.SetPixel(x, h - 1, dark);
        // Slot 4 = 30 gives strength 60, and coverage 255 makes the coverage stop unreachable
        // before seeds fail.
        const std::array<int, 5> slots{255, 255, 50, 127, 30};  // no shift, no saturation change
        World world(slots, 5);
        Bitmap24 out;
        RegionGrowingPaint(source, out, texture, world.Context);
        for (int y = 0; y + 1 < h; ++y) {
            const int g = Grain(texture, w - 1, y, 60);
            const Rgb o = out.Pixel(w - 1, y);
            // Pass B adds e = d + Random(d div 4) for watercolour only.
            const int d = texture == kWatercolourTextureName ? (330 + 3 * g) >> 5 : 0;
            EXPECT_GE(o.r - (100 + g), d) << y;
            // e lies in d..d + d / 4 - 1 (0 when d / 4 is 0), so Draw(n) yields 0..n - 1.
            EXPECT_LE(o.r - (100 + g), d + std::max(d / 4 - 1, 0)) << y;
            // The same e and g reach all channels, so the gaps of 10 and 20 survive; the edge pass
            // never touches the last column.
            EXPECT_EQ(o.b - o.r, 20) << y;
            EXPECT_EQ(o.g - o.r, 10) << y;
        }
    }
}

// Before pass B nothing painted exceeds 254: with no shift, no grain of pass B, no
// edges and no saturation change the output is the pre-pass-B picture.
TEST(RegionGrowingPaint, PaintedPixelsStayBelow255) {
    Bitmap24 source(80, 60);
    // 249 lets every pixel be a seed, and grain slot 255 gives strength 510, pushing many painted
    // values past 254 before the clamp.
    source.Fill(Rgb{249, 249, 249});
    World world({255, 10, 50, 127, 255}, 3);
    Bitmap24 out;
    RegionGrowingPaint(source, out, kImpastoTextureName, world.Context);
    int brightest = 0;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            const Rgb p = out.Pixel(x, y);
            brightest = std::max({brightest, int{p.r}, int{p.g}, int{p.b}});
        }
    EXPECT_EQ(brightest, 254);  // reached, so the limit was tested
}

// Flat areas become flat patches of their mean colour (the divisor one more than
// the count pulls it down a little, the jitter moves it by -8..15): without
// grain, shift or saturation change, each half keeps close to its colour and
// shows only a handful of colours.
TEST(RegionGrowingPaint, FlatAreasBecomePatchesOfTheirMeanColour) {
    const int w = 120, h = 90;
    Bitmap24 source(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source.SetPixel(x, y, x < w / 2 ? Rgb{60, 90, 120} : Rgb{200, 190, 180});
    // Grain 0, no shift, saturation 50 and impasto: the output is the painted means plus pass A.
    World world({200, 10, 50, 127, 0}, 11);
    Bitmap24 out;
    RegionGrowingPaint(source, out, kImpastoTextureName, world.Context);
    std::vector<uint32_t> leftColours;
    int unchanged = 0, far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Left 60, 90, 120 against right 200, 190, 180 gives g = 300 and a = 90, so (75 x 266)
            // / 256 = 77 is capped to a darkening of 65.
            if (x == w / 2 - 1) continue;  // the darkened edge
            const Rgb s = source.Pixel(x, y), o = out.Pixel(x, y);
            const int delta = o.r - s.r;
            // The jitter's largest value is 15, and the mean never exceeds a flat colour.
            ASSERT_LE(delta, 15) << x << ", " << y;  // the mean never exceeds the colour
            if (delta < -12) {  // small regions: the one-more divisor pulls the mean down more
                ++far;
                continue;
            }
            // One jitter shifts all channels alike, so the gap between green and red is kept
            // within 3.
            ASSERT_NEAR(o.g - o.r, s.g - s.r, 3) << x << ", " << y;
            if (o == s) ++unchanged;
            if (x < w / 2) leftColours.push_back((o.r << 16) | (o.g << 8) | o.b);
        }
    std::sort(leftColours.begin(), leftColours.end());
    const auto distinct = std::unique(leftColours.begin(), leftColours.end()) - leftColours.begin();
    EXPECT_LE(distinct, 40);
    EXPECT_LT(far, w * h / 20);
    EXPECT_LT(unchanged, w * h / 2);  // most pixels carry a region's colour, not pass A's
}

TEST(RegionGrowingPaint, ConsecutiveRunsDiffer) {
    const Bitmap24 source = MakePicture(64, 48, Kind::Patches, 2);
    World world(kWatercolourFactory, 1);
    Bitmap24 first, second;
    RegionGrowingPaint(source, first, kWatercolourTextureName, world.Context);
    // The first run cleared the flag, and the generator carries on from where it stopped.
    world.State.Busy = true;
    RegionGrowingPaint(source, second, kWatercolourTextureName, world.Context);
    EXPECT_FALSE(first == second);
}

// On pictures under 140 pixels the coverage counts as reached at the first seed:
// one successful try (two draws), then pass B's draws; no region is painted.
TEST(RegionGrowingPaint, TinyPicturesEndAtTheFirstCoverageTest) {
    struct Size {
        int w, h;
    };
    // Each size has fewer than 140 pixels. The dark fill makes the first try succeed, and growth
    // then ends before the event call, so no events come from seeds.
    for (Size size : {Size{1, 1}, Size{2, 2}, Size{13, 10}, Size{139, 1}, Size{1, 139}}) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        Bitmap24 source(size.w, size.h);
        source.Fill(Rgb{10, 20, 30});
        World world(kWatercolourFactory, 8);
        Bitmap24 out;
        RegionGrowingPaint(source, out, kImpastoTextureName, world.Context);
        Random expected(8);
        for (int i = 0; i < 2 + size.w * size.h; ++i) expected.Draw(1);
        EXPECT_EQ(world.Rng.Seed(), expected.Seed());
        // Only the saturation pass calls events here, once per row.
        EXPECT_EQ(world.HostImpl.Events, size.h);  // the saturation pass's rows; no seed grew
        EXPECT_FALSE(world.State.Busy);
    }
}

TEST(RegionGrowingPaint, EmptyPictureGivesEmptyOutput) {
    World world(kWatercolourFactory);
    // The output starts 4 x 4, so it must be emptied, not left as it was.
    Bitmap24 out(4, 4);
    RegionGrowingPaint(Bitmap24(), out, kWatercolourTextureName, world.Context);
    EXPECT_TRUE(out.Empty());
}

TEST(RegionGrowingPaint, RefusesPicturesBeyondTheLimits) {
    World world(kWatercolourFactory);
    Bitmap24 out;
    // Width 32768 exceeds the image limit, height 15002 fails as an index error, and missing
    // textures fail with the base error.
    EXPECT_THROW(
        RegionGrowingPaint(Bitmap24(32768, 1), out, kWatercolourTextureName, world.Context),
        ImageLimitError);
    EXPECT_THROW(
        RegionGrowingPaint(Bitmap24(1, 15002), out, kWatercolourTextureName, world.Context),
        IndexError);
    World noTextures(kWatercolourFactory);
    noTextures.Context.Textures = nullptr;
    EXPECT_THROW(
        RegionGrowingPaint(Bitmap24(4, 4), out, kWatercolourTextureName, noTextures.Context),
        Error);
}

// The source may be the output image too: the routine works from a copy.
TEST(RegionGrowingPaint, SourceMayBeTheOutput) {
    const Bitmap24 source = MakePicture(40, 30, Kind::Patches, 1);
    World a(kWatercolourFactory, 4), b(kWatercolourFactory, 4);
    Bitmap24 same = source, out;
    // Both runs share one generator seed, so the aliased run must give the separate run's output.
    RegionGrowingPaint(same, same, kWatercolourTextureName, a.Context);
    RegionGrowingPaint(source, out, kWatercolourTextureName, b.Context);
    EXPECT_TRUE(same == out);
}

// A stop after some seeds leaves the regions so far on white, skips the closing
// passes and leaves the busy flag to the caller.
TEST(RegionGrowingPaint, StopKeepsTheRegionsSoFar) {
    const Bitmap24 source = MakePicture(64, 48, Kind::Patches, 3);
    // With a stop at 1, the first seed's event comes after its rings but before any painting, so
    // nothing is painted.
    for (int stopAt : {1, 40}) {
        SCOPED_TRACE(stopAt);
        World fast(kWatercolourFactory, 6), literal(kWatercolourFactory, 6);
        // Both versions stop after the same number of events, so their partial outputs must match.
        fast.HostImpl.StopAfterEvents = literal.HostImpl.StopAfterEvents = stopAt;
        Bitmap24 out, reference;
        RegionGrowingPaint(source, out, kWatercolourTextureName, fast.Context);
        LiteralRegionGrowingPaint(source, reference, kWatercolourTextureName, literal.Context);
        EXPECT_TRUE(out == reference);
        EXPECT_TRUE(fast.State.Busy);
        EXPECT_EQ(fast.HostImpl.Events, stopAt);
        int white = 0, painted = 0;
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                const Rgb p = out.Pixel(x, y);
                // Every pixel is either white or a painted colour of at most 254, since pass A
                // never ran.
                if (p == kWhite)
                    ++white;
                else if (p.r <= 254 && p.g <= 254 && p.b <= 254)
                    ++painted;
            }
        EXPECT_EQ(white + painted, out.Width() * out.Height());
        EXPECT_GT(white, 0);
        if (stopAt == 1) {
            EXPECT_EQ(painted, 0);
        } else {
            EXPECT_GT(painted, 0);
        }
    }
}

// Events run once per seed while the drawing-parameters window is hidden, never
// while it shows; the progress display starts at 0 and is closed by pass A.
TEST(RegionGrowingPaint, EventsAndProgress) {
    const Bitmap24 source = MakePicture(64, 48, Kind::Patches, 5);
    World hidden(kWatercolourFactory, 2), visible(kWatercolourFactory, 2);
    visible.HostImpl.Visible = true;
    Bitmap24 a, b;
    RegionGrowingPaint(source, a, kWatercolourTextureName, hidden.Context);
    RegionGrowingPaint(source, b, kWatercolourTextureName, visible.Context);
    // Visibility changes only the events, never the picture.
    EXPECT_TRUE(a == b);
    EXPECT_GT(hidden.HostImpl.Events, 0);
    EXPECT_EQ(visible.HostImpl.Events, 0);
    const std::vector<ProgressEvent>& p = hidden.HostImpl.Progress;
    ASSERT_GE(p.size(), 2u);
    EXPECT_TRUE(p.front().Starting);
    EXPECT_TRUE(p.back().Finished);
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        EXPECT_FALSE(p[i].Finished);
        // Positions between the first and last reports stay at or below 100 and never finish
        // early.
        EXPECT_LE(p[i].Position, 100);
    }
    EXPECT_FALSE(hidden.State.Busy);  // cleared at the end of a complete run
}

// A drawing run shows the painting grow in the result picture: white at the
// start, every 150th seed, the finished painting at the end. The preview (busy
// clear) and the manual brush leave the result picture alone.
TEST(RegionGrowingPaint, DrawingRunShowsTheGrowthInTheResult) {
    const Bitmap24 source = MakePicture(64, 48, Kind::Patches, 5);
    // The preview world is not busy, and the brush world has the manual brush on.
    World run(kWatercolourFactory, 2), preview(kWatercolourFactory, 2, false),
        brush(kWatercolourFactory, 2);
    brush.Context.ManualBrushActive = true;
    Bitmap24 out;
    RegionGrowingPaint(source, out, kWatercolourTextureName, run.Context);
    const std::vector<Bitmap24>& drawn = run.HostImpl.DrawnIntoResult;
    ASSERT_GE(drawn.size(), 3u) << "start, seed 0 and end at least";
    Bitmap24 white(64, 48);
    white.Fill(kWhite);
    // The first drawing is all white and the last is the finished output.
    EXPECT_EQ(drawn.front(), white);
    EXPECT_EQ(drawn.back(), out);
    // Both reuse out; only their hosts' drawings are checked.
    RegionGrowingPaint(source, out, kWatercolourTextureName, preview.Context);
    RegionGrowingPaint(source, out, kWatercolourTextureName, brush.Context);
    EXPECT_TRUE(preview.HostImpl.DrawnIntoResult.empty());
    EXPECT_TRUE(brush.HostImpl.DrawnIntoResult.empty());
}

}  // namespace
}  // namespace vm
