#include "effects/sketch/PencilStrokePainting.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/Host.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

constexpr Rgb kCream{255, 255, 240};

// ---- the row kernels of one stamp ----------------------------------------------------
// Rows are interleaved blue, green, red bytes; the brush gives every byte of its row its
// coverage c (the red of the brush pixel) and a mask, all ones where c < 250.

// Adds the masked source bytes into per-byte sums.
VM_KERNEL_BODY void MaskedSumBody(const uint8_t* __restrict s, const uint8_t* __restrict mask,
                                  uint32_t* __restrict sums, size_t n) {
    for (size_t i = 0; i < n; ++i) sums[i] += s[i] & mask[i];
}
VM_DISPATCHED_KERNEL(MaskedSum, (const uint8_t* s, const uint8_t* mask, uint32_t* sums, size_t n),
                     (s, mask, sums, n))

// The candidate: a = (a c + (255 - c) mean) div 256 where the mask is set.
VM_KERNEL_BODY void BlendMeanBody(uint8_t* __restrict a, const uint8_t* __restrict coverage,
                                  const uint8_t* __restrict mask, const uint8_t* __restrict mean,
                                  size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint16_t c = coverage[i];
        const uint16_t mixed = static_cast<uint16_t>((a[i] * c + (255 - c) * mean[i]) >> 8);
        a[i] = mask[i] ? static_cast<uint8_t>(mixed) : a[i];
    }
}
VM_DISPATCHED_KERNEL(BlendMean,
                     (uint8_t * a, const uint8_t* coverage, const uint8_t* mask,
                      const uint8_t* mean, size_t n),
                     (a, coverage, mask, mean, n))

// The masked sums of |s - d| and of |s - a|.
VM_KERNEL_BODY void MaskedErrorsBody(const uint8_t* __restrict s, const uint8_t* __restrict d,
                                     const uint8_t* __restrict a, const uint8_t* __restrict mask,
                                     uint32_t* __restrict e0, uint32_t* __restrict e1, size_t n) {
    uint32_t before = 0, after = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t m = mask[i];
        const uint8_t sd = static_cast<uint8_t>(s[i] > d[i] ? s[i] - d[i] : d[i] - s[i]);
        const uint8_t sa = static_cast<uint8_t>(s[i] > a[i] ? s[i] - a[i] : a[i] - s[i]);
        before += sd & m;
        after += sa & m;
    }
    *e0 += before;
    *e1 += after;
}
VM_DISPATCHED_KERNEL(MaskedErrors,
                     (const uint8_t* s, const uint8_t* d, const uint8_t* a, const uint8_t* mask,
                      uint32_t* e0, uint32_t* e1, size_t n),
                     (s, d, a, mask, e0, e1, n))

// Rows of small stamps are a few dozen bytes: they run inline, where a call into a
// dispatched build would cost more than the row itself.
constexpr size_t kInlineRow = 96;

inline void SumRow(const uint8_t* s, const uint8_t* mask, uint32_t* sums, size_t n) {
    if (n < kInlineRow)
        MaskedSumBody(s, mask, sums, n);
    else
        MaskedSum(s, mask, sums, n);
}
inline void BlendRow(uint8_t* a, const uint8_t* coverage, const uint8_t* mask, const uint8_t* mean,
                     size_t n) {
    if (n < kInlineRow)
        BlendMeanBody(a, coverage, mask, mean, n);
    else
        BlendMean(a, coverage, mask, mean, n);
}
inline void ErrorsRow(const uint8_t* s, const uint8_t* d, const uint8_t* a, const uint8_t* mask,
                      uint32_t* e0, uint32_t* e1, size_t n) {
    if (n < kInlineRow)
        MaskedErrorsBody(s, d, a, mask, e0, e1, n);
    else
        MaskedErrors(s, d, a, mask, e0, e1, n);
}

// ---- the brush -----------------------------------------------------------------------

// The brush K of the current size with its per-byte coverage and mask, where each row's
// brush pixels lie, and how many there are up to each column.
struct Brush {
    int D = 0;
    Bitmap24 K;
    std::vector<uint8_t> Coverage, Mask;  // d rows of 3 d bytes
    std::vector<int> First, Last;  // per row: first and last brush column, Last < First when none
    std::vector<int> Count;        // per row: d + 1 prefix counts of brush pixels

    void Index() {
        const size_t row = 3 * static_cast<size_t>(D);
        Coverage.assign(row * D, 0);
        Mask.assign(row * D, 0);
        First.assign(D, D);
        Last.assign(D, -1);
        Count.assign(static_cast<size_t>(D) * (D + 1), 0);
        for (int l = 0; l < D; ++l) {
            const uint8_t* k = K.Row(l);
            int* count = &Count[static_cast<size_t>(l) * (D + 1)];
            for (int x = 0; x < D; ++x) {
                const uint8_t c = k[3 * x + 2];
                const bool in = c < 250;
                for (int ch = 0; ch < 3; ++ch) {
                    Coverage[l * row + 3 * x + ch] = c;
                    Mask[l * row + 3 * x + ch] = in ? 0xFF : 0;
                }
                count[x + 1] = count[x] + (in ? 1 : 0);
                if (in) {
                    First[l] = std::min(First[l], x);
                    Last[l] = x;
                }
            }
        }
    }
};

// The painter's state between stamps: the stage's size and counts, K, A and the tables.
class StampPainter {
  public:
    StampPainter(Bitmap24& source, Bitmap24& sheet, const Bitmap24& picture, EffectContext& context,
                 int t1, int t2, int64_t f, int64_t total)
        : s_(source),
          d_(sheet),
          picture_(picture),
          context_(context),
          t1_(t1),
          t2_(t2),
          f_(f),
          total_(total),
          w_(source.Width()),
          h_(source.Height()) {}

    // Step 5. False when the user stopped it.
    bool Run();

  private:
    void NewStage();
    void ReloadBrush(int angle);
    void StretchTables();
    bool Place(int& x, int& y);
    void TryStamp(int x, int y);
    void PrefetchNextPlace() const;
    void PrefetchRegion(int x, int y) const;
    bool AnyQualifies() const;

    Bitmap24& s_;
    Bitmap24& d_;
    const Bitmap24& picture_;
    EffectContext& context_;
    int t1_, t2_;
    int64_t f_, total_;
    int w_, h_;
    int q_ = 0;
    int d = 0, v = 0;
    int64_t n_ = 0;
    Brush brush_;
    Bitmap24 a_;
    std::vector<int> stretch_;  // for odd sizes: offset i of A reads offset stretch_[i] of D
    std::vector<uint32_t> sums_;
    std::vector<uint8_t> meanBytes_;
    bool searched_ = false;

  public:
    void SetPlacementThreshold(int q) { q_ = q; }
};

void StampPainter::StretchTables() {
    stretch_.resize(d);
    for (int i = 0; i < d; ++i) stretch_[i] = d % 2 == 0 ? i : StretchIndex(i, 2 * v, d);
    sums_.assign(3 * static_cast<size_t>(d), 0);
    meanBytes_.assign(3 * static_cast<size_t>(d), 0);
}

void StampPainter::ReloadBrush(int angle) {
    Bitmap24 resampled(d, d);
    StretchBilinearFast(picture_, resampled);
    brush_.K = std::move(resampled);
    RotateByAngleQuiet(brush_.K, a_, angle, context_.Progress);
    // The centred d x d of the turned brush onto K's (0, 0, d - 1, d - 1): its top-left
    // (d - 1) x (d - 1) one to one, K's own pixels where the turned brush does not reach.
    const int ox = (a_.Width() - d) / 2, oy = (a_.Height() - d) / 2;
    for (int l = 0; l < d - 1; ++l) {
        const int ay = oy + l;
        if (ay < 0 || ay >= a_.Height()) continue;
        const int from = std::max(0, -ox), to = std::min(d - 1, a_.Width() - ox);
        if (to > from)
            std::memcpy(brush_.K.Row(l) + 3 * static_cast<size_t>(from),
                        a_.Row(ay) + 3 * static_cast<size_t>(ox + from),
                        3 * static_cast<size_t>(to - from));
    }
    if (a_.Empty())
        a_ = Bitmap24(d, d);
    else
        a_.SetSize(d, d);
    brush_.Index();
}

bool StampPainter::AnyQualifies() const {
    for (int y = 0; y < h_; ++y) {
        const uint8_t* s = s_.Row(y);
        const uint8_t* dd = d_.Row(y);
        for (int x = 0; x < w_; ++x)
            if (std::abs(s[3 * x + 2] - dd[3 * x + 2]) >= q_) return true;
    }
    return false;
}

// Step 5.3: draws until the red of sheet and photograph differ by q or more. False when
// no pixel does (after a million failed draws the sheet is searched once).
bool StampPainter::Place(int& x, int& y) {
    Random& rng = context_.Rng;
    x = rng.Draw(w_);
    y = rng.Draw(h_);
    int64_t failed = 0;
    while (std::abs(s_.Row(y)[3 * x + 2] - d_.Row(y)[3 * x + 2]) < q_) {
        if (++failed == kPlacementSearchAfter && !searched_) {
            searched_ = true;
            if (!AnyQualifies()) return false;
        }
        x = rng.Draw(w_);
        y = rng.Draw(h_);
    }
    return true;
}

// The rows of photograph and sheet under a stamp at (x, y), all asked for at once so
// that their fetches overlap instead of coming one row after another.
void StampPainter::PrefetchRegion(int x, int y) const {
    const int from = std::max(0, x - v), to = std::min(w_ - 1, x - v + d - 1);
    const int top = std::max(0, y - v), bottom = std::min(h_ - 1, y - v + d - 1);
    if (to < from) return;
    const size_t first = 3 * static_cast<size_t>(from), last = 3 * static_cast<size_t>(to) + 2;
    const size_t step = d <= 48 ? 64 : last + 1;  // large stamps: the row starts only
    for (int row = top; row <= bottom; ++row) {
        const uint8_t* s = s_.Row(row);
        const uint8_t* dd = d_.Row(row);
        for (size_t at = first; at <= last; at += step) {
            __builtin_prefetch(s + at);
            __builtin_prefetch(dd + at);
        }
        __builtin_prefetch(s + last);
        __builtin_prefetch(dd + last);
    }
}

// The next placement tries the generator's next pairs of draws in turn, whatever this
// stamp does: the first pair's rows and the next pairs' pixels are fetched meanwhile.
void StampPainter::PrefetchNextPlace() const {
    constexpr LcgJump kOne = LcgJump::Steps(1);
    uint32_t seed = context_.Rng.Seed();
    for (int k = 0; k < 4; ++k) {
        seed = kOne(seed);
        const int x = DrawFromState(seed, w_);
        seed = kOne(seed);
        const int y = DrawFromState(seed, h_);
        if (k == 0) {
            PrefetchRegion(x, y);
        } else {
            __builtin_prefetch(s_.Row(y) + 3 * static_cast<size_t>(x));
            __builtin_prefetch(d_.Row(y) + 3 * static_cast<size_t>(x));
        }
    }
}

// Steps 5.6 to 5.10 at (x, y).
void StampPainter::TryStamp(int x, int y) {
    const int left = x - v, top = y - v;
    const size_t rowBytes = 3 * static_cast<size_t>(d);
    // The brush pixels that count lie in columns 1 .. W - 2 and rows 1 .. H - 2.
    const int k0 = std::max(0, 1 - left), k1 = std::min(d - 1, w_ - 2 - left);
    const int l0 = std::max(0, 1 - top), l1 = std::min(d - 1, h_ - 2 - top);

    // 5.6: the mean colour under the brush.
    int64_t count = 0;
    std::fill(sums_.begin(), sums_.end(), 0u);
    for (int l = l0; l <= l1; ++l) {
        const int a = std::max(k0, brush_.First[l]), b = std::min(k1, brush_.Last[l]);
        if (b < a) continue;
        const int* c = &brush_.Count[static_cast<size_t>(l) * (d + 1)];
        count += c[b + 1] - c[a];
        const uint8_t* s = s_.Row(top + l) + 3 * static_cast<size_t>(left + a);
        SumRow(s, &brush_.Mask[l * rowBytes + 3 * a], &sums_[3 * a],
               3 * static_cast<size_t>(b - a + 1));
    }
    int mean[3] = {0, 0, 0};
    if (count > 0) {
        int64_t total[3] = {0, 0, 0};
        for (size_t i = 0; i < rowBytes; i += 3) {
            total[0] += sums_[i];
            total[1] += sums_[i + 1];
            total[2] += sums_[i + 2];
        }
        for (int ch = 0; ch < 3; ++ch) mean[ch] = static_cast<int>(total[ch] / count);
    }
    for (size_t i = 0; i < rowBytes; i += 3) {
        meanBytes_[i] = static_cast<uint8_t>(mean[0]);
        meanBytes_[i + 1] = static_cast<uint8_t>(mean[1]);
        meanBytes_[i + 2] = static_cast<uint8_t>(mean[2]);
    }

    // 5.7: A := the sheet's part at (x - v, y - v, x + v, y + v); for odd sizes the
    // (d - 1) square is stretched onto d; pixels from outside the sheet stay as A held them.
    const bool even = d % 2 == 0;
    for (int l = 0; l < d; ++l) {
        const int sy = top + stretch_[l];
        if (sy < 0 || sy >= h_) continue;
        const uint8_t* src = d_.Row(sy);
        uint8_t* dst = a_.Row(l);
        if (even) {
            const int from = std::max(0, -left), to = std::min(d, w_ - left);
            if (to > from)
                std::memcpy(dst + 3 * static_cast<size_t>(from),
                            src + 3 * static_cast<size_t>(left + from),
                            3 * static_cast<size_t>(to - from));
        } else if (left >= 0 && left + stretch_[d - 1] < w_) {
            const uint8_t* from = src + 3 * static_cast<size_t>(left);
            for (int k = 0; k < d; ++k) {
                const uint8_t* p = from + 3 * stretch_[k];
                dst[3 * k] = p[0];
                dst[3 * k + 1] = p[1];
                dst[3 * k + 2] = p[2];
            }
        } else {
            for (int k = 0; k < d; ++k) {
                const int sx = left + stretch_[k];
                if (sx < 0 || sx >= w_) continue;
                std::memcpy(dst + 3 * k, src + 3 * static_cast<size_t>(sx), 3);
            }
        }
    }
    // 5.8: the brush pixels of columns and rows 1 .. d - 2 take the mean colour.
    for (int l = 1; l < d - 1; ++l) {
        const int a = std::max(1, brush_.First[l]), b = std::min(d - 2, brush_.Last[l]);
        if (b < a) continue;
        const size_t at = l * rowBytes + 3 * static_cast<size_t>(a);
        BlendRow(a_.Row(l) + 3 * static_cast<size_t>(a), &brush_.Coverage[at], &brush_.Mask[at],
                 &meanBytes_[3 * a], 3 * static_cast<size_t>(b - a + 1));
    }
    // 5.9: the errors before and after over the counted brush pixels.
    uint32_t e0 = 0, e1 = 0;
    int64_t before = 0, after = 0;
    for (int l = l0; l <= l1; ++l) {
        const int a = std::max(k0, brush_.First[l]), b = std::min(k1, brush_.Last[l]);
        if (b < a) continue;
        const size_t at = 3 * static_cast<size_t>(left + a);
        ErrorsRow(s_.Row(top + l) + at, d_.Row(top + l) + at,
                  a_.Row(l) + 3 * static_cast<size_t>(a), &brush_.Mask[l * rowBytes + 3 * a], &e0,
                  &e1, 3 * static_cast<size_t>(b - a + 1));
        before += e0;
        after += e1;
        e0 = e1 = 0;
    }
    // 5.10: kept when it brings the sheet closer.
    if (after < (before / 1024) * f_) {
        const int from = std::max(0, -left), to = std::min(d, w_ - left);
        if (to > from)
            for (int l = std::max(0, -top); l < std::min(d, h_ - top); ++l)
                std::memcpy(d_.Row(top + l) + 3 * static_cast<size_t>(left + from),
                            a_.Row(l) + 3 * static_cast<size_t>(from),
                            3 * static_cast<size_t>(to - from));
        searched_ = false;
    }
}

bool StampPainter::Run() {
    ProgressSink& progress = context_.Progress;
    Host& host = context_.HostRef();
    Random& rng = context_.Rng;
    d = t2_ + 6;
    n_ = total_ / (static_cast<int64_t>(d) * d);
    // 4.
    brush_.D = d;
    brush_.K = Bitmap24(d, d);
    Canvas(brush_.K).StretchDraw({0, 0, d, d}, picture_);
    brush_.Index();
    a_ = Bitmap24(d, d);
    v = d / 2;
    StretchTables();
    int64_t i = 0;
    while (true) {
        // 5.1, 5.2
        if (d < t1_ + 5) break;
        ++i;
        if (progress.StopRequested()) return false;
        // 5.3
        int x, y;
        if (!Place(x, y)) break;
        // 5.4
        if (i >= n_) {
            d = d * 90 / 100;
            if (d < 1) throw ImageLimitError("The stroke size fell below one pixel");
            n_ = total_ / (static_cast<int64_t>(d) * d);
            brush_.K.SetSize(d, d);
            brush_.D = d;
            a_.SetSize(d, d);
            v = d / 2;
            i = 0;
            StretchTables();
        }
        // 5.5
        if (i % 500 == 0) {
            ReloadBrush(rng.Draw(360));
            progress.ProcessEvents();
            if (!host.PreviewVisible()) progress.ReportProgress(t2_ + 6 - d, t2_ + 6 - t1_, 2, 2);
        }
        PrefetchRegion(x, y);
        PrefetchNextPlace();
        TryStamp(x, y);
        // 5.11
        if (i % 10000 == 0) {
            host.RepaintResult();
            if (host.PreviewVisible() && i % 25000 == 0) {
                host.ShowInPreview(d_);
                host.PreviewProgressLine(200 - (d - t1_));
            }
            progress.ProcessEvents();
        }
    }
    return true;
}

}  // namespace

void PencilStrokes(Bitmap24& source, Bitmap24& destination, EffectContext& context,
                   const Bitmap24& brush) {
    if (&source == &destination) throw Error("The pencil strokes need a sheet of their own");
    RequirePixelLimits(source);
    RequireModestSlots(context.Slots);
    int t1 = context.Slots[0];
    const int t2 = context.Slots[1], t5 = context.Slots[2], t3 = context.Slots[3],
              t4 = context.Slots[4];
    if (t1 >= t2) t1 = t2;
    if (t1 < 0 || t2 > 1000) throw ImageLimitError("The stroke sizes must lie in 0 .. 1000");
    if (brush.Empty()) throw ImageLimitError("The pencil brush picture is empty");
    ProgressSink& progress = context.Progress;
    const int w = source.Width(), h = source.Height();

    // 1.
    EnhanceLocalContrast(source, 10, context.SourceMeanColour, progress);
    // 2.
    const int64_t f = static_cast<int64_t>(t4) * 150 / 100 + 640;
    const int q = (255 - t4) / 10;
    const int g = (t2 - t1) / 100 + 1;
    const int64_t total =
        std::min<int64_t>(2 * ((static_cast<int64_t>(w) * h / 2) * t5 / g), 5'000'000'000LL);
    // 3.
    destination = Bitmap24(w, h);
    destination.Fill(kCream);
    Bitmap24 edges(w, h);
    DrawEdgeStrokes(source, edges, 4, 20, 180, context);
    // 4, 5.
    StampPainter painter(source, destination, brush, context, t1, t2, f, total);
    painter.SetPlacementThreshold(q);
    if (w > 0 && h > 0 && !painter.Run()) {
        progress.ReportProgress(101, 100, 1, 1);
        context.State().Busy = false;
        return;
    }
    // 6.
    progress.ReportProgress(t2 + 6, t2 + 6, 2, 2);
    // 7.
    for (int y = 0; y <= h - 2; ++y) {
        uint8_t* dd = destination.Row(y);
        const uint8_t* s = source.Row(y);
        const uint8_t* e = edges.Row(y);
        for (int x = 0; x <= w - 2; ++x) {
            const size_t i = 3 * static_cast<size_t>(x);
            int sum = 0;
            for (int ch = 0; ch < 3; ++ch)
                sum += (std::abs(dd[i + ch] - s[i + ch]) + 2 * (255 - e[i + ch])) / 3;
            const int lower = sum / 3 * t3 / 300;
            for (int ch = 0; ch < 3; ++ch)
                dd[i + ch] = static_cast<uint8_t>(Clamp255(dd[i + ch] - lower));
        }
    }
    // 8.
    ChangeSaturation(destination, 10, progress);
    EnhanceLocalContrast(destination, 10, context.SourceMeanColour, progress);
    context.State().Busy = false;
}

void PencilStrokes(Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    if (!context.Stock) throw Error("No stock pictures are loaded");
    PencilStrokes(source, destination, context, context.Stock->Get(StockPicture::PencilBrush));
}

}  // namespace vm
