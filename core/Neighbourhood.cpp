#include "core/Neighbourhood.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include <emmintrin.h>

#include "core/EdgeAngle.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/PaddedRows.h"
#include "core/SelectionNetwork.h"

namespace vm {

namespace {

// ---- 3 x 3 filters ----------------------------------------------------------------
// Each row kernel writes the interior bytes [3, n - 3) of one row from the original
// rows above, at and below it. Channels are interleaved, so a pixel's same-channel
// neighbour is 3 bytes away and the kernels run over bytes without caring which
// channel a byte belongs to.

VM_KERNEL_BODY void SoftenRowBody(const uint8_t* __restrict up, const uint8_t* __restrict mid,
                                  const uint8_t* __restrict down, uint8_t* __restrict out,
                                  size_t n) {
    for (size_t i = 3; i + 3 < n; ++i) {
        const uint16_t sum =
            static_cast<uint16_t>(up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i] + mid[i + 3] +
                                  down[i - 3] + down[i] + down[i + 3]);
        out[i] = static_cast<uint8_t>((mid[i] + 2 * (sum / 9)) / 3);
    }
}
VM_DISPATCHED_KERNEL(SoftenRow,
                     (const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out,
                      size_t n),
                     (up, mid, down, out, n))

VM_KERNEL_BODY void BoxBlurRowBody(const uint8_t* __restrict up, const uint8_t* __restrict mid,
                                   const uint8_t* __restrict down, uint8_t* __restrict out,
                                   size_t n) {
    for (size_t i = 3; i + 3 < n; ++i) {
        const uint16_t sum =
            static_cast<uint16_t>(up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i] + mid[i + 3] +
                                  down[i - 3] + down[i] + down[i + 3]);
        out[i] = static_cast<uint8_t>(sum / 9);
    }
}
VM_DISPATCHED_KERNEL(BoxBlurRow,
                     (const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out,
                      size_t n),
                     (up, mid, down, out, n))

VM_KERNEL_BODY void SharpenRowBody(const uint8_t* __restrict up, const uint8_t* __restrict mid,
                                   const uint8_t* __restrict down, uint8_t* __restrict out,
                                   size_t n) {
    for (size_t i = 3; i + 3 < n; ++i) {
        const uint16_t neighbours =
            static_cast<uint16_t>(up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i + 3] +
                                  down[i - 3] + down[i] + down[i + 3]);
        const int16_t t = static_cast<int16_t>(5 * mid[i] - neighbours / 8);
        const int16_t q = static_cast<int16_t>(t / 4);
        out[i] = static_cast<uint8_t>(t < 0 ? 0 : (q > 255 ? 255 : q));
    }
}
VM_DISPATCHED_KERNEL(SharpenRow,
                     (const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out,
                      size_t n),
                     (up, mid, down, out, n))

using RowKernel = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, size_t);

// Runs a row kernel over rows 1 .. H-2 in place, feeding it the original rows: the
// row above and the row itself are kept in two buffers before they are overwritten.
// sideColumns, when given, also computes the first and last pixel of each row.
template <typename Sides>
void Filter3x3InPlace(Bitmap24& image, RowKernel kernel, Sides sideColumns) {
    const int h = image.Height();
    const size_t n = image.Stride();
    if (h < 3 || n == 0) return;
    std::vector<uint8_t> above(image.Row(0), image.Row(0) + n);
    std::vector<uint8_t> current(n);
    for (int y = 1; y < h - 1; ++y) {
        std::memcpy(current.data(), image.Row(y), n);
        const uint8_t* below = image.Row(y + 1);  // not yet written
        kernel(above.data(), current.data(), below, image.Row(y), n);
        sideColumns(above.data(), current.data(), below, image.Row(y), n);
        above.swap(current);
    }
}

void NoSides(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, size_t) {}

// ---- The median ---------------------------------------------------------------------

using selection::MakeColumnSelection;
using selection::MakeSortNetwork;
using selection::RunNetwork;
using selection::V32;

// Windows up to kLargestNetworkWindow: every byte column of the window's s rows is
// sorted once per output row (each sorted column serves s outputs), then a network
// that merges s sorted columns picks the rank-th smallest; both are pruned to what
// the rank needs.
template <int S>
struct ColumnMedian {
    static constexpr int kRank = (S * S - 1) / 2 - 1;  // k-th smallest, 0-based
    static constexpr auto kSelection = MakeColumnSelection<1200>(S, kRank);
    static constexpr auto kSelect = kSelection.Net;
    // Whether the network reads the k-th smallest of a column.
    static constexpr std::array<bool, 128> Needed() {
        std::array<bool, 128> needed{};
        needed[kSelection.Out % S] = true;
        for (int c = 0; c < kSelect.Count; ++c) {
            needed[kSelect.Ops[c].A % S] = true;
            needed[kSelect.Ops[c].B % S] = true;
        }
        return needed;
    }
    static constexpr std::array<bool, 128> kNeeded = Needed();
    static constexpr auto kSort = MakeSortNetwork<64>(S, kNeeded);
};

// planes[k][i] = the k-th smallest of rows[0 .. S - 1][i], for i < bytes rounded up to 32.
template <int S>
VM_KERNEL_BODY void SortColumnsBody(const uint8_t* const* rows, uint8_t* const* planes,
                                    size_t bytes) {
    using M = ColumnMedian<S>;
    for (size_t i = 0; i < bytes; i += 32) {
        V32 v[S];
        for (int k = 0; k < S; ++k) std::memcpy(&v[k], rows[k] + i, 32);
        RunNetwork<M::kSort>(v, std::make_index_sequence<M::kSort.Count>{});
        for (int k = 0; k < S; ++k)
            if (M::kNeeded[k]) std::memcpy(planes[k] + i, &v[k], 32);
    }
}

// out[i] = the rank-th smallest of the S sorted columns at i, i + 3, .. i + 3 (S - 1),
// for i < bytes rounded up to 32.
template <int S>
VM_KERNEL_BODY void SelectFromColumnsBody(const uint8_t* const* planes, uint8_t* out,
                                          size_t bytes) {
    using M = ColumnMedian<S>;
    for (size_t i = 0; i < bytes; i += 32) {
        V32 v[S * S];
        for (int dx = 0; dx < S; ++dx)
            for (int k = 0; k < S; ++k)
                if (M::kNeeded[k]) std::memcpy(&v[dx * S + k], planes[k] + i + 3 * dx, 32);
        RunNetwork<M::kSelect>(v, std::make_index_sequence<M::kSelect.Count>{});
        std::memcpy(out + i, &v[M::kSelection.Out], 32);
    }
}

#define VM_COLUMN_MEDIAN_KERNELS(S)                                                              \
    VM_KERNEL_BODY void SortColumns##S##Body(const uint8_t* const* r, uint8_t* const* p,         \
                                             size_t b) {                                         \
        SortColumnsBody<S>(r, p, b);                                                             \
    }                                                                                            \
    VM_KERNEL_BODY void SelectFromColumns##S##Body(const uint8_t* const* p, uint8_t* o,          \
                                                   size_t b) {                                   \
        SelectFromColumnsBody<S>(p, o, b);                                                       \
    }                                                                                            \
    VM_DISPATCHED_KERNEL(SortColumns##S, (const uint8_t* const* r, uint8_t* const* p, size_t b), \
                         (r, p, b))                                                              \
    VM_DISPATCHED_KERNEL(SelectFromColumns##S, (const uint8_t* const* p, uint8_t* o, size_t b),  \
                         (p, o, b))

VM_COLUMN_MEDIAN_KERNELS(2)
VM_COLUMN_MEDIAN_KERNELS(3)
VM_COLUMN_MEDIAN_KERNELS(4)
VM_COLUMN_MEDIAN_KERNELS(5)
VM_COLUMN_MEDIAN_KERNELS(6)
VM_COLUMN_MEDIAN_KERNELS(7)
VM_COLUMN_MEDIAN_KERNELS(8)
VM_COLUMN_MEDIAN_KERNELS(9)
VM_COLUMN_MEDIAN_KERNELS(10)
VM_COLUMN_MEDIAN_KERNELS(11)
#undef VM_COLUMN_MEDIAN_KERNELS

struct ColumnMedianKernels {
    void (*Sort)(const uint8_t* const*, uint8_t* const*, size_t);
    void (*Select)(const uint8_t* const*, uint8_t*, size_t);
};
constexpr ColumnMedianKernels kColumnMedian[] = {
    {SortColumns2, SelectFromColumns2},   {SortColumns3, SelectFromColumns3},
    {SortColumns4, SelectFromColumns4},   {SortColumns5, SelectFromColumns5},
    {SortColumns6, SelectFromColumns6},   {SortColumns7, SelectFromColumns7},
    {SortColumns8, SelectFromColumns8},   {SortColumns9, SelectFromColumns9},
    {SortColumns10, SelectFromColumns10}, {SortColumns11, SelectFromColumns11},
};

constexpr int kLargestNetworkWindow = 11;
// Without AVX2 the networks run on half-width vectors, and the histograms below
// overtake them above this window.
constexpr int kLargestBaselineNetworkWindow = 9;

// Larger windows of the baseline build: the constant-time median of Perreault and Hebert. Every
// padded column keeps a histogram of its s values (16 coarse bins and 256 fine bins per channel);
// the window's coarse histogram slides by adding and subtracting column histograms, and the fine
// histogram of a coarse bin is brought up to date only when the search needs it. A window holds at
// most 121 values, so every count fits a signed byte and 16 bins fill one 128-bit vector.
using V16 = int8_t __attribute__((vector_size(16)));

struct ColumnHistograms {
    int columns = 0;
    std::vector<int8_t> coarse;  // [column][channel][16]
    std::vector<int8_t> fine;    // [column][channel][256]

    explicit ColumnHistograms(int n)
        : columns(n),
          coarse(static_cast<size_t>(n) * 48, 0),
          fine(static_cast<size_t>(n) * 768, 0) {}

    const int8_t* Coarse(int column, int channel) const {
        return coarse.data() + (static_cast<size_t>(column) * 3 + channel) * 16;
    }
    const int8_t* Fine(int column, int channel, int bin) const {
        return fine.data() + (static_cast<size_t>(column) * 3 + channel) * 256 + bin * 16;
    }
    // Adds one padded row; row points at column 0.
    void Add(const uint8_t* row) {
        int8_t* c = coarse.data();
        int8_t* f = fine.data();
        const size_t bytes = static_cast<size_t>(columns) * 3;
        for (size_t i = 0; i < bytes; ++i) {
            const uint8_t p = row[i];
            ++c[i * 16 + (p >> 4)];
            ++f[i * 256 + p];
        }
    }
    // Moves the window of every column down a row: leaving out, entering in.
    void Replace(const uint8_t* leaving, const uint8_t* entering) {
        int8_t* c = coarse.data();
        int8_t* f = fine.data();
        const size_t bytes = static_cast<size_t>(columns) * 3;
        for (size_t i = 0; i < bytes; ++i) {
            const uint8_t a = leaving[i], b = entering[i];
            --c[i * 16 + (a >> 4)];
            --f[i * 256 + a];
            ++c[i * 16 + (b >> 4)];
            ++f[i * 256 + b];
        }
    }
};

VM_KERNEL_BODY V16 Load16(const int8_t* p) {
    V16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first of 16 bins at which the running count reaches `need` (at most 15: the
// caller knows the counts reach it), and in `before` the count of the bins before.
VM_KERNEL_BODY int FirstReaching(V16 h, int need, int& before) {
    // Running counts: add the bins shifted up by 1, 2, 4 and 8 places (zeros shift in).
    h += reinterpret_cast<V16>(_mm_slli_si128(reinterpret_cast<__m128i>(h), 1));
    h += reinterpret_cast<V16>(_mm_slli_si128(reinterpret_cast<__m128i>(h), 2));
    h += reinterpret_cast<V16>(_mm_slli_si128(reinterpret_cast<__m128i>(h), 4));
    h += reinterpret_cast<V16>(_mm_slli_si128(reinterpret_cast<__m128i>(h), 8));
    // The running counts rise, so the bins still short of `need` come first.
    const V16 shortOf = h < static_cast<int8_t>(need);
    const int b = __builtin_ctz(
        ~static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(shortOf))));
    before = b > 0 ? h[b - 1] : 0;
    return b;
}

// One output row of one channel: out[3 x] for x = 0 .. w - 1, the rank-th smallest
// (1-based) of the s columns x .. x + s - 1 of the histograms.
VM_KERNEL_BODY void MedianRowHistogramBody(const ColumnHistograms* hist, int channel, int s,
                                           int rank, int w, uint8_t* out) {
    V16 coarse{};
    for (int j = 0; j < s; ++j) coarse += Load16(hist->Coarse(j, channel));
    V16 fine[16];
    int lastUpdated[16];
    for (int b = 0; b < 16; ++b) lastUpdated[b] = -s - 1;
    for (int x = 0; x < w; ++x) {
        if (x > 0)
            coarse +=
                Load16(hist->Coarse(x + s - 1, channel)) - Load16(hist->Coarse(x - 1, channel));
        int below = 0;
        const int b = FirstReaching(coarse, rank, below);
        V16 f;
        if (lastUpdated[b] <= x - s) {
            f = V16{};
            for (int j = x; j < x + s; ++j) f += Load16(hist->Fine(j, channel, b));
        } else {
            f = fine[b];
            for (int t = lastUpdated[b] + 1; t <= x; ++t)
                f += Load16(hist->Fine(t + s - 1, channel, b)) -
                     Load16(hist->Fine(t - 1, channel, b));
        }
        fine[b] = f;
        lastUpdated[b] = x;
        int unused = 0;
        const int v = FirstReaching(f, rank - below, unused);
        out[3 * x] = static_cast<uint8_t>(16 * b + v);
    }
}
VM_DISPATCHED_KERNEL(MedianRowHistogram,
                     (const ColumnHistograms* hist, int channel, int s, int rank, int w,
                      uint8_t* out),
                     (hist, channel, s, rank, w, out))

// Floor without a library call for |v| < 2^31 (truncate, then step down when the
// truncation went up); larger values take the checked Floor.
inline int FloorSmall(double v) {
    if (!(v > -2147483647.0 && v < 2147483647.0)) return CheckedInt32(Floor(v));
    const int t = static_cast<int>(v);
    return t - (v < t ? 1 : 0);
}

}  // namespace

void SoftenImage(Bitmap24& image) {
    RequirePixelLimits(image);
    const int w = image.Width(), h = image.Height();
    if (w == 0 || h == 0) return;
    const size_t n = image.Stride();
    // Interior pixels, then the first and last column of rows 1 .. H-2 along the column.
    Filter3x3InPlace(
        image, SoftenRow,
        [w](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, size_t) {
            for (size_t i :
                 {size_t{0}, size_t{1}, size_t{2}, 3 * static_cast<size_t>(w - 1),
                  3 * static_cast<size_t>(w - 1) + 1, 3 * static_cast<size_t>(w - 1) + 2})
                out[i] = static_cast<uint8_t>((up[i] + mid[i] + down[i]) / 3);
        });
    // Bottom row, then top row, along the row (columns 1 .. W-2); both read the
    // original rows, which the interior pass does not touch.
    std::vector<uint8_t> original(n);
    for (int y : {h - 1, 0}) {
        uint8_t* row = image.Row(y);
        std::memcpy(original.data(), row, n);
        for (size_t i = 3; i + 3 < n; ++i)
            row[i] = static_cast<uint8_t>((original[i - 3] + original[i] + original[i + 3]) / 3);
        if (h == 1) break;  // a single row is both: computed once from the same input
    }
}

void BoxBlur3(Bitmap24& image) {
    RequirePixelLimits(image);
    Filter3x3InPlace(image, BoxBlurRow, NoSides);
}

void Sharpen(Bitmap24& image) {
    RequirePixelLimits(image);
    Filter3x3InPlace(image, SharpenRow, NoSides);
}

int HistogramMedian(std::span<const uint8_t> values, int minimum, int k) {
    std::array<int, 256> hist{};
    for (uint8_t v : values) ++hist[v];
    int count = 0;
    for (int v = std::max(minimum, 0); v < 256; ++v) {
        count += hist[v];
        if (count >= k) return v;
    }
    return 255;
}

void MedianFilter(const Bitmap24& source, Bitmap24& destination, int windowSize, int pass,
                  int passes, ProgressSink& progress) {
    const int s = Clamp(windowSize, 2, 11);
    RequirePixelLimits(source);
    const int w = source.Width(), h = source.Height();
    RequireWorkingImage(int64_t{w} + 2 * s, int64_t{h} + 2 * s);
    const int rank = (s * s - 1) / 2;
    // The window of output pixel (x, y) starts at padded column x + a and row y + a.
    const int a = s - s / 2;
    const PaddedRows padded(source, s);
    const size_t rowBytes = padded.RowBytes();
    const size_t outBytes = 3 * static_cast<size_t>(w);
    Bitmap24 result = Bitmap24::ForOverwrite(w, h);  // every row is written below
    std::vector<uint8_t> outRow(outBytes + 32);

    const bool network =
        s <= (UseAvx2Kernels() ? kLargestNetworkWindow : kLargestBaselineNetworkWindow);
    // Network: a ring of the s padded rows of the current window.
    std::vector<std::vector<uint8_t>> ring;
    int built = 0;
    // Histograms: the columns a .. a + w + s - 2 of the padded picture.
    std::vector<ColumnHistograms> columns;
    std::vector<uint8_t> scratch(rowBytes), scratch2(rowBytes);
    // Network: the sorted columns of the padded columns a .. a + w + s - 2.
    const size_t sortBytes = 3 * (static_cast<size_t>(w) + s - 1);
    std::vector<std::vector<uint8_t>> planes;
    std::vector<uint8_t*> planePointers;
    if (network) {
        ring.assign(s, std::vector<uint8_t>(rowBytes));
        planes.assign(s, std::vector<uint8_t>(sortBytes + 3 * s + 64));
        for (auto& plane : planes) planePointers.push_back(plane.data());
    } else {
        columns.emplace_back(w + s - 1);
    }

    for (int v = 0; v < h + s; ++v) {
        progress.ReportProgress(v, h - s - 1, pass, passes);
        if (!progress.HostRef().PreviewVisible()) progress.ProcessEvents();
        if (progress.StopRequested()) return;
        const int y = v - a;
        if (y < 0 || y >= h) continue;  // windows whose results fall outside the picture
        if (network) {
            if (built < v) built = v;
            for (; built < v + s; ++built) padded.BuildRow(built, ring[built % s].data());
            const uint8_t* rows[kLargestNetworkWindow];
            for (int dy = 0; dy < s; ++dy) rows[dy] = ring[(v + dy) % s].data() + 3 * a;
            const ColumnMedianKernels& kernels = kColumnMedian[s - 2];
            kernels.Sort(rows, planePointers.data(), sortBytes);
            kernels.Select(planePointers.data(), outRow.data(), outBytes);
        } else {
            ColumnHistograms& hist = columns.front();
            if (y == 0) {
                for (int r = v; r < v + s; ++r) {
                    padded.BuildRow(r, scratch.data());
                    hist.Add(scratch.data() + 3 * a);
                }
            } else {
                padded.BuildRow(v - 1, scratch.data());
                padded.BuildRow(v + s - 1, scratch2.data());
                hist.Replace(scratch.data() + 3 * a, scratch2.data() + 3 * a);
            }
            if (w > 0)
                for (int c = 0; c < 3; ++c)
                    MedianRowHistogram(&hist, c, s, rank, w, outRow.data() + c);
        }
        std::memcpy(result.Row(y), outRow.data(), outBytes);
    }
    destination = std::move(result);
}

void ApplyFinishing(Bitmap24& image, const FinishingOptions& finishing) {
    if (finishing.SoftenEdges) SoftenImage(image);
    if (finishing.Texture) {
        if (!finishing.PaperTexture) throw Error("No paper texture is loaded");
        ApplyPaperTexture(image, *finishing.PaperTexture, finishing.TextureStrength);
    }
}

void CopyAndFinish(const Bitmap24& source, Bitmap24& destination,
                   const FinishingOptions& finishing) {
    if (&source != &destination) destination = source;
    ApplyFinishing(destination, finishing);
}

void DrawEdgeStrokes(const Bitmap24& source, Bitmap24& destination, int threshold, int lengthFactor,
                     int darkness, EffectContext& context) {
    RequirePixelLimits(source);
    // The sheet replaces the destination, so a destination that is the source reads a copy.
    Bitmap24 sourceCopy;
    const Bitmap24& src = &source == &destination ? (sourceCopy = source) : source;
    const int w = src.Width(), h = src.Height();
    if (destination.Width() == w && destination.Height() == h)
        destination.Fill(kWhite);  // reuses the picture's memory
    else
        destination = Bitmap24(w, h);
    Host& host = context.HostRef();
    host.RecentreImages();

    const EdgeAngleTable& angles = EdgeAngleTable::Get();
    const int q = (150 - darkness) / 4;
    // Luminance of three source rows, rolling down the picture.
    std::vector<int> lum[3];
    auto fillLuminance = [&](int y, std::vector<int>& out) {
        out.resize(w);
        const uint8_t* row = src.Row(y);
        for (int x = 0; x < w; ++x) out[x] = Luminance(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    };
    if (h >= 3) {
        fillLuminance(0, lum[0]);
        fillLuminance(1, lum[1]);
    }
    auto darken = [&](int x, int y, int amount) {
        if (x < 0 || x > w - 2 || y < 0 || y > h - 2) return;
        uint8_t* p = destination.Row(y) + 3 * x;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(Clamp255(p[c] - amount));
    };
    for (int y = 1; y <= h - 2; ++y) {
        fillLuminance(y + 1, lum[(y + 1) % 3]);
        const int* top = lum[(y - 1) % 3].data();
        const int* mid = lum[y % 3].data();
        const int* bot = lum[(y + 1) % 3].data();
        for (int x = 1; x <= w - 2; ++x) {
            const auto [gx, gy] = LuminanceGradient(top, mid, bot, x);
            const int ax = gx < 0 ? -gx : gx, ay = gy < 0 ? -gy : gy;
            const int strength = (ax + ay) / 2;
            if (strength < threshold || (ax > ay ? ax - ay : ay - ax) <= 1) continue;
            const double cosTheta = angles.Cos(gx, gy), sinTheta = angles.Sin(gx, gy);
            const int length = CheckedMul(lengthFactor, strength / 4) / 50;
            const int centre = CheckedMul(lengthFactor, strength / 2) / 50;
            for (int k = 0; k <= length; ++k) {
                const int amount = CheckedSub(CheckedSub(centre, k), q);
                if (amount <= 0) break;
                const int dx = FloorSmall(cosTheta * k);
                const int dy = FloorSmall(sinTheta * k);
                darken(x - dx, y - dy, amount);
                darken(x + dx, y + dy, amount);
            }
        }
        if (!host.PreviewVisible()) context.Progress.ReportProgress(y * 100 / h, 99, 1, 2);
        if (y % 20 == 0 && !host.PreviewVisible()) {
            context.Progress.ProcessEvents();
            host.RepaintResult();
            if (context.Progress.StopRequested()) return;
        }
    }
    ApplyFinishing(destination, context.Finishing);
}

}  // namespace vm
