#include "effects/paint/BilateralPaintings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/Neighbourhood.h"
#include "core/PaperTexture.h"

namespace vm {

namespace {

// ---- Merge passes ---------------------------------------------------------------------

// Rounded block means: sum div count, plus 1 when the remainder exceeds count div 2,
// at most 255, for counts 2..4 (a lone pixel is never rewritten).
struct BlockMeans {
    std::array<std::array<uint8_t, 4 * 255 + 1>, 5> Of{};
    BlockMeans() {
        for (int count = 2; count <= 4; ++count)
            for (int sum = 0; sum <= count * 255; ++sum) {
                const int mean = sum / count + (sum % count > count / 2 ? 1 : 0);
                Of[count][sum] = static_cast<uint8_t>(std::min(mean, 255));
            }
    }
};

const BlockMeans& Means() {
    static const BlockMeans means;
    return means;
}

// The difference of pixel q from pixel a (bytes blue, green, red); red counts double.
inline int Difference(const uint8_t* q, const uint8_t* a) {
    const int db = q[0] > a[0] ? q[0] - a[0] : a[0] - q[0];
    const int dg = q[1] > a[1] ? q[1] - a[1] : a[1] - q[1];
    const int dr = q[2] > a[2] ? q[2] - a[2] : a[2] - q[2];
    return std::max(2 * dr, std::max(dg, db));
}

// ---- Brightness and finishing -----------------------------------------------------------

// Rows 1..H-1, columns 1..W-1: every channel shifted by delta and clamped.
void ShiftBrightnessInside(Bitmap24& image, int delta) {
    std::array<uint8_t, 256> table;
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<uint8_t>(Clamp<int64_t>(int64_t{v} + delta, 0, 255));
    const size_t n = image.Stride();
    for (int y = 1; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        for (size_t i = 3; i < n; ++i) row[i] = table[row[i]];
    }
}

// ---- The dots ---------------------------------------------------------------------------

constexpr int kLargestDot = 8;  // the dot size limit o is at most 8

// The pixels of a filled ellipse in the box (0, 0, a, h), row by row as column
// ranges [Lo, Hi): the pixel centres on or inside the inscribed ellipse. The
// condition is convex in the column, so each row's pixels form one range.
struct DotShapes {
    struct Span {
        int8_t Lo = 0, Hi = 0;
    };
    // [a][h][row], a = 1..8, h = 2..9.
    std::array<std::array<std::array<Span, kLargestDot + 1>, kLargestDot + 2>, kLargestDot + 1>
        Rows{};
    DotShapes() {
        for (int a = 1; a <= kLargestDot; ++a)
            for (int h = 1; h <= kLargestDot + 1; ++h)
                for (int j = 0; j < h; ++j) {
                    int lo = a, hi = 0;
                    for (int i = 0; i < a; ++i) {
                        const int64_t u = 2 * i + 1 - a, v = 2 * j + 1 - h;
                        if (u * u * h * h + v * v * a * a <= int64_t{a} * a * h * h) {
                            lo = std::min(lo, i);
                            hi = i + 1;
                        }
                    }
                    Rows[a][h][j] = Span{static_cast<int8_t>(lo < hi ? lo : 0),
                                         static_cast<int8_t>(lo < hi ? hi : 0)};
                }
    }
};

const DotShapes& Shapes() {
    static const DotShapes shapes;
    return shapes;
}

// ---- The median -------------------------------------------------------------------------

// A selection network of minimum and maximum operations: Batcher's odd-even merge
// sort with every comparator dropped that cannot reach the wanted rank, so that it
// gives exactly the rank-th smallest (0-based) of n values.
struct Comparator {
    uint8_t A = 0, B = 0;
    bool KeepMin = false, KeepMax = false;
};
struct Network {
    std::array<Comparator, 256> Ops{};
    int Count = 0;
};

constexpr Network MakeSelectionNetwork(int n, int rank) {
    int n2 = 1;
    while (n2 < n) n2 *= 2;
    std::array<std::pair<int, int>, 1024> all{};
    int total = 0;
    for (int p = 1; p < n2; p += p)
        for (int k = p; k > 0; k /= 2)
            for (int j = k % p; j + k < n2; j += k + k)
                for (int i = 0; i < k && i + j + k < n2; ++i)
                    if ((i + j) / (p + p) == (i + j + k) / (p + p) && i + j + k < n)
                        all[total++] = {i + j, i + j + k};
    std::array<bool, 64> live{};
    live[rank] = true;
    std::array<Comparator, 256> kept{};
    int count = 0;
    for (int c = total - 1; c >= 0; --c) {
        const auto [a, b] = all[c];
        if (!live[a] && !live[b]) continue;
        kept[count++] =
            Comparator{static_cast<uint8_t>(a), static_cast<uint8_t>(b), live[a], live[b]};
        live[a] = live[b] = true;
    }
    Network net;
    net.Count = count;
    for (int c = 0; c < count; ++c) net.Ops[c] = kept[count - 1 - c];
    return net;
}

using V32 = uint8_t __attribute__((vector_size(32)));

template <const Network& Net, int I>
VM_KERNEL_BODY void CompareExchange(V32* v) {
    constexpr Comparator op = Net.Ops[I];
    const V32 x = v[op.A], y = v[op.B];
    if constexpr (op.KeepMin) v[op.A] = x < y ? x : y;
    if constexpr (op.KeepMax) v[op.B] = x < y ? y : x;
}

template <const Network& Net, size_t... I>
VM_KERNEL_BODY void RunNetwork(V32* v, std::index_sequence<I...>) {
    (CompareExchange<Net, static_cast<int>(I)>(v), ...);
}

// The interior of a window of side 2R + 1 holds an odd count, so the median is the
// middle sample.
template <int R>
struct WindowMedian {
    static constexpr int kSide = 2 * R + 1;
    static constexpr int kCount = kSide * kSide;
    static constexpr int kRank = kCount / 2;
    static constexpr Network kNet = MakeSelectionNetwork(kCount, kRank);
};

// rows[dy] points at the source byte of the window's first column for output byte 0;
// writes `bytes` (at least 32) bytes of medians to out, the last block overlapping.
template <int R>
VM_KERNEL_BODY void MedianSpanBody(const uint8_t* const* rows, uint8_t* out, size_t bytes) {
    using M = WindowMedian<R>;
    auto block = [&](size_t i) {
        V32 v[M::kCount];
        for (int dy = 0; dy < M::kSide; ++dy)
            for (int dx = 0; dx < M::kSide; ++dx)
                std::memcpy(&v[dy * M::kSide + dx], rows[dy] + i + 3 * dx, 32);
        RunNetwork<M::kNet>(v, std::make_index_sequence<M::kNet.Count>{});
        std::memcpy(out + i, &v[M::kRank], 32);
    };
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) block(i);
    if (i < bytes) block(bytes - 32);
}
VM_KERNEL_BODY void MedianSpan1Body(const uint8_t* const* r, uint8_t* o, size_t b) {
    MedianSpanBody<1>(r, o, b);
}
VM_KERNEL_BODY void MedianSpan2Body(const uint8_t* const* r, uint8_t* o, size_t b) {
    MedianSpanBody<2>(r, o, b);
}
VM_DISPATCHED_KERNEL(MedianSpan1, (const uint8_t* const* r, uint8_t* o, size_t b), (r, o, b))
VM_DISPATCHED_KERNEL(MedianSpan2, (const uint8_t* const* r, uint8_t* o, size_t b), (r, o, b))

constexpr int kNetworkPixels = 11;  // a span the network serves holds at least 32 bytes

// The samples of one channel of a window, counted by value: 16 coarse bins of 16
// values each, so that finding the k-th sample scans at most 32 bins.
struct ValueCounts {
    std::array<int32_t, 256> Fine{};
    std::array<int32_t, 16> Coarse{};

    void Add(uint8_t v) {
        ++Fine[v];
        ++Coarse[v >> 4];
    }
    void Remove(uint8_t v) {
        --Fine[v];
        --Coarse[v >> 4];
    }
    // The sample at index k (0-based) of the window's samples sorted ascending.
    int At(int k) const {
        int bin = 0;
        while (Coarse[bin] <= k) k -= Coarse[bin++];
        int v = bin * 16;
        while (Fine[v] <= k) k -= Fine[v++];
        return v;
    }
    // The window's result for c samples: the middle one, or for even c the truncated
    // mean of the samples at c div 2 and c div 2 + 1 (the last when none follows).
    uint8_t Median(int c) const {
        const int k = c / 2;
        if (c % 2 == 1) return static_cast<uint8_t>(At(k));
        const int next = k + 1 < c ? k + 1 : c - 1;
        return static_cast<uint8_t>((At(k) + At(next)) / 2);
    }
};

// The windows of pixels xa..xb-1 of row y, cut at the picture's edges, by sliding
// one count table per channel along the row. The tables are empty on entry and on
// return.
void MedianSpanByCounting(const Bitmap24& source, int r, int y, int xa, int xb, uint8_t* out,
                          std::array<ValueCounts, 3>& counts) {
    if (xa >= xb) return;
    const int w = source.Width(), h = source.Height();
    const int y0 = std::max(0, y - r), y1 = std::min(h - 1, y + r);
    const int rows = y1 - y0 + 1;
    auto column = [&](int x, bool add) {
        for (int yy = y0; yy <= y1; ++yy) {
            const uint8_t* p = source.Row(yy) + 3 * static_cast<size_t>(x);
            for (int ch = 0; ch < 3; ++ch) {
                if (add)
                    counts[ch].Add(p[ch]);
                else
                    counts[ch].Remove(p[ch]);
            }
        }
    };
    int left = std::max(0, xa - r), right = std::min(w - 1, xa + r);  // window columns, inclusive
    for (int x = left; x <= right; ++x) column(x, true);
    for (int x = xa; x < xb; ++x) {
        if (x > xa && x - r - 1 >= 0) {
            column(x - r - 1, false);
            left = x - r;
        }
        if (x > xa && x + r < w) {
            column(x + r, true);
            right = x + r;
        }
        const int c = rows * (right - left + 1);
        uint8_t* p = out + 3 * static_cast<size_t>(x);
        for (int ch = 0; ch < 3; ++ch) p[ch] = counts[ch].Median(c);
    }
    for (int x = left; x <= right; ++x) column(x, false);
}

// Columns x0..x1-1 of every row of the destination.
void MedianStrip(const Bitmap24& source, int r, int x0, int x1, Bitmap24& destination,
                 std::array<ValueCounts, 3>& counts) {
    const int w = source.Width(), h = source.Height();
    const bool network = r == 1 || r == 2;
    const int ia = std::max(x0, r), ib = std::min(x1, w - r);  // the uncut windows of a row
    const uint8_t* rows[5];
    for (int y = 0; y < h; ++y) {
        uint8_t* out = destination.Row(y);
        if (network && y >= r && y < h - r && ib - ia >= kNetworkPixels) {
            MedianSpanByCounting(source, r, y, x0, ia, out, counts);
            for (int dy = 0; dy <= 2 * r; ++dy)
                rows[dy] = source.Row(y - r + dy) + 3 * static_cast<size_t>(ia - r);
            const size_t bytes = 3 * static_cast<size_t>(ib - ia);
            if (r == 1)
                MedianSpan1(rows, out + 3 * static_cast<size_t>(ia), bytes);
            else
                MedianSpan2(rows, out + 3 * static_cast<size_t>(ia), bytes);
            MedianSpanByCounting(source, r, y, ib, x1, out, counts);
        } else {
            MedianSpanByCounting(source, r, y, x0, x1, out, counts);
        }
    }
}

void WhitenColumns(Bitmap24& image, int from) {
    const size_t offset = 3 * static_cast<size_t>(from);
    const size_t bytes = image.Stride() - offset;
    for (int y = 0; y < image.Height(); ++y) std::memset(image.Row(y) + offset, 255, bytes);
}

// Columns computed at once between two event polls; the stop still ends the work
// column by column (see RecursiveMedianInto).
constexpr int kStripColumns = 128;

}  // namespace

// ---- BilateralPainting -------------------------------------------------------------------

void MergeBlocks(Bitmap24& image, int parity, int threshold) {
    const int blocksAcross = image.Width() / 2 - 1, blocksDown = image.Height() / 2 - 1;
    const BlockMeans& means = Means();
    for (int by = 0; by < blocksDown; ++by) {
        uint8_t* top = image.Row(2 * by + parity) + 3 * parity;
        uint8_t* bottom = image.Row(2 * by + parity + 1) + 3 * parity;
        for (int bx = 0; bx < blocksAcross; ++bx, top += 6, bottom += 6) {
            uint8_t* const a = top;
            uint8_t* const b = top + 3;
            uint8_t* const c = bottom;
            uint8_t* const e = bottom + 3;
            // Brighter blocks merge more readily.
            const int limit = threshold + (a[0] + a[1] + a[2]) / 30 - 25;
            const bool mb = Difference(b, a) < limit;
            const bool mc = Difference(c, a) < limit;
            const bool me = Difference(e, a) < limit;
            const int count = 1 + mb + mc + me;
            if (count == 1) continue;
            uint8_t mean[3];
            for (int ch = 0; ch < 3; ++ch) {
                const int sum = a[ch] + (mb ? b[ch] : 0) + (mc ? c[ch] : 0) + (me ? e[ch] : 0);
                mean[ch] = means.Of[count][sum];
            }
            std::memcpy(a, mean, 3);
            if (mb) std::memcpy(b, mean, 3);
            if (mc) std::memcpy(c, mean, 3);
            if (me) std::memcpy(e, mean, 3);
        }
    }
}

void PaintDotLayer(Bitmap24& image, int precision, int sourceWidth, int sourceHeight, Random& rng) {
    const int w = image.Width(), h = image.Height();
    const int spare = CheckedSub(255, precision);
    const int o = std::min(kLargestDot, spare / 75 + CheckedAdd(sourceWidth, sourceHeight) / 750);
    const int count = CheckedMul(CheckedMul(w / 30, h / 30), spare);
    // With any dot at all the picture is at least 30 x 30, so every dot lies inside it.
    if (count <= 0) return;
    const DotShapes& shapes = Shapes();
    for (int k = 0; k < count; ++k) {
        const int a = rng.Draw(o) + 1;
        const int dh = rng.Draw(o) + 2;
        const int x = rng.Draw(w - a - 1);
        const int y = rng.Draw(h - dh - 1);
        const uint8_t* centre = image.Row(y + dh / 2) + 3 * static_cast<size_t>(x + a / 2);
        const int lift = 2 * (dh - a);
        uint8_t colour[3];
        for (int ch = 0; ch < 3; ++ch)
            colour[ch] = static_cast<uint8_t>(Clamp255(centre[ch] + lift));
        for (int j = 0; j < dh; ++j) {
            const DotShapes::Span span = shapes.Rows[a][dh][j];
            uint8_t* p = image.Row(y + j) + 3 * static_cast<size_t>(x + span.Lo);
            for (int i = span.Lo; i < span.Hi; ++i, p += 3) std::memcpy(p, colour, 3);
        }
    }
}

void BilateralPainting(Bitmap24& source, Bitmap24& destination, int pass, int passes,
                       EffectContext& context, PaintDots dots) {
    ProgressSink& progress = context.Progress;
    const auto& slots = context.Slots;
    context.Rng.SetSeed(Random::kEffectSeed);
    const int w = source.Width(), h = source.Height();
    destination.SetSize(w, h);
    destination.Fill(kWhite);

    SoftenImage(source);
    ChangeSaturation(source, 15, progress);
    if (!context.PreviewVisible()) progress.ProcessEvents();
    if (progress.StopRequested()) return;
    EnhanceLocalContrast(source, 25, context.SourceMeanColour, progress);
    if (!context.PreviewVisible()) progress.ProcessEvents();
    if (progress.StopRequested()) return;

    destination = source;
    if (dots == PaintDots::On)
        PaintDotLayer(destination, slots[1], context.SourceWidth, context.SourceHeight,
                      context.Rng);

    for (int i = 0; i <= slots[2]; ++i) {
        if (!context.PreviewVisible()) {
            progress.ReportProgress(i, slots[2], pass, passes);
            progress.ProcessEvents();
            if (progress.StopRequested()) return;
        }
        MergeBlocks(destination, i % 2, slots[0]);
    }

    ShiftBrightnessInside(destination, CheckedSub(slots[3], 127));
    if (context.Finishing.SoftenEdges) SoftenImage(destination);
    for (int k = 0; k < 3; ++k) Sharpen(destination);
    if (context.Finishing.Texture) {
        if (!context.Finishing.PaperTexture) throw Error("No paper texture is loaded");
        ApplyPaperTexture(destination, *context.Finishing.PaperTexture,
                          context.Finishing.TextureStrength);
    }
}

// ---- RecursiveMedian ---------------------------------------------------------------------

void CountingSortBytes(std::span<uint8_t> values, int ascending) {
    std::array<size_t, 256> counts{};
    for (uint8_t v : values) ++counts[v];
    size_t at = 0;
    for (int k = 0; k < 256; ++k) {
        const int v = ascending == 1 ? k : 255 - k;
        std::memset(values.data() + at, v, counts[v]);
        at += counts[v];
    }
}

void RecursiveMedianInto(const Bitmap24& source, int n, ProgressSink& progress,
                         Bitmap24& destination) {
    RequireRowWidth(source);
    const int w = source.Width(), h = source.Height();
    int r = n / 2;
    if (r < 0) throw IndexError("Median window below one pixel");
    // A wider window covers no more pixels than the whole picture.
    r = std::min(r, std::max(w, h));
    if (destination.Width() != w || destination.Height() != h) destination = Bitmap24(w, h);

    std::array<ValueCounts, 3> counts;
    // Each pixel depends on the source alone, so a strip of columns is computed as soon
    // as its first column is due; a stop at a later column of the strip whitens again
    // what that column and the following ones would not yet have held.
    for (int x = 0; x < w; ++x) {
        progress.ProcessEvents();
        if (progress.StopRequested()) {
            WhitenColumns(destination, x);
            return;
        }
        if (x % kStripColumns == 0)
            MedianStrip(source, r, x, std::min(w, x + kStripColumns), destination, counts);
    }
}

Bitmap24 RecursiveMedian(const Bitmap24& source, int n, ProgressSink& progress) {
    Bitmap24 result;
    RecursiveMedianInto(source, n, progress, result);
    return result;
}

// ---- The three paintings' steps ------------------------------------------------------------

void MedianBilateralPainting(Bitmap24& picture, PassNumbers median, PassNumbers painting,
                             EffectContext& context) {
    Bitmap24 work = picture;
    BoxBlur3(work);
    MedianFilter(picture, work, CheckedAdd(context.Slots[1], 1), median.Pass, median.Passes,
                 context.Progress);
    Sharpen(work);
    BilateralPainting(work, picture, painting.Pass, painting.Passes, context, PaintDots::Off);
}

void RecursiveMedianPainting(Bitmap24& work, Bitmap24& result, EffectContext& context) {
    ProgressSink& progress = context.Progress;
    const auto& slots = context.Slots;
    ChangeSaturation(work, CheckedMul(CheckedSub(slots[2], 50), 2), progress);
    ChangeBrightness(work, CheckedSub(slots[3], 127));
    progress.ReportProgress(0, 100, 1, 1);
    for (int i = 1; i <= slots[0]; ++i) {
        RecursiveMedianInto(work, i == 6 ? 5 : 3, progress, result);
        Sharpen(result);
        Sharpen(result);
        // The sharpened median becomes the next round's picture; the old one is
        // overwritten by that round, so the two images simply trade places.
        std::swap(work, result);
        progress.ReportProgress(i, slots[0], 1, 1);
    }
    if (slots[1] > 0) SelectiveContrast(work, slots[1], context.SourceMeanColour);
    CopyAndFinish(work, result, context.Finishing);
    progress.ReportProgress(101, 100, 1, 1);
}

}  // namespace vm
