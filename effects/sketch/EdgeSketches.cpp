#include "effects/sketch/EdgeSketches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/ColourTone.h"
#include "core/EdgeAngle.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"

namespace vm {

namespace {

// The constants that tell the two sketches apart.
struct SketchKind {
    bool Colour;
    int DarknessBase;  // q = (base - T2) div 4
};

constexpr SketchKind kPencil{false, 150};
constexpr SketchKind kColour{true, 130};

// The largest gradient measure (|gx| + |gy|) div 2; both gradients cannot be
// extreme at once, so it never exceeds 191.
constexpr int kMaxMeasure = 191;

// Hatching angles are whole radians Draw(3) + Y div 8, so 0 .. 33.
constexpr int kHatchAngles = 34;

// Floor of a value well inside the int range: truncation, one lower for
// negative fractions (the same integer std::floor gives).
inline int FloorToInt(double v) {
    const int i = static_cast<int>(v);
    return i - (v < static_cast<double>(i) ? 1 : 0);
}

// The white sheet the strokes darken. Only columns 0 .. W-2 and rows 0 .. H-2
// take ink, so every pixel written has at least one byte after it in the
// picture, which lets a pixel be darkened with one 4-byte saturating subtract.
class StrokeSheet {
  public:
    explicit StrokeSheet(Bitmap24& sheet)
        : data_(sheet.Data()),
          stride_(sheet.Stride()),
          maxX_(sheet.Width() - 2),
          maxY_(sheet.Height() - 2) {}

    // Each channel of (x, y) loses `amount` (> 0), down to 0.
    void Darken(int x, int y, int amount) const {
        if (x < 0 || x > maxX_ || y < 0 || y > maxY_) return;
        uint8_t* p = data_ + static_cast<size_t>(y) * stride_ + 3 * static_cast<size_t>(x);
        const uint32_t a = static_cast<uint32_t>(amount > 255 ? 255 : amount);
#if defined(__SSE2__)
        uint32_t word;
        std::memcpy(&word, p, 4);
        const __m128i v = _mm_subs_epu8(_mm_cvtsi32_si128(static_cast<int>(word)),
                                        _mm_cvtsi32_si128(static_cast<int>(a * 0x010101u)));
        word = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
        std::memcpy(p, &word, 4);
#else
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] > a ? p[c] - a : 0);
#endif
    }

  private:
    uint8_t* data_;
    size_t stride_;
    int maxX_, maxY_;
};

// The centre of a stroke is darkened twice by its first amount; past 255 the
// subtraction saturates anyway.
inline int Twice(int amount) {
    return amount >= 128 ? 255 : 2 * amount;
}

// A white sheet of the source's size with the strokes and the hatching.
// Returns false when the user stopped the drawing.
bool DrawSketch(const Bitmap24& src, Bitmap24& sheet, const SketchKind& kind,
                EffectContext& context) {
    const int w = src.Width(), h = src.Height();
    const int t1 = context.Slots[0], t2 = context.Slots[1], t5 = context.Slots[2],
              t3 = context.Slots[3];

    // Everything the slots feed into, checked once at its extremes so that the
    // per-pixel arithmetic below cannot wrap.
    const int q = CheckedSub(kind.DarknessBase, t2) / 4;
    CheckedMul(kMaxMeasure / 4, t5);
    const int centreExtreme =
        kind.Colour ? CheckedMul(kMaxMeasure / 2, t5) / 50 : CheckedMul(t5, kMaxMeasure) / 100;
    CheckedSub(centreExtreme, q);
    CheckedSub(0, q);
    const int hatchBase = CheckedSub(382, t3);  // t = max(0, hatchBase - 2 Y)
    CheckedSub(hatchBase, 510);

    // Beyond this offset both ends of a stroke lie outside the picture, since
    // the larger of |cos| and |sin| is at least 0.7.
    const int64_t reach = 2 * (static_cast<int64_t>(w) + h) + 2;

    const EdgeAngleTable& angles = EdgeAngleTable::Get();
    // The offsets of the hatching strokes, whose angles are whole radians: one
    // row of (dx, dy) per angle, as far as the longest hatching stroke reaches.
    const int hatchSteps = static_cast<int>(std::min<int64_t>(std::max(hatchBase, 0) / 32, reach));
    std::vector<std::array<int, 2>> hatchOffsets(static_cast<size_t>(kHatchAngles) *
                                                 (static_cast<size_t>(hatchSteps) + 1));
    for (int n = 0; n < kHatchAngles; ++n) {
        const double cs = std::cos(static_cast<double>(n)), sn = std::sin(static_cast<double>(n));
        for (int k = 0; k <= hatchSteps; ++k)
            hatchOffsets[static_cast<size_t>(n) * (hatchSteps + 1) + k] = {FloorToInt(cs * k),
                                                                           FloorToInt(sn * k)};
    }

    Random& rng = context.Rng;
    Host& host = context.HostRef();
    ProgressSink& progress = context.Progress;
    StrokeSheet paper(sheet);

    // A stroke centred on (x, y), fading by one per step from `start`. Both ends of
    // step 0 are the centre, which is therefore darkened twice.
    auto edgeStroke = [&](int x, int y, double cs, double sn, int64_t last, int start) {
        if (start <= 0) return;
        paper.Darken(x, y, Twice(start));
        if (last > reach) last = reach;
        for (int k = 1; k <= last; ++k) {
            const int amount = start - k;
            if (amount <= 0) break;
            const int dx = FloorToInt(cs * k), dy = FloorToInt(sn * k);
            paper.Darken(x - dx, y - dy, amount);
            paper.Darken(x + dx, y + dy, amount);
        }
    };
    auto hatchStroke = [&](int x, int y, int n, int last, int start) {
        if (start <= 0) return;
        last = std::min(last, hatchSteps);
        paper.Darken(x, y, Twice(start));
        const std::array<int, 2>* offsets =
            &hatchOffsets[static_cast<size_t>(n) * (hatchSteps + 1)];
        for (int k = 1; k <= last; ++k) {
            const int amount = start - k;
            if (amount <= 0) break;
            const auto [dx, dy] = offsets[k];
            paper.Darken(x - dx, y - dy, amount);
            paper.Darken(x + dx, y + dy, amount);
        }
    };

    // Luminance of three source rows, rolling down the picture.
    std::vector<int> lum[3];
    auto fillLuminance = [&](int y, std::vector<int>& out) {
        out.resize(static_cast<size_t>(w));
        const uint8_t* row = src.Row(y);
        for (int x = 0; x < w; ++x) out[x] = Luminance(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    };
    if (h >= 3) {
        fillLuminance(0, lum[0]);
        fillLuminance(1, lum[1]);
    }

    for (int y = 1; y <= h - 2; ++y) {
        fillLuminance(y + 1, lum[(y + 1) % 3]);
        const int* top = lum[(y - 1) % 3].data();
        const int* mid = lum[y % 3].data();
        const int* bot = lum[(y + 1) % 3].data();
        for (int x = 1; x <= w - 2; ++x) {
            const auto [gx, gy] = LuminanceGradient(top, mid, bot, x);
            const int ax = gx < 0 ? -gx : gx, ay = gy < 0 ? -gy : gy;
            const int m = (ax + ay) / 2;
            if (m >= t1 && (ax > ay ? ax - ay : ay - ax) > 1) {
                const int length = (m / 4) * t5 / 50;
                const int centre = kind.Colour ? (m / 2) * t5 / 50 : (t5 * m) / 100;
                edgeStroke(x, y, angles.Cos(gx, gy), angles.Sin(gx, gy), length, centre - q);
            } else {
                const int centreLum = mid[x];
                const int t = hatchBase - 2 * centreLum > 0 ? hatchBase - 2 * centreLum : 0;
                const int n = rng.Draw(3) + centreLum / 8;
                hatchStroke(x, y, n, t / 32, t / 12);
            }
        }
        if (!kind.Colour || !host.PreviewVisible()) progress.ReportProgress(y * 100 / h, 99, 1, 1);
        if (y % 20 == 0 && !host.PreviewVisible()) {
            progress.ProcessEvents();
            host.RepaintResult();
            if (progress.StopRequested()) return false;
        }
    }
    return true;
}

// Multiplies the drawing into the colours (balance 255) or screens the colours
// with it (balance 0), inside the one-pixel margin.
void BlendWithColours(const Bitmap24& colours, Bitmap24& drawing, int balance) {
    // The two terms are monotone in their factors; their extreme sums must fit.
    for (int a : {0, 254})
        for (int b : {0, 255})
            CheckedAdd(CheckedMul(a, balance), CheckedMul(CheckedSub(255, balance), b));
    const int w = drawing.Width(), h = drawing.Height();
    const int inverse = 255 - balance;
    for (int y = 1; y <= h - 2; ++y) {
        const uint8_t* c = colours.Row(y);
        uint8_t* d = drawing.Row(y);
        for (int i = 3; i < 3 * (w - 1); ++i) {
            const int cv = c[i], dv = d[i];
            const int screen = ((255 - cv) * (255 - dv)) / 256;
            d[i] = static_cast<uint8_t>(
                Clamp255(((dv * cv) / 256 * balance + inverse * (255 - screen)) / 256));
        }
    }
}

template <typename Finish>
void RunSketch(const Bitmap24& source, Bitmap24& destination, const SketchKind& kind,
               EffectContext& context, Finish finish) {
    RequirePixelLimits(source);
    // The sheet replaces the destination, so a destination that is the source reads a copy.
    Bitmap24 sourceCopy;
    const Bitmap24& src = &source == &destination ? (sourceCopy = source) : source;
    destination = Bitmap24(src.Width(), src.Height());
    context.HostRef().RecentreImages();
    if (!DrawSketch(src, destination, kind, context)) return;
    finish(src);
}

}  // namespace

void SobelSketch(const Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    RunSketch(source, destination, kPencil, context,
              [&](const Bitmap24&) { ApplyFinishing(destination, context.Finishing); });
}

void ColourSobelSketch(const Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    RunSketch(source, destination, kColour, context, [&](const Bitmap24& colours) {
        BlendWithColours(colours, destination, context.Slots[4]);
        ChangeSaturation(destination, 25, context.Progress);
        // A stop inside the saturation ends the chain before the finishing, as at any poll.
        if (context.Progress.StopRequested()) return;
        ApplyFinishing(destination, context.Finishing);
    });
}

}  // namespace vm
