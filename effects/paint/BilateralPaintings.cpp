#include "effects/paint/BilateralPaintings.h"
#include "core/SelectionNetwork.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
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
// The passes work on the picture split by channel and by column parity: with the
// even and the odd columns of each channel in rows of their own, the four pixels of
// every block sit at one index (or two neighbouring ones) of unit-stride rows, and
// a row of blocks becomes a loop the compiler vectorises.

// A row of w pixels into the even and odd columns of each channel, through the
// three channel rows in `scratch` (3 w bytes): two unit-stride loops the compiler
// vectorises. planes[2 ch + odd] receives the columns of parity odd of channel ch.
VM_KERNEL_BODY void SplitRowBody(const uint8_t* __restrict in, uint8_t* __restrict scratch,
                                 uint8_t* const* planes, int w) {
    uint8_t* __restrict c0 = scratch;
    uint8_t* __restrict c1 = scratch + w;
    uint8_t* __restrict c2 = scratch + 2 * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
        c0[x] = in[3 * static_cast<size_t>(x)];
        c1[x] = in[3 * static_cast<size_t>(x) + 1];
        c2[x] = in[3 * static_cast<size_t>(x) + 2];
    }
    for (int ch = 0; ch < 3; ++ch) {
        const uint8_t* __restrict c = scratch + ch * static_cast<size_t>(w);
        uint8_t* __restrict even = planes[2 * ch];
        uint8_t* __restrict odd = planes[2 * ch + 1];
        for (int k = 0; k < w / 2; ++k) {
            even[k] = c[2 * k];
            odd[k] = c[2 * k + 1];
        }
        if (w % 2 == 1) even[w / 2] = c[w - 1];
    }
}
VM_DISPATCHED_KERNEL(SplitRow, (const uint8_t* in, uint8_t* scratch, uint8_t* const* planes, int w),
                     (in, scratch, planes, w))

// The reverse of SplitRow.
VM_KERNEL_BODY void JoinRowBody(uint8_t* __restrict out, uint8_t* __restrict scratch,
                                const uint8_t* const* planes, int w) {
    for (int ch = 0; ch < 3; ++ch) {
        uint8_t* __restrict c = scratch + ch * static_cast<size_t>(w);
        const uint8_t* __restrict even = planes[2 * ch];
        const uint8_t* __restrict odd = planes[2 * ch + 1];
        for (int k = 0; k < w / 2; ++k) {
            c[2 * k] = even[k];
            c[2 * k + 1] = odd[k];
        }
        if (w % 2 == 1) c[w - 1] = even[w / 2];
    }
    const uint8_t* __restrict c0 = scratch;
    const uint8_t* __restrict c1 = scratch + w;
    const uint8_t* __restrict c2 = scratch + 2 * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
        out[3 * static_cast<size_t>(x)] = c0[x];
        out[3 * static_cast<size_t>(x) + 1] = c1[x];
        out[3 * static_cast<size_t>(x) + 2] = c2[x];
    }
}
VM_DISPATCHED_KERNEL(JoinRow,
                     (uint8_t * out, uint8_t* scratch, const uint8_t* const* planes, int w),
                     (out, scratch, planes, w))

class SplitPlanes {
  public:
    explicit SplitPlanes(const Bitmap24& image)
        : width_(image.Width()),
          height_(image.Height()),
          half_((image.Width() + 1) / 2),
          // Every byte that is read is written first, so the buffer is not cleared.
          data_(new uint8_t[static_cast<size_t>(half_) * 6 * static_cast<size_t>(image.Height())]) {
        std::vector<uint8_t> scratch(3 * static_cast<size_t>(width_));
        for (int y = 0; y < height_; ++y) {
            uint8_t* planes[6];
            for (int i = 0; i < 6; ++i) planes[i] = Row(y, i / 2, i % 2);
            SplitRow(image.Row(y), scratch.data(), planes, width_);
        }
    }
    void StoreInto(Bitmap24& image) const {
        std::vector<uint8_t> scratch(3 * static_cast<size_t>(width_));
        for (int y = 0; y < height_; ++y) {
            const uint8_t* planes[6];
            for (int i = 0; i < 6; ++i) planes[i] = Row(y, i / 2, i % 2);
            JoinRow(image.Row(y), scratch.data(), planes, width_);
        }
    }
    // The even (odd = 0) or odd (odd = 1) columns of one channel (0 blue .. 2 red) of row y.
    uint8_t* Row(int y, int channel, int odd) { return data_.get() + Offset(y, channel, odd); }
    const uint8_t* Row(int y, int channel, int odd) const {
        return data_.get() + Offset(y, channel, odd);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    size_t Offset(int y, int channel, int odd) const {
        return ((static_cast<size_t>(y) * 3 + static_cast<size_t>(channel)) * 2 +
                static_cast<size_t>(odd)) *
               static_cast<size_t>(half_);
    }
    int width_, height_, half_;
    std::unique_ptr<uint8_t[]> data_;
};

// One row of n blocks: pixel A in a0..a2 (blue, green, red), B, C and E likewise.
// "difference < T + S div 30 - 25" with S = A's channel sum is, in integers,
// "30 x difference + 30 x (26 - T) <= S", which needs no division; offset is
// 30 x (26 - T). The rounded mean sum div count, plus 1 when the remainder exceeds
// count div 2, is (sum + 1) div count for counts 3 and 4 and sum div count otherwise.
//
// Blocks in 16-bit lanes of generic vectors (sixteen at a time in an AVX2 register,
// eight in one of the baseline instruction set), then the rest one by one with the
// same arithmetic.
// The helpers are always inlined, so the vector passing convention (which GCC
// warns about for the whole file, at its end) never matters.
#pragma GCC diagnostic ignored "-Wpsabi"
using Lanes8 = int16_t __attribute__((vector_size(16)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Lanes16 = int16_t __attribute__((vector_size(32)));
using Bytes16 = uint8_t __attribute__((vector_size(16)));

// The helpers take and give vectors by reference: a 32-byte vector passed by value
// would change the calling convention of code built without AVX.
template <typename Lanes, typename Bytes>
VM_KERNEL_BODY void LoadLanes(Lanes& v, const uint8_t* p) {
    Bytes b;
    std::memcpy(&b, p, sizeof b);
    v = __builtin_convertvector(b, Lanes);
}

template <typename Lanes, typename Bytes>
VM_KERNEL_BODY void StoreLanes(uint8_t* p, const Lanes& v) {
    const Bytes b = __builtin_convertvector(v, Bytes);
    std::memcpy(p, &b, sizeof b);
}

// -1 where pixel q joins A, 0 where it does not.
template <typename Lanes>
VM_KERNEL_BODY void Joins(Lanes& m, const Lanes* q, const Lanes* a, const Lanes& sum,
                          int16_t offset) {
    Lanes d[3];
    for (int ch = 0; ch < 3; ++ch) {
        const Lanes diff = q[ch] - a[ch];
        d[ch] = diff < 0 ? -diff : diff;
    }
    d[2] = d[2] * 2;
    const Lanes d01 = d[0] > d[1] ? d[0] : d[1];
    const Lanes dmax = d01 > d[2] ? d01 : d[2];
    m = Lanes(dmax * 30 + offset <= sum);
}

// Blocks from `from` on, as many at a time as Lanes holds; returns where it stopped.
template <typename Lanes, typename Bytes>
VM_KERNEL_BODY int MergeLanes(uint8_t* __restrict a0, uint8_t* __restrict a1,
                              uint8_t* __restrict a2, uint8_t* __restrict b0,
                              uint8_t* __restrict b1, uint8_t* __restrict b2,
                              uint8_t* __restrict c0, uint8_t* __restrict c1,
                              uint8_t* __restrict c2, uint8_t* __restrict e0,
                              uint8_t* __restrict e1, uint8_t* __restrict e2, int from, int n,
                              int16_t offset) {
    constexpr int kLanes = static_cast<int>(sizeof(Bytes));
    uint8_t* const pa[3] = {a0, a1, a2};
    uint8_t* const pb[3] = {b0, b1, b2};
    uint8_t* const pc[3] = {c0, c1, c2};
    uint8_t* const pe[3] = {e0, e1, e2};
    int k = from;
    for (; k + kLanes <= n; k += kLanes) {
        Lanes A[3], B[3], C[3], E[3];
        for (int ch = 0; ch < 3; ++ch) {
            LoadLanes<Lanes, Bytes>(A[ch], pa[ch] + k);
            LoadLanes<Lanes, Bytes>(B[ch], pb[ch] + k);
            LoadLanes<Lanes, Bytes>(C[ch], pc[ch] + k);
            LoadLanes<Lanes, Bytes>(E[ch], pe[ch] + k);
        }
        const Lanes sum = A[0] + A[1] + A[2];
        Lanes mb, mc, me;
        Joins(mb, B, A, sum, offset);
        Joins(mc, C, A, sum, offset);
        Joins(me, E, A, sum, offset);
        const Lanes count = 1 - mb - mc - me;
        const Lanes up = Lanes(count >= 3) & 1;
        for (int ch = 0; ch < 3; ++ch) {
            const Lanes t = A[ch] + (B[ch] & mb) + (C[ch] & mc) + (E[ch] & me) + up;
            const Lanes half = t >> 1, third = t / 3, quarter = t >> 2;
            const Lanes m = count == 1 ? t : (count == 2 ? half : (count == 3 ? third : quarter));
            StoreLanes<Lanes, Bytes>(pa[ch] + k, m);
            StoreLanes<Lanes, Bytes>(pb[ch] + k, mb ? m : B[ch]);
            StoreLanes<Lanes, Bytes>(pc[ch] + k, mc ? m : C[ch]);
            StoreLanes<Lanes, Bytes>(pe[ch] + k, me ? m : E[ch]);
        }
    }
    return k;
}

// Sixteen blocks at a time where the build's registers hold them (kWide: AVX2),
// then eight, then one by one.
template <bool kWide>
VM_KERNEL_BODY void MergeRowBody(uint8_t* __restrict a0, uint8_t* __restrict a1,
                                 uint8_t* __restrict a2, uint8_t* __restrict b0,
                                 uint8_t* __restrict b1, uint8_t* __restrict b2,
                                 uint8_t* __restrict c0, uint8_t* __restrict c1,
                                 uint8_t* __restrict c2, uint8_t* __restrict e0,
                                 uint8_t* __restrict e1, uint8_t* __restrict e2, int n,
                                 int16_t offset) {
    int done = 0;
    if constexpr (kWide)
        done = MergeLanes<Lanes16, Bytes16>(a0, a1, a2, b0, b1, b2, c0, c1, c2, e0, e1, e2, done, n,
                                            offset);
    done =
        MergeLanes<Lanes8, Bytes8>(a0, a1, a2, b0, b1, b2, c0, c1, c2, e0, e1, e2, done, n, offset);
    for (int k = done; k < n; ++k) {
        const int16_t A0 = a0[k], A1 = a1[k], A2 = a2[k];
        const int16_t B0 = b0[k], B1 = b1[k], B2 = b2[k];
        const int16_t C0 = c0[k], C1 = c1[k], C2 = c2[k];
        const int16_t E0 = e0[k], E1 = e1[k], E2 = e2[k];
        const int16_t sum = static_cast<int16_t>(A0 + A1 + A2);
        auto close = [&](int16_t q0, int16_t q1, int16_t q2) {
            const int16_t d0 = static_cast<int16_t>(q0 > A0 ? q0 - A0 : A0 - q0);
            const int16_t d1 = static_cast<int16_t>(q1 > A1 ? q1 - A1 : A1 - q1);
            const int16_t d2 = static_cast<int16_t>(2 * (q2 > A2 ? q2 - A2 : A2 - q2));
            const int16_t d = std::max(std::max(d0, d1), d2);
            return static_cast<int16_t>(30 * d + offset) <= sum;
        };
        const bool mb = close(B0, B1, B2), mc = close(C0, C1, C2), me = close(E0, E1, E2);
        const uint16_t count = static_cast<uint16_t>(1 + mb + mc + me);
        const uint16_t up = count >= 3 ? 1 : 0;
        auto mean = [&](int16_t a, int16_t b, int16_t c, int16_t e) {
            const uint16_t t =
                static_cast<uint16_t>(a + (mb ? b : 0) + (mc ? c : 0) + (me ? e : 0) + up);
            const uint16_t m = count == 1   ? t
                               : count == 2 ? static_cast<uint16_t>(t >> 1)
                               : count == 3 ? static_cast<uint16_t>(t / 3)
                                            : static_cast<uint16_t>(t >> 2);
            return static_cast<uint8_t>(m);
        };
        const uint8_t m0 = mean(A0, B0, C0, E0), m1 = mean(A1, B1, C1, E1),
                      m2 = mean(A2, B2, C2, E2);
        a0[k] = m0;
        a1[k] = m1;
        a2[k] = m2;
        b0[k] = mb ? m0 : static_cast<uint8_t>(B0);
        b1[k] = mb ? m1 : static_cast<uint8_t>(B1);
        b2[k] = mb ? m2 : static_cast<uint8_t>(B2);
        c0[k] = mc ? m0 : static_cast<uint8_t>(C0);
        c1[k] = mc ? m1 : static_cast<uint8_t>(C1);
        c2[k] = mc ? m2 : static_cast<uint8_t>(C2);
        e0[k] = me ? m0 : static_cast<uint8_t>(E0);
        e1[k] = me ? m1 : static_cast<uint8_t>(E1);
        e2[k] = me ? m2 : static_cast<uint8_t>(E2);
    }
}
#define VM_MERGE_PARAMS                                                                         \
    (uint8_t * a0, uint8_t * a1, uint8_t * a2, uint8_t * b0, uint8_t * b1, uint8_t * b2,        \
     uint8_t * c0, uint8_t * c1, uint8_t * c2, uint8_t * e0, uint8_t * e1, uint8_t * e2, int n, \
     int16_t offset)
VM_AVX2_TARGET __attribute__((noinline)) void MergeRowAvx2 VM_MERGE_PARAMS {
    MergeRowBody<true>(a0, a1, a2, b0, b1, b2, c0, c1, c2, e0, e1, e2, n, offset);
}
__attribute__((noinline)) void MergeRowBase VM_MERGE_PARAMS {
    MergeRowBody<false>(a0, a1, a2, b0, b1, b2, c0, c1, c2, e0, e1, e2, n, offset);
}
void MergeRow VM_MERGE_PARAMS {
    if (UseAvx2Kernels())
        MergeRowAvx2(a0, a1, a2, b0, b1, b2, c0, c1, c2, e0, e1, e2, n, offset);
    else
        MergeRowBase(a0, a1, a2, b0, b1, b2, c0, c1, c2, e0, e1, e2, n, offset);
}
#undef VM_MERGE_PARAMS

// One merge pass on the block grid of parity p, over its rows of blocks from .. to - 1
// (cut to the grid; to negative: to the end).
void MergePass(SplitPlanes& planes, int parity, int threshold, int from, int to) {
    const int blocksAcross = planes.Width() / 2 - 1;
    const int allRows = planes.Height() / 2 - 1;
    const int blocksDown = to < 0 ? allRows : std::min(to, allRows);
    if (blocksAcross <= 0) return;
    // At or below 0 the limit T + S div 30 - 25 never exceeds 0, so nothing merges; at
    // 536 and above it exceeds every difference (at most 510), so everything does.
    const int t = Clamp(threshold, 0, 536);
    const auto offset = static_cast<int16_t>(30 * (26 - t));
    // Parity 0: A and C in the even columns, B and E in the odd ones at the same index;
    // parity 1: A and C odd at k, B and E even at k + 1.
    const int aOdd = parity, bOdd = 1 - parity, bShift = parity;
    for (int by = std::max(from, 0); by < blocksDown; ++by) {
        const int top = 2 * by + parity, bottom = top + 1;
        MergeRow(planes.Row(top, 0, aOdd), planes.Row(top, 1, aOdd), planes.Row(top, 2, aOdd),
                 planes.Row(top, 0, bOdd) + bShift, planes.Row(top, 1, bOdd) + bShift,
                 planes.Row(top, 2, bOdd) + bShift, planes.Row(bottom, 0, aOdd),
                 planes.Row(bottom, 1, aOdd), planes.Row(bottom, 2, aOdd),
                 planes.Row(bottom, 0, bOdd) + bShift, planes.Row(bottom, 1, bOdd) + bShift,
                 planes.Row(bottom, 2, bOdd) + bShift, blocksAcross, offset);
    }
}

void MergePass(SplitPlanes& planes, int parity, int threshold, int blockRows = -1) {
    MergePass(planes, parity, threshold, 0, blockRows);
}

// Picture rows that every pass of a wave moves on by.
constexpr int kWaveRows = 16;

// Passes 0 .. passes - 1 of parities first, first + 1, ... in one sweep down the
// picture, each two rows behind the one before: a block of pass k + 1 reads rows
// that pass k has finished with, and pass k writes only rows below those that pass
// k + 1 has read. The rows of all passes stay in the cache together.
void MergeWave(SplitPlanes& planes, int first, int passes, int threshold, int lastPassRows) {
    const int allRows = std::max(planes.Height() / 2 - 1, 0);
    std::vector<int> done(static_cast<size_t>(std::max(passes, 0)), 0);
    for (int limit = kWaveRows;; limit += kWaveRows) {
        bool finished = true;
        for (int k = 0; k < passes; ++k) {
            const int parity = (first + k) % 2;
            const int rows =
                k == passes - 1 && lastPassRows >= 0 ? std::min(lastPassRows, allRows) : allRows;
            // Blocks whose lower row 2 by + parity + 1 is at most limit - 2 k.
            const int reach = limit - 2 * k - parity - 1;
            const int end = reach < 0 ? 0 : std::min(rows, reach / 2 + 1);
            int& from = done[static_cast<size_t>(k)];
            if (end > from) {
                MergePass(planes, parity, threshold, from, end);
                from = end;
            }
            finished = finished && from >= rows;
        }
        if (finished) return;
    }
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

using selection::MakeSelectionNetwork;
using selection::Network;
using selection::RunNetwork;
using selection::V32;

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

struct MergePlanes::Planes : SplitPlanes {
    using SplitPlanes::SplitPlanes;
};

MergePlanes::MergePlanes(const Bitmap24& image) : planes_(std::make_unique<Planes>(image)) {}

MergePlanes::~MergePlanes() = default;

void MergePlanes::Merge(int parity, int threshold, int blockRows) {
    MergePass(*planes_, parity, threshold, blockRows);
}

void MergePlanes::MergeSeveral(int firstParity, int passes, int threshold, int lastPassRows) {
    MergeWave(*planes_, firstParity, passes, threshold, lastPassRows);
}

void MergePlanes::StoreInto(Bitmap24& image) const {
    planes_->StoreInto(image);
}

void MergeBlocks(Bitmap24& image, int parity, int threshold) {
    SplitPlanes planes(image);
    MergePass(planes, parity, threshold);
    planes.StoreInto(image);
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
    // The destination is a white sheet of the source's size until the source is
    // copied into it; only a stop before the copy lets anyone see the sheet.
    auto whiteSheet = [&] { destination = Bitmap24(source.Width(), source.Height()); };
    SoftenImage(source);
    ChangeSaturation(source, 15, progress);
    if (!context.PreviewVisible()) progress.ProcessEvents();
    if (progress.StopRequested()) return whiteSheet();
    EnhanceLocalContrast(source, 25, context.SourceMeanColour, progress);
    if (!context.PreviewVisible()) progress.ProcessEvents();
    if (progress.StopRequested()) return whiteSheet();

    destination = source;
    if (dots == PaintDots::On)
        PaintDotLayer(destination, slots[1], context.SourceWidth, context.SourceHeight,
                      context.Rng);

    // The passes run on one split copy, made once; a stop stores the passes done.
    SplitPlanes planes(destination);
    for (int i = 0; i <= slots[2]; ++i) {
        if (!context.PreviewVisible()) {
            progress.ReportProgress(i, slots[2], pass, passes);
            progress.ProcessEvents();
            if (progress.StopRequested()) {
                planes.StoreInto(destination);
                return;
            }
        }
        MergePass(planes, i % 2, slots[0]);
    }
    planes.StoreInto(destination);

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
    if (values.empty()) return;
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
    if (&source == &destination) {
        Bitmap24 result;
        RecursiveMedianInto(source, n, progress, result);
        destination = std::move(result);
        return;
    }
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
