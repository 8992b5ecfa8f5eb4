#include "effects/paint/BrushStrokes.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/StockPictures.h"
#include "effects/paint/ExpressiveStrokes.h"

namespace vm {

namespace {

// A tip pixel whose red value is below this is ink.
constexpr int kInkBelow = 250;
// The first phase counts a draw as a stroke when Random(100) is below this.
constexpr int kFirstPhaseChance = 16;
// The first phase widens the keep test by starting the old difference here.
constexpr int64_t kFirstPhaseStart = 300000;
// Stock tips: 38 of the 40 tiles of the sheet take part in the tip changes.
constexpr int kTipChoices = 38;
constexpr int kTipColumns = 5;
// Events every this many counted strokes; the preview every this many.
constexpr int kEventsEvery = 2000;
constexpr int kPreviewEvery = 25000;
// Recent positions known to qualify, checked before the whole picture is searched.
constexpr size_t kWitnesses = 64;

Bitmap24 StockTip(const EffectContext& context, int column, int row) {
    const StockPictures& stock = context.Stock ? *context.Stock : StockPictures::Shared();
    return CutTile(stock.Get(StockPicture::Form1ImageList2), column * kBrushTipSide,
                   row * kBrushTipSide, kBrushTipSide, kBrushTipSide);
}

// ---- 16-byte pieces of interleaved rows ---------------------------------------------
// A tip row of `size` pixels is 3 x size bytes cut into 16-byte chunks; chunk c starts
// at channel phase c mod 3 (byte i of the chunk is channel (c + i) mod 3: blue, green,
// red). Loads and stores go through offsets into a buffer so that a chunk reaching
// past either end of a picture never touches memory outside it.

inline __m128i Load(const uint8_t* base, ptrdiff_t size, ptrdiff_t off) {
    if (off >= 0 && off + 16 <= size)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + off));
    alignas(16) uint8_t b[16] = {};
    for (int i = 0; i < 16; ++i)
        if (off + i >= 0 && off + i < size) b[i] = base[off + i];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(b));
}

inline void Store(uint8_t* base, ptrdiff_t size, ptrdiff_t off, __m128i v) {
    if (off >= 0 && off + 16 <= size) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(base + off), v);
        return;
    }
    alignas(16) uint8_t b[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(b), v);
    for (int i = 0; i < 16; ++i)
        if (off + i >= 0 && off + i < size) base[off + i] = b[i];
}

// A vector of 16 bytes that standard containers can hold.
struct Bytes16 {
    __m128i v;
};

inline uint64_t Total(__m128i sums) {
    return static_cast<uint64_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

__m128i BytesWhere(int phase, bool (*keep)(int channel)) {
    alignas(16) uint8_t b[16];
    for (int i = 0; i < 16; ++i) b[i] = keep((phase + i) % 3) ? 0xFF : 0;
    return _mm_load_si128(reinterpret_cast<const __m128i*>(b));
}

// (v x a + (255 - a) x m) >> 8 per byte where `where` is set, v elsewhere.
inline __m128i Blend(__m128i v, __m128i a, __m128i m, __m128i where) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i vl = _mm_unpacklo_epi8(v, zero), vh = _mm_unpackhi_epi8(v, zero);
    const __m128i al = _mm_unpacklo_epi8(a, zero), ah = _mm_unpackhi_epi8(a, zero);
    const __m128i ml = _mm_unpacklo_epi8(m, zero), mh = _mm_unpackhi_epi8(m, zero);
    const __m128i rl = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(vl, al), _mm_mullo_epi16(_mm_sub_epi16(full, al), ml)), 8);
    const __m128i rh = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(vh, ah), _mm_mullo_epi16(_mm_sub_epi16(full, ah), mh)), 8);
    const __m128i blended = _mm_packus_epi16(rl, rh);
    return _mm_or_si128(_mm_and_si128(where, blended), _mm_andnot_si128(where, v));
}

// The current tip K, as the stroke sums read it.
struct Tip {
    int size = 0, half = 0, chunks = 0;
    bool odd = false;
    std::vector<uint8_t> red;                          // size x size
    std::vector<Bytes16> ink, value;                   // per row and chunk
    std::vector<int> firstChunk, lastChunk;            // per row; first > last without ink
    std::vector<int> rowCount;                         // per row: its ink pixels
    std::vector<Bytes16> interiorColumns, oldColumns;  // per chunk

    void Build(const Bitmap24& k) {
        size = k.Width();
        half = size / 2;
        odd = size % 2 == 1;
        chunks = (3 * size + 15) / 16;
        red.assign(static_cast<size_t>(size) * size, 255);
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i)
                red[static_cast<size_t>(j) * size + i] = k.Row(j)[3 * i + 2];
        const size_t n = static_cast<size_t>(size) * static_cast<size_t>(chunks);
        ink.assign(n, Bytes16{_mm_setzero_si128()});
        value.assign(n, Bytes16{_mm_setzero_si128()});
        firstChunk.assign(static_cast<size_t>(size), chunks);
        lastChunk.assign(static_cast<size_t>(size), -1);
        rowCount.assign(static_cast<size_t>(size), 0);
        interiorColumns.assign(static_cast<size_t>(chunks), Bytes16{_mm_setzero_si128()});
        oldColumns.assign(static_cast<size_t>(chunks), Bytes16{_mm_setzero_si128()});
        for (int c = 0; c < chunks; ++c) {
            alignas(16) uint8_t inner[16], olds[16];
            for (int b = 0; b < 16; ++b) {
                const int i = (16 * c + b) / 3;
                inner[b] = i >= 1 && i <= size - 2 ? 0xFF : 0;
                olds[b] = i < 2 * half ? 0xFF : 0;
            }
            interiorColumns[c].v = _mm_load_si128(reinterpret_cast<const __m128i*>(inner));
            oldColumns[c].v = _mm_load_si128(reinterpret_cast<const __m128i*>(olds));
        }
        for (int j = 0; j < size; ++j)
            for (int c = 0; c < chunks; ++c) {
                alignas(16) uint8_t mask[16] = {}, val[16] = {};
                bool any = false;
                for (int b = 0; b < 16; ++b) {
                    const int i = (16 * c + b) / 3;
                    if (i >= size) break;
                    const uint8_t a = red[static_cast<size_t>(j) * size + i];
                    if (a >= kInkBelow) continue;
                    mask[b] = 0xFF;
                    val[b] = a;
                    any = true;
                    if ((16 * c + b) % 3 == 0) ++rowCount[static_cast<size_t>(j)];
                }
                const size_t q = static_cast<size_t>(j) * chunks + c;
                ink[q].v = _mm_load_si128(reinterpret_cast<const __m128i*>(mask));
                value[q].v = _mm_load_si128(reinterpret_cast<const __m128i*>(val));
                if (any) {
                    firstChunk[j] = std::min(firstChunk[j], c);
                    lastChunk[j] = c;
                }
            }
    }
};

// Where the last stroke left the scratch image T, when it was not written out: a
// stroke whose square lies inside the picture leaves T as a function of the output
// (its square if the stroke was drawn, else the square's copy with the tip painted
// in), so T is rebuilt only when a stroke at the border, a tip change or a size
// change needs its pixels.
struct PendingScratch {
    bool pending = false;
    bool drawn = false;
    int left = 0, top = 0;
    int mean[3] = {0, 0, 0};  // red, green, blue
    // The part of T the stroke copied from the output (columns i0..i1 - 1, rows j0..j1 -
    // 1); the rest of T was brought up to date when the stroke was made.
    int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
};

class StrokePainter {
  public:
    StrokePainter(Bitmap24& source, Bitmap24& output, int lo, int hi, int amount, int edge,
                  int precision, EffectContext& context, const RandomStrokesOptions& options)
        : s_(source),
          d_(output),
          context_(context),
          options_(options),
          progress_(context.Progress),
          host_(context.HostRef()),
          state_(context.State()),
          rng_(context.Rng),
          lo_(lo),
          hi_(hi),
          amount_(amount),
          edge_(edge),
          precision_(precision) {}

    void Run();

  private:
    int StretchOffset(int i) const { return StretchIndex(i, 2 * tip_.half, tip_.size); }
    void BuildMasks();
    void ChooseMeanPattern(const int mean[3], __m128i pattern[3]) const;
    void Position(int& x, int& y);
    bool Qualifies(int x, int y) const {
        return std::abs(s_.Row(y)[3 * x + 2] - d_.Row(y)[3 * x + 2]) >= theta_;
    }
    bool AnyQualifiesIn(int left, int top, int width, int height);
    void SetUpClip(int left, int top);
    void MeanAndOld(int left, int top, int mean[3], int64_t& old);
    template <bool Clipped, bool OddTip>
    void MeanAndOldRows(int left, int top, int mean[3], int64_t& old);
    int64_t NewDifference(int left, int top, const __m128i pattern[3], int64_t limit,
                          bool virtualScratch);
    void BlendRows(uint8_t* base, ptrdiff_t bytes, ptrdiff_t rowStart, size_t stride,
                   const __m128i pattern[3], int j, const Bytes16* columns = nullptr) const;
    void ColumnMask(int from, int to, std::vector<Bytes16>& mask) const;
    void MaterialiseScratch();
    void PaintScratchOutside(int left, int top, const __m128i pattern[3], const PendingScratch& in);
    void DrawVirtualClipped(int left, int top, const __m128i pattern[3], const PendingScratch& in);
    void CopyIntoScratch(int left, int top);
    void DrawScratch(int left, int top);
    void DrawVirtual(int left, int top, const __m128i pattern[3]);
    void NewTip();
    void EdgePass();

    Bitmap24& s_;
    Bitmap24& d_;
    EffectContext& context_;
    const RandomStrokesOptions options_;
    ProgressSink& progress_;
    Host& host_;
    RunState& state_;
    Random& rng_;
    const int lo_, hi_, amount_, edge_, precision_;

    int w_ = 0, h_ = 0, theta_ = 0;
    int maxS_ = 0, minS_ = 0, size_ = 0;
    Bitmap24 e_, k_, t_, brushImage_;
    Tip tip_;
    PendingScratch scratch_;
    // The columns of a tip row whose positions lie within 1..W - 2: per chunk.
    std::vector<Bytes16> clip_;
    // Column masks of the scratch rectangles: this stroke's columns inside the output,
    // the others, the pending stroke's, and the pending stroke's among the others.
    std::vector<Bytes16> inColumns_, outColumns_, pendingColumns_, pendingOutColumns_;
    bool clipAll_ = true;
    int rowFrom_ = 0, rowTo_ = -1;  // tip rows whose positions lie within 1..H - 2
    __m128i channel_[3][3];         // [phase][c]
    __m128i ones_[3];               // [phase]: 1 on the red bytes
    std::vector<std::pair<int, int>> witnesses_;
    size_t nextWitness_ = 0;
    bool knownNone_ = false;
};

void StrokePainter::BuildMasks() {
    for (int phase = 0; phase < 3; ++phase) {
        channel_[phase][0] = BytesWhere(phase, [](int c) { return c == 0; });
        channel_[phase][1] = BytesWhere(phase, [](int c) { return c == 1; });
        channel_[phase][2] = BytesWhere(phase, [](int c) { return c == 2; });
        ones_[phase] = _mm_and_si128(channel_[phase][2], _mm_set1_epi8(1));
    }
}

// mean holds red, green, blue; the pattern of phase p has the mean of channel
// (p + i) mod 3 in byte i.
void StrokePainter::ChooseMeanPattern(const int mean[3], __m128i pattern[3]) const {
    const uint8_t bgr[3] = {static_cast<uint8_t>(mean[2]), static_cast<uint8_t>(mean[1]),
                            static_cast<uint8_t>(mean[0])};
    for (int phase = 0; phase < 3; ++phase) {
        alignas(16) uint8_t b[16];
        for (int i = 0; i < 16; ++i) b[i] = bgr[(phase + i) % 3];
        pattern[phase] = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
    }
}

bool StrokePainter::AnyQualifiesIn(int left, int top, int width, int height) {
    for (int y = std::max(top, 0); y < std::min(top + height, h_); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, w_); ++x)
            if (Qualifies(x, y)) {
                witnesses_.push_back({x, y});
                return true;
            }
    return false;
}

// Step 3: draws until the red channels of source and output differ by theta or more
// at the position; when no position in the picture qualifies, the first pair stands.
// Whether one qualifies is known from recent positions that did, or else from a look
// at the whole picture, which stays valid until a stroke is drawn.
void StrokePainter::Position(int& x, int& y) {
    x = rng_.Draw(w_);
    y = rng_.Draw(h_);
    if (theta_ <= 0 || Qualifies(x, y) || knownNone_) return;
    bool any = false;
    for (auto [wx, wy] : witnesses_)
        if (Qualifies(wx, wy)) {
            any = true;
            break;
        }
    if (!any) {
        witnesses_.clear();
        any = AnyQualifiesIn(0, 0, w_, h_);
        if (!any) {
            knownNone_ = true;
            return;
        }
    }
    do {
        x = rng_.Draw(w_);
        y = rng_.Draw(h_);
    } while (!Qualifies(x, y));
    if (witnesses_.size() < kWitnesses)
        witnesses_.push_back({x, y});
    else
        witnesses_[nextWitness_++ % kWitnesses] = {x, y};
}

// The tip columns and rows whose positions (left + i, top + j) lie within 1..W - 2 and
// 1..H - 2, the range the sums count.
void StrokePainter::SetUpClip(int left, int top) {
    const int size = tip_.size;
    const int i0 = std::max(0, 1 - left), i1 = std::min(size - 1, w_ - 2 - left);
    rowFrom_ = std::max(0, 1 - top);
    rowTo_ = std::min(size - 1, h_ - 2 - top);
    clipAll_ = i0 == 0 && i1 == size - 1;
    if (clipAll_) return;
    clip_.resize(static_cast<size_t>(tip_.chunks));
    for (int c = 0; c < tip_.chunks; ++c) {
        alignas(16) uint8_t b[16];
        for (int k = 0; k < 16; ++k) {
            const int i = (16 * c + k) / 3;
            b[k] = i >= i0 && i <= i1 ? 0xFF : 0;
        }
        clip_[static_cast<size_t>(c)].v = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
    }
}

// Steps 6 and 9 in one walk over the source: the mean source colour under the ink
// and the sum of the differences between source and output under the ink (the last
// column and row of an odd tip left out of the second).
void StrokePainter::MeanAndOld(int left, int top, int mean[3], int64_t& old) {
    if (clipAll_) {
        if (tip_.odd)
            MeanAndOldRows<false, true>(left, top, mean, old);
        else
            MeanAndOldRows<false, false>(left, top, mean, old);
    } else {
        MeanAndOldRows<true, true>(left, top, mean, old);
    }
}

// Clipped: some columns fall outside 1..W - 2. OddTip: the second sum leaves the tip's
// last column out. The three channel sums take the sum of all bytes and two channels.
template <bool Clipped, bool OddTip>
void StrokePainter::MeanAndOldRows(int left, int top, int mean[3], int64_t& old) {
    const ptrdiff_t stride = static_cast<ptrdiff_t>(s_.Stride());
    const ptrdiff_t bytes = static_cast<ptrdiff_t>(s_.ByteCount());
    const uint8_t* s = s_.Data();
    const uint8_t* d = d_.Data();
    const __m128i zero = _mm_setzero_si128();
    __m128i all = zero, blue = zero, green = zero, count = zero, diff = zero;
    uint64_t rowsCount = 0;
    const int oldRows = 2 * tip_.half;
    for (int j = rowFrom_; j <= rowTo_; ++j) {
        const ptrdiff_t row = (top + j) * stride + 3 * static_cast<ptrdiff_t>(left);
        const Bytes16* ink = tip_.ink.data() + static_cast<size_t>(j) * tip_.chunks;
        const bool oldRow = j < oldRows;
        if (!Clipped) rowsCount += tip_.rowCount[static_cast<size_t>(j)];
        for (int c = tip_.firstChunk[j], phase = c % 3; c <= tip_.lastChunk[j];
             ++c, phase = phase == 2 ? 0 : phase + 1) {
            __m128i mask = ink[c].v;
            if (Clipped) {
                mask = _mm_and_si128(mask, clip_[static_cast<size_t>(c)].v);
                count = _mm_add_epi64(count, _mm_sad_epu8(_mm_and_si128(mask, ones_[phase]), zero));
            }
            const ptrdiff_t off = row + 16 * c;
            const __m128i sv = _mm_and_si128(Load(s, bytes, off), mask);
            all = _mm_add_epi64(all, _mm_sad_epu8(sv, zero));
            blue = _mm_add_epi64(blue, _mm_sad_epu8(_mm_and_si128(sv, channel_[phase][0]), zero));
            green = _mm_add_epi64(green, _mm_sad_epu8(_mm_and_si128(sv, channel_[phase][1]), zero));
            if (!oldRow) continue;
            if (OddTip) {
                const __m128i om = _mm_and_si128(mask, tip_.oldColumns[static_cast<size_t>(c)].v);
                diff = _mm_add_epi64(diff, _mm_sad_epu8(_mm_and_si128(sv, om),
                                                        _mm_and_si128(Load(d, bytes, off), om)));
            } else {
                diff =
                    _mm_add_epi64(diff, _mm_sad_epu8(sv, _mm_and_si128(Load(d, bytes, off), mask)));
            }
        }
    }
    const uint64_t n = Clipped ? Total(count) : rowsCount;
    const uint64_t b = Total(blue), g = Total(green), r = Total(all) - b - g;
    mean[0] = n ? static_cast<int>(r / n) : 0;
    mean[1] = n ? static_cast<int>(g / n) : 0;
    mean[2] = n ? static_cast<int>(b / n) : 0;
    old += static_cast<int64_t>(Total(diff));
}

// Step 10: the sum of the differences between the source and T under the ink, stopped
// once it reaches the limit (a stroke is drawn only below it). With a virtual scratch
// T is the output's square (shifted by a pixel for an odd tip) with the tip painted in.
int64_t StrokePainter::NewDifference(int left, int top, const __m128i pattern[3], int64_t limit,
                                     bool virtualScratch) {
    const ptrdiff_t stride = static_cast<ptrdiff_t>(s_.Stride());
    const ptrdiff_t bytes = static_cast<ptrdiff_t>(s_.ByteCount());
    const uint8_t* s = s_.Data();
    const uint8_t* t = virtualScratch ? d_.Data() : t_.Data();
    const ptrdiff_t tBytes = virtualScratch ? bytes : static_cast<ptrdiff_t>(t_.ByteCount());
    const ptrdiff_t tStride = virtualScratch ? stride : static_cast<ptrdiff_t>(t_.Stride());
    const int size = tip_.size;
    const int shift = virtualScratch && tip_.odd ? 1 : 0;
    const __m128i none = _mm_setzero_si128();
    int64_t total = 0;
    for (int j = rowFrom_; j <= rowTo_; ++j) {
        const ptrdiff_t srow = (top + j) * stride + 3 * static_cast<ptrdiff_t>(left);
        const ptrdiff_t trow = virtualScratch ? (top + StretchOffset(j)) * tStride +
                                                    3 * static_cast<ptrdiff_t>(left - shift)
                                              : j * tStride;
        const bool paint = virtualScratch && j >= 1 && j <= size - 2;
        const size_t at = static_cast<size_t>(j) * tip_.chunks;
        __m128i diff = none;
        for (int c = tip_.firstChunk[j], phase = c % 3; c <= tip_.lastChunk[j];
             ++c, phase = phase == 2 ? 0 : phase + 1) {
            const __m128i ink = tip_.ink[at + c].v;
            __m128i tv = Load(t, tBytes, trow + 16 * c);
            if (shift && c == 0) {
                // T's first column repeats the output's first column of the square.
                alignas(16) uint8_t b[16];
                _mm_store_si128(reinterpret_cast<__m128i*>(b), tv);
                for (int k = 0; k < 3; ++k) b[k] = b[3 + k];
                tv = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
            }
            if (paint)
                tv = Blend(tv, tip_.value[at + c].v, pattern[phase],
                           _mm_and_si128(ink, tip_.interiorColumns[static_cast<size_t>(c)].v));
            __m128i mask = ink;
            if (!clipAll_) mask = _mm_and_si128(mask, clip_[static_cast<size_t>(c)].v);
            diff =
                _mm_add_epi64(diff, _mm_sad_epu8(_mm_and_si128(Load(s, bytes, srow + 16 * c), mask),
                                                 _mm_and_si128(tv, mask)));
        }
        total += static_cast<int64_t>(Total(diff));
        if (total >= limit) return total;
    }
    return total;
}

// Step 8 on one row j of a picture whose row j of the tip starts at byte rowStart: the
// tip painted into the row's ink pixels of columns 1..size - 2.
void StrokePainter::BlendRows(uint8_t* base, ptrdiff_t bytes, ptrdiff_t rowStart, size_t,
                              const __m128i pattern[3], int j, const Bytes16* columns) const {
    if (j < 1 || j > tip_.size - 2) return;
    const size_t at = static_cast<size_t>(j) * tip_.chunks;
    for (int c = tip_.firstChunk[j], phase = c % 3; c <= tip_.lastChunk[j];
         ++c, phase = phase == 2 ? 0 : phase + 1) {
        const ptrdiff_t off = rowStart + 16 * c;
        __m128i where =
            _mm_and_si128(tip_.ink[at + c].v, tip_.interiorColumns[static_cast<size_t>(c)].v);
        if (columns) where = _mm_and_si128(where, columns[c].v);
        Store(base, bytes, off,
              Blend(Load(base, bytes, off), tip_.value[at + c].v, pattern[phase], where));
    }
}

// Step 7: T receives the output's square, stretched by a pixel for an odd tip; pixels
// that would come from outside the output keep what T held.
void StrokePainter::CopyIntoScratch(int left, int top) {
    const int size = tip_.size;
    // Column i reads column left + i of an even tip; an odd tip's stretch reads left for
    // column 0 and left + i - 1 for the others.
    const int shift = tip_.odd ? 1 : 0;
    const int from = std::max(shift, shift - left), to = std::min(size, w_ - left + shift);
    const bool firstAlone = tip_.odd && left >= 0 && left < w_;
    for (int j = 0; j < size; ++j) {
        const int sy = top + StretchOffset(j);
        if (sy < 0 || sy >= h_) continue;
        const uint8_t* src = d_.Row(sy);
        uint8_t* dst = t_.Row(j);
        if (from < to)
            std::memcpy(dst + 3 * from, src + 3 * (left + from - shift),
                        3 * static_cast<size_t>(to - from));
        if (firstAlone) std::memcpy(dst, src + 3 * left, 3);
    }
}

// T becomes what the last stroke left in it, if that was not written out.
void StrokePainter::MaterialiseScratch() {
    if (!scratch_.pending) return;
    scratch_.pending = false;
    const int size = tip_.size;
    if (scratch_.i0 != 0 || scratch_.j0 != 0 || scratch_.i1 != size || scratch_.j1 != size) {
        // An even tip across the border: the rectangle is the output's square, painted
        // unless the stroke was drawn (then the output holds T there).
        const PendingScratch& p = scratch_;
        for (int j = p.j0; j < p.j1; ++j)
            std::memcpy(t_.Row(j) + 3 * p.i0, d_.Row(p.top + j) + 3 * (p.left + p.i0),
                        3 * static_cast<size_t>(p.i1 - p.i0));
        if (p.drawn) return;
        __m128i pattern[3];
        ChooseMeanPattern(p.mean, pattern);
        ColumnMask(p.i0, p.i1, pendingColumns_);
        for (int j = std::max(p.j0, 1); j < std::min(p.j1, size - 1); ++j)
            BlendRows(t_.Data(), static_cast<ptrdiff_t>(t_.ByteCount()),
                      j * static_cast<ptrdiff_t>(t_.Stride()), t_.Stride(), pattern, j,
                      pendingColumns_.data());
        return;
    }
    if (scratch_.drawn) {
        for (int j = 0; j < size; ++j)
            std::memcpy(t_.Row(j), d_.Row(scratch_.top + j) + 3 * scratch_.left,
                        3 * static_cast<size_t>(size));
        return;
    }
    CopyIntoScratch(scratch_.left, scratch_.top);
    __m128i pattern[3];
    ChooseMeanPattern(scratch_.mean, pattern);
    for (int j = 1; j + 1 < size; ++j)
        BlendRows(t_.Data(), static_cast<ptrdiff_t>(t_.ByteCount()),
                  j * static_cast<ptrdiff_t>(t_.Stride()), t_.Stride(), pattern, j);
}

void StrokePainter::ColumnMask(int from, int to, std::vector<Bytes16>& mask) const {
    mask.resize(static_cast<size_t>(tip_.chunks));
    for (int c = 0; c < tip_.chunks; ++c) {
        alignas(16) uint8_t b[16];
        for (int k = 0; k < 16; ++k) {
            const int i = (16 * c + k) / 3;
            b[k] = i >= from && i < to ? 0xFF : 0;
        }
        mask[static_cast<size_t>(c)].v = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
    }
}

// Steps 7 and 8 for an even tip across the output's border, on the part of T outside
// the output (rectangle `in` is the rest): those pixels keep what T held, brought up to
// date from the pending stroke first, and take the tip. The part inside the output is
// the output's square with the tip painted in, read from the output when needed.
void StrokePainter::PaintScratchOutside(int left, int top, const __m128i pattern[3],
                                        const PendingScratch& in) {
    (void)left;
    (void)top;
    const int size = tip_.size;
    const size_t chunks = static_cast<size_t>(tip_.chunks);
    ColumnMask(in.i0, in.i1, inColumns_);
    outColumns_.resize(chunks);
    for (size_t c = 0; c < chunks; ++c)
        outColumns_[c].v = _mm_andnot_si128(inColumns_[c].v, _mm_set1_epi8(-1));
    const PendingScratch& p = scratch_;
    const bool pending = p.pending;
    __m128i pendingPattern[3];
    if (pending) {
        ChooseMeanPattern(p.mean, pendingPattern);
        ColumnMask(p.i0, p.i1, pendingColumns_);
        pendingOutColumns_.resize(chunks);
        for (size_t c = 0; c < chunks; ++c)
            pendingOutColumns_[c].v = _mm_and_si128(pendingColumns_[c].v, outColumns_[c].v);
    }
    const ptrdiff_t bytes = static_cast<ptrdiff_t>(t_.ByteCount());
    const ptrdiff_t stride = static_cast<ptrdiff_t>(t_.Stride());
    const bool wholeRowsIn = in.i0 == 0 && in.i1 == size;
    for (int j = 0; j < size; ++j) {
        const bool rowIn = j >= in.j0 && j < in.j1;
        if (rowIn && wholeRowsIn) continue;
        if (pending && j >= p.j0 && j < p.j1) {
            // The pending stroke's copy, on the columns this stroke leaves alone.
            const auto copy = [&](int from, int to) {
                from = std::max(from, p.i0);
                to = std::min(to, p.i1);
                if (from < to)
                    std::memcpy(t_.Row(j) + 3 * from, d_.Row(p.top + j) + 3 * (p.left + from),
                                3 * static_cast<size_t>(to - from));
            };
            if (rowIn) {
                copy(0, in.i0);
                copy(in.i1, size);
            } else {
                copy(0, size);
            }
            if (!p.drawn)
                BlendRows(t_.Data(), bytes, j * stride, t_.Stride(), pendingPattern, j,
                          rowIn ? pendingOutColumns_.data() : pendingColumns_.data());
        }
        BlendRows(t_.Data(), bytes, j * stride, t_.Stride(), pattern, j,
                  rowIn ? outColumns_.data() : nullptr);
    }
}

// Step 11 for an even tip across the border: T's pixels inside the output are the
// output's own with the tip painted in, so the ink is painted in place.
void StrokePainter::DrawVirtualClipped(int left, int top, const __m128i pattern[3],
                                       const PendingScratch& in) {
    const ptrdiff_t stride = static_cast<ptrdiff_t>(d_.Stride());
    const ptrdiff_t bytes = static_cast<ptrdiff_t>(d_.ByteCount());
    for (int j = in.j0; j < in.j1; ++j)
        BlendRows(d_.Data(), bytes, (top + j) * stride + 3 * static_cast<ptrdiff_t>(left),
                  d_.Stride(), pattern, j, inColumns_.data());
}

// Step 11 for a real T: drawn onto the output at (left, top), clipped.
void StrokePainter::DrawScratch(int left, int top) {
    const int size = tip_.size;
    const int i0 = std::max(0, -left), i1 = std::min(size, w_ - left);
    if (i0 >= i1) return;
    for (int j = std::max(0, -top); j < std::min(size, h_ - top); ++j)
        std::memcpy(d_.Row(top + j) + 3 * (left + i0), t_.Row(j) + 3 * i0,
                    3 * static_cast<size_t>(i1 - i0));
}

// Step 11 for a virtual T (the square inside the output): an even tip paints its ink
// in place; an odd tip first moves the square by a pixel right and down (T's stretched
// copy), bottom row first so that every row reads the output before it changes.
void StrokePainter::DrawVirtual(int left, int top, const __m128i pattern[3]) {
    const int size = tip_.size;
    const ptrdiff_t stride = static_cast<ptrdiff_t>(d_.Stride());
    const ptrdiff_t bytes = static_cast<ptrdiff_t>(d_.ByteCount());
    uint8_t* d = d_.Data();
    for (int j = size - 1; j >= 0; --j) {
        if (tip_.odd) {
            uint8_t* dst = d_.Row(top + j) + 3 * left;
            const uint8_t* src = d_.Row(top + StretchOffset(j)) + 3 * left;
            std::memmove(dst + 3, src, 3 * static_cast<size_t>(size - 1));
            if (dst != src) std::memcpy(dst, src, 3);
        }
        BlendRows(d, bytes, (top + j) * stride + 3 * static_cast<ptrdiff_t>(left), d_.Stride(),
                  pattern, j);
    }
}

// Step 5: a new tip, turned by a random angle, its centre copied back into K.
void StrokePainter::NewTip() {
    MaterialiseScratch();
    if (context_.Brush && context_.Brush->UseCustomBrush && !context_.Brush->CustomBrush.Empty()) {
        brushImage_ = context_.Brush->CustomBrush;
    } else {
        const int r = rng_.Draw(kTipChoices);
        brushImage_ = StockTip(context_, r % kTipColumns, r / kTipColumns);
    }
    StretchBilinear(brushImage_, k_);
    RotateByAngleQuiet(k_, t_, rng_.Draw(360), progress_);
    const int wk = k_.Width(), hk = k_.Height(), wt = t_.Width(), ht = t_.Height();
    Canvas(k_).CopyRect({0, 0, wk - 1, hk - 1}, t_,
                        {(wt - wk) / 2, (ht - hk) / 2, (wt + wk) / 2, (ht + hk) / 2});
    t_.SetSize(wk, hk);
    tip_.Build(k_);
    progress_.ProcessEvents();
    if (!host_.PreviewVisible() && !state_.Quiet)
        progress_.ReportProgress(maxS_ - size_, maxS_ - minS_, 2, 2);
}

// After the strokes: darken along the source's edges, the last column and row left.
void StrokePainter::EdgePass() {
    const int w = d_.Width(), h = d_.Height();
    for (int y = 0; y <= h - 2; ++y) {
        uint8_t* d = d_.Row(y);
        const uint8_t* s = s_.Row(y);
        const uint8_t* e = e_.Row(y);
        for (int x = 0; x <= w - 2; ++x) {
            int f = 0;
            for (int c = 0; c < 3; ++c)
                f += (std::abs(d[3 * x + c] - s[3 * x + c]) + 2 * (255 - e[3 * x + c])) / 3;
            f /= 3;
            const int darken = f * edge_ / 300;
            for (int c = 0; c < 3; ++c)
                d[3 * x + c] = static_cast<uint8_t>(std::clamp(d[3 * x + c] - darken, 0, 255));
        }
    }
}

void StrokePainter::Run() {
    if (host_.PreviewVisible() && state_.Quiet) return;
    progress_.ReportProgress(0, 10, 1, 2);
    EnhanceLocalContrast(s_, 10, context_.SourceMeanColour, progress_);
    bool first = options_.FirstPhase;
    int32_t counter = 1;
    rng_.SetSeed(Random::kEffectSeed);
    const int64_t keep = 2 * int64_t{precision_} + 514;
    theta_ = (255 - precision_) / 10;
    maxS_ = options_.DoubleSize ? hi_ * 194 / 100 + 5 : hi_ + 6;
    minS_ = std::min(lo_, hi_);
    size_ = maxS_;
    int64_t area = int64_t{d_.Width()} * d_.Height() / 2 * amount_;
    area /= (hi_ - minS_) / 100 + 1;
    area *= 4;
    if (area > kMaxStrokeArea) area = kMaxStrokeArea;
    if (options_.MaxStrokes) area *= 3;
    int64_t budget = area / (int64_t{size_} * size_);

    w_ = s_.Width();
    h_ = s_.Height();
    d_.SetSize(w_, h_);
    d_.Fill(options_.Ground);
    // With no edge intensity the edge pass changes nothing, and E serves only the
    // edge strokes.
    if (!state_.Quiet || edge_ != 0) e_ = Bitmap24(w_, h_);
    if (!state_.Quiet) DrawEdgeStrokes(s_, e_, 4, 20, 180, context_);
    k_ = Bitmap24(maxS_, maxS_);
    brushImage_ = StockTip(context_, 0, 0);
    Canvas(k_).StretchDraw({0, 0, maxS_, maxS_}, brushImage_);
    t_ = Bitmap24(maxS_, maxS_);
    tip_.Build(k_);
    BuildMasks();

    while (size_ >= minS_ + 5) {
        if (first) {
            if (rng_.Draw(100) < kFirstPhaseChance) ++counter;
        } else {
            ++counter;
        }
        if (state_.StopRequested) {
            progress_.ReportProgress(101, 100, 1, 1);
            return;
        }
        int x, y;
        Position(x, y);
        if (counter >= budget) {
            MaterialiseScratch();
            first = false;
            size_ = size_ * 90 / 100;
            budget = area / (int64_t{size_} * size_);
            k_.SetSize(size_, size_);
            t_.SetSize(size_, size_);
            tip_.Build(k_);
            counter = 0;
        }
        if (counter % kStrokesPerTip == 0) {
            first = false;
            NewTip();
        }
        const int size = tip_.size, half = tip_.half;
        const int left = x - half, top = y - half;
        SetUpClip(left, top);
        int mean[3];
        int64_t old = first ? kFirstPhaseStart : -int64_t{255 - precision_} * half;
        MeanAndOld(left, top, mean, old);
        if (old < 0) old = 0;
        const int64_t limit = (old >> 10) * keep;
        __m128i pattern[3];
        ChooseMeanPattern(mean, pattern);
        const bool inside = left >= 0 && top >= 0 && left + size <= w_ && top + size <= h_;
        bool drawn;
        if (inside) {
            drawn = NewDifference(left, top, pattern, limit, true) < limit;
            if (drawn) DrawVirtual(left, top, pattern);
            scratch_ = {true, drawn, left, top, {mean[0], mean[1], mean[2]}, 0, size, 0, size};
        } else if (!tip_.odd) {
            // Across the border with an even tip, T's pixels inside the output are
            // one-to-one copies of it, so only the part outside is kept for real.
            PendingScratch in{true,
                              false,
                              left,
                              top,
                              {mean[0], mean[1], mean[2]},
                              std::max(0, -left),
                              std::min(size, w_ - left),
                              std::max(0, -top),
                              std::min(size, h_ - top)};
            PaintScratchOutside(left, top, pattern, in);
            drawn = NewDifference(left, top, pattern, limit, true) < limit;
            if (drawn) DrawVirtualClipped(left, top, pattern, in);
            in.drawn = drawn;
            scratch_ = in;
        } else {
            MaterialiseScratch();
            CopyIntoScratch(left, top);
            for (int j = 1; j + 1 < size; ++j)
                BlendRows(t_.Data(), static_cast<ptrdiff_t>(t_.ByteCount()),
                          j * static_cast<ptrdiff_t>(t_.Stride()), t_.Stride(), pattern, j);
            drawn = NewDifference(left, top, pattern, limit, false) < limit;
            if (drawn) DrawScratch(left, top);
        }
        if (drawn && knownNone_ && AnyQualifiesIn(left, top, size, size)) knownNone_ = false;
        if (counter % kEventsEvery == 0) {
            progress_.ProcessEvents();
            if (host_.PreviewVisible() && counter % kPreviewEvery == 0) {
                host_.ShowInPreview(d_);
                host_.PreviewProgressLine(200 - (size_ - minS_));
            }
        }
    }
    progress_.ReportProgress(maxS_, maxS_, 2, 2);
    if (edge_ != 0) EdgePass();
    state_.Busy = false;
}

void CheckStrokeArguments(const Bitmap24& source, int lo, int hi, int amount, int edge,
                          int precision) {
    RequireRowWidth(source);
    RequireModestSlots({lo, hi, amount, edge, precision});
    if (lo < 0 || lo > 255 || hi < 0 || hi > 255)
        throw ImageLimitError("Brush sizes " + std::to_string(lo) + " and " + std::to_string(hi) +
                              " must lie within 0..255");
    if (precision > 255)
        throw ImageLimitError("Brushstroke precision " + std::to_string(precision) +
                              " is above 255");
}

}  // namespace

void RandomStrokes(Bitmap24& source, Bitmap24& output, int lo, int hi, int amount, int edge,
                   int precision, EffectContext& context, const RandomStrokesOptions& options) {
    CheckStrokeArguments(source, lo, hi, amount, edge, precision);
    StrokePainter(source, output, lo, hi, amount, edge, precision, context, options).Run();
}

void ExpressivePainting(Bitmap24& source, Bitmap24& output, EffectContext& context) {
    const std::array<int, 5>& slots = context.Slots;
    RequireModestSlots(slots);
    ProgressSink& progress = context.Progress;
    if (!context.PreviewVisible()) context.State().Busy = true;
    EnhanceLocalContrast(source, slots[3] / 5, context.SourceMeanColour, progress);
    const int p = slots[0] / 4 + 15;
    const int cellStrokes = slots[2] * p * p / 256;
    ExpressiveStrokes(source, output, p, cellStrokes, slots[1] / 4 + 98, 1, context,
                      StrokeReports{.SweepPart = 1, .GridPart = 2, .Parts = 4, .ShowStages = true});
    if (progress.StopRequested()) {
        progress.ReportProgress(101, 100, 4, 4);
        return;
    }
    Sharpen(output);
    if (slots[4] > 0)
        ExpressiveStrokes(
            source, output, p * 100 / 185, cellStrokes, slots[4] / 3 + 25, 2, context,
            StrokeReports{.SweepPart = 3, .GridPart = 4, .Parts = 4, .ShowStages = true});
    EnhanceLocalContrast(output, slots[3] / 4, context.SourceMeanColour, progress);
    progress.ReportProgress(101, 100, 4, 4);
}

}  // namespace vm
