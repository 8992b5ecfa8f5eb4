#include "effects/sketch/PenAndInk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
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
    const int tw = paper.Width(), th = paper.Height();
    if (paper.Empty()) throw ImageLimitError("The paper texture is empty");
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

// The row loops of a smoothing pass, built for the baseline and for AVX2.

// Per byte j of a row, the sum of the same channel in the five pixels around it.
VM_KERNEL_BODY void InkRowSumsBody(const uint8_t* __restrict row, uint16_t* __restrict out,
                                   size_t n) {
    for (size_t j = 6; j + 6 < n; ++j)
        out[j] = static_cast<uint16_t>(row[j - 6] + row[j - 3] + row[j] + row[j + 3] + row[j + 6]);
}
VM_DISPATCHED_KERNEL(InkRowSums, (const uint8_t* row, uint16_t* out, size_t n), (row, out, n))

// Per byte: the mean of the 14 pixels (three rows of five sums less the centre)
// and 0xFF where it lies further than the limit (-1 .. 255) from the centre.
VM_KERNEL_BODY void InkMeanBody(const uint16_t* __restrict a, const uint16_t* __restrict b,
                                const uint16_t* __restrict c, const uint8_t* __restrict centre,
                                uint8_t* __restrict mean, uint8_t* __restrict far, int limit,
                                size_t n) {
    const auto lim = static_cast<int16_t>(limit);
    for (size_t j = 6; j + 6 < n; ++j) {
        const auto v = static_cast<uint16_t>(centre[j]);
        const auto sum = static_cast<uint16_t>(a[j] + b[j] + c[j] - v);
        const auto m = static_cast<uint16_t>(sum / 14);
        mean[j] = static_cast<uint8_t>(m);
        const auto d = static_cast<int16_t>(m - v);
        const auto ad = static_cast<int16_t>(d < 0 ? -d : d);
        far[j] = ad > lim ? 0xFF : 0;
    }
}
VM_DISPATCHED_KERNEL(InkMean,
                     (const uint16_t* a, const uint16_t* b, const uint16_t* c,
                      const uint8_t* centre, uint8_t* mean, uint8_t* far, int limit, size_t n),
                     (a, b, c, centre, mean, far, limit, n))

// Per byte: the photograph's byte where any channel of its pixel is far, else the
// mean. phase[k][j] is 0xFF where byte j is channel k of its pixel, so each byte
// combines the three flags of its own pixel without leaving the byte lanes.
VM_KERNEL_BODY void InkSelectBody(const uint8_t* __restrict far, const uint8_t* __restrict mean,
                                  const uint8_t* __restrict keep, const uint8_t* __restrict p0,
                                  const uint8_t* __restrict p1, const uint8_t* __restrict p2,
                                  uint8_t* __restrict out, size_t n) {
    for (size_t j = 6; j + 6 < n; ++j) {
        const auto first = static_cast<uint8_t>(far[j] | far[j + 1] | far[j + 2]);
        const auto second = static_cast<uint8_t>(far[j - 1] | far[j] | far[j + 1]);
        const auto third = static_cast<uint8_t>(far[j - 2] | far[j - 1] | far[j]);
        const auto flag =
            static_cast<uint8_t>((first & p0[j]) | (second & p1[j]) | (third & p2[j]));
        out[j] = static_cast<uint8_t>((keep[j] & flag) | (mean[j] & static_cast<uint8_t>(~flag)));
    }
}
VM_DISPATCHED_KERNEL(InkSelect,
                     (const uint8_t* far, const uint8_t* mean, const uint8_t* keep,
                      const uint8_t* p0, const uint8_t* p1, const uint8_t* p2, uint8_t* out,
                      size_t n),
                     (far, mean, keep, p0, p1, p2, out, n))

// Copies the pixels a smoothing pass does not write (all but rows 2 .. H-2 at
// columns 2 .. W-3) from one picture into another of the same size.
void CopyMargin(const Bitmap24& from, Bitmap24& to) {
    const int w = from.Width(), h = from.Height();
    const size_t n = from.Stride();
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = from.Row(y);
        uint8_t* dst = to.Row(y);
        if (w < 5 || y < 2 || y > h - 2) {
            std::copy(src, src + n, dst);
        } else {
            std::copy(src, src + 6, dst);
            std::copy(src + n - 6, src + n, dst + n - 6);
        }
    }
}

// One smoothing pass over rows 2 .. H-2 and columns 2 .. W-3: each pixel becomes
// the mean of the 14 pixels around it (the 5 x 3 block without its centre), or
// keeps the photograph's colour where some channel lies further from that mean
// than the limit. The other pixels of `out` are left as they are.
class SmoothingPass {
  public:
    explicit SmoothingPass(int width) : n_(3 * static_cast<size_t>(width)), mean_(n_), far_(n_) {
        for (auto& row : sums_) row.resize(n_);
        for (size_t k = 0; k < 3; ++k) {
            phase_[k].resize(n_);
            for (size_t j = 0; j < n_; ++j) phase_[k][j] = j % 3 == k ? 0xFF : 0;
        }
    }

    void Run(const Bitmap24& in, const Bitmap24& original, Bitmap24& out, int limit) {
        const int w = in.Width(), h = in.Height();
        if (w < 5 || h < 4) return;
        limit = std::clamp(limit, -1, 255);  // the deviation lies in 0 .. 255
        InkRowSums(in.Row(1), sums_[1 % 3].data(), n_);
        InkRowSums(in.Row(2), sums_[2 % 3].data(), n_);
        for (int y = 2; y <= h - 2; ++y) {
            InkRowSums(in.Row(y + 1), sums_[(y + 1) % 3].data(), n_);
            InkMean(sums_[(y - 1) % 3].data(), sums_[y % 3].data(), sums_[(y + 1) % 3].data(),
                    in.Row(y), mean_.data(), far_.data(), limit, n_);
            InkSelect(far_.data(), mean_.data(), original.Row(y), phase_[0].data(),
                      phase_[1].data(), phase_[2].data(), out.Row(y), n_);
        }
    }

  private:
    size_t n_;
    std::array<std::vector<uint16_t>, 3> sums_;
    std::vector<uint8_t> mean_, far_;
    std::array<std::vector<uint8_t>, 3> phase_;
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
    LightenCache() : entries_(kSize) {}

    Rgb operator()(uint8_t r, uint8_t g, uint8_t b) {
        const uint32_t key = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
        Entry& e = entries_[(key * 2654435761u) >> (32 - kBits)];
        if (e.key != key) {
            e.key = key;
            e.value = InkLighten(Rgb{r, g, b});
        }
        return e.value;
    }

  private:
    struct Entry {
        uint32_t key = 0xFFFFFFFFu;  // no 24-bit colour has this key
        Rgb value;
    };
    static constexpr int kBits = 16;
    static constexpr size_t kSize = size_t{1} << kBits;
    std::vector<Entry> entries_;
};

// Step 5 of colour ink: the 5 x 5 kernel (-1 everywhere, +30 at the centre, -5 two
// rows below it) over the softened source, summed over the channels and divided
// by 3, decides between the lightened colour and black, for rows and columns
// 2 .. size-3. The kernel is 31 x centre - 4 x below - (the 5 x 5 block sum), and
// the channel sum of a linear kernel is the kernel of the channel sums.
VM_KERNEL_BODY void InkChannelSumsBody(const uint8_t* __restrict row, int32_t* __restrict out,
                                       size_t w) {
    for (size_t x = 0; x < w; ++x) out[x] = row[3 * x] + row[3 * x + 1] + row[3 * x + 2];
}
VM_DISPATCHED_KERNEL(InkChannelSums, (const uint8_t* row, int32_t* out, size_t w), (row, out, w))

VM_KERNEL_BODY void InkAcrossBody(const int32_t* __restrict sums, int32_t* __restrict out,
                                  size_t w) {
    for (size_t x = 2; x + 2 < w; ++x)
        out[x] = sums[x - 2] + sums[x - 1] + sums[x] + sums[x + 1] + sums[x + 2];
}
VM_DISPATCHED_KERNEL(InkAcross, (const int32_t* sums, int32_t* out, size_t w), (sums, out, w))

VM_KERNEL_BODY void InkKernelBody(const int32_t* __restrict r0, const int32_t* __restrict r1,
                                  const int32_t* __restrict r2, const int32_t* __restrict r3,
                                  const int32_t* __restrict r4, const int32_t* __restrict centre,
                                  const int32_t* __restrict below, int32_t* __restrict out,
                                  size_t w) {
    for (size_t x = 2; x + 2 < w; ++x)
        out[x] = (31 * centre[x] - 4 * below[x] - (r0[x] + r1[x] + r2[x] + r3[x] + r4[x])) / 3;
}
VM_DISPATCHED_KERNEL(InkKernel,
                     (const int32_t* r0, const int32_t* r1, const int32_t* r2, const int32_t* r3,
                      const int32_t* r4, const int32_t* centre, const int32_t* below, int32_t* out,
                      size_t w),
                     (r0, r1, r2, r3, r4, centre, below, out, w))

void InkDarkDetail(const Bitmap24& softened, Bitmap24& drawing, int threshold) {
    const int w = softened.Width(), h = softened.Height();
    if (w < 5 || h < 5) return;
    const size_t ws = static_cast<size_t>(w);
    // Channel sums and their horizontal 5-sums, one ring entry per row.
    std::array<std::vector<int32_t>, 5> sums, across;
    for (auto& r : sums) r.assign(ws, 0);
    for (auto& r : across) r.assign(ws, 0);
    std::vector<int32_t> block(ws);
    auto addRow = [&](int y) {
        const size_t k = static_cast<size_t>(y) % 5;
        InkChannelSums(softened.Row(y), sums[k].data(), ws);
        InkAcross(sums[k].data(), across[k].data(), ws);
    };
    for (int y = 0; y < 4; ++y) addRow(y);
    LightenCache lighten;
    for (int y = 2; y <= h - 3; ++y) {
        addRow(y + 2);
        auto ring = [&](int row) { return across[static_cast<size_t>(row) % 5].data(); };
        InkKernel(ring(y - 2), ring(y - 1), ring(y), ring(y + 1), ring(y + 2),
                  sums[static_cast<size_t>(y) % 5].data(),
                  sums[static_cast<size_t>(y + 2) % 5].data(), block.data(), ws);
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

void ColourInkLines(Bitmap24& work, Bitmap24& destination, EffectContext& context) {
    RequirePixelLimits(work);
    const int tolerance = context.Slots[0], t2 = context.Slots[1], passes = context.Slots[2],
              t3 = context.Slots[3];
    const int outlineThreshold = CheckedSub(255, t2);
    const int shift = CheckedSub(t3, 127);
    CheckedAdd(shift, 255);

    context.Rng.SetSeed(Random::kEffectSeed);
    SoftenImage(work);
    Bitmap24 original = work;  // O, the softened photograph
    destination = work;

    SoftenImage(work);
    ChangeSaturation(work, 15, context.Progress);
    ChangeSaturation(work, 15, context.Progress);
    EnhanceLocalContrast(work, 100, context.SourceMeanColour, context.Progress);
    ChangeBrightness(work, 25);

    // Each pass reads the picture of the pass before (the prepared W for the first)
    // and writes the other of two pictures. Both carry the photograph's margin,
    // which no pass writes, so this gives what copying D into W after every pass
    // gives.
    ProgressSink& progress = context.Progress;
    Host& host = context.HostRef();
    SmoothingPass pass(work.Width());
    Bitmap24* latest = &destination;
    Bitmap24* other = &work;
    for (int i = 0; i <= passes; ++i) {
        if (!host.PreviewVisible()) {
            progress.ReportProgress(i, passes, 1, 1);
            progress.ProcessEvents();
        }
        if (progress.StopRequested()) {
            if (latest != &destination) std::swap(work, destination);
            return;
        }
        if (i == 0) {
            pass.Run(work, original, destination, tolerance / 2);
            continue;
        }
        if (i == 1) CopyMargin(destination, work);
        pass.Run(*latest, original, *other, tolerance / 2);
        std::swap(latest, other);
    }
    if (latest != &destination) std::swap(work, destination);

    work = std::move(original);
    SoftenImage(work);
    DrawOutlines(work, destination, outlineThreshold, shift);
    SoftenImage(destination);
    if (context.Finishing.Texture)
        ApplyPaperTexture(destination, PaperOf(context.Finishing),
                          context.Finishing.TextureStrength);
}

void ColourInk(Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    RequirePixelLimits(source);
    const int inkThreshold = CheckedSub(context.Slots[1], 64);
    const int brightness = CheckedSub(context.Slots[3], 127);

    context.Rng.SetSeed(Random::kEffectSeed);
    SoftenImage(source);
    // The softened source is read again below, so the drawing is a picture of its own;
    // ColourInkLines makes it a copy of the softened working image at once.
    Bitmap24 work = source;
    Bitmap24 drawing;
    ColourInkLines(work, drawing, context);
    ChangeBrightness(drawing, brightness);
    InkDarkDetail(source, drawing, inkThreshold);
    if (context.Finishing.Texture)
        ApplyPaperTexture(drawing, PaperOf(context.Finishing), context.Finishing.TextureStrength);
    destination = std::move(drawing);
}

}  // namespace vm
