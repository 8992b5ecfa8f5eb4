#include "effects/paint/PaintingFilter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/Neighbourhood.h"
#include "effects/paint/ExpressiveStrokes.h"

namespace vm {

namespace {

// The texture lookups wrap one short of the picture's size.
constexpr int kWrapColumns = 1023;
constexpr int kWrapRows = 767;

// The walk's best-neighbour distance before the first step: far above any
// blending value, so the first step starts a stroke at a random place.
constexpr int kFirstDistance = 10000;
// The distance before the neighbours are compared; it stays when none qualifies.
constexpr int kNoNeighbour = 500;
// Neighbours closer than this are never chosen, so flat areas are left alone.
constexpr int kMinimumDistance = 4;
// Added to the distance of such a neighbour: no best distance reaches it.
constexpr int kOutOfReach = 4 * kNoNeighbour;

struct PaintingSlots {
    int Blending, EdgeIntensity, Strength, Brightness, Grain;
};

PaintingSlots ReadSlots(const std::array<int, 5>& slots) {
    RequireModestSlots(slots);
    return PaintingSlots{slots[0], slots[1], slots[2], slots[3], slots[4]};
}

inline uint8_t Clamp8(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The eight neighbours in the order they are compared: dx outer, dy inner.
constexpr int kNeighbourDx[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int kNeighbourDy[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

// The generator's states of the eight neighbour draws of one step, and the
// state a new stroke's two position draws start from.
constexpr LcgJump kNeighbourDraw[8] = {LcgJump::Steps(1), LcgJump::Steps(2), LcgJump::Steps(3),
                                       LcgJump::Steps(4), LcgJump::Steps(5), LcgJump::Steps(6),
                                       LcgJump::Steps(7), LcgJump::Steps(8)};
constexpr LcgJump kOneDraw = LcgJump::Steps(1);

// The random walk of smears over the output. Position, direction and the best
// distance persist from one step and one pass to the next.
class SmearWalk {
  public:
    SmearWalk(Bitmap24& image, int blending, int strength, uint32_t seed)
        : image_(image),
          w_(image.Width()),
          h_(image.Height()),
          stride_(static_cast<ptrdiff_t>(image.Stride())),
          blending_(blending),
          smearLimit_(blending / 5 + 5),
          paintLimit_(blending + 15),
          saturationEvery_(strength / 2 + 210 - blending / 2),
          seed_(seed) {}

    // One pass of W x H + 1 steps. False when the user stopped it; the step
    // that saw the stop has been painted.
    bool Pass(const RunState& state);

    uint32_t Seed() const { return seed_; }

  private:
    Bitmap24& image_;
    const int w_, h_;
    const ptrdiff_t stride_;
    const int blending_, smearLimit_, paintLimit_, saturationEvery_;
    uint32_t seed_;
    int d_ = kFirstDistance;
    int x_ = 0, y_ = 0, dx_ = 0, dy_ = 0;
};

bool SmearWalk::Pass(const RunState& state) {
    // Everything the steps touch lives in locals: the pixel stores go through byte
    // pointers, which could alias members and would force them back to memory.
    uint8_t* const base = image_.Row(0);
    const ptrdiff_t stride = stride_;
    const int w = w_, h = h_, blending = blending_;
    const int smearLimit = smearLimit_, paintLimit = paintLimit_;
    ptrdiff_t offset[8];
    for (int j = 0; j < 8; ++j) offset[j] = kNeighbourDy[j] * stride + 3 * kNeighbourDx[j];
    uint32_t seed = seed_;
    int d = d_, x = x_, y = y_, dx = dx_, dy = dy_;
    const int64_t steps = static_cast<int64_t>(w) * h + 1;
    // Steps until the next saturation boost (k mod saturationEvery_ = 0).
    const int64_t every = saturationEvery_ < 0 ? -int64_t{saturationEvery_} : saturationEvery_;
    int64_t untilBoost = 0;
    bool finished = true;

    for (int64_t k = 0; k < steps; ++k) {
        bool fresh = d >= blending || d < kMinimumDistance;
        if (!fresh) {
            x += dx;
            y += dy;
            fresh = x < 1 || x > w - 2 || y < 1 || y > h - 2;
        }
        if (fresh) {
            seed = kOneDraw(seed);
            x = DrawFromState(seed, w - 2) + 1;
            seed = kOneDraw(seed);
            y = DrawFromState(seed, h - 2) + 1;
        }
        uint8_t* const p = base + static_cast<ptrdiff_t>(y) * stride + 3 * x;
        // Paint colour, blue green red.
        int pb = p[0], pg = p[1], pr = p[2];
        if (untilBoost == 0) {
            untilBoost = every;
            Hls hls = RgbToHls(
                Rgb{static_cast<uint8_t>(pr), static_cast<uint8_t>(pg), static_cast<uint8_t>(pb)});
            hls.S = static_cast<uint16_t>(std::min(hls.S * 102 / 100, 240));
            const Rgb boosted = HlsToRgb(hls);
            pb = boosted.b;
            pg = boosted.g;
            pr = boosted.r;
        }
        --untilBoost;

        // Every neighbour takes its draw, chosen or not, so the draws do not wait
        // for the comparisons. A neighbour is taken when c + r <= d and c >= 4;
        // closer ones are pushed out of reach so one comparison decides. The
        // choice differs at nearly every step, so it is made with masks: branches
        // would be mispredicted half the time.
        int best = kNoNeighbour;
        int chosen = -1;
        for (int j = 0; j < 8; ++j) {
            const uint8_t* q = p + offset[j];
            int c = std::abs(q[0] - p[0]) + std::abs(q[1] - p[1]) + std::abs(q[2] - p[2]);
            c += ((c - kMinimumDistance) >> 31) & kOutOfReach;
            const int r = DrawFromState(kNeighbourDraw[j](seed), 3);
            const int keep = (best - (c + r)) >> 31;  // all ones when c + r > best
            best = (best & keep) | (c & ~keep);
            chosen = (chosen & keep) | (j & ~keep);
        }
        seed = kNeighbourDraw[7](seed);
        d = best;
        if (chosen >= 0) {
            dx = kNeighbourDx[chosen];
            dy = kNeighbourDy[chosen];
        }

        if (d <= paintLimit) {
            uint8_t* const n = p + static_cast<ptrdiff_t>(dy) * stride + 3 * dx;
            // A close neighbour takes the paint colour (a smear); a farther one and
            // the pixel both take the blend.
            const bool smear = d <= smearLimit;
            const int t = (k & 7) >= 5 ? 1 : 0;
            const int bb = std::min(t + ((pb + n[0]) >> 1), 255);
            const int bg = std::min(t + ((pg + n[1]) >> 1), 255);
            const int br = std::min(t + ((pr + n[2]) >> 1), 255);
            const uint8_t keep0 = p[0], keep1 = p[1], keep2 = p[2];
            p[0] = static_cast<uint8_t>(smear ? keep0 : bb);
            p[1] = static_cast<uint8_t>(smear ? keep1 : bg);
            p[2] = static_cast<uint8_t>(smear ? keep2 : br);
            n[0] = static_cast<uint8_t>(smear ? pb : bb);
            n[1] = static_cast<uint8_t>(smear ? pg : bg);
            n[2] = static_cast<uint8_t>(smear ? pr : br);
        }
        if (state.StopRequested) {
            finished = false;
            break;
        }
    }
    seed_ = seed;
    d_ = d;
    x_ = x;
    y_ = y;
    dx_ = dx;
    dy_ = dy;
    return finished;
}

// Each channel moves away from the pixel's grey mean by 12 percent of the difference.
void BoostSaturation(Bitmap24& image) {
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* p = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, p += 3) {
            const int a = (p[0] + p[1] + p[2]) / 3;
            for (int c = 0; c < 3; ++c) p[c] = Clamp8(p[c] + (p[c] - a) * 12 / 100);
        }
    }
}

// Where the edge layer is not white, the picture is multiplied with it, weighted
// by the edge intensity.
void MultiplyEdgeLayer(Bitmap24& image, const Bitmap24& layer, int intensity) {
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* p = image.Row(y);
        const uint8_t* e = layer.Row(y);
        for (int x = 0; x < image.Width(); ++x, p += 3, e += 3) {
            if (e[2] >= 254) continue;
            for (int c = 0; c < 3; ++c) {
                const int v = p[c];
                const int m = v * e[c] / 255;
                p[c] = Clamp8(((255 - intensity) * v + intensity * m) / 255);
            }
        }
    }
}

// The watercolour paper's grain, lighter or darker than the texture's mean.
void AddPaperGrain(Bitmap24& image, const PaintTextures& textures, int strength) {
    const int mean = textures.WatercolourMean;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* p = image.Row(y);
        const int ty = y % kWrapRows;
        for (int x = 0; x < image.Width(); ++x, p += 3) {
            const int g = textures.WatercolourAt(x % kWrapColumns, ty);
            const int add = (mean - g) * strength / 255;
            p[0] = Clamp8(p[0] + add);
            p[1] = Clamp8(p[1] + add);
            p[2] = Clamp8(p[2] + add);
        }
    }
}

}  // namespace

void PaintingFilter(const Bitmap24& source, Bitmap24& output, EffectContext& context) {
    RequirePixelLimits(source);
    if (output.Width() != source.Width() || output.Height() != source.Height())
        throw ImageLimitError("The painting's output must have the source's size");
    if (!context.Textures) throw Error("The paint textures are not loaded");
    const PaintingSlots slots = ReadSlots(context.Slots);
    const int saturationEvery = slots.Strength / 2 + 210 - slots.Blending / 2;
    if (saturationEvery == 0) throw OverflowError("Division by zero");

    ProgressSink& progress = context.Progress;
    RunState& state = context.State();
    Host& host = context.HostRef();
    const int w = source.Width(), h = source.Height();
    progress.ReportProgress(0, 100, 1, 4);

    const bool edges = slots.EdgeIntensity >= kPaintingEdgeLayerFrom;
    Bitmap24 edgeLayer;
    if (edges) {
        Bitmap24 sketch;
        DrawEdgeStrokes(source, sketch, 15, slots.EdgeIntensity / 20 + 15,
                        slots.EdgeIntensity / 20 + 180, context);
        EnhanceLocalContrast(sketch, 35, context.SourceMeanColour, progress);
        progress.ReportProgress(100, 100, 2, 4);
        edgeLayer.SetSize(w, h);
        edgeLayer.Fill(kWhite);
        // The strokes' cells are the third quarter of the bar.
        ExpressiveStrokes(sketch, edgeLayer, 10, 100, 100, 2, context,
                          StrokeReports{.GridPart = 3, .Parts = 4});
        EnhanceLocalContrast(edgeLayer, 35, context.SourceMeanColour, progress);
    }

    // Pasting the source over an output that is the source changes nothing.
    if (&output != &source) output = source;

    if (w >= 3 && h >= 3) {
        const int n = slots.Strength;
        SmearWalk walk(output, slots.Blending, n, context.Rng.Seed());
        for (int i = 0; i <= n; ++i) {
            if (host.PreviewVisible() && n >= 1) {
                host.ShowInPreview(output);
                if (!state.Quiet) host.PreviewProgressLine(i * (200 / n));
            } else {
                progress.ReportProgress((n + i) / 2, n, 4, 4);
            }
            const bool finished = walk.Pass(state);
            context.Rng.SetSeed(walk.Seed());
            if (!finished) {
                progress.ReportProgress(101, 100, 4, 4);
                return;
            }
            if (i >= 3 && !context.ManualBrushActive) {
                if (host.PreviewVisible() && !state.Busy) {
                    host.ShowInPreview(output);
                    host.ProcessEvents();
                } else if (state.Busy && w != 200 && h != 200) {
                    host.DrawIntoResult(output);
                    host.ProcessEvents();
                }
            }
        }
    }

    ChangeBrightness(output, (slots.Brightness - 127) / 3);
    BoostSaturation(output);
    EnhanceLocalContrast(output, 25, context.SourceMeanColour, progress);
    if (edges) MultiplyEdgeLayer(output, edgeLayer, slots.EdgeIntensity);
    AddPaperGrain(output, *context.Textures, slots.Grain);
    progress.ReportProgress(101, 100, 4, 4);
    state.Busy = false;
}

}  // namespace vm
