#include "core/ColourTone.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/PaddedRows.h"

namespace vm {

namespace {

// A new size keeping the top-left content (Bitmap24::SetSize), except that a size
// with no pixels, before or after, is made directly: SetSize would copy empty rows
// to or from a null buffer.
void ResizeKeeping(Bitmap24& image, int width, int height) {
    if (width == 0 || height == 0 || image.Empty())
        image = Bitmap24(width, height);
    else
        image.SetSize(width, height);
}

using Table = std::array<uint8_t, 256>;

// Applies one byte table to every byte of the image (the channel does not matter).
VM_KERNEL_BODY void MapBytesBody(uint8_t* data, size_t n, const uint8_t* table) {
    for (size_t i = 0; i < n; ++i) data[i] = table[data[i]];
}
VM_DISPATCHED_KERNEL(MapBytes, (uint8_t * data, size_t n, const uint8_t* table), (data, n, table))

void MapImage(Bitmap24& image, const Table& table) {
    for (int y = 0; y < image.Height(); ++y) MapBytes(image.Row(y), image.Stride(), table.data());
}

// A 64-bit product or sum that must not wrap.
int64_t Mul64(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw OverflowError("Integer overflow");
    return r;
}
int64_t Add64(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) throw OverflowError("Integer overflow");
    return r;
}
int64_t Sub64(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r)) throw OverflowError("Integer overflow");
    return r;
}

uint8_t ClampByte(int64_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The pixel arithmetic is 32-bit: a product of the percentage with a channel
// difference of up to 255 must fit.
void RequirePercentFits(int64_t percent) {
    if (percent > std::numeric_limits<int32_t>::max() / 255 ||
        percent < -(std::numeric_limits<int32_t>::max() / 255))
        throw OverflowError("Integer overflow");
}

// ---- The 9 x 9 block sums of the local-contrast routines ------------------------------
// The working picture is the image padded by 9 on every side (PaddedRows). For image
// pixel (x, y) the block covers padded columns x + 5 .. x + 13 and rows y + 5 .. y + 13.
// Column sums over the current 9 rows slide down the picture; each row's block sums
// are then 9 column sums added together.

VM_KERNEL_BODY void AddRowBody(uint16_t* __restrict sums, const uint8_t* __restrict row, size_t n) {
    for (size_t i = 0; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + row[i]);
}
VM_DISPATCHED_KERNEL(AddRow, (uint16_t * sums, const uint8_t* row, size_t n), (sums, row, n))

VM_KERNEL_BODY void SlideRowBody(uint16_t* __restrict sums, const uint8_t* __restrict leaving,
                                 const uint8_t* __restrict entering, size_t n) {
    for (size_t i = 0; i < n; ++i)
        sums[i] = static_cast<uint16_t>(sums[i] - leaving[i] + entering[i]);
}
VM_DISPATCHED_KERNEL(SlideRow,
                     (uint16_t * sums, const uint8_t* leaving, const uint8_t* entering, size_t n),
                     (sums, leaving, entering, n))

// box[i] = sum of sums[i + 3 k], k = 0 .. 8; then the neighbours' mean
// (box - centre) div 80 into mean[i].
VM_KERNEL_BODY void NeighbourMeanBody(const uint16_t* __restrict sums,
                                      const uint8_t* __restrict centre, uint8_t* __restrict mean,
                                      size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint16_t box =
            static_cast<uint16_t>(sums[i] + sums[i + 3] + sums[i + 6] + sums[i + 9] + sums[i + 12] +
                                  sums[i + 15] + sums[i + 18] + sums[i + 21] + sums[i + 24]);
        mean[i] = static_cast<uint8_t>(static_cast<uint16_t>(box - centre[i]) / 80);
    }
}
VM_DISPATCHED_KERNEL(NeighbourMean,
                     (const uint16_t* sums, const uint8_t* centre, uint8_t* mean, size_t n),
                     (sums, centre, mean, n))

// Calls rowFn(y, centre, mean) for every row from the top: centre is the original
// row y, mean[i] the neighbours' mean for byte i of it. rowFn may overwrite image
// row y; the rows the sums still need are kept in a ring of padded rows.
template <typename RowFn>
void ForEachNeighbourMeanRow(const Bitmap24& image, RowFn&& rowFn) {
    constexpr int kMargin = 9, kFirst = 5, kRing = 10;
    const int w = image.Width(), h = image.Height();
    const PaddedRows padded(image, kMargin);
    const size_t rowBytes = padded.RowBytes();
    std::vector<uint8_t> ring(kRing * rowBytes);
    auto slot = [&](int v) { return ring.data() + static_cast<size_t>(v % kRing) * rowBytes; };
    const size_t sumCount = 3 * static_cast<size_t>(w + 8);  // padded columns 5 .. w + 12
    const size_t n = 3 * static_cast<size_t>(w);
    std::vector<uint16_t> sums(sumCount, 0);
    std::vector<uint8_t> mean(n);
    for (int v = kFirst; v < kFirst + 9; ++v) {
        padded.BuildRow(v, slot(v));
        AddRow(sums.data(), slot(v) + 3 * kFirst, sumCount);
    }
    for (int y = 0; y < h; ++y) {
        if (y > 0) {
            const int entering = y + kFirst + 8;
            padded.BuildRow(entering, slot(entering));  // reuses the slot of row y + 3
            SlideRow(sums.data(), slot(y + kFirst - 1) + 3 * kFirst, slot(entering) + 3 * kFirst,
                     sumCount);
        }
        const uint8_t* centre = slot(y + kMargin) + 3 * kMargin;
        NeighbourMean(sums.data(), centre, mean.data(), n);
        rowFn(y, centre, mean.data());
    }
}

void RequireLocalContrastImage(const Bitmap24& image) {
    RequirePixelLimits(image);
    RequireWorkingImage(int64_t{image.Width()} + 18, int64_t{image.Height()} + 18);
}

int64_t MeanOf(const MeanColour& mean, int channel) {
    // Byte order blue, green, red.
    return channel == 0 ? mean.Blue : (channel == 1 ? mean.Green : mean.Red);
}

// ---- Division by a run-time divisor, exact for small dividends ----------------------
// n / d truncated toward zero for |n| <= 65535, by one multiplication: with
// magic = ceil(2^32 / |d|) the error |n| x (magic - 2^32 / |d|) / 2^32 stays below
// 1 / |d| because |n| x |d| < 2^32, so the floor is exact.
class SmallDivider {
  public:
    explicit SmallDivider(int64_t d) : negativeMask_(d < 0 ? -1 : 0) {
        if (d == 0) throw OverflowError("Division by zero");
        const uint64_t ad = static_cast<uint64_t>(d < 0 ? -d : d);
        magic_ = ad > 65535 ? 0 : ((uint64_t{1} << 32) + ad - 1) / ad;
    }
    // Without branches: the sign of a pixel's difference is unpredictable.
    int Divide(int n) const {
        const int sign = n < 0 ? -1 : 0;
        const auto an = static_cast<uint64_t>(static_cast<uint32_t>((n ^ sign) - sign));
        const int q = static_cast<int>((an * magic_) >> 32);
        const int flip = sign ^ negativeMask_;
        return (q ^ flip) - flip;
    }

  private:
    int negativeMask_;
    uint64_t magic_ = 0;
};

// One row of ChangeSaturation: the grey mean of every pixel (once per channel), then
// each byte moved by percent x (v - g) div 100.
VM_KERNEL_BODY void SaturateRowBody(uint8_t* p, uint8_t* grey, size_t w, int percent) {
    for (size_t i = 0; i < 3 * w; i += 3)
        grey[i] = grey[i + 1] = grey[i + 2] =
            static_cast<uint8_t>((p[i] + p[i + 1] + p[i + 2]) / 3);
    for (size_t i = 0; i < 3 * w; ++i) {
        const int v = p[i];
        p[i] = static_cast<uint8_t>(Clamp255(v + percent * (v - grey[i]) / 100));
    }
}
// Only the AVX2 build: the baseline instruction set lacks the 32-bit lane
// multiplications, and the table loop of ChangeSaturation is faster there.
VM_AVX2_TARGET __attribute__((noinline)) void SaturateRowAvx2(uint8_t* p, uint8_t* grey, size_t w,
                                                              int percent) {
    SaturateRowBody(p, grey, w, percent);
}

// ---- HLS ----------------------------------------------------------------------------
// The conversion to HLS is defined in floating point, but every quotient in it is
// one of two exact small integers (or half-integers) whose true value lies at least
// 1 / divisor away from the next integer unless it is one; a double quotient cannot
// cross that gap, so truncating it equals integer division. The integer form below
// is checked against the floating-point one for millions of colours in the tests.

// Exact floor(n / d) for 0 <= n < 2^17 and 1 <= d <= 1020 by one multiplication:
// with magic = ceil(2^32 / d) the error n x (magic - 2^32 / d) / 2^32 stays below
// 1 / d because n x d < 2^32.
struct Reciprocals {
    std::array<uint64_t, 1021> magic{};
    Reciprocals() {
        for (uint64_t d = 1; d <= 1020; ++d) magic[d] = ((uint64_t{1} << 32) + d - 1) / d;
    }
    uint32_t Divide(uint32_t n, uint32_t d) const {
        return static_cast<uint32_t>((n * magic[d]) >> 32);
    }
};
const Reciprocals& SmallReciprocals() {
    static const Reciprocals r;
    return r;
}

// Nearest integer with halves to even for |v| < 2^51, as nearbyint does in the
// default rounding mode: adding and removing 1.5 x 2^52 leaves the rounded value.
inline double RoundHalfEven(double v) {
    constexpr double kShift = 6755399441055744.0;
    return (v + kShift) - kShift;
}

// The channel of a rounded HLS value v: min(255, Round((v x 255 + 120) / 240)), for
// v = -1 .. 241 (index v + 1), with the same double arithmetic.
struct ChannelScale {
    std::array<uint8_t, 243> byValue{};
    ChannelScale() {
        for (int v = -1; v <= 241; ++v)
            byValue[v + 1] = static_cast<uint8_t>(
                std::min<double>(255, std::max<double>(0, RoundHalfEven((v * 255.0 + 120) / 240))));
    }
};
const ChannelScale& HlsChannelScale() {
    static const ChannelScale t;
    return t;
}

}  // namespace

void InvertImage(Bitmap24& image) {
    RequireRowWidth(image);
    Table t;
    for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(255 - v);
    MapImage(image, t);
}

void ChangeBrightness(Bitmap24& image, int percent) {
    RequireRowWidth(image);
    RequirePercentFits(percent);
    Table t;
    for (int v = 0; v < 256; ++v)
        t[v] = static_cast<uint8_t>(
            Clamp255(percent > 0 ? v + percent * (255 - v) / 100 : v + percent * v / 100));
    MapImage(image, t);
}

void ChangeContrastAround(Bitmap24& image, int pivot, int percent) {
    RequireRowWidth(image);
    Table t;
    for (int v = 0; v < 256; ++v)
        t[v] = static_cast<uint8_t>(
            Clamp255(CheckedAdd(v, CheckedMul(percent, CheckedSub(v, pivot)) / 100)));
    MapImage(image, t);
}

void EnhanceLocalContrast(Bitmap24& image, int percent, const MeanColour& sourceMeanColour,
                          ProgressSink& progress) {
    RequireLocalContrastImage(image);
    if (image.Empty()) return;
    // The new value depends only on the channel, the centre c and the mean m.
    std::vector<uint8_t> table(3 * 65536);
    for (int ch = 0; ch < 3; ++ch) {
        const int64_t big = MeanOf(sourceMeanColour, ch);
        for (int m = 0; m < 256; ++m) {
            const int64_t k = Add64(big, 2 * m) / 3;
            for (int c = 0; c < 256; ++c)
                table[ch * 65536 + c * 256 + m] =
                    ClampByte(Add64(c, Mul64(percent, Sub64(c, k)) / 100));
        }
    }
    const int w = image.Width();
    ForEachNeighbourMeanRow(image, [&](int y, const uint8_t* centre, const uint8_t* mean) {
        uint8_t* out = image.Row(y);
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const int i = 3 * x + ch;
                out[i] = table[ch * 65536 + centre[i] * 256 + mean[i]];
            }
        if (progress.State().Busy && y % 25 == 0) progress.ProcessEvents();
    });
}

void SelectiveContrast(Bitmap24& image, int percent, const MeanColour& sourceMeanColour) {
    RequireLocalContrastImage(image);
    RequirePercentFits(percent);
    if (image.Empty()) return;
    std::vector<uint8_t> enhance(65536), smooth(65536);
    for (int c = 0; c < 256; ++c)
        for (int m = 0; m < 256; ++m) {
            const int q = percent * (c - m) / 100;
            enhance[c * 256 + m] = static_cast<uint8_t>(Clamp255(c + q));
            smooth[c * 256 + m] = static_cast<uint8_t>(Clamp255(c - q));
        }
    // |d| > M div 2 compared in 64 bits; |d| <= 255, so the limit can be narrowed.
    int limit[3];
    for (int ch = 0; ch < 3; ++ch)
        limit[ch] = static_cast<int>(Clamp<int64_t>(MeanOf(sourceMeanColour, ch) / 2, -1, 255));
    const int w = image.Width();
    ForEachNeighbourMeanRow(image, [&](int y, const uint8_t* centre, const uint8_t* mean) {
        uint8_t* out = image.Row(y);
        for (int x = 0; x < w; ++x) {
            const int i = 3 * x;
            bool strong = false;
            for (int ch = 0; ch < 3; ++ch) {
                const int d = centre[i + ch] - mean[i + ch];
                strong = strong || (d < 0 ? -d : d) > limit[ch];
            }
            const uint8_t* t = strong ? enhance.data() : smooth.data();
            for (int ch = 0; ch < 3; ++ch) out[i + ch] = t[centre[i + ch] * 256 + mean[i + ch]];
        }
    });
}

void ChangeSaturation(Bitmap24& image, int percent, ProgressSink& progress) {
    RequireRowWidth(image);
    RequirePercentFits(percent);
    // Each pixel depends only on itself, so the working copy of the definition can be
    // the image itself: finished rows hold new values, the others their old ones.
    const int w = image.Width();
    std::vector<uint8_t> grey(3 * static_cast<size_t>(w));
    int shift[511];  // percent x d div 100 for d = v - g in -255 .. 255
    for (int d = -255; d <= 255; ++d) shift[d + 255] = percent * d / 100;
    for (int y = 0; y < image.Height(); ++y) {
        // At 0 % every shift is 0 and the pixels stay as they are; the rows still
        // let events run.
        if (percent != 0 && UseAvx2Kernels()) {
            SaturateRowAvx2(image.Row(y), grey.data(), static_cast<size_t>(w), percent);
        } else if (percent != 0) {
            uint8_t* p = image.Row(y);
            for (int x = 0; x < w; ++x, p += 3) {
                const int g = (p[0] + p[1] + p[2]) / 3;
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<uint8_t>(Clamp255(p[c] + shift[p[c] - g + 255]));
            }
        }
        if (!progress.HostRef().PreviewVisible()) progress.ProcessEvents();
        if (progress.StopRequested()) return;
    }
}

ChannelCounts ChannelHistograms(const Bitmap24& image) {
    RequireRowWidth(image);
    ChannelCounts counts;
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* p = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, p += 3) {
            ++counts.Blue[p[0]];
            ++counts.Green[p[1]];
            ++counts.Red[p[2]];
        }
    }
    return counts;
}

void PrefixSums(std::array<float, 256>& values) {
    for (size_t v = 1; v < values.size(); ++v) values[v] = values[v - 1] + values[v];
}

void EqualiseChannels(Bitmap24& image, float exponent) {
    const ChannelCounts counts = ChannelHistograms(image);
    if (image.Empty()) return;
    // Tables in byte order blue, green, red; computed red first as defined, though the
    // order cannot matter: each reads only the histograms taken before any change.
    std::array<Table, 3> tables{};
    const std::array<int32_t, 256>* histograms[3] = {&counts.Red, &counts.Green, &counts.Blue};
    for (int k = 0; k < 3; ++k) {
        const std::array<int32_t, 256>& h = *histograms[k];
        std::array<float, 256> c{};
        float total = 0.0f;
        for (int v = 0; v < 256; ++v) {
            c[v] = h[v] == 0 ? 0.0f : std::pow(static_cast<float>(h[v]), exponent);
            total += c[v];
        }
        PrefixSums(c);
        const float scale = 255.0f / total;
        Table& t = tables[2 - k];
        for (int v = 0; v < 256; ++v) {
            if (h[v] == 0) continue;  // never looked up
            const float product = scale * c[v];
            t[v] = static_cast<uint8_t>(Clamp<int64_t>(Trunc(product), 0, 255));
        }
    }
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* p = image.Row(y);
        for (int x = 0; x < image.Width(); ++x, p += 3) {
            p[0] = tables[0][p[0]];
            p[1] = tables[1][p[1]];
            p[2] = tables[2][p[2]];
        }
    }
}

namespace {

// The fixed parts of one row of LocalContrast5 (see below) from the five rows r; every
// sum is at most 16 x 255, so 16-bit arithmetic (wrapping in between) is exact.
VM_KERNEL_BODY void LocalContrast5FixedBody(const uint8_t* const* r, uint16_t* __restrict vertical,
                                            uint16_t* __restrict fixed, size_t n) {
    const uint8_t* __restrict r0 = r[0];
    const uint8_t* __restrict r1 = r[1];
    const uint8_t* __restrict r2 = r[2];
    const uint8_t* __restrict r3 = r[3];
    const uint8_t* __restrict r4 = r[4];
    for (size_t i = 0; i < n; ++i)
        vertical[i] = static_cast<uint16_t>(r0[i] + r1[i] + r3[i] + r4[i]);
    for (size_t i = 6; i + 6 < n; ++i)
        fixed[i] = static_cast<uint16_t>(vertical[i - 6] + vertical[i - 3] + vertical[i + 3] +
                                         vertical[i + 6] - r0[i - 6] - r1[i - 3] - r3[i + 3] -
                                         r4[i + 6] + r2[i + 3] + r2[i + 6]);
}
VM_DISPATCHED_KERNEL(LocalContrast5Fixed,
                     (const uint8_t* const* r, uint16_t* vertical, uint16_t* fixed, size_t n),
                     (r, vertical, fixed, n))

// One row of LocalContrast5. fixed[i] holds the part of byte i's 16-pixel sum that
// cannot change while the row is worked on: the rows above and below and the two
// pixels to the right. The two pixels to the left are added pixel by pixel: in
// place they are the values just written, carried in registers.
template <bool InPlace>
void LocalContrast5Row(const uint8_t* row, uint8_t* out, const uint16_t* fixed, int w,
                       const SmallDivider& divider) {
    int left2[3], left1[3];
    for (int c = 0; c < 3; ++c) {
        left2[c] = row[c];
        left1[c] = row[3 + c];
    }
    for (int x = 2; x < w - 2; ++x) {
        const size_t i = 3 * static_cast<size_t>(x);
        int m[3], v[3];
        for (int c = 0; c < 3; ++c) {
            const size_t j = i + c;
            const int l2 = InPlace ? left2[c] : row[j - 6];
            const int l1 = InPlace ? left1[c] : row[j - 3];
            m[c] = (fixed[j] + l2 + l1) / 24;
            v[c] = row[j];
        }
        const int d = (v[0] - m[0]) + (v[1] - m[1]) + (v[2] - m[2]);
        const int t = (d < 0 ? -d : d) / 3;
        for (int c = 0; c < 3; ++c) {
            const int next = Clamp255(v[c] + divider.Divide(t * (v[c] - m[c])));
            out[i + c] = static_cast<uint8_t>(next);
            left2[c] = left1[c];
            left1[c] = next;
        }
    }
}

}  // namespace

void LocalContrast5(const Bitmap24& source, Bitmap24& destination, int strength) {
    RequirePixelLimits(source);
    const int w = source.Width(), h = source.Height();
    const bool inPlace = &source == &destination;
    if (!inPlace) ResizeKeeping(destination, w, h);
    if (w < 5 || h < 5) return;
    const SmallDivider divider(Sub64(256, strength));
    const size_t n = 3 * static_cast<size_t>(w);
    std::vector<uint16_t> vertical(n), fixed(n);
    for (int y = 2; y < h - 2; ++y) {
        const uint8_t* r[5];
        for (int k = 0; k < 5; ++k) r[k] = source.Row(y - 2 + k);
        // Rows above are final, rows below untouched: both fixed for this row.
        LocalContrast5Fixed(r, vertical.data(), fixed.data(), n);
        if (inPlace)
            LocalContrast5Row<true>(r[2], destination.Row(y), fixed.data(), w, divider);
        else
            LocalContrast5Row<false>(r[2], destination.Row(y), fixed.data(), w, divider);
    }
}

namespace {

// The two conversions, written without branches on the colour where that is cheap
// (the hue sector of a pixel is unpredictable), for BoostColours to inline.
inline Hls HlsFromRgb(uint32_t r, uint32_t g, uint32_t b, const Reciprocals& rec) {
    const uint32_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hls out;
    out.L = static_cast<uint16_t>(((mx + mn) * 240 + 255) / 510);
    if (mx == mn) {
        out.H = 160;
        out.S = 0;
        return out;
    }
    const uint32_t e = mx - mn;
    // Trunc((e x 240 + sum / 2) / sum) = (480 e + sum) div (2 sum).
    const uint32_t sum = out.L <= 120 ? mx + mn : 510 - mx - mn;
    out.S = static_cast<uint16_t>(rec.Divide(480 * e + sum, 2 * sum));
    // Trunc(((mx - c) x 40 + e / 2) / e) = (80 (mx - c) + e) div (2 e).
    const int rp = static_cast<int>(rec.Divide(80 * (mx - r) + e, 2 * e));
    const int gp = static_cast<int>(rec.Divide(80 * (mx - g) + e, 2 * e));
    const int bp = static_cast<int>(rec.Divide(80 * (mx - b) + e, 2 * e));
    int hue = r == mx ? bp - gp : (g == mx ? 80 + rp - bp : 160 + gp - rp);
    hue += hue < 0 ? 240 : 0;
    hue -= hue > 240 ? 240 : 0;
    out.H = static_cast<uint16_t>(hue);
    return out;
}

inline uint8_t HlsChannel(int h, double p, double q, const ChannelScale& scale) {
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    // Both ramps are p + ((q - p) t + 20) / 40, with t = h on the rising one and
    // t = 160 - h on the falling one.
    const double t = h < 40 ? h : 160 - h;
    const double ramp = p + ((q - p) * t + 20) / 40;
    const double value = (h < 40 || (h >= 120 && h < 160)) ? ramp : (h < 120 ? q : p);
    // For lightness and saturation up to 240 the value lies within P .. Q, so within
    // -0.5 .. 240.5, and the table holds the answer.
    const double rounded = RoundHalfEven(value);
    if (rounded >= -1 && rounded <= 241) return scale.byValue[static_cast<int>(rounded) + 1];
    return static_cast<uint8_t>(std::min<double>(255, RoundHalfEven((rounded * 255 + 120) / 240)));
}

inline Rgb RgbFromHls(Hls hls, const ChannelScale& scale) {
    const double l = hls.L, s = hls.S;
    if (hls.S == 0) {
        const auto grey = static_cast<uint8_t>(std::min<double>(255, RoundHalfEven(l * 255 / 240)));
        return Rgb{grey, grey, grey};
    }
    const double q = hls.L <= 120 ? (l * (s + 240) + 120) / 240 : l + s - (l * s + 120) / 240;
    const double p = 2 * l - q;
    const int hue = hls.H;
    return Rgb{HlsChannel(hue + 80, p, q, scale), HlsChannel(hue, p, q, scale),
               HlsChannel(hue - 80, p, q, scale)};
}

// The conversion back in integers, for hue, lightness and saturation within 0 .. 240.
// With Q = 240 q and P = 240 p, that is Q = L (S + 240) + 120 for L <= 120 and
// Q = 240 (L + S) - L S - 120 above, P = 480 L - Q, every channel is X / 9600 with
// X = 40 P + (Q - P) t + c: on a ramp t runs over 0 .. 40 and c = 4800, the plain
// q is t = 40 and c = 0, the plain p t = 0 and c = 0. Values lie within -0.5 ..
// 240.5, so X + 4800 >= 0. Off a tie the double arithmetic is far closer to X / 9600
// than the 1 / 9600 that separates it from the next half, so both round alike. The
// plain p and q reach a half only as exact doubles (Q / 240 is then exact), which
// round half to even; a ramp value at a half is left to the double arithmetic.
class IntegerHls {
  public:
    IntegerHls() {
        for (int h = 0; h <= 240; ++h) {
            Sector& sec = sectors_[static_cast<size_t>(h)];
            if (h < 40)
                sec = {h, 4800};
            else if (h < 120)
                sec = {40, 0};
            else if (h < 160)
                sec = {160 - h, 4800};
            else
                sec = {0, 0};
        }
        for (int l = 0; l <= 240; ++l)
            grey_[static_cast<size_t>(l)] =
                static_cast<uint8_t>(std::min<double>(255, RoundHalfEven(l * 255.0 / 240)));
    }

    // Hue, lightness and saturation must lie within 0 .. 240.
    Rgb ToRgb(int hue, int l, int s, const ChannelScale& scale) const {
        if (s == 0) {
            const uint8_t grey = grey_[static_cast<size_t>(l)];
            return Rgb{grey, grey, grey};
        }
        const int q = l <= 120 ? l * (s + 240) + 120 : 240 * (l + s) - l * s - 120;
        const int p = 480 * l - q;
        int hr = hue + 80, hb = hue - 80;
        hr -= hr > 240 ? 240 : 0;
        hb += hb < 0 ? 240 : 0;
        const int vr = Channel(hr, p, q), vg = Channel(hue, p, q), vb = Channel(hb, p, q);
        if ((vr | vg | vb) < 0) {  // a ramp at a half
            const Hls hls{static_cast<uint16_t>(hue), static_cast<uint16_t>(l),
                          static_cast<uint16_t>(s)};
            return RgbFromHls(hls, scale);
        }
        return Rgb{scale.byValue[static_cast<size_t>(vr) + 1],
                   scale.byValue[static_cast<size_t>(vg) + 1],
                   scale.byValue[static_cast<size_t>(vb) + 1]};
    }

  private:
    struct Sector {
        int T, C;
    };
    // The rounded value of the channel at hue h, or -1 for a ramp value at a half.
    int Channel(int h, int p, int q) const {
        const Sector sec = sectors_[static_cast<size_t>(h)];
        const auto n = static_cast<uint64_t>(40 * p + (q - p) * sec.T + sec.C + 4800);
        // n < 2^22 and 9600 x 2^22 < 2^40 keep the quotient exact.
        constexpr uint64_t kMagic = ((uint64_t{1} << 40) + 9599) / 9600;
        const auto k = static_cast<int>((n * kMagic) >> 40);
        if (static_cast<uint64_t>(k) * 9600 != n) return k;
        return sec.C != 0 ? -1 : k - (k & 1);
    }

    std::array<Sector, 241> sectors_{};
    std::array<uint8_t, 241> grey_{};
};
const IntegerHls& HlsInIntegers() {
    static const IntegerHls t;
    return t;
}

// The row loop below may compute single-precision quotients on paths whose results it
// then drops, which lets the compiler vectorise it; no value changes.
#pragma GCC push_options
#pragma GCC optimize("no-trapping-math")

// floor(n / d) for 0 <= n < 2^24 and 1 <= d < 2^17 whose quotient lies below 256, in
// single precision: off an integer the quotient lies at least 1 / d below the next,
// more than half a unit in the last place (at most 2^-17) there, so the rounded
// quotient never reaches it; an integer quotient is exact.
VM_KERNEL_BODY int FloorQuotient(int n, int d) {
    return static_cast<int>(static_cast<float>(n) / static_cast<float>(d));
}

// n / 240 rounded half to even for n >= -120.
VM_KERNEL_BODY int RoundedBy240(int n) {
    const int m = n + 120;
    const int k = m / 240;
    return m == k * 240 ? k - (k & 1) : k;
}

// The rounded channel value of hue h (0 .. 240) given P and Q, or -1 for a ramp value
// at a half; as IntegerHls::Channel.
VM_KERNEL_BODY int BoostChannel(int h, int p, int q) {
    const bool rising = h < 40, falling = (h >= 120) & (h < 160);
    const int t = rising ? h : (falling ? 160 - h : (h < 120 ? 40 : 0));
    const int c = rising | falling ? 4800 : 0;
    const int n = 40 * p + (q - p) * t + c + 4800;
    const int k = FloorQuotient(n, 9600);
    const int even = c != 0 ? -1 : k - (k & 1);
    return n == k * 9600 ? even : k;
}

// One row of BoostColours in straight loops that the compiler vectorises: the channels
// apart, the round trip in 32-bit lanes, the channels back together. The quotients of
// the conversion to HLS go through FloorQuotient. A pixel whose ramp value falls on a
// half keeps its colour and is marked in redo[] (1) for the caller.
VM_KERNEL_BODY void BoostRowBody(const uint8_t* in, uint8_t* out, size_t n, int32_t* rs,
                                 int32_t* gs, int32_t* bs, uint8_t* redo) {
    for (size_t x = 0; x < n; ++x) {
        bs[x] = in[3 * x];
        gs[x] = in[3 * x + 1];
        rs[x] = in[3 * x + 2];
    }
    for (size_t x = 0; x < n; ++x) {
        const int r = rs[x], g = gs[x], b = bs[x];
        const int mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
        const int e = mx - mn, sum = mx + mn;
        int l = (sum * 240 + 255) / 510;
        const int side = l <= 120 ? sum : 510 - sum;
        // Greys (e = 0) divide by 1: their saturation comes out 0, and they take the
        // grey below, whatever their hue.
        const int sd = std::max(side, 1), ed = std::max(e, 1);
        int s = FloorQuotient(480 * e + sd, 2 * sd);
        const int rp = FloorQuotient(80 * (mx - r) + ed, 2 * ed);
        const int gp = FloorQuotient(80 * (mx - g) + ed, 2 * ed);
        const int bp = FloorQuotient(80 * (mx - b) + ed, 2 * ed);
        int hue = r == mx ? bp - gp : (g == mx ? 80 + rp - bp : 160 + gp - rp);
        hue += hue < 0 ? 240 : 0;
        hue -= hue > 240 ? 240 : 0;
        const int boostedS = std::min(240, s * ((255 - s) / 7 + 100) / 100);
        const int boostedL = std::min(240, l * ((255 - l) / 28 + 100) / 100);
        s = s > 10 ? boostedS : s;
        l = l > 10 ? boostedL : l;
        const int q = l <= 120 ? l * (s + 240) + 120 : 240 * (l + s) - l * s - 120;
        const int p = 480 * l - q;
        int hr = hue + 80, hb = hue - 80;
        hr -= hr > 240 ? 240 : 0;
        hb += hb < 0 ? 240 : 0;
        const int vr = BoostChannel(hr, p, q), vg = BoostChannel(hue, p, q),
                  vb = BoostChannel(hb, p, q);
        const int grey = std::min(RoundedBy240(255 * l), 255);
        const int cr = std::min(RoundedBy240(255 * vr + 120), 255);
        const int cg = std::min(RoundedBy240(255 * vg + 120), 255);
        const int cb = std::min(RoundedBy240(255 * vb + 120), 255);
        const bool plain = s == 0, again = (s != 0) & ((vr | vg | vb) < 0);
        rs[x] = again ? r : (plain ? grey : cr);
        gs[x] = again ? g : (plain ? grey : cg);
        bs[x] = again ? b : (plain ? grey : cb);
        redo[x] = static_cast<uint8_t>(again);
    }
    for (size_t x = 0; x < n; ++x) {
        out[3 * x] = static_cast<uint8_t>(bs[x]);
        out[3 * x + 1] = static_cast<uint8_t>(gs[x]);
        out[3 * x + 2] = static_cast<uint8_t>(rs[x]);
    }
}
// Only the AVX2 build: without it the baseline instruction set lacks the 32-bit
// lane multiplications, and the pixel loop of BoostColours is faster.
VM_AVX2_TARGET __attribute__((noinline)) void BoostRowAvx2(const uint8_t* in, uint8_t* out,
                                                           size_t n, int32_t* rs, int32_t* gs,
                                                           int32_t* bs, uint8_t* redo) {
    BoostRowBody(in, out, n, rs, gs, bs, redo);
}
#pragma GCC pop_options

}  // namespace

Hls RgbToHls(Rgb colour) {
    return HlsFromRgb(colour.r, colour.g, colour.b, SmallReciprocals());
}

Rgb HlsToRgb(Hls hls) {
    if (hls.H <= 240 && hls.L <= 240 && hls.S <= 240)
        return HlsInIntegers().ToRgb(hls.H, hls.L, hls.S, HlsChannelScale());
    return RgbFromHls(hls, HlsChannelScale());
}

void BoostColours(const Bitmap24& source, Bitmap24& destination) {
    RequireRowWidth(source);
    const int w = source.Width(), h = source.Height();
    if (&source != &destination) ResizeKeeping(destination, w, h);
    const Reciprocals& rec = SmallReciprocals();
    const ChannelScale& scale = HlsChannelScale();
    const IntegerHls& back = HlsInIntegers();
    // The boosted saturation and lightness of every value 0 .. 240.
    std::array<uint16_t, 241> boostS{}, boostL{};
    for (int v = 0; v <= 240; ++v) {
        boostS[v] =
            static_cast<uint16_t>(v > 10 ? std::min(240, v * ((255 - v) / 7 + 100) / 100) : v);
        boostL[v] =
            static_cast<uint16_t>(v > 10 ? std::min(240, v * ((255 - v) / 28 + 100) / 100) : v);
    }
    const auto n = static_cast<size_t>(w);
    if (!UseAvx2Kernels()) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* in = source.Row(y);
            uint8_t* out = destination.Row(y);
            for (size_t i = 0; i < 3 * n; i += 3) {
                const Hls v = HlsFromRgb(in[i + 2], in[i + 1], in[i], rec);
                const Rgb c = back.ToRgb(v.H, boostL[v.L], boostS[v.S], scale);
                out[i] = c.b;
                out[i + 1] = c.g;
                out[i + 2] = c.r;
            }
        }
        return;
    }
    std::vector<int32_t> channels(3 * n);
    std::vector<uint8_t> redo(n);
    for (int y = 0; y < h; ++y) {
        uint8_t* out = destination.Row(y);
        // In place, the row is read whole before it is written.
        BoostRowAvx2(source.Row(y), out, n, channels.data(), channels.data() + n,
                     channels.data() + 2 * n, redo.data());
        for (size_t x = 0; x < n; ++x) {
            if (!redo[x]) continue;
            uint8_t* px = out + 3 * x;
            const Hls v = HlsFromRgb(px[2], px[1], px[0], rec);
            const Rgb c = back.ToRgb(v.H, boostL[v.L], boostS[v.S], scale);
            px[0] = c.b;
            px[1] = c.g;
            px[2] = c.r;
        }
    }
}

}  // namespace vm
