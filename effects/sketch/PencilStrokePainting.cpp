#include "effects/sketch/PencilStrokePainting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The same rows padded to Pad bytes (a multiple of 16, at least 3 d + 16) with zeros,
    // for whole vectors: the mask, the coverage, and the mask of the pixels that take
    // the mean colour (rows and columns 1 .. d - 2).
    size_t Pad = 0;
    std::vector<uint8_t> PaddedMask, PaddedCoverage, PaddedBlend;
    int64_t Total = 0;  // brush pixels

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
        Pad = (3 * static_cast<size_t>(D) + 31) / 16 * 16;
        PaddedMask.assign(Pad * D, 0);
        PaddedCoverage.assign(Pad * D, 0);
        PaddedBlend.assign(Pad * D, 0);
        Total = 0;
        for (int l = 0; l < D; ++l) {
            std::memcpy(&PaddedMask[l * Pad], &Mask[l * row], row);
            std::memcpy(&PaddedCoverage[l * Pad], &Coverage[l * row], row);
            if (l >= 1 && l <= D - 2)
                std::memcpy(&PaddedBlend[l * Pad + 3], &Mask[l * row + 3],
                            3 * static_cast<size_t>(D - 2));
            Total += Count[static_cast<size_t>(l) * (D + 1) + D];
        }
    }
};

// ---- where a placement can land ----------------------------------------------------

// One bit per pixel, set where the red of photograph and sheet differ by q or more, with
// the number of set bits. A placement draws until it hits a set bit: 1.5 MB for a
// 4000 x 3000 picture, where the photograph and the sheet take 36 MB each, so the draws
// that miss no longer fetch two pictures' rows from memory.
class PlacementMap {
  public:
    void Build(const Bitmap24& s, const Bitmap24& d, int q) {
        w_ = s.Width();
        h_ = s.Height();
        q_ = q;
        wordsPerRow_ = (static_cast<size_t>(w_) + 63) / 64;
        words_.assign(wordsPerRow_ * static_cast<size_t>(h_), 0);
        count_ = 0;
        for (int y = 0; y < h_; ++y) count_ += Refresh(s, d, y, 0, w_ - 1);
    }

    bool Test(int x, int y) const {
        return (words_[static_cast<size_t>(y) * wordsPerRow_ + (static_cast<unsigned>(x) >> 6)] >>
                (x & 63)) &
               1u;
    }
    int64_t Count() const { return count_; }

    // Recomputes the bits of columns left .. right of rows top .. bottom (clipped to the
    // picture) after the sheet changed there; true when any bit changed.
    bool Update(const Bitmap24& s, const Bitmap24& d, int left, int top, int right, int bottom) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, w_ - 1);
        bottom = std::min(bottom, h_ - 1);
        if (right < left || bottom < top) return false;
        bool changed = false;
        for (int y = top; y <= bottom; ++y) {
            const int64_t delta = Refresh(s, d, y, left, right);
            changed = changed || changedRow_;
            count_ += delta;
        }
        return changed;
    }

  private:
    // The bits of columns left .. right of row y from the pictures; returns how many
    // more bits are set than before and records in changedRow_ whether any changed.
    int64_t Refresh(const Bitmap24& s, const Bitmap24& d, int y, int left, int right) {
        const uint8_t* sr = s.Row(y);
        const uint8_t* dr = d.Row(y);
        uint64_t* row = &words_[static_cast<size_t>(y) * wordsPerRow_];
        int64_t delta = 0;
        changedRow_ = false;
        for (int word = left >> 6; word <= right >> 6; ++word) {
            const int from = std::max(left, word * 64), to = std::min(right, word * 64 + 63);
            const uint64_t bits = QualifyingBits(sr, dr, from, to) << (from & 63);
            const uint64_t span =
                to - from == 63 ? ~uint64_t{0} : ((uint64_t{1} << (to - from + 1)) - 1);
            const uint64_t old = row[word];
            const uint64_t now = (old & ~(span << (from & 63))) | bits;
            delta += std::popcount(now) - std::popcount(old);
            changedRow_ = changedRow_ || now != old;
            row[word] = now;
        }
        return delta;
    }

    // Bit k for pixel from + k of from .. to (at most 64 pixels): set where the reds
    // differ by q or more.
    uint64_t QualifyingBits(const uint8_t* sr, const uint8_t* dr, int from, int to) const {
        uint64_t bits = 0;
        int x = from;
#if defined(__SSE2__)
        // Sixteen pixels at a time: the byte differences of all channels compared with q
        // at once, their sign bits gathered, and the reds' bits (every third) picked out
        // four pixels at a time.
        if (q_ > 0) {
            const __m128i limit = _mm_set1_epi8(static_cast<char>(q_ - 1));
            const __m128i zero = _mm_setzero_si128();
            for (; x + 15 <= to; x += 16) {
                const size_t at = 3 * static_cast<size_t>(x);
                uint64_t mask = 0;
                for (int part = 0; part < 3; ++part) {
                    const __m128i a =
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(sr + at + 16 * part));
                    const __m128i b =
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(dr + at + 16 * part));
                    const __m128i diff = _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
                    // diff >= q where diff - (q - 1), saturated, is not zero.
                    const __m128i below = _mm_cmpeq_epi8(_mm_subs_epu8(diff, limit), zero);
                    mask |= static_cast<uint64_t>(~_mm_movemask_epi8(below) & 0xFFFF)
                            << (16 * part);
                }
                uint64_t reds = 0;
                for (int quad = 0; quad < 4; ++quad)
                    reds |= static_cast<uint64_t>(RedBitsOfFour()[(mask >> (12 * quad)) & 0xFFF])
                            << (4 * quad);
                bits |= reds << (x - from);
            }
        }
#endif
        for (; x <= to; ++x) {
            const size_t at = 3 * static_cast<size_t>(x) + 2;
            bits |= static_cast<uint64_t>(std::abs(sr[at] - dr[at]) >= q_) << (x - from);
        }
        return bits;
    }

    // For the twelve channel bits of four pixels (blue, green, red each), their four red
    // bits.
    static const std::array<uint8_t, 4096>& RedBitsOfFour() {
        static const std::array<uint8_t, 4096> table = [] {
            std::array<uint8_t, 4096> t{};
            for (int m = 0; m < 4096; ++m)
                for (int p = 0; p < 4; ++p)
                    t[m] |= static_cast<uint8_t>(((m >> (3 * p + 2)) & 1) << p);
            return t;
        }();
        return table;
    }

    int w_ = 0, h_ = 0, q_ = 0;
    size_t wordsPerRow_ = 0;
    std::vector<uint64_t> words_;
    int64_t count_ = 0;
    bool changedRow_ = false;
};

// The loop's counters between two passes: the generator, the stamp counter, the size
// and the stage's number of stamps.
struct LoopState {
    uint32_t Seed = 0;
    int64_t I = 0;
    int D = 0;
    int64_t N = 0;
};

// One pass of the stamp loop as the generator and the placement map decide it. Passes
// are planned ahead of their stamping so that the rows under their stamps are fetched
// meanwhile; a kept stamp that changes the map where a planned pass drew makes that pass
// and those after it planned again.
struct PlannedPass {
    enum Kind : uint8_t { Stamp, SizeTooSmall, NowhereToPlace } What = Stamp;
    int X = 0, Y = 0;
    int Angle = -1;  // a brush reload with this angle, or none
    bool NewStage = false;
    LoopState After;
    // The positions the placement drew, when there were few enough to keep.
    static constexpr int kKept = 6;
    int Drawn = 0;
    std::array<std::pair<int, int>, kKept> Positions;

    bool DrewIn(int left, int top, int right, int bottom) const {
        if (Drawn > kKept) return true;
        for (int k = 0; k < Drawn; ++k) {
            const auto [px, py] = Positions[k];
            if (px >= left && px <= right && py >= top && py <= bottom) return true;
        }
        return false;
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
    static constexpr int kAhead = 8;  // passes planned ahead of their stamping
    // Stamps up to this size have their rows fetched when they are planned.
    static constexpr int kFarPrefetchSize = 16;

    void ReloadBrush(int angle);
    void StretchTables();
    PlannedPass PlanPass(LoopState& state);
    void PlanAhead();
    void PlanAgainAfterChange(int left, int top, int right, int bottom);
    bool TryStamp(int x, int y);
    bool TryInnerStamp(int left, int top);
    void MakePendingA();
    uint8_t* ARow(int l) { return aRows_.data() + static_cast<size_t>(l) * aPad_; }
    void LoadA();
    void StoreA();
    void PrefetchRegion(int x, int y, int size) const;

    Bitmap24& s_;
    Bitmap24& d_;
    const Bitmap24& picture_;
    EffectContext& context_;
    int t1_, t2_;
    int64_t f_, total_;
    int w_, h_;
    int q_ = 0;
    int d = 0, v = 0;
    Brush brush_;
    // A as the definition keeps it from stamp to stamp lives in aRows_ (rows padded like
    // the brush's); the picture a_ takes it only while a stage change or brush reload
    // works on it.
    Bitmap24 a_;
    std::vector<uint8_t> aRows_;
    size_t aPad_ = 0;
    // A stamp away from the borders whose A is still to be made from the sheet.
    bool pendingA_ = false;
    int pendingLeft_ = 0, pendingTop_ = 0;
    int pendingMean_[3] = {0, 0, 0};
    std::vector<int> stretch_;  // for odd sizes: offset i of A reads offset stretch_[i] of D
    std::vector<uint32_t> sums_;
    std::vector<uint8_t> meanBytes_;
    PlacementMap map_;
    // The planned passes: ring_[(first_ + k) % kAhead] for k < planned_; planner_ is the
    // loop's state after the last of them, done_ set once a pass ends the loop.
    std::array<PlannedPass, kAhead> ring_;
    int first_ = 0, planned_ = 0;
    LoopState executed_, planner_;
    bool plannerDone_ = false;

  public:
    void SetPlacementThreshold(int q) { q_ = q; }
};

void StampPainter::StretchTables() {
    stretch_.resize(d);
    for (int i = 0; i < d; ++i) stretch_[i] = d % 2 == 0 ? i : StretchIndex(i, 2 * v, d);
    // The odd sizes' rows are copied as their first pixel and one run from there.
    for (int i = 2; i < d; ++i)
        if (stretch_[i] != stretch_[1] + (i - 1))
            throw Error("The stamp stretch is not one run after its first pixel");
    sums_.assign(3 * static_cast<size_t>(d), 0);
    meanBytes_.assign(3 * static_cast<size_t>(d), 0);
}

// A into the picture a_ and back, around the steps that work on a_ itself.
void StampPainter::StoreA() {
#if defined(__SSE2__)
    MakePendingA();
#endif
    for (int l = 0; l < a_.Height(); ++l) std::memcpy(a_.Row(l), ARow(l), a_.Stride());
}
void StampPainter::LoadA() {
    aPad_ = (a_.Stride() + 31) / 16 * 16;
    aRows_.assign(aPad_ * a_.Height(), 255);
    for (int l = 0; l < a_.Height(); ++l) std::memcpy(ARow(l), a_.Row(l), a_.Stride());
}

void StampPainter::ReloadBrush(int angle) {
    StoreA();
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
    LoadA();
    brush_.Index();
}

// Steps 5.1 and 5.3 to 5.5 of one pass from `state`, as far as they draw and decide:
// the placement search draws until it hits a pixel of the map, and when no pixel
// qualifies it makes the million failed draws after which the stamping ends.
PlannedPass StampPainter::PlanPass(LoopState& state) {
    PlannedPass pass;
    if (state.D < t1_ + 5) {
        pass.What = PlannedPass::SizeTooSmall;
        pass.After = state;
        return pass;
    }
    ++state.I;
    uint32_t seed = state.Seed;
    auto draw = [&seed](int n) {
        seed = seed * Random::kMultiplier + 1u;
        return DrawFromState(seed, n);
    };
    if (map_.Count() == 0) {
        for (int64_t k = 0; k < kPlacementSearchAfter; ++k) {
            draw(w_);
            draw(h_);
        }
        pass.What = PlannedPass::NowhereToPlace;
        pass.Drawn = PlannedPass::kKept + 1;
        state.Seed = seed;
        pass.After = state;
        return pass;
    }
    int x, y;
    do {
        x = draw(w_);
        y = draw(h_);
        if (pass.Drawn < PlannedPass::kKept) pass.Positions[pass.Drawn] = {x, y};
        if (pass.Drawn <= PlannedPass::kKept) ++pass.Drawn;
    } while (!map_.Test(x, y));
    pass.X = x;
    pass.Y = y;
    if (state.I >= state.N) {
        state.D = state.D * 90 / 100;
        if (state.D < 1) throw ImageLimitError("The stroke size fell below one pixel");
        state.N = total_ / (static_cast<int64_t>(state.D) * state.D);
        state.I = 0;
        pass.NewStage = true;
    }
    if (state.I % 500 == 0) pass.Angle = draw(360);
    state.Seed = seed;
    pass.After = state;
    return pass;
}

// Fills the ring of planned passes, fetching the rows under each new pass's stamp.
void StampPainter::PlanAhead() {
    while (planned_ < kAhead && !plannerDone_) {
        PlannedPass& pass = ring_[(first_ + planned_) % kAhead];
        pass = PlanPass(planner_);
        ++planned_;
        if (pass.What != PlannedPass::Stamp)
            plannerDone_ = true;
        else if (pass.After.D <= kFarPrefetchSize)
            PrefetchRegion(pass.X, pass.Y, pass.After.D);
    }
}

// The sheet changed the map within the rectangle: the first planned pass that drew
// there, and those after it, are planned again.
void StampPainter::PlanAgainAfterChange(int left, int top, int right, int bottom) {
    for (int k = 0; k < planned_; ++k) {
        if (!ring_[(first_ + k) % kAhead].DrewIn(left, top, right, bottom)) continue;
        planner_ = k == 0 ? executed_ : ring_[(first_ + k - 1) % kAhead].After;
        planned_ = k;
        plannerDone_ = false;
        return;
    }
}

// The rows of photograph and sheet under a stamp of the given size at (x, y), all asked
// for at once so that their fetches overlap instead of coming one row after another.
void StampPainter::PrefetchRegion(int x, int y, int size) const {
    const int half = size / 2;
    const int from = std::max(0, x - half), to = std::min(w_ - 1, x - half + size - 1);
    const int top = std::max(0, y - half), bottom = std::min(h_ - 1, y - half + size - 1);
    if (to < from) return;
    const size_t first = 3 * static_cast<size_t>(from), last = 3 * static_cast<size_t>(to) + 2;
    const size_t step = size <= 48 ? 64 : last + 1;  // large stamps: the row starts only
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

#if defined(__SSE2__)
namespace {

inline __m128i AbsDiff(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}

// The byte lanes of channel c (0 blue, 1 green, 2 red) in a vector that starts at byte
// 16 phase of a row: phases repeat every three vectors.
struct ChannelLanes {
    __m128i Lanes[3][3];
    ChannelLanes() {
        for (int phase = 0; phase < 3; ++phase)
            for (int c = 0; c < 3; ++c) {
                alignas(16) uint8_t bytes[16];
                for (int j = 0; j < 16; ++j) bytes[j] = (16 * phase + j) % 3 == c ? 0xFF : 0;
                Lanes[phase][c] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
            }
    }
};

}  // namespace

namespace {

inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The three vectors of a row's bytes b, g, r, b, g, r, ... starting at phases 0, 16, 32.
void ChannelPattern(const int value[3], __m128i out[3]) {
    alignas(16) uint8_t bytes[48];
    for (int j = 0; j < 48; j += 3) {
        bytes[j] = static_cast<uint8_t>(value[0]);
        bytes[j + 1] = static_cast<uint8_t>(value[1]);
        bytes[j + 2] = static_cast<uint8_t>(value[2]);
    }
    for (int phase = 0; phase < 3; ++phase)
        out[phase] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * phase));
}

// (a c + (255 - c) mean) div 256 where blend is set, a elsewhere, in sixteen-bit lanes
// (no sum above 255 x 255).
inline __m128i MixMean(__m128i a, __m128i c, __m128i blend, __m128i mean) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    auto half = [&](__m128i a16, __m128i c16, __m128i m16) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, c16),
                                            _mm_mullo_epi16(_mm_sub_epi16(full, c16), m16)),
                              8);
    };
    const __m128i mixed = _mm_packus_epi16(
        half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(mean, zero)),
        half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(c, zero),
             _mm_unpackhi_epi8(mean, zero)));
    return _mm_or_si128(_mm_and_si128(blend, mixed), _mm_andnot_si128(blend, a));
}

}  // namespace

// Steps 5.6 to 5.10 for a stamp whose every pixel lies in columns 1 .. W - 2 and rows
// 1 .. H - 2: all brush pixels count and every pixel of A comes from the sheet, so each
// row is whole vectors over the padded brush rows (the bytes read past a row's end lie
// in the pictures and are masked off). The same sums as row by row. The error after is
// summed from the sheet's rows as A would hold them, row by row until it reaches the
// bound of acceptance; A itself is made only when the stamp is kept, or later when a
// stamp at the borders or a reload needs what this stamp left in it (the sheet does not
// change before: only a kept stamp changes it).
bool StampPainter::TryInnerStamp(int left, int top) {
    static const ChannelLanes lanes;
    const size_t pad = brush_.Pad;
    const size_t at = 3 * static_cast<size_t>(left);
    const __m128i zero = _mm_setzero_si128();
    auto vectorsOf = [this](int l, int& from, int& to) {
        from = 3 * brush_.First[l] / 16;
        to = (3 * brush_.Last[l] + 2) / 16;
        return brush_.First[l] <= brush_.Last[l];
    };
    auto total = [](__m128i v) {
        return static_cast<int64_t>(_mm_cvtsi128_si64(v)) +
               static_cast<int64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
    };
    // 5.6 and the error before, in one pass over photograph and sheet.
    __m128i sum[3] = {zero, zero, zero}, before = zero;
    for (int l = 0; l < d; ++l) {
        int from, to;
        if (!vectorsOf(l, from, to)) continue;
        const uint8_t* sp = s_.Row(top + l) + at;
        const uint8_t* dp = d_.Row(top + l) + at;
        const uint8_t* mp = &brush_.PaddedMask[l * pad];
        for (int k = from; k <= to; ++k) {
            const __m128i sv = Load(sp + 16 * k), m = Load(mp + 16 * k);
            const __m128i masked = _mm_and_si128(sv, m);
            const __m128i* ch = lanes.Lanes[k % 3];
            for (int c = 0; c < 3; ++c)
                sum[c] = _mm_add_epi64(sum[c], _mm_sad_epu8(_mm_and_si128(masked, ch[c]), zero));
            before = _mm_add_epi64(
                before, _mm_sad_epu8(_mm_and_si128(AbsDiff(sv, Load(dp + 16 * k)), m), zero));
        }
    }
    int mean[3] = {0, 0, 0};
    if (brush_.Total > 0)
        for (int c = 0; c < 3; ++c) mean[c] = static_cast<int>(total(sum[c]) / brush_.Total);
    __m128i meanLanes[3];
    ChannelPattern(mean, meanLanes);
    // 5.9 and 5.10: A's row l is the sheet's row top + stretch_[l] from column left, for
    // odd sizes with its first pixel repeated (StretchTables).
    const int64_t bound = (total(before) / 1024) * f_;
    const bool even = d % 2 == 0;
    const __m128i firstPixel = _mm_setr_epi8(-1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    __m128i after = zero;
    bool kept = bound > 0;
    for (int l = 0; l < d && kept; ++l) {
        int from, to;
        if (!vectorsOf(l, from, to)) continue;
        const uint8_t* sp = s_.Row(top + l) + at;
        const uint8_t* src = d_.Row(top + stretch_[l]) + at;
        const uint8_t* mp = &brush_.PaddedMask[l * pad];
        const uint8_t* cp = &brush_.PaddedCoverage[l * pad];
        const uint8_t* bp = &brush_.PaddedBlend[l * pad];
        const bool mixes = l >= 1 && l <= d - 2;
        for (int k = from; k <= to; ++k) {
            __m128i a;
            if (even) {
                a = Load(src + 16 * k);
            } else {
                a = Load(src + 16 * k - 3);
                if (k == 0)
                    a = _mm_or_si128(_mm_and_si128(firstPixel, Load(src)),
                                     _mm_andnot_si128(firstPixel, a));
            }
            if (mixes) a = MixMean(a, Load(cp + 16 * k), Load(bp + 16 * k), meanLanes[k % 3]);
            after = _mm_add_epi64(
                after, _mm_sad_epu8(_mm_and_si128(AbsDiff(Load(sp + 16 * k), a), Load(mp + 16 * k)),
                                    zero));
        }
        if (total(after) >= bound) kept = false;
    }
    pendingA_ = true;
    pendingLeft_ = left;
    pendingTop_ = top;
    std::copy(mean, mean + 3, pendingMean_);
    if (!kept) return false;
    MakePendingA();
    const size_t rowBytes = 3 * static_cast<size_t>(d);
    for (int l = 0; l < d; ++l) std::memcpy(d_.Row(top + l) + at, ARow(l), rowBytes);
    return true;
}

// 5.7 and 5.8 of the last stamp away from the borders, into A.
void StampPainter::MakePendingA() {
    if (!pendingA_) return;
    pendingA_ = false;
    const int left = pendingLeft_, top = pendingTop_;
    const size_t pad = brush_.Pad;
    const size_t at = 3 * static_cast<size_t>(left);
    __m128i meanLanes[3];
    ChannelPattern(pendingMean_, meanLanes);
    const bool even = d % 2 == 0;
    const size_t rowBytes = 3 * static_cast<size_t>(d);
    for (int l = 0; l < d; ++l) {
        const uint8_t* src = d_.Row(top + stretch_[l]) + at;
        uint8_t* dst = ARow(l);
        size_t skip = 0;
        if (!even) {
            std::memcpy(dst, src, 3);
            dst += 3;
            skip = 3;
        }
        for (size_t k = 0; k + skip < rowBytes; k += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), Load(src + k));
    }
    for (int l = 1; l < d - 1; ++l) {
        if (brush_.First[l] > brush_.Last[l]) continue;
        const int from = 3 * brush_.First[l] / 16, to = (3 * brush_.Last[l] + 2) / 16;
        uint8_t* ap = ARow(l);
        const uint8_t* cp = &brush_.PaddedCoverage[l * pad];
        const uint8_t* bp = &brush_.PaddedBlend[l * pad];
        for (int k = from; k <= to; ++k)
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(ap + 16 * k),
                MixMean(Load(ap + 16 * k), Load(cp + 16 * k), Load(bp + 16 * k), meanLanes[k % 3]));
    }
}
#endif

// Steps 5.6 to 5.10 at (x, y); true when the stamp is kept.
bool StampPainter::TryStamp(int x, int y) {
    const int left = x - v, top = y - v;
#if defined(__SSE2__)
    if (left >= 1 && top >= 1 && left + d - 1 <= w_ - 2 && top + d - 1 <= h_ - 2)
        return TryInnerStamp(left, top);
    MakePendingA();
#endif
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
        uint8_t* dst = ARow(l);
        if (even) {
            const int from = std::max(0, -left), to = std::min(d, w_ - left);
            if (to > from)
                std::memcpy(dst + 3 * static_cast<size_t>(from),
                            src + 3 * static_cast<size_t>(left + from),
                            3 * static_cast<size_t>(to - from));
        } else if (d > 1 && left >= 0 && left + stretch_[d - 1] < w_) {
            // The stretch of d - 1 pixels onto d repeats the first and is one to one after
            // it (StretchTables): the first pixel, then the rest as one run.
            const uint8_t* from = src + 3 * static_cast<size_t>(left);
            std::memcpy(dst, from, 3);
            std::memcpy(dst + 3, from + 3 * static_cast<size_t>(stretch_[1]),
                        3 * static_cast<size_t>(d - 1));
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
        BlendRow(ARow(l) + 3 * static_cast<size_t>(a), &brush_.Coverage[at], &brush_.Mask[at],
                 &meanBytes_[3 * a], 3 * static_cast<size_t>(b - a + 1));
    }
    // 5.9: the errors before and after over the counted brush pixels.
    uint32_t e0 = 0, e1 = 0;
    int64_t before = 0, after = 0;
    for (int l = l0; l <= l1; ++l) {
        const int a = std::max(k0, brush_.First[l]), b = std::min(k1, brush_.Last[l]);
        if (b < a) continue;
        const size_t at = 3 * static_cast<size_t>(left + a);
        ErrorsRow(s_.Row(top + l) + at, d_.Row(top + l) + at, ARow(l) + 3 * static_cast<size_t>(a),
                  &brush_.Mask[l * rowBytes + 3 * a], &e0, &e1, 3 * static_cast<size_t>(b - a + 1));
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
                            ARow(l) + 3 * static_cast<size_t>(from),
                            3 * static_cast<size_t>(to - from));
        return true;
    }
    return false;
}

bool StampPainter::Run() {
    ProgressSink& progress = context_.Progress;
    Host& host = context_.HostRef();
    Random& rng = context_.Rng;
    d = t2_ + 6;
    // 4.
    brush_.D = d;
    brush_.K = Bitmap24(d, d);
    Canvas(brush_.K).StretchDraw({0, 0, d, d}, picture_);
    brush_.Index();
    a_ = Bitmap24(d, d);
    LoadA();
    v = d / 2;
    StretchTables();
    map_.Build(s_, d_, q_);
    executed_ = LoopState{rng.Seed(), 0, d, total_ / (static_cast<int64_t>(d) * d)};
    planner_ = executed_;
    // 5.
    while (true) {
        PlanAhead();
        const PlannedPass pass = ring_[first_];
        // 5.1
        if (pass.What == PlannedPass::SizeTooSmall) break;
        // 5.2
        if (progress.StopRequested()) return false;
        first_ = (first_ + 1) % kAhead;
        --planned_;
        executed_ = pass.After;
        rng.SetSeed(pass.After.Seed);
        // 5.3
        if (pass.What == PlannedPass::NowhereToPlace) break;
        // 5.4
        if (pass.NewStage) {
            StoreA();
            d = pass.After.D;
            brush_.K.SetSize(d, d);
            brush_.D = d;
            a_.SetSize(d, d);
            LoadA();
            v = d / 2;
            StretchTables();
        }
        // 5.5
        const int64_t i = pass.After.I;
        if (pass.Angle >= 0) {
            ReloadBrush(pass.Angle);
            progress.ProcessEvents();
            if (!host.PreviewVisible()) progress.ReportProgress(t2_ + 6 - d, t2_ + 6 - t1_, 2, 2);
        }
        // 5.6 - 5.10; the rows of larger stamps are fetched one pass ahead only, where
        // they cannot push the ones in use out of the cache.
        if (planned_ > 0 && ring_[first_].What == PlannedPass::Stamp &&
            ring_[first_].After.D > kFarPrefetchSize)
            PrefetchRegion(ring_[first_].X, ring_[first_].Y, ring_[first_].After.D);
        if (TryStamp(pass.X, pass.Y) &&
            map_.Update(s_, d_, pass.X - v, pass.Y - v, pass.X - v + d - 1, pass.Y - v + d - 1))
            PlanAgainAfterChange(pass.X - v, pass.Y - v, pass.X - v + d - 1, pass.Y - v + d - 1);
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
