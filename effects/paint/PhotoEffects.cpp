#include "effects/paint/PhotoEffects.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

__extension__ typedef __int128 Int128;

inline uint8_t Byte(int64_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Exact division of non-negative numerators below 2^32 / d by a positive divisor d
// through one multiplication: q = (x * ceil(2^32 / d)) >> 32.
class Divider {
  public:
    explicit Divider(uint32_t d) : m_(((uint64_t{1} << 32) + d - 1) / d) {}
    uint32_t operator()(uint32_t x) const { return static_cast<uint32_t>((x * m_) >> 32); }

  private:
    uint64_t m_;
};

// Makes the output a white picture of w x h, in the memory it already has when its
// size is right (a fresh picture of this size costs the first touch of every page).
void WhiteOfSize(Bitmap24& output, int w, int h) {
    if (output.Width() == w && output.Height() == h)
        output.Fill(kWhite);
    else
        output = Bitmap24(w, h);
}

// ---- Vivify ----------------------------------------------------------------------------

// One row of the inked-edge pass over the n bytes of the columns 0 .. W - 2, in
// straight loops that the compiler vectorises. The first finds the edge strength e
// of every pixel and leaves in keep[] (once per channel) -1 where e falls below the
// threshold, max(255 - e, 0) where it does not; the second writes the row.
VM_KERNEL_BODY void VivifyRowBody(const uint8_t* p, const uint8_t* below, uint8_t* out, size_t n,
                                  int threshold, double divisor, int lift, uint16_t* diff,
                                  int32_t* keep) {
    for (size_t i = 0; i < n; ++i) {
        const int v = p[i];
        const int dr = v - p[i + 3], dd = v - below[i];
        diff[i] = static_cast<uint16_t>((dr < 0 ? -dr : dr) + (dd < 0 ? -dd : dd));
    }
    for (size_t i = 0; i < n; i += 3) {
        const int g = (diff[i] + diff[i + 1] + diff[i + 2]) >> 2;
        const int weight = 256 - (p[i] + p[i + 1] + p[i + 2]) / 3;
        const int product = g * weight;  // at most 382 x 256
        // Truncated like the integer division: off an integer the quotient lies at
        // least 1 / |divisor| from the next, far beyond the double's error.
        const int e = static_cast<int>(product / divisor);
        const int k = e < threshold ? -1 : std::max(255 - e, 0);
        keep[i] = keep[i + 1] = keep[i + 2] = k;
    }
    for (size_t i = 0; i < n; ++i) {
        const int v = p[i], k = keep[i];
        const int shifted = std::min(std::max(v + lift, 0), 255);
        const int inked = std::min(k * v / 255, 255);
        out[i] = static_cast<uint8_t>(k < 0 ? shifted : inked);
    }
}
VM_DISPATCHED_KERNEL(VivifyRow,
                     (const uint8_t* p, const uint8_t* below, uint8_t* out, size_t n, int threshold,
                      double divisor, int lift, uint16_t* diff, int32_t* keep),
                     (p, below, out, n, threshold, divisor, lift, diff, keep))

// ---- Vintage photo ---------------------------------------------------------------------

// One pass of the in-place blur: the interior, then the top and bottom rows and the
// left and right columns, each with its five neighbours. Pixels see the new values
// of the neighbours already done (above and to the left).
//
// An interior row takes the sum of everything but its left neighbour first, a
// straight loop over the row that the compiler vectorises: the row above is final,
// the row below and the row's own values are still the old ones. What is left is the
// chain along the row, each value the quotient of that sum and its left neighbour's
// new value.
template <typename Sum, typename Div8>
void VintageBlurInterior(Bitmap24& s, int a, std::vector<Sum>& vertical, std::vector<Sum>& fixed,
                         Div8 by8) {
    const size_t n = s.Stride();
    vertical.resize(n);
    fixed.resize(n);
    Sum* vert = vertical.data();
    Sum* sum = fixed.data();
    const auto weight = static_cast<Sum>(a);
    for (int y = 1; y + 1 < s.Height(); ++y) {
        uint8_t* row = s.Row(y);
        const uint8_t* up = s.Row(y - 1);
        const uint8_t* down = s.Row(y + 1);
        for (size_t i = 0; i < n; ++i) vert[i] = static_cast<Sum>(up[i] + down[i]);
        for (size_t i = 3; i + 3 < n; ++i)
            sum[i] = static_cast<Sum>(vert[i - 3] + vert[i] + vert[i + 3] + row[i + 3] +
                                      static_cast<Sum>(weight * row[i]));
        // The stored byte is what the next pixel reads (with a < 0 a quotient can fall
        // outside 0 .. 255 and wraps).
        uint8_t left0 = row[0], left1 = row[1], left2 = row[2];
        for (size_t i = 3; i + 3 < n; i += 3) {
            left0 = static_cast<uint8_t>(by8(sum[i] + left0));
            left1 = static_cast<uint8_t>(by8(sum[i + 1] + left1));
            left2 = static_cast<uint8_t>(by8(sum[i + 2] + left2));
            row[i] = left0;
            row[i + 1] = left1;
            row[i + 2] = left2;
        }
    }
}

// Buffers for the sums of one row, kept over the passes. Without the left neighbour
// a sum is at most (7 + a) x 255, which fits 16 bits for 0 <= a <= 250: twice the
// lanes of a vector.
struct BlurRows {
    std::vector<uint16_t> Vertical16, Fixed16;
    std::vector<int32_t> Vertical32, Fixed32;
};

template <typename Div8, typename Div5>
void VintageBlurPassWith(Bitmap24& s, int a, BlurRows& rows, Div8 by8, Div5 by5) {
    const int w = s.Width(), h = s.Height();
    if (w >= 3) {
        if (a >= 0 && a <= 250)
            VintageBlurInterior(s, a, rows.Vertical16, rows.Fixed16, by8);
        else
            VintageBlurInterior(s, a, rows.Vertical32, rows.Fixed32, by8);
    }
    auto five = [&](uint8_t* p, int sum) {
        // sum holds the five neighbours of one channel; p the pixel's channel.
        *p = static_cast<uint8_t>(by5(sum + a * *p));
    };
    if (h >= 2) {
        for (int edge = 0; edge < 2; ++edge) {
            const int y = edge == 0 ? 0 : h - 1;
            uint8_t* row = s.Row(y);
            const uint8_t* other = s.Row(edge == 0 ? 1 : h - 2);
            for (int x = 1; x + 1 < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = 3 * static_cast<size_t>(x) + c;
                    five(row + i, row[i - 3] + row[i + 3] + other[i - 3] + other[i] + other[i + 3]);
                }
        }
    }
    if (w >= 2) {
        for (int edge = 0; edge < 2; ++edge) {
            const size_t x = edge == 0 ? 0 : static_cast<size_t>(w) - 1;
            const size_t o = edge == 0 ? 3 * x + 3 : 3 * x - 3;  // the column beside it
            for (int y = 1; y + 1 < h; ++y) {
                uint8_t* row = s.Row(y);
                const uint8_t* up = s.Row(y - 1);
                const uint8_t* down = s.Row(y + 1);
                for (int c = 0; c < 3; ++c)
                    five(row + 3 * x + c,
                         up[3 * x + c] + down[3 * x + c] + up[o + c] + row[o + c] + down[o + c]);
            }
        }
    }
}

// The sums of a pass lie within 0 .. 255 x divisor for a >= 0, so the divisions by
// multiplication are exact while 255 x divisor x divisor < 2^32; beyond, and for
// a < 0, the plain signed division.
void VintageBlurPass(Bitmap24& s, int a, BlurRows& rows) {
    if (a >= 0 && a + 8 <= 4096) {
        const Divider by8(static_cast<uint32_t>(a + 8)), by5(static_cast<uint32_t>(a + 5));
        VintageBlurPassWith(
            s, a, rows, [&](int x) { return static_cast<int>(by8(static_cast<uint32_t>(x))); },
            [&](int x) { return static_cast<int>(by5(static_cast<uint32_t>(x))); });
    } else {
        VintageBlurPassWith(
            s, a, rows, [&](int x) { return x / (a + 8); }, [&](int x) { return x / (a + 5); });
    }
}

struct ToneTables {
    std::array<int, 256> Blemish;         // p for a paper value
    std::array<int64_t, 256> Keep, Take;  // (255 - T1) x v div 255 and T1 x v div 255
    int64_t Colouring, Offset;            // TrackBar3 and TrackBar4 - 127
    std::array<int64_t, 256> Grey;        // (255 - T3) x k div 255
};

// Toning of the columns first .. last, rows outer: every pixel depends on itself only.
void ToneColumns(const Bitmap24& s, Bitmap24& d, const Bitmap24& paper, int first, int last,
                 const ToneTables& t) {
    const int paperW = paper.Width() - 1, paperH = paper.Height() - 1;
    for (int y = 0; y < s.Height(); ++y) {
        const uint8_t* in = s.Row(y) + 3 * static_cast<size_t>(first);
        uint8_t* out = d.Row(y) + 3 * static_cast<size_t>(first);
        const uint8_t* paperRow = paper.Row(y % paperH);
        int px = first % paperW;
        for (int x = first; x <= last; ++x, in += 3, out += 3) {
            const int p = t.Blemish[paperRow[3 * px + 2]];
            if (++px == paperW) px = 0;
            const int r = Clamp255(in[2] + p), g = Clamp255(in[1] + p), b = Clamp255(in[0] + p);
            const int sr = std::min((420 * r + 769 * g + 189 * b) / 1000, 255);
            const int sg = std::min((349 * r + 686 * g + 168 * b) / 1000, 255);
            const int sb = std::min((272 * r + 534 * g + 131 * b) / 1000, 255);
            const int64_t grey = t.Grey[static_cast<size_t>((r + g + b) / 3)];
            const int64_t dr = t.Keep[in[2]] + t.Take[static_cast<size_t>(sr)];
            const int64_t dg = t.Keep[in[1]] + t.Take[static_cast<size_t>(sg)];
            const int64_t db = t.Keep[in[0]] + t.Take[static_cast<size_t>(sb)];
            out[2] = Byte(dr * t.Colouring / 255 + t.Offset + grey);
            out[1] = Byte(dg * t.Colouring / 255 + t.Offset + grey);
            out[0] = Byte(db * t.Colouring / 255 + t.Offset + grey);
        }
    }
}

// One row of the toning in 32-bit lanes, for strength and sepia within 0 .. 255 (all
// quotients then have non-negative numerators): the channels apart, the toning, the
// channels back together. blemish[] holds p of every pixel of the row.
VM_KERNEL_BODY void ToneRowBody(const uint8_t* in, uint8_t* out, size_t w, const int32_t* blemish,
                                int strength, int sepia, int offset, int32_t* rs, int32_t* gs,
                                int32_t* bs) {
    for (size_t x = 0; x < w; ++x) {
        bs[x] = in[3 * x];
        gs[x] = in[3 * x + 1];
        rs[x] = in[3 * x + 2];
    }
    for (size_t x = 0; x < w; ++x) {
        const int r0 = rs[x], g0 = gs[x], b0 = bs[x], p = blemish[x];
        const int r = std::min(std::max(r0 + p, 0), 255), g = std::min(std::max(g0 + p, 0), 255),
                  b = std::min(std::max(b0 + p, 0), 255);
        const int sr = std::min((420 * r + 769 * g + 189 * b) / 1000, 255);
        const int sg = std::min((349 * r + 686 * g + 168 * b) / 1000, 255);
        const int sb = std::min((272 * r + 534 * g + 131 * b) / 1000, 255);
        const int grey = (255 - sepia) * ((r + g + b) / 3) / 255 + offset;
        const int dr = (255 - strength) * r0 / 255 + strength * sr / 255;
        const int dg = (255 - strength) * g0 / 255 + strength * sg / 255;
        const int db = (255 - strength) * b0 / 255 + strength * sb / 255;
        rs[x] = std::min(std::max(dr * sepia / 255 + grey, 0), 255);
        gs[x] = std::min(std::max(dg * sepia / 255 + grey, 0), 255);
        bs[x] = std::min(std::max(db * sepia / 255 + grey, 0), 255);
    }
    for (size_t x = 0; x < w; ++x) {
        out[3 * x] = static_cast<uint8_t>(bs[x]);
        out[3 * x + 1] = static_cast<uint8_t>(gs[x]);
        out[3 * x + 2] = static_cast<uint8_t>(rs[x]);
    }
}
// Only the AVX2 build; the baseline one keeps the table loop of ToneColumns.
VM_AVX2_TARGET __attribute__((noinline)) void ToneRowAvx2(const uint8_t* in, uint8_t* out, size_t w,
                                                          const int32_t* blemish, int strength,
                                                          int sepia, int offset, int32_t* rs,
                                                          int32_t* gs, int32_t* bs) {
    ToneRowBody(in, out, w, blemish, strength, sepia, offset, rs, gs, bs);
}

// The toning of every row in the AVX2 build.
void ToneRows(const Bitmap24& s, Bitmap24& d, const Bitmap24& paper, const ToneTables& t,
              int strength, int sepia) {
    const int w = s.Width(), paperW = paper.Width() - 1, paperH = paper.Height() - 1;
    const auto n = static_cast<size_t>(w);
    std::vector<int32_t> blemish(n), channels(3 * n);
    for (int y = 0; y < s.Height(); ++y) {
        const uint8_t* paperRow = paper.Row(y % paperH);
        for (int x = 0; x < w && x < paperW; ++x)
            blemish[static_cast<size_t>(x)] = t.Blemish[paperRow[3 * x + 2]];
        for (size_t x = static_cast<size_t>(paperW); x < n; ++x)
            blemish[x] = blemish[x - static_cast<size_t>(paperW)];
        ToneRowAvx2(s.Row(y), d.Row(y), n, blemish.data(), strength, sepia,
                    static_cast<int>(t.Offset), channels.data(), channels.data() + n,
                    channels.data() + 2 * n);
    }
}

// ---- Vignette --------------------------------------------------------------------------

// Whether the pixel centre with doubled offsets (u, v) from the picture's centre lies
// in the ellipse inscribed in the box (-j, -j) .. (W + j, H + j).
inline bool InRing(int64_t u, int64_t v, int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) return false;
    return Int128(u * u) * (h * h) + Int128(v * v) * (w * w) <= Int128(w * w) * (h * h);
}

}  // namespace

void Vivify(Bitmap24& source, Bitmap24& output, EffectContext& context) {
    RequireRowWidth(source);
    RequireModestSlots(context.Slots);
    const int threshold = context.Slots[0], intensity = context.Slots[1], colour = context.Slots[2],
              brightness = context.Slots[3], contrast = context.Slots[4];
    const int divisor = 256 - intensity;
    if (divisor == 0) throw OverflowError("Division by zero");
    Bitmap24 sourceCopy;
    Bitmap24& s = &source == &output ? (sourceCopy = source) : source;
    ProgressSink& progress = context.Progress;
    const bool showsResult = context.State().Busy && !context.ManualBrushActive;
    const int w = s.Width(), h = s.Height();

    WhiteOfSize(output, w, h);
    if (showsResult) context.HostRef().DrawIntoResult(output);
    progress.ReportProgress(0, w, 1, 1);
    if (contrast >= 2) EnhanceLocalContrast(s, contrast / 2, context.SourceMeanColour, progress);

    uint8_t shifted[256];
    for (int v = 0; v < 256; ++v) shifted[v] = Byte(int64_t{v} + brightness - 127);
    // The inked edges, rows 0 .. H - 2 and columns 0 .. W - 2. Each pixel depends on the
    // source alone, so the pass runs along the rows; the reports of its columns
    // (x mod 20 = 0) follow, as nothing else happens in between.
    if (w >= 2 && h >= 2) {
        const size_t n = 3 * static_cast<size_t>(w - 1);
        std::vector<uint16_t> diff(n);
        std::vector<int32_t> keep(n);
        const int lift =
            static_cast<int>(std::clamp<int64_t>(int64_t{brightness} - 127, -256, 256));
        for (int y = 0; y + 1 < h; ++y)
            VivifyRow(s.Row(y), s.Row(y + 1), output.Row(y), n, threshold, divisor, lift,
                      diff.data(), keep.data());
    }
    for (int x = 0; x <= w - 2; x += 20) progress.ReportProgress(x, w, 1, 1);
    auto shift = [&](int x, int y) {
        const uint8_t* p = s.Row(y) + 3 * static_cast<size_t>(x);
        uint8_t* q = output.Row(y) + 3 * static_cast<size_t>(x);
        for (int c = 0; c < 3; ++c) q[c] = shifted[p[c]];
    };
    for (int y = 0; y < h; ++y) shift(w - 1, y);
    for (int x = 0; x < w && h > 0; ++x) shift(x, h - 1);

    ChangeSaturation(output, (colour - 50) * 2, progress);
    if (colour > 50) BoostColours(output, output);
    progress.ReportProgress(100, 100, 1, 1);
    if (showsResult) context.HostRef().DrawIntoResult(output);
    context.State().Busy = false;
}

void VignetteMask(Bitmap24& image) {
    RequireRowWidth(image);
    const int w = image.Width(), h = image.Height();
    const int r = std::max(w, h) / 2;
    // The grey of ring i; a picture of one pixel has a single white ring.
    std::vector<uint8_t> grey(static_cast<size_t>(r) + 1);
    for (int i = 0; i <= r; ++i)
        grey[static_cast<size_t>(i)] =
            r == 0 ? 255 : static_cast<uint8_t>(std::max((r - 16 * i / 10) * 255 / r, 0));
    // The ellipses grow with i and nest, and ring i is ellipse i minus ellipse i - 2.
    // A pixel first inside ellipse j lies on rings j and j + 1: the later one wins.
    std::vector<uint8_t> mask(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        const int64_t v = 2 * int64_t{y} + 1 - h;
        int j = -2;
        for (int x = w / 2; x < w; ++x) {
            const int64_t u = 2 * int64_t{x} + 1 - w;
            while (j <= r && !InRing(u, v, w + 2 * int64_t{j}, h + 2 * int64_t{j})) ++j;
            const int lastRing = std::min(j + 1, r);
            const uint8_t m =
                j > r || lastRing < std::max(j, 0) ? 255 : grey[static_cast<size_t>(lastRing)];
            mask[static_cast<size_t>(x)] = m;
            mask[static_cast<size_t>(w - 1 - x)] = m;
        }
        uint8_t* p = image.Row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const int m = mask[static_cast<size_t>(x)];
            p[0] = static_cast<uint8_t>(p[0] * m >> 8);
            p[1] = static_cast<uint8_t>(p[1] * m >> 8);
            p[2] = static_cast<uint8_t>(p[2] * m >> 8);
        }
    }
}

void VintagePhoto(Bitmap24& source, Bitmap24& output, EffectContext& context) {
    RequireRowWidth(source);
    RequireModestSlots(context.Slots);
    const int strength = context.Slots[0], blur = context.Slots[1], defects = context.Slots[2],
              sepia = context.Slots[3], brightness = context.Slots[4];
    const int a = 255 - blur;
    if (a + 8 <= 0 || a + 5 <= 0) throw OverflowError("Division by zero");
    const Bitmap24& paper =
        (context.Stock ? *context.Stock : StockPictures::Shared()).Get(StockPicture::OldPaper);
    if (paper.Width() < 2 || paper.Height() < 2) throw Error("The old-paper picture is missing");
    Bitmap24 sourceCopy;
    Bitmap24& s = &source == &output ? (sourceCopy = source) : source;
    ProgressSink& progress = context.Progress;
    context.State().Busy = true;
    const bool hidden = !context.PreviewVisible();
    if (hidden) VignetteMask(s);
    const int w = s.Width(), h = s.Height();
    WhiteOfSize(output, w, h);

    const int passes = blur / 10 + 1;
    BlurRows rows;
    if (hidden) progress.ReportProgress(0, passes, 1, 2);
    for (int i = 0; i < passes; ++i) {
        if (hidden) progress.ReportProgress(i, passes, 1, 2);
        progress.ProcessEvents();
        VintageBlurPass(s, a, rows);
    }

    ToneTables t{};
    for (int v = 0; v < 256; ++v) {
        t.Blemish[static_cast<size_t>(v)] = (190 - v) * defects / 50;
        t.Keep[static_cast<size_t>(v)] = int64_t{255 - strength} * v / 255;
        t.Take[static_cast<size_t>(v)] = int64_t{strength} * v / 255;
        t.Grey[static_cast<size_t>(v)] = int64_t{255 - sepia} * v / 255;
    }
    t.Colouring = sepia;
    t.Offset = brightness - 127;
    if (hidden) progress.ReportProgress(0, w - 1, 2, 2);
    if (UseAvx2Kernels() && strength >= 0 && strength <= 255 && sepia >= 0 && sepia <= 255) {
        // Every pixel depends on itself only and nothing between two columns sees the
        // output, so the rows go first and the events of the columns follow.
        ToneRows(s, output, paper, t, strength, sepia);
        for (int x = 0; x < w; ++x) {
            progress.ProcessEvents();
            if (hidden) progress.ReportProgress(x, w - 1, 2, 2);
        }
    } else {
        // Columns in strips, rows outer within a strip; the events of each column follow.
        constexpr int kStrip = 32;
        for (int first = 0; first < w; first += kStrip) {
            const int last = std::min(first + kStrip, w) - 1;
            ToneColumns(s, output, paper, first, last, t);
            for (int x = first; x <= last; ++x) {
                progress.ProcessEvents();
                if (hidden) progress.ReportProgress(x, w - 1, 2, 2);
            }
        }
    }
    if (hidden) progress.ReportProgress(100, 100, 2, 2);
    context.State().Busy = false;
}

void AlphaBlendImages(const Bitmap24& source, Bitmap24& output, EffectContext& context) {
    if (source.Width() != output.Width() || source.Height() != output.Height()) return;
    RequireModestSlots(context.Slots);
    const int64_t blend = context.Slots[0], multiply = context.Slots[1], lighten = context.Slots[2];
    const int64_t divisor = 455 - 4 * lighten;
    if (divisor == 0) throw OverflowError("Division by zero");
    ProgressSink& progress = context.Progress;
    progress.ReportProgress(0, 100, 1, 1);
    // Each channel of the merge depends only on the source's and the result's value.
    std::vector<uint8_t> merged(65536);
    for (int sv = 0; sv < 256; ++sv)
        for (int dv = 0; dv < 256; ++dv) {
            const int64_t a = (255 - blend) * sv / 255 + dv * blend / 255;
            const int64_t m = std::min<int64_t>(int64_t{dv} * sv / divisor, 255);
            merged[static_cast<size_t>(sv * 256 + dv)] =
                Byte((255 - multiply) * a / 255 + m * multiply / 255);
        }
    const size_t bytes = source.Stride();
    for (int y = 0; y < source.Height(); ++y) {
        const uint8_t* s = source.Row(y);
        uint8_t* d = output.Row(y);
        for (size_t i = 0; i < bytes; ++i) d[i] = merged[static_cast<size_t>(s[i]) * 256 + d[i]];
    }
    progress.ReportProgress(100, 100, 1, 1);
    context.State().Busy = false;
}

}  // namespace vm
