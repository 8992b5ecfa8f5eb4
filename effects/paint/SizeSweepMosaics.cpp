#include "effects/paint/SizeSweepMosaics.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"

namespace vm {

namespace {

enum class Shape { Squares, Circles };

// A stamp goes where the output is still white: every channel's mean above this.
constexpr int kWhiteAbove = 250;
// Added to the source's own variation in the stamp test.
constexpr int kVariationMargin = 15;
// Below this many stamps the live preview lays three times as many.
constexpr int kPreviewTripleBelow = 5000;

// The five slots as the sweep reads them.
struct SweepValues {
    int tolerance;   // slot 0
    int countScale;  // slot 1
    int saturation;  // slot 2
    int smallest;    // smin
    int largest;     // smax
};

SweepValues ReadSlots(const std::array<int, 5>& slots) {
    RequireModestSlots(slots);
    // The smallest size follows the largest down when it is above it.
    const int slot3 = std::min(slots[3], slots[4]);
    return {slots[0], slots[1], slots[2], slot3 / 5 + 2, slots[4] / 5 + 3};
}

// The stamps of half-side (or radius) j, before the preview's tripling and the cap:
// ((slot 1 x ((W x H) div (j x j) div sizes)) div 255) x 300 + 1 in 32-bit arithmetic.
int32_t StampCount(const SweepValues& v, int32_t area, int j) {
    const int32_t sizes = CheckedAdd(CheckedSub(v.largest, v.smallest), 1);
    const int32_t perSize = Div(Div(area, CheckedMul(j, j)), sizes);
    return CheckedAdd(CheckedMul(Div(CheckedMul(v.countScale, perSize), 255), 300), 1);
}

// ---- window sums ------------------------------------------------------------------
// The window's rows are runs of interleaved bytes that start at a pixel, so byte i of
// a run belongs to channel i mod 3 and a run's 16-byte chunk k starts at phase k mod 3.

struct ByteMasks {
    __m128i keep[17];       // the first n bytes
    __m128i channel[3][3];  // [phase][c]: the bytes of channel c
    ByteMasks() {
        for (int n = 0; n <= 16; ++n) {
            alignas(16) uint8_t b[16];
            for (int i = 0; i < 16; ++i) b[i] = i < n ? 0xFF : 0;
            keep[n] = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
        }
        for (int phase = 0; phase < 3; ++phase)
            for (int c = 0; c < 3; ++c) {
                alignas(16) uint8_t b[16];
                for (int i = 0; i < 16; ++i) b[i] = (phase + i) % 3 == c ? 0xFF : 0;
                channel[phase][c] = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
            }
    }
};

const ByteMasks kMasks;

inline const ByteMasks& Masks() {
    return kMasks;
}

// Sixteen bytes from p, of which the first n count (the rest are zeroed); reads past
// the picture's last byte go through a copy.
inline __m128i LoadPart(const uint8_t* p, int n, const uint8_t* end) {
    __m128i v;
    if (p + 16 <= end) {
        v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    } else {
        alignas(16) uint8_t b[16] = {};
        std::memcpy(b, p, static_cast<size_t>(n));
        v = _mm_load_si128(reinterpret_cast<const __m128i*>(b));
    }
    return _mm_and_si128(v, Masks().keep[std::min(n, 16)]);
}

// Walks one row of a window, n bytes from p, in 16-byte pieces: whole pieces are read
// as they are, the last partial piece through LoadPart. f (piece, phase) sees each
// piece with its phase (the piece's index mod 3).
template <class F>
inline void ForPieces(const uint8_t* p, int n, const uint8_t* end, F f) {
    int i = 0, phase = 0;
    for (; i + 16 <= n; i += 16, phase = phase == 2 ? 0 : phase + 1)
        f(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), phase);
    if (i < n) f(LoadPart(p + i, n - i, end), phase);
}

inline uint32_t Total(__m128i sums) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

struct Window {
    int left, top, right, bottom;  // inclusive
    int Count() const { return (right - left + 1) * (bottom - top + 1); }
};

// The window of a stamp at (x0, y0): column 0 and row 0 never count.
inline Window StampWindow(int x0, int y0, int half, int w, int h) {
    return {std::max(x0 - half, 1), std::max(y0 - half, 1), std::min(x0 + half, w - 1),
            std::min(y0 + half, h - 1)};
}

// What the stamp test decided for a window.
struct Verdict {
    bool laid = false;
    Rgb colour;  // the mean source colour when laid
};

class Sweep {
  public:
    Sweep(const Bitmap24& source, Bitmap24& output)
        : s_(source), d_(output), sEnd_(source.Data() + source.ByteCount()) {}

    // Sum of |S - D| over every byte of the window, and the sum of D's bytes.
    void MissAndTotal(const Window& w, uint32_t& miss, uint32_t& total) const {
        const int bytes = 3 * (w.right - w.left + 1);
        const uint8_t* dEnd = d_.Data() + d_.ByteCount();
        const __m128i zero = _mm_setzero_si128();
        __m128i m = zero, t = zero;
        for (int y = w.top; y <= w.bottom; ++y) {
            const uint8_t* s = s_.Row(y) + 3 * w.left;
            const uint8_t* d = d_.Row(y) + 3 * w.left;
            int i = 0;
            for (; i + 16 <= bytes; i += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                m = _mm_add_epi64(m, _mm_sad_epu8(a, b));
                t = _mm_add_epi64(t, _mm_sad_epu8(b, zero));
            }
            if (i < bytes) {
                const __m128i a = LoadPart(s + i, bytes - i, sEnd_);
                const __m128i b = LoadPart(d + i, bytes - i, dEnd);
                m = _mm_add_epi64(m, _mm_sad_epu8(a, b));
                t = _mm_add_epi64(t, _mm_sad_epu8(b, zero));
            }
        }
        miss = Total(m);
        total = Total(t);
    }

    // Each channel's sum over the window of the source (image s) or output.
    static void ChannelSums(const Bitmap24& image, const Window& w, uint32_t sums[3]) {
        const int bytes = 3 * (w.right - w.left + 1);
        const uint8_t* end = image.Data() + image.ByteCount();
        const ByteMasks& masks = Masks();
        const __m128i zero = _mm_setzero_si128();
        __m128i c[3] = {zero, zero, zero};
        for (int y = w.top; y <= w.bottom; ++y) {
            const uint8_t* p = image.Row(y) + 3 * w.left;
            ForPieces(p, bytes, end, [&](__m128i v, int phase) {
                for (int k = 0; k < 3; ++k)
                    c[k] = _mm_add_epi64(
                        c[k], _mm_sad_epu8(_mm_and_si128(v, masks.channel[phase][k]), zero));
            });
        }
        for (int k = 0; k < 3; ++k) sums[k] = Total(c[k]);
    }

    // Sum of |S - m| over every byte of the window; mean holds blue, green, red.
    uint32_t Variation(const Window& w, const int mean[3]) const {
        const int bytes = 3 * (w.right - w.left + 1);
        alignas(16) uint8_t pattern[20];
        for (int i = 0; i < 20; ++i) pattern[i] = static_cast<uint8_t>(mean[i % 3]);
        __m128i shifted[3];
        for (int phase = 0; phase < 3; ++phase)
            shifted[phase] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + phase));
        __m128i e = _mm_setzero_si128();
        for (int y = w.top; y <= w.bottom; ++y) {
            const uint8_t* s = s_.Row(y) + 3 * w.left;
            int i = 0, phase = 0;
            for (; i + 16 <= bytes; i += 16, phase = phase == 2 ? 0 : phase + 1) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                e = _mm_add_epi64(e, _mm_sad_epu8(a, shifted[phase]));
            }
            if (i < bytes) {
                const __m128i a = LoadPart(s + i, bytes - i, sEnd_);
                const __m128i b = _mm_and_si128(shifted[phase], Masks().keep[bytes - i]);
                e = _mm_add_epi64(e, _mm_sad_epu8(a, b));
            }
        }
        return Total(e);
    }

  private:
    const Bitmap24& s_;
    const Bitmap24& d_;
    const uint8_t* sEnd_;
};

// ---- drawing ----------------------------------------------------------------------

void FillSpan(Bitmap24& image, int y, int from, int to, Rgb c) {
    uint8_t* p = image.Row(y) + 3 * static_cast<ptrdiff_t>(from);
    for (int x = from; x <= to; ++x, p += 3) {
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }
}

// The columns of row j whose pixel centres lie on or inside the ellipse inscribed in
// the box (right and bottom exclusive): (2i + 1 - L - R)^2 h^2 + (2j + 1 - T - B)^2 w^2
// <= w^2 h^2. first > last when none.
void EllipseSpan(int left, int top, int right, int bottom, int j, int& first, int& last) {
    const int64_t w = right - left, h = bottom - top;
    const int64_t v = 2 * int64_t{j} + 1 - top - bottom;
    const int64_t room = w * w * h * h - v * v * w * w;  // what u^2 h^2 may use
    first = 1, last = 0;
    if (w <= 0 || h <= 0 || room < 0) return;
    // The largest |u| with u^2 h^2 <= room, u of the parity of 2i + 1 - L - R.
    const int64_t limit = room / (h * h);
    int64_t u = static_cast<int64_t>(std::sqrt(static_cast<double>(limit)));
    while (u * u > limit) --u;
    while ((u + 1) * (u + 1) <= limit) ++u;
    const int64_t parity = (1 - left - right) & 1;
    if ((u & 1) != parity) --u;
    if (u < 0) return;
    // 2i + 1 - L - R = +-u.
    first = static_cast<int>((-u - 1 + left + right) / 2);
    last = static_cast<int>((u - 1 + left + right) / 2);
}

void DrawSquare(Bitmap24& d, int x0, int y0, int j, Rgb colour) {
    const int l = std::max(x0 - j, 0), r = std::min(x0 + j, d.Width()) - 1;
    const int t = std::max(y0 - j, 0), b = std::min(y0 + j, d.Height()) - 1;
    for (int y = t; y <= b; ++y) FillSpan(d, y, l, r, colour);
}

// The filled ellipse of the box in the fill colour, then its one-pixel outline (the
// box's ellipse minus the ellipse of the box shrunk by one) in the pen colour.
void DrawCircle(Bitmap24& d, int x0, int y0, int j, Rgb fill, Rgb pen) {
    const int L = x0 - j, T = y0 - j, R = x0 + j, B = y0 + j;
    const int maxX = d.Width() - 1;
    for (int y = std::max(T, 0); y < std::min(B, d.Height()); ++y) {
        int a, b;
        EllipseSpan(L, T, R, B, y, a, b);
        if (a > b) continue;
        int c = 1, e = 0;
        if (y >= T + 1 && y < B - 1) EllipseSpan(L + 1, T + 1, R - 1, B - 1, y, c, e);
        if (c > e) {
            if (std::max(a, 0) <= std::min(b, maxX))
                FillSpan(d, y, std::max(a, 0), std::min(b, maxX), pen);
            continue;
        }
        if (std::max(c, 0) <= std::min(e, maxX))
            FillSpan(d, y, std::max(c, 0), std::min(e, maxX), fill);
        if (std::max(a, 0) <= std::min(c - 1, maxX))
            FillSpan(d, y, std::max(a, 0), std::min(c - 1, maxX), pen);
        if (std::max(e + 1, 0) <= std::min(b, maxX))
            FillSpan(d, y, std::max(e + 1, 0), std::min(b, maxX), pen);
    }
}

// ---- the sweep ----------------------------------------------------------------------

// A byte per pixel that sums up the output against the source: the colour difference
// |S - D| where it is below 255, and 255 where it is not or where the output is so
// bright (channel sum of 753 or more) that a window over it might count as white. A
// window without a 255 is decided by this plane alone when its miss is within the
// tolerance, at a sixth of the memory traffic of reading both pictures.
class MissPlane {
  public:
    static constexpr uint8_t kUndecided = 255;

    // Each row carries 16 bytes of zeros past its end, so that a window's row can be
    // read in whole 16-byte pieces without reaching outside the plane.
    MissPlane(int w, int h)
        : stride_(static_cast<size_t>(w) + 16), bytes_(stride_ * static_cast<size_t>(h), 0) {
        for (int y = 0; y < h; ++y)
            std::memset(bytes_.data() + static_cast<size_t>(y) * stride_, kUndecided,
                        static_cast<size_t>(w));
    }

    // After the output changed in columns left..right and rows top..bottom (inclusive).
    // The bytes' differences are taken 16 at a time, then added up per pixel.
    void Update(const Bitmap24& s, const Bitmap24& d, int left, int top, int right, int bottom) {
        const int n = right - left + 1, bytes = 3 * n;
        if (differences_.size() < static_cast<size_t>(bytes)) differences_.resize(bytes);
        uint8_t* diff = differences_.data();
        for (int y = top; y <= bottom; ++y) {
            const uint8_t* a = s.Row(y) + 3 * left;
            const uint8_t* b = d.Row(y) + 3 * left;
            int i = 0;
            for (; i + 16 <= bytes; i += 16) {
                const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(diff + i),
                                 _mm_or_si128(_mm_subs_epu8(u, v), _mm_subs_epu8(v, u)));
            }
            for (; i < bytes; ++i) diff[i] = static_cast<uint8_t>(std::abs(a[i] - b[i]));
            uint8_t* out = bytes_.data() + static_cast<size_t>(y) * stride_ + left;
            for (int x = 0; x < n; ++x) {
                const int miss = diff[3 * x] + diff[3 * x + 1] + diff[3 * x + 2];
                const int bright = b[3 * x] + b[3 * x + 1] + b[3 * x + 2];
                out[x] = miss >= kUndecided || bright >= 3 * (kWhiteAbove + 1)
                             ? kUndecided
                             : static_cast<uint8_t>(miss);
            }
        }
    }

    // The window's sum of misses; false when some pixel is undecided.
    bool Sum(const Window& win, uint32_t& sum) const {
        const int n = win.right - win.left + 1;
        const int whole = n & ~15;
        const __m128i tail = Masks().keep[n - whole];
        const __m128i zero = _mm_setzero_si128();
        __m128i total = zero, highest = zero;
        const uint8_t* row = bytes_.data() + static_cast<size_t>(win.top) * stride_ + win.left;
        for (int y = win.top; y <= win.bottom; ++y, row += stride_) {
            for (int i = 0; i < whole; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
                highest = _mm_max_epu8(highest, v);
                total = _mm_add_epi64(total, _mm_sad_epu8(v, zero));
            }
            const __m128i v =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + whole)), tail);
            highest = _mm_max_epu8(highest, v);
            total = _mm_add_epi64(total, _mm_sad_epu8(v, zero));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(highest, _mm_set1_epi8(static_cast<char>(0xFF)))))
            return false;
        sum = Total(total);
        return true;
    }

  private:
    size_t stride_;
    std::vector<uint8_t> bytes_;
    std::vector<uint8_t> differences_;  // one row's |S - D| bytes
};

// The stamp test of one window against the output as it stands: laid when the output
// is still white there (every channel's mean above 250) or when it misses the source by
// more than the tolerance plus the source's own variation.
Verdict Evaluate(const Sweep& sweep, const MissPlane& plane, const Bitmap24& s, const Bitmap24& d,
                 const Window& win, int tolerance) {
    const int count = win.Count();
    uint32_t miss, total = 0;
    const bool decided = plane.Sum(win, miss);
    if (!decided) sweep.MissAndTotal(win, miss, total);
    bool laid = false;
    if (!decided && total >= 3u * (kWhiteAbove + 1) * static_cast<uint32_t>(count)) {
        uint32_t out[3];
        Sweep::ChannelSums(d, win, out);
        laid = static_cast<int>(out[0]) / count > kWhiteAbove &&
               static_cast<int>(out[1]) / count > kWhiteAbove &&
               static_cast<int>(out[2]) / count > kWhiteAbove;
    }
    const int missed = static_cast<int>(miss) / count;
    // The source's own variation is never negative: a miss within the tolerance
    // alone is never enough.
    if (!laid && missed <= tolerance + kVariationMargin) return {};
    uint32_t sums[3];
    Sweep::ChannelSums(s, win, sums);
    const int mean[3] = {static_cast<int>(sums[0]) / count, static_cast<int>(sums[1]) / count,
                         static_cast<int>(sums[2]) / count};
    if (!laid) {
        const int variation =
            static_cast<int>(sweep.Variation(win, mean)) / count + kVariationMargin;
        laid = tolerance + variation < missed;
    }
    if (!laid) return {};
    return {true, Rgb{static_cast<uint8_t>(mean[2]), static_cast<uint8_t>(mean[1]),
                      static_cast<uint8_t>(mean[0])}};
}

// Where stamps of the current batch have been laid, in cells of 16 x 16 pixels: a test
// made before them is still valid for a window that touches no marked cell.
class LaidCells {
  public:
    LaidCells(int w, int h) : columns_((w + kCell - 1) / kCell), rows_((h + kCell - 1) / kCell) {
        marks_.assign(static_cast<size_t>(columns_) * rows_, 0);
    }
    void Clear() { std::fill(marks_.begin(), marks_.end(), uint8_t{0}); }
    void Mark(int left, int top, int right, int bottom) {  // inclusive, clipped to the picture
        for (int cy = top / kCell; cy <= bottom / kCell; ++cy)
            for (int cx = left / kCell; cx <= right / kCell; ++cx)
                marks_[static_cast<size_t>(cy) * columns_ + cx] = 1;
    }
    bool Touches(const Window& w) const {
        for (int cy = w.top / kCell; cy <= w.bottom / kCell; ++cy)
            for (int cx = w.left / kCell; cx <= w.right / kCell; ++cx)
                if (marks_[static_cast<size_t>(cy) * columns_ + cx]) return true;
        return false;
    }

  private:
    static constexpr int kCell = 16;
    int columns_, rows_;
    std::vector<uint8_t> marks_;
};

struct Stamp {
    int x, y;
};

// The stamps of one size land at random places in pictures far larger than the
// caches. Their places are known in advance (every stamp draws exactly two numbers)
// and few of them are laid, so all of them are first tested against the output as it
// stands, in the order of their rows, which walks the pictures from top to bottom with
// the rows in use held in the caches; then they are taken in their own order, and only
// a stamp whose window a stamp laid before it has touched is tested again.
void SpeculativeVerdicts(const Sweep& sweep, const MissPlane& plane, const Bitmap24& s,
                         const Bitmap24& d, const std::vector<Stamp>& stamps, int half,
                         int tolerance, std::vector<Verdict>& verdicts) {
    const int w = s.Width(), h = s.Height();
    std::vector<uint32_t> rowStart(static_cast<size_t>(h) + 1, 0);
    for (const Stamp& p : stamps) ++rowStart[static_cast<size_t>(p.y) + 1];
    for (int y = 0; y < h; ++y)
        rowStart[static_cast<size_t>(y) + 1] += rowStart[static_cast<size_t>(y)];
    std::vector<uint32_t> order(stamps.size());
    for (uint32_t k = 0; k < stamps.size(); ++k)
        order[rowStart[static_cast<size_t>(stamps[k].y)]++] = k;
    verdicts.resize(stamps.size());
    for (const uint32_t k : order)
        verdicts[k] = Evaluate(sweep, plane, s, d,
                               StampWindow(stamps[k].x, stamps[k].y, half, w, h), tolerance);
}

void SizeSweep(const Bitmap24& s, Bitmap24& d, EffectContext& context, Shape shape) {
    RequireRowWidth(s);
    const SweepValues v = ReadSlots(context.Slots);
    const int w = s.Width(), h = s.Height();
    RunState& state = context.State();
    ProgressSink& progress = context.Progress;
    Host& host = context.HostRef();
    if (w < 2 || h < 2) {
        // Random(W - 1) and Random(H - 1) need a range: nothing to stamp.
        d = s;
        state.Busy = false;
        return;
    }
    if (v.smallest < 2) throw OverflowError("Division by zero");
    const int32_t area = CheckedMul(w, h);
    for (int j = v.largest; j >= v.smallest; --j) StampCount(v, area, j);
    const int32_t saturation = CheckedMul(CheckedSub(v.saturation, 50), 2);

    if (state.Busy && !context.ManualBrushActive) {
        host.DrawIntoResult(s);
        host.RecentreImages();
    }
    d = Bitmap24(w, h);
    progress.ReportProgress(0, 50, 1, 1);

    Random& rng = context.Rng;
    const Sweep sweep(s, d);
    LaidCells laidCells(w, h);
    MissPlane plane(w, h);
    std::vector<Stamp> stamps;
    std::vector<Verdict> verdicts;
    const int steps = v.largest - v.smallest;
    for (int j = v.largest; j >= v.smallest; --j) {
        progress.ReportProgress(v.largest - j, steps, 1, 1);
        progress.ProcessEvents();
        if (host.PreviewVisible()) {
            host.ShowInPreview(d);
            if (!state.Quiet) host.PreviewProgressLine((v.largest - j) * 200 / steps);
        }
        int32_t n = StampCount(v, area, j);
        if (!state.Busy && n < kPreviewTripleBelow) n = 3 * n;
        n = std::min(n, kMaxStampsPerSize);
        const int half = j / 2;
        stamps.clear();
        Random ahead = rng;
        for (int32_t k = 0; k <= n; ++k) {
            const int x0 = ahead.Draw(w - 1);
            stamps.push_back({x0, ahead.Draw(h - 1)});
        }
        SpeculativeVerdicts(sweep, plane, s, d, stamps, half, v.tolerance, verdicts);
        laidCells.Clear();
        for (int32_t stamp = 0; stamp <= n; ++stamp) {
            if (progress.StopRequested()) {
                if (!host.PreviewVisible()) host.DrawIntoResult(d);
                return;
            }
            const int x0 = rng.Draw(w - 1);
            const int y0 = rng.Draw(h - 1);
            if (state.Busy) progress.ProcessEvents();
            const Window win = StampWindow(x0, y0, half, w, h);
            const Verdict verdict = laidCells.Touches(win)
                                        ? Evaluate(sweep, plane, s, d, win, v.tolerance)
                                        : verdicts[static_cast<size_t>(stamp)];
            if (!verdict.laid) continue;
            const Rgb colour = verdict.colour;
            if (shape == Shape::Squares) {
                DrawSquare(d, x0, y0, j, colour);
            } else {
                const Rgb pen{static_cast<uint8_t>(std::max(colour.r - 10, 0)),
                              static_cast<uint8_t>(std::max(colour.g - 10, 0)),
                              static_cast<uint8_t>(std::max(colour.b - 10, 0))};
                DrawCircle(d, x0, y0, j, colour, pen);
            }
            const int left = std::max(x0 - j, 0), top = std::max(y0 - j, 0);
            const int right = std::min(x0 + j, w) - 1, bottom = std::min(y0 + j, h) - 1;
            laidCells.Mark(left, top, right, bottom);
            plane.Update(s, d, left, top, right, bottom);
        }
        if (state.Busy && !context.ManualBrushActive && !host.PreviewVisible())
            host.DrawIntoResult(d);
    }
    ChangeSaturation(d, saturation, progress);
    progress.ReportProgress(100, 100, 1, 1);
    if (state.Busy && !context.ManualBrushActive) host.DrawIntoResult(d);
    state.Busy = false;
}

}  // namespace

void ColouredSquares(const Bitmap24& source, Bitmap24& output, EffectContext& context) {
    SizeSweep(source, output, context, Shape::Squares);
}

void ColouredCircles(const Bitmap24& source, Bitmap24& output, EffectContext& context) {
    SizeSweep(source, output, context, Shape::Circles);
}

}  // namespace vm
