#include "effects/sketch/PenAndInk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/PaperTexture.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

const StockPictures& StockOf(const EffectContext& context) {
    return context.Stock ? *context.Stock : StockPictures::Shared();
}

const Bitmap24& PaperOf(const FinishingOptions& finishing) {
    if (!finishing.PaperTexture) throw Error("No paper texture is loaded");
    return *finishing.PaperTexture;
}

int AbsDiff(int a, int b) {
    return a > b ? a - b : b - a;
}

// ---------------------------------------------------------------------------
// Pen and ink

// Tile k of the atlas: column k mod 3, row k div 3; tile 0 is the darkest.
std::array<Bitmap24, kHatchTileCount> CutHatchTiles(const Bitmap24& atlas) {
    std::array<Bitmap24, kHatchTileCount> tiles;
    for (int k = 0; k < kHatchTileCount; ++k)
        tiles[k] = CutTile(atlas, (k % 3) * kHatchTileWidth, (k / 3) * kHatchTileHeight,
                           kHatchTileWidth, kHatchTileHeight);
    return tiles;
}

// The pen-and-ink texture: twice the strength of the usual option, and the
// whole texture period (the usual one leaves out the last row and column).
void ApplyStrongPaperTexture(Bitmap24& image, const FinishingOptions& finishing) {
    const Bitmap24& paper = PaperOf(finishing);
    const int s = CheckedMul(finishing.TextureStrength, 2);
    const int g = CheckedMul(s, 10) / 128;
    std::array<int, 256> offset{};
    for (int t = 0; t < 256; ++t) offset[t] = CheckedSub(s, CheckedMul(t, g) / 10);
    for (int t : {offset[0], offset[255]}) CheckedAdd(255, t);
    const int tw = paper.Width(), th = paper.Height();
    for (int y = 1; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        const uint8_t* prow = paper.Row(y % th);
        int tx = 1 % tw;
        for (int x = 1; x < image.Width(); ++x) {
            uint8_t* p = row + 3 * static_cast<size_t>(x);
            const uint8_t* t = prow + 3 * static_cast<size_t>(tx);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(Clamp255(p[c] + offset[t[c]]));
            if (++tx == tw) tx = 0;
        }
    }
}

// ---------------------------------------------------------------------------
// Colour ink

// One smoothing pass over rows 2 .. H-2 and columns 2 .. W-3: each pixel becomes
// the mean of the 14 pixels around it (the 5 x 3 block without its centre), or
// keeps the photograph's colour where some channel lies further from that mean
// than the limit. The other pixels of `out` are left as they are.
class SmoothingPass {
  public:
    explicit SmoothingPass(int width) : n_(3 * static_cast<size_t>(width)), mean_(n_), far_(n_) {
        for (auto& row : sums_) row.resize(n_);
    }

    void Run(const Bitmap24& in, const Bitmap24& original, Bitmap24& out, int limit) {
        const int w = in.Width(), h = in.Height();
        if (w < 5 || h < 4) return;
        RowSums(in.Row(1), sums_[1 % 3]);
        RowSums(in.Row(2), sums_[2 % 3]);
        for (int y = 2; y <= h - 2; ++y) {
            RowSums(in.Row(y + 1), sums_[(y + 1) % 3]);
            const uint16_t* a = sums_[(y - 1) % 3].data();
            const uint16_t* b = sums_[y % 3].data();
            const uint16_t* c = sums_[(y + 1) % 3].data();
            const uint8_t* centre = in.Row(y);
            uint8_t* mean = mean_.data();
            uint8_t* far = far_.data();
            // Per byte: the 14-pixel mean and whether it lies beyond the limit.
            for (size_t j = 6; j + 6 < n_; ++j) {
                const int v = centre[j];
                const int m = static_cast<uint16_t>(a[j] + b[j] + c[j] - v) / 14;
                mean[j] = static_cast<uint8_t>(m);
                far[j] = AbsDiff(m, v) > limit ? 1 : 0;
            }
            const uint8_t* keep = original.Row(y);
            uint8_t* dst = out.Row(y);
            for (size_t i = 6; i + 6 < n_; i += 3) {
                const uint8_t* from = (far[i] | far[i + 1] | far[i + 2]) ? keep : mean;
                dst[i] = from[i];
                dst[i + 1] = from[i + 1];
                dst[i + 2] = from[i + 2];
            }
        }
    }

  private:
    // Per byte j of a row, the sum of the same channel in the five pixels around it.
    void RowSums(const uint8_t* row, std::vector<uint16_t>& out) const {
        for (size_t j = 6; j + 6 < n_; ++j)
            out[j] =
                static_cast<uint16_t>(row[j - 6] + row[j - 3] + row[j] + row[j + 3] + row[j + 6]);
    }

    size_t n_;
    std::array<std::vector<uint16_t>, 3> sums_;
    std::vector<uint8_t> mean_, far_;
};

// Colour ink's lightening of one pixel: lightness raised by 25 less a tenth of
// the saturation, at most 255 and at least 10, through the HLS model.
Rgb InkLighten(Rgb colour) {
    Hls v = RgbToHls(colour);
    int l = v.L + 25 - v.S / 10;
    l = std::min(l, 255);
    l = std::max(l, 10);
    v.L = static_cast<uint16_t>(l);
    return HlsToRgb(v);
}

// The lightening of recently seen colours; flat colour regions repeat a few
// colours many times, and the HLS round trip is the costly part of the step.
class LightenCache {
  public:
    LightenCache() : keys_(kSize, kEmpty), values_(kSize) {}

    Rgb operator()(uint8_t r, uint8_t g, uint8_t b) {
        const uint32_t key = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
        const uint32_t slot = (key * 2654435761u) >> (32 - kBits);
        if (keys_[slot] != key) {
            keys_[slot] = key;
            values_[slot] = InkLighten(Rgb{r, g, b});
        }
        return values_[slot];
    }

  private:
    static constexpr int kBits = 16;
    static constexpr size_t kSize = size_t{1} << kBits;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;  // no 24-bit colour has this key
    std::vector<uint32_t> keys_;
    std::vector<Rgb> values_;
};

// Step 5 of colour ink: the 5 x 5 kernel (-1 everywhere, +30 at the centre, -5 two
// rows below it) over the softened source, summed over the channels and divided
// by 3, decides between the lightened colour and black, for rows and columns
// 2 .. size-3. The kernel is 31 x centre - 4 x below - (the 5 x 5 block sum), and
// the channel sum of a linear kernel is the kernel of the channel sums.
void InkDarkDetail(const Bitmap24& softened, Bitmap24& drawing, int threshold) {
    const int w = softened.Width(), h = softened.Height();
    if (w < 5 || h < 5) return;
    const size_t ws = static_cast<size_t>(w);
    auto channelSums = [&](int y, std::vector<int32_t>& out) {
        const uint8_t* row = softened.Row(y);
        for (size_t x = 0; x < ws; ++x) out[x] = row[3 * x] + row[3 * x + 1] + row[3 * x + 2];
    };
    // Horizontal 5-sums of the channel sums, one ring entry per row.
    std::array<std::vector<int32_t>, 5> across;
    for (auto& r : across) r.assign(ws, 0);
    std::vector<int32_t> sums(ws), centre(ws), below(ws), block(ws);
    auto acrossRow = [&](int y) {
        channelSums(y, sums);
        std::vector<int32_t>& out = across[static_cast<size_t>(y) % 5];
        for (size_t x = 2; x + 2 < ws; ++x)
            out[x] = sums[x - 2] + sums[x - 1] + sums[x] + sums[x + 1] + sums[x + 2];
    };
    for (int y = 0; y < 4; ++y) acrossRow(y);
    LightenCache lighten;
    for (int y = 2; y <= h - 3; ++y) {
        acrossRow(y + 2);
        const int32_t* r0 = across[static_cast<size_t>(y - 2) % 5].data();
        const int32_t* r1 = across[static_cast<size_t>(y - 1) % 5].data();
        const int32_t* r2 = across[static_cast<size_t>(y) % 5].data();
        const int32_t* r3 = across[static_cast<size_t>(y + 1) % 5].data();
        const int32_t* r4 = across[static_cast<size_t>(y + 2) % 5].data();
        channelSums(y, centre);
        channelSums(y + 2, below);
        for (size_t x = 2; x + 2 < ws; ++x)
            block[x] =
                (31 * centre[x] - 4 * below[x] - (r0[x] + r1[x] + r2[x] + r3[x] + r4[x])) / 3;
        uint8_t* row = drawing.Row(y);
        for (size_t x = 2; x + 2 < ws; ++x) {
            uint8_t* p = row + 3 * x;
            if (block[x] >= threshold) {
                const Rgb c = lighten(p[2], p[1], p[0]);
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
            } else {
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
}

// Step 6 of ColourInkLines: where the softened photograph changes strongly to the
// left or above, its own colour at 98 % becomes an outline; elsewhere the smoothed
// colour is shifted by the brightness offset.
void DrawOutlines(const Bitmap24& softened, Bitmap24& drawing, int threshold, int shift) {
    const int w = softened.Width(), h = softened.Height();
    for (int y = 1; y < h; ++y) {
        const uint8_t* up = softened.Row(y - 1);
        const uint8_t* row = softened.Row(y);
        uint8_t* out = drawing.Row(y);
        for (int x = 1; x < w; ++x) {
            const size_t i = 3 * static_cast<size_t>(x);
            const int left = AbsDiff(row[i - 3], row[i]) + AbsDiff(row[i - 2], row[i + 1]) +
                             AbsDiff(row[i - 1], row[i + 2]);
            const int above = AbsDiff(row[i], up[i]) + AbsDiff(row[i + 1], up[i + 1]) +
                              AbsDiff(row[i + 2], up[i + 2]);
            if (left >= threshold || above >= threshold) {
                for (int c = 0; c < 3; ++c)
                    out[i + c] = static_cast<uint8_t>(row[i + c] * 98 / 100);
            } else {
                for (int c = 0; c < 3; ++c)
                    out[i + c] = static_cast<uint8_t>(Clamp255(out[i + c] + shift));
            }
        }
    }
}

}  // namespace

void PenAndInkFilter(Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    RequirePixelLimits(source);
    // The sheet replaces the destination, so a destination that is the source reads a copy.
    Bitmap24 sourceCopy;
    Bitmap24& src = &source == &destination ? (sourceCopy = source) : source;
    const int w = src.Width(), h = src.Height();
    const int t1 = context.Slots[0], t2 = context.Slots[1], t3 = context.Slots[3];
    // The tone and ink formulas at their extremes, so the loop below cannot wrap.
    const int toneShift = CheckedSub(t3, 127);
    CheckedAdd(toneShift, 255);
    const int inkBase = CheckedSub(255, t2);  // v = t - (du + dl) + inkBase
    CheckedAdd(inkBase, 10);
    CheckedSub(inkBase, 6 * 255);

    context.Rng.SetSeed(Random::kEffectSeed);
    destination = Bitmap24(w, h);
    const std::array<Bitmap24, kHatchTileCount> tiles =
        CutHatchTiles(StockOf(context).Get(StockPicture::PenInkAtlas));

    BoxBlur3(src);
    ChangeBrightness(src, 10);
    ChangeSaturation(src, 25, context.Progress);

    std::array<int, 256> tone{};
    for (int g = 0; g < 256; ++g) tone[g] = Clamp255(g + toneShift) / 25;
    ProgressSink& progress = context.Progress;
    Host& host = context.HostRef();
    for (int y = 1; y <= h - 1; ++y) {
        progress.ReportProgress(y - 1, h - 2, 1, 1);
        if (!host.PreviewVisible()) progress.ProcessEvents();
        if (progress.StopRequested()) return;
        const uint8_t* up = src.Row(y - 1);
        const uint8_t* row = src.Row(y);
        uint8_t* out = destination.Row(y);
        const int ty = y % kHatchTileHeight;
        for (int x = 1; x <= w - 1; ++x) {
            const size_t i = 3 * static_cast<size_t>(x);
            const int t = tone[(row[i] + row[i + 1] + row[i + 2]) / 3];
            const int du = AbsDiff(up[i], row[i]) + AbsDiff(up[i + 1], row[i + 1]) +
                           AbsDiff(up[i + 2], row[i + 2]);
            const int dl = AbsDiff(row[i - 3], row[i]) + AbsDiff(row[i - 2], row[i + 1]) +
                           AbsDiff(row[i - 1], row[i + 2]);
            uint8_t* p = out + i;
            if (du <= t1 && dl <= t1) {
                if (t <= 8) {
                    const uint8_t* q =
                        tiles[t].Row(ty) + 3 * static_cast<size_t>(x % kHatchTileWidth);
                    p[0] = q[0];
                    p[1] = q[1];
                    p[2] = q[2];
                }
            } else {
                const auto v = static_cast<uint8_t>(Clamp255(t - (du + dl) + inkBase));
                p[0] = p[1] = p[2] = v;
            }
        }
    }
    if (context.Finishing.SoftenEdges) SoftenImage(destination);
    if (context.Finishing.Texture) ApplyStrongPaperTexture(destination, context.Finishing);
}

void ColourInkLines(Bitmap24& work, Bitmap24& destination, EffectContext& context,
                    const MeanColour& sourceMeanColour) {
    RequirePixelLimits(work);
    const int tolerance = context.Slots[0], t2 = context.Slots[1], passes = context.Slots[2],
              t3 = context.Slots[3];
    const int outlineThreshold = CheckedSub(255, t2);
    const int shift = CheckedSub(t3, 127);
    CheckedAdd(shift, 255);

    context.Rng.SetSeed(Random::kEffectSeed);
    SoftenImage(work);
    const Bitmap24 original = work;  // O, the softened photograph
    destination = work;

    SoftenImage(work);
    ChangeSaturation(work, 15, context.Progress);
    ChangeSaturation(work, 15, context.Progress);
    EnhanceLocalContrast(work, 100, sourceMeanColour, context.Progress);
    ChangeBrightness(work, 25);

    // Each pass reads the last one's picture; the two pictures keep the
    // photograph's margin, which no pass writes.
    ProgressSink& progress = context.Progress;
    Host& host = context.HostRef();
    SmoothingPass pass(work.Width());
    Bitmap24 spare = destination;
    const Bitmap24* input = &work;
    for (int i = 0; i <= passes; ++i) {
        if (!host.PreviewVisible()) {
            progress.ReportProgress(i, passes, 1, 1);
            progress.ProcessEvents();
        }
        if (progress.StopRequested()) return;
        pass.Run(*input, original, spare, tolerance / 2);
        std::swap(spare, destination);
        input = &destination;
    }

    work = original;
    SoftenImage(work);
    DrawOutlines(work, destination, outlineThreshold, shift);
    SoftenImage(destination);
    if (context.Finishing.Texture)
        ApplyPaperTexture(destination, PaperOf(context.Finishing),
                          context.Finishing.TextureStrength);
}

void ColourInk(Bitmap24& source, Bitmap24& destination, EffectContext& context,
               const MeanColour& sourceMeanColour) {
    RequirePixelLimits(source);
    const int inkThreshold = CheckedSub(context.Slots[1], 64);
    const int brightness = CheckedSub(context.Slots[3], 127);

    context.Rng.SetSeed(Random::kEffectSeed);
    SoftenImage(source);
    // The softened source is read again below, so the destination gets its own copy.
    Bitmap24 work = source;
    Bitmap24 drawing = source;
    ColourInkLines(work, drawing, context, sourceMeanColour);
    ChangeBrightness(drawing, brightness);
    InkDarkDetail(source, drawing, inkThreshold);
    if (context.Finishing.Texture)
        ApplyPaperTexture(drawing, PaperOf(context.Finishing), context.Finishing.TextureStrength);
    destination = std::move(drawing);
}

}  // namespace vm
