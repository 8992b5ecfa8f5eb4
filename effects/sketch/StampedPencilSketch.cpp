#include "effects/sketch/StampedPencilSketch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/Host.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/RunState.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

constexpr int kLongestStrokeLength = 1000;

// A turn that nobody can stop: the stamps are kept for the life of the program, so a
// stop during their making must not leave a half-turned one behind.
void TurnWithoutStop(const Bitmap24& source, Bitmap24& destination, int degrees) {
    RunState state;
    HeadlessHost host;
    ProgressSink quiet(state, host);
    RotateByAngleQuiet(source, destination, degrees, quiet);
}

}  // namespace

NewPencilSketchValues NewPencilSketchValuesFromSlots(const std::array<int, 5>& slots) {
    RequireModestSlots(slots);
    return NewPencilSketchValues{slots[0], slots[1] + 1, slots[2], slots[3], slots[4]};
}

Bitmap24 MakePencilStrokeStamp(const Bitmap24& stroke, int degrees) {
    Bitmap24 work(kPencilStampSide, kPencilStampSide);
    StretchBilinear(stroke, work);
    Bitmap24 entry;
    TurnWithoutStop(work, entry, degrees);
    if (degrees % 2 == 0) BoxBlur3(entry);
    // The turned stroke's centre onto the centre of a white 100 x 100.
    work.Fill(kWhite);
    Canvas(work).Draw((kPencilStampSide - entry.Width()) / 2,
                      (kPencilStampSide - entry.Height()) / 2, entry);
    return work;
}

const std::vector<Bitmap24>& PencilStrokeStamps(const StockPictures& stock, StampProgress onStamp,
                                                void* user) {
    static std::once_flag once;
    static std::vector<Bitmap24> stamps;
    std::call_once(once, [&] {
        const Bitmap24& straight = stock.Get(StockPicture::PencilStroke);
        const Bitmap24& arched = stock.Get(StockPicture::PencilStroke2);
        std::vector<Bitmap24> made;
        made.reserve(kPencilStampCount);
        for (int e = 0; e < kPencilStampCount; ++e) {
            if (onStamp) onStamp(user, e);
            made.push_back(MakePencilStrokeStamp(e % 3 == 0 ? arched : straight, e));
        }
        stamps = std::move(made);
    });
    return stamps;
}

int NewPencilStrokeAngle(int gx, int gy, int r) {
    long double theta = 0.0L;
    if (gx != 0)
        theta = std::atan(static_cast<long double>(gy) / static_cast<long double>(gx)) + 1.5708L;
    return static_cast<int>(std::floor(static_cast<long double>(r) + 57.0L * theta));
}

namespace {

// The stroke pixels of one stamp resampled to len x len: the pixels whose three
// channels are all at most 240, with their place relative to the stroke's centre.
struct StampPixel {
    int32_t Offset;  // bytes from the centre pixel in the sheet
    int16_t Dx, Dy;  // columns and rows from the centre pixel
    uint8_t B[3];    // blue, green, red
};

struct StrokeStamp {
    int Len = 0;
    std::vector<StampPixel> Pixels;
};

// The resampled stamps one call uses, made the first time each angle and length is met.
class ResampledStamps {
  public:
    ResampledStamps(const std::vector<Bitmap24>& stamps, int maxLen, size_t stride)
        : stamps_(stamps), lengths_(maxLen + 1), stride_(stride) {
        index_.assign(static_cast<size_t>(kPencilStampCount) * lengths_, -1);
    }

    const StrokeStamp& Get(int angle, int len) {
        if (len < 1 || len >= lengths_) throw IndexError("Stroke length out of range");
        int32_t& slot = index_[static_cast<size_t>(angle) * lengths_ + len];
        if (slot < 0) {
            slot = static_cast<int32_t>(made_.size());
            made_.push_back(Make(stamps_[angle], len));
        }
        return made_[slot];
    }

  private:
    StrokeStamp Make(const Bitmap24& stamp, int len) const {
        Bitmap24 b(len, len);
        StretchBilinear(stamp, b);
        StrokeStamp out;
        out.Len = len;
        const int half = len / 2;
        for (int i = 0; i < len; ++i) {
            const uint8_t* row = b.Row(i);
            for (int j = 0; j < len; ++j) {
                const uint8_t* p = row + 3 * j;
                if (p[0] > 240 || p[1] > 240 || p[2] > 240) continue;
                const int dx = j - half, dy = i - half;
                out.Pixels.push_back(StampPixel{
                    static_cast<int32_t>(static_cast<int64_t>(dy) * static_cast<int64_t>(stride_) +
                                         3 * dx),
                    static_cast<int16_t>(dx),
                    static_cast<int16_t>(dy),
                    {p[0], p[1], p[2]}});
            }
        }
        return out;
    }

    const std::vector<Bitmap24>& stamps_;
    int lengths_;
    size_t stride_;
    std::vector<int32_t> index_;
    std::deque<StrokeStamp> made_;
};

// Rule E (edge strokes, weight 4 of 5) and rule S (shading strokes, weight 5 of 6) on
// one channel.
inline uint8_t EdgeRule(int d, int b, int mu, int tint) {
    return static_cast<uint8_t>(Clamp255((4 * d + (d * mu + (256 - mu) * b) / 256) / 5 + tint));
}
inline uint8_t ShadingRule(int d, int b, int mu, int tint) {
    return static_cast<uint8_t>(Clamp255((5 * d + (d * mu + (256 - mu) * b) / 256) / 6 + tint));
}

template <bool Edge>
void Stamp(Bitmap24& sheet, int x, int y, const StrokeStamp& stamp, int mu, const int tint[3]) {
    const int w = sheet.Width(), h = sheet.Height();
    const int half = stamp.Len / 2;
    const int left = x - half, top = y - half;
    const bool inside =
        left >= 0 && top >= 0 && left + stamp.Len - 1 < w - 1 && top + stamp.Len - 1 < h - 1;
    uint8_t* centre = sheet.Row(y) + 3 * static_cast<size_t>(x);
    auto apply = [&](uint8_t* p, const StampPixel& s) {
        for (int c = 0; c < 3; ++c)
            p[c] =
                Edge ? EdgeRule(p[c], s.B[c], mu, tint[c]) : ShadingRule(p[c], s.B[c], mu, tint[c]);
    };
    if (inside) {
        for (const StampPixel& s : stamp.Pixels) apply(centre + s.Offset, s);
        return;
    }
    for (const StampPixel& s : stamp.Pixels) {
        const int px = x + s.Dx, py = y + s.Dy;
        if (px < 0 || px >= w - 1 || py < 0 || py >= h - 1) continue;
        apply(centre + s.Offset, s);
    }
}

struct StampProgressUser {
    EffectContext* Context;
};

void OnStampMade(void* user, int degrees) {
    EffectContext& context = *static_cast<StampProgressUser*>(user)->Context;
    if (degrees > 0 && degrees % 60 == 0) context.Progress.ProcessEvents();
    context.State().StopRequested = false;
}

}  // namespace

void NewPencilSketch(const Bitmap24& source, Bitmap24& destination,
                     const NewPencilSketchValues& values, EffectContext& context) {
    if (&source == &destination) {
        const Bitmap24 copy = source;
        NewPencilSketch(copy, destination, values, context);
        return;
    }
    RequirePixelLimits(source);
    if (values.StrokeLength < 0 || values.StrokeLength > kLongestStrokeLength)
        throw ImageLimitError("The stroke length must lie in 0 .. " +
                              std::to_string(kLongestStrokeLength));
    if (!context.Stock) throw Error("No stock pictures are loaded");
    const int w = source.Width(), h = source.Height();
    const int t1 = values.EdgeThreshold, n = values.Iterations, l = values.StrokeLength;
    const int abstraction = values.Abstraction, k = values.ColourIntensity;

    // 1, 2.
    destination = Bitmap24(w, h);
    Host& host = context.HostRef();
    ProgressSink& progress = context.Progress;
    if (host.PreviewVisible()) {
        host.ShowInPreview(destination);
        progress.ProcessEvents();
    }
    // 3.
    Random& rng = context.Rng;
    rng.SetSeed(Random::kEffectSeed);
    const int units = CheckedInt32(static_cast<int64_t>(w) * h / 200);
    if (!host.PreviewVisible()) progress.ReportProgress(0, CheckedMul(n, units), 1, 1);
    // 4.
    StampProgressUser user{&context};
    const std::vector<Bitmap24>& stamps = PencilStrokeStamps(*context.Stock, &OnStampMade, &user);
    // 5.
    const int g = CheckedAdd(n, l / 2);
    const int total = CheckedMul(g, units);
    const int interval = CheckedMul(units, g) / 20;
    int c = l;
    const int64_t lineDivisor = std::max<int64_t>(1, static_cast<int64_t>(w) * h * g / 200);

    if (w >= 3 && h >= 3) {
        // No stroke is longer than Draw(L) div 2 + (L x 255) div 170 + 7 < 2 L + 8.
        ResampledStamps resampled(stamps, 2 * l + 8, destination.Stride());
        auto sum = [&](int x, int y) {
            const uint8_t* p = source.Row(y) + 3 * static_cast<size_t>(x);
            return p[0] + p[1] + p[2];
        };
        // 6.
        for (int i = 0; i <= total; ++i) {
            if (interval != 0 && i % interval == 0 && c > 10) c = c * 95 / 100;
            const int x = rng.Draw(w - 2) + 1;
            const int y = rng.Draw(h - 2) + 1;
            const int gx = sum(x - 1, y - 1) / 3 + 2 * sum(x - 1, y) / 3 + sum(x - 1, y + 1) / 3 -
                           sum(x + 1, y - 1) / 3 - 2 * sum(x + 1, y) / 3 - sum(x + 1, y + 1) / 3;
            const int gy = sum(x - 1, y - 1) / 3 + 2 * sum(x, y - 1) / 3 + sum(x + 1, y - 1) / 3 -
                           sum(x - 1, y + 1) / 3 - 2 * sum(x, y + 1) / 3 - sum(x + 1, y + 1) / 3;
            const int m = (std::abs(gx) + std::abs(gy)) / 8;
            const int r = rng.Draw(2);
            const uint8_t* s = source.Row(y) + 3 * static_cast<size_t>(x);
            const int colour[3] = {s[0], s[1], s[2]};  // blue, green, red
            int mu = (colour[0] + colour[1] + colour[2]) / 3;
            if (m >= t1) {
                const int len = rng.Draw(c) / 2 + c * m / 170 + 7;
                int tint[3];
                for (int ch = 0; ch < 3; ++ch)
                    tint[ch] = ((k * colour[ch] + (255 - k) * mu) / 255 - 130) / 3;
                Stamp<true>(destination, x, y, resampled.Get(NewPencilStrokeAngle(gx, gy, r), len),
                            mu, tint);
            } else if (abstraction < 255) {
                const int first = rng.Draw(256 - mu);
                if (first >= rng.Draw(8 * abstraction)) {
                    mu = mu * 108 / 100;
                    const int len = rng.Draw(c) + 7;
                    int angle;
                    if (rng.Draw(100) < 15)
                        angle = rng.Draw(5) + colour[2] * 138 / 100;
                    else
                        angle = y % 5 == 0 ? 38 + rng.Draw(2) : 325 + rng.Draw(2);
                    int tint[3];
                    for (int ch = 0; ch < 3; ++ch)
                        tint[ch] = ((k * colour[ch] + (255 - k) * mu) / 255 - 115) / 4;
                    Stamp<false>(destination, x, y, resampled.Get(angle, len), mu, tint);
                }
            }
            // 9.
            if (context.State().StopRequested) {
                progress.ReportProgress(101, 100, 1, 1);
                return;
            }
            // 10.
            if (rng.Draw(1000) >= 998) {
                if (!host.PreviewVisible()) {
                    if (i % 2 == 0) progress.ReportProgress(i, total, 1, 1);
                    host.RepaintResult();
                } else {
                    host.ShowInPreview(destination);
                    host.PreviewProgressLine(static_cast<int>(int64_t{i} * 200 / lineDivisor));
                }
                progress.ProcessEvents();
            }
        }
    }
    // 7.
    progress.ReportProgress(101, 100, 1, 1);
    if (host.PreviewVisible()) host.ShowInPreview(destination);
}

}  // namespace vm
