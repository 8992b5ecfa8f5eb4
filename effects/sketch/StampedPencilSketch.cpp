#include "effects/sketch/StampedPencilSketch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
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
    std::vector<int32_t> Lines;  // the first and last stroke byte of each row, to prefetch
};

// A turned stamp resampled to len x len: its stroke pixels, those whose three channels
// are all at most 240, with their place relative to the stroke's centre.
struct StampShapePixel {
    int16_t Dx, Dy;
    uint8_t B[3];
};
using StampShape = std::vector<StampShapePixel>;

StampShape MakeStampShape(const Bitmap24& stamp, int len) {
    Bitmap24 b(len, len);
    StretchBilinear(stamp, b);
    StampShape shape;
    const int half = len / 2;
    for (int i = 0; i < len; ++i) {
        const uint8_t* row = b.Row(i);
        for (int j = 0; j < len; ++j) {
            const uint8_t* p = row + 3 * j;
            if (p[0] > 240 || p[1] > 240 || p[2] > 240) continue;
            shape.push_back(StampShapePixel{static_cast<int16_t>(j - half),
                                            static_cast<int16_t>(i - half),
                                            {p[0], p[1], p[2]}});
        }
    }
    return shape;
}

// The resampled shapes of the program's stamps, made the first time an angle and length
// is met and kept, like the stamps, for the life of the program (thread-safe).
class StampShapes {
  public:
    static constexpr int kChunk = 64;
    static constexpr int kChunks = (2 * kLongestStrokeLength + 8) / kChunk + 1;

    const StampShape& Get(const std::vector<Bitmap24>& stamps, int angle, int len) {
        std::atomic<Chunk*>& slot = chunks_[angle][len / kChunk];
        Chunk* chunk = slot.load(std::memory_order_acquire);
        if (chunk) {
            const StampShape* shape = (*chunk)[len % kChunk].load(std::memory_order_acquire);
            if (shape) return *shape;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        chunk = slot.load(std::memory_order_relaxed);
        if (!chunk) {
            ownedChunks_.push_back(std::make_unique<Chunk>());
            chunk = ownedChunks_.back().get();
            slot.store(chunk, std::memory_order_release);
        }
        std::atomic<const StampShape*>& entry = (*chunk)[len % kChunk];
        if (!entry.load(std::memory_order_relaxed)) {
            ownedShapes_.push_back(MakeStampShape(stamps[angle], len));
            entry.store(&ownedShapes_.back(), std::memory_order_release);
        }
        return *entry.load(std::memory_order_relaxed);
    }

  private:
    using Chunk = std::array<std::atomic<const StampShape*>, kChunk>;
    std::array<std::array<std::atomic<Chunk*>, kChunks>, kPencilStampCount> chunks_{};
    std::mutex mutex_;
    std::deque<std::unique_ptr<Chunk>> ownedChunks_;
    std::deque<StampShape> ownedShapes_;
};

StampShapes& SharedStampShapes() {
    static StampShapes shapes;
    return shapes;
}

// The stamps one call uses, with their byte offsets in this call's sheet.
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
            made_.push_back(Make(SharedStampShapes().Get(stamps_, angle, len), len));
        }
        return made_[slot];
    }

  private:
    StrokeStamp Make(const StampShape& shape, int len) const {
        StrokeStamp out;
        out.Len = len;
        out.Pixels.reserve(shape.size());
        // A row's stroke bytes lie close together: its first byte is fetched, and its
        // last one too when that lies a cache line or more further on.
        int lastRow = INT32_MIN;
        int32_t rowStart = 0;
        auto closeRow = [&] {
            if (!out.Pixels.empty() && out.Pixels.back().Offset + 2 - rowStart >= 64)
                out.Lines.push_back(out.Pixels.back().Offset + 2);
        };
        for (const StampShapePixel& p : shape) {
            const int32_t offset = static_cast<int32_t>(
                static_cast<int64_t>(p.Dy) * static_cast<int64_t>(stride_) + 3 * p.Dx);
            if (p.Dy != lastRow) {
                closeRow();
                out.Lines.push_back(offset);
                rowStart = offset;
                lastRow = p.Dy;
            }
            out.Pixels.push_back(StampPixel{offset, p.Dx, p.Dy, {p.B[0], p.B[1], p.B[2]}});
        }
        closeRow();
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
// The same rules for mu of at most 256, where every sum and quotient is non-negative:
// unsigned arithmetic gives the same values with shifts and multiplications in place of
// signed divisions.
inline uint8_t EdgeRuleUnsigned(unsigned d, unsigned b, unsigned mu, int tint) {
    const unsigned mixed = (d * mu + (256 - mu) * b) >> 8;
    return static_cast<uint8_t>(Clamp255(static_cast<int>((4 * d + mixed) / 5) + tint));
}
inline uint8_t ShadingRuleUnsigned(unsigned d, unsigned b, unsigned mu, int tint) {
    const unsigned mixed = (d * mu + (256 - mu) * b) >> 8;
    return static_cast<uint8_t>(Clamp255(static_cast<int>((5 * d + mixed) / 6) + tint));
}

// One stroke as the generator and the source decide it: nothing in it depends on the
// sheet, so strokes are decided ahead of their stamping and the sheet rows they will
// touch are fetched meanwhile.
struct PlannedStroke {
    const StrokeStamp* Stamp = nullptr;  // null: no stamp (a shading stroke not drawn)
    int X = 0, Y = 0;
    int Mu = 0;
    int Tint[3] = {0, 0, 0};  // blue, green, red
    bool Edge = false;
    bool Inside = false;       // the whole len x len square lies within the stamped area
    bool Shows = false;        // Draw(1000) >= 998: progress and events after the stroke
    uint32_t StateBefore = 0;  // the generator before Draw(1000), where a stop leaves it
    int Index = 0;
};

// Edge: rule E; otherwise rule S. Unsigned: mu is at most 256 (always so for rule E).
template <bool Edge, bool Unsigned>
void ApplyStamp(Bitmap24& sheet, const PlannedStroke& s) {
    const StrokeStamp& stamp = *s.Stamp;
    uint8_t* centre = sheet.Row(s.Y) + 3 * static_cast<size_t>(s.X);
    const int mu = s.Mu, t0 = s.Tint[0], t1 = s.Tint[1], t2 = s.Tint[2];
    auto apply = [&](uint8_t* p, const StampPixel& px) {
        if constexpr (Unsigned) {
            const unsigned m = static_cast<unsigned>(mu);
            if constexpr (Edge) {
                p[0] = EdgeRuleUnsigned(p[0], px.B[0], m, t0);
                p[1] = EdgeRuleUnsigned(p[1], px.B[1], m, t1);
                p[2] = EdgeRuleUnsigned(p[2], px.B[2], m, t2);
            } else {
                p[0] = ShadingRuleUnsigned(p[0], px.B[0], m, t0);
                p[1] = ShadingRuleUnsigned(p[1], px.B[1], m, t1);
                p[2] = ShadingRuleUnsigned(p[2], px.B[2], m, t2);
            }
        } else if constexpr (Edge) {
            p[0] = EdgeRule(p[0], px.B[0], mu, t0);
            p[1] = EdgeRule(p[1], px.B[1], mu, t1);
            p[2] = EdgeRule(p[2], px.B[2], mu, t2);
        } else {
            p[0] = ShadingRule(p[0], px.B[0], mu, t0);
            p[1] = ShadingRule(p[1], px.B[1], mu, t1);
            p[2] = ShadingRule(p[2], px.B[2], mu, t2);
        }
    };
    if (s.Inside) {
        for (const StampPixel& px : stamp.Pixels) apply(centre + px.Offset, px);
        return;
    }
    const int w = sheet.Width(), h = sheet.Height();
    for (const StampPixel& px : stamp.Pixels) {
        const int x = s.X + px.Dx, y = s.Y + px.Dy;
        if (x < 0 || x >= w - 1 || y < 0 || y >= h - 1) continue;
        apply(centre + px.Offset, px);
    }
}

// Steps 6.1 to 6.8 and the draw of step 6.10, stroke after stroke.
class StrokePlanner {
  public:
    StrokePlanner(const Bitmap24& source, const Bitmap24& sheet, const NewPencilSketchValues& v,
                  ResampledStamps& stamps, uint32_t seed, int total)
        : source_(source),
          sheet_(sheet),
          v_(v),
          stamps_(stamps),
          seed_(seed),
          total_(total),
          interval_(total / 20),
          c_(v.StrokeLength),
          w_(source.Width()),
          h_(source.Height()) {
        MakeJumps();
    }

    uint32_t Seed() const { return seed_; }

    PlannedStroke Next(int i) {
        PlannedStroke s;
        s.Index = i;
        if (interval_ != 0 && i % interval_ == 0 && c_ > 10) c_ = c_ * 95 / 100;
        const int x = Draw(w_ - 2) + 1;
        const int y = Draw(h_ - 2) + 1;
        s.X = x;
        s.Y = y;
        const size_t stride = source_.Stride();
        const uint8_t* mid = source_.Row(y) + 3 * static_cast<size_t>(x);
        const uint8_t* top = mid - stride;
        const uint8_t* bot = mid + stride;
        auto sum = [](const uint8_t* p) { return p[0] + p[1] + p[2]; };
        const int tl = sum(top - 3) / 3, tr = sum(top + 3) / 3;
        const int bl = sum(bot - 3) / 3, br = sum(bot + 3) / 3;
        const int gx = tl + 2 * sum(mid - 3) / 3 + bl - tr - 2 * sum(mid + 3) / 3 - br;
        const int gy = tl + 2 * sum(top) / 3 + tr - bl - 2 * sum(bot) / 3 - br;
        const int m = (std::abs(gx) + std::abs(gy)) / 8;
        const int r = Draw(2);
        const int colour[3] = {mid[0], mid[1], mid[2]};  // blue, green, red
        int mu = (colour[0] + colour[1] + colour[2]) / 3;
        const int k = v_.ColourIntensity;
        if (m >= v_.EdgeThreshold) {
            const int len = Draw(c_) / 2 + c_ * m / 170 + 7;
            for (int ch = 0; ch < 3; ++ch)
                s.Tint[ch] = ((k * colour[ch] + (255 - k) * mu) / 255 - 130) / 3;
            s.Edge = true;
            s.Stamp = &stamps_.Get(NewPencilStrokeAngle(gx, gy, r), len);
        } else if (v_.Abstraction < 255) {
            const int first = Draw(256 - mu);
            if (first >= Draw(8 * v_.Abstraction)) {
                mu = mu * 108 / 100;
                const int len = Draw(c_) + 7;
                int angle;
                if (Draw(100) < 15)
                    angle = Draw(5) + colour[2] * 138 / 100;
                else
                    angle = y % 5 == 0 ? 38 + Draw(2) : 325 + Draw(2);
                for (int ch = 0; ch < 3; ++ch)
                    s.Tint[ch] = ((k * colour[ch] + (255 - k) * mu) / 255 - 115) / 4;
                s.Stamp = &stamps_.Get(angle, len);
            }
        }
        s.Mu = mu;
        s.StateBefore = seed_;
        s.Shows = Draw(1000) >= 998;
        if (s.Stamp) {
            const int half = s.Stamp->Len / 2;
            s.Inside = x - half >= 0 && y - half >= 0 && x - half + s.Stamp->Len < w_ &&
                       y - half + s.Stamp->Len < h_;
            if (s.Inside) {
                const uint8_t* centre = sheet_.Row(y) + 3 * static_cast<size_t>(x);
                for (int32_t line : s.Stamp->Lines) __builtin_prefetch(centre + line, 1);
            }
        }
        PrefetchNextSources();
        return s;
    }

  private:
    int Draw(int n) {
        seed_ = kStep(seed_);
        return DrawFromState(seed_, n);
    }

    // A stroke takes 5, 6 or 9 draws (4 or 5 without shading strokes), so the strokes
    // after the next one start at a few places of the generator's sequence: the source
    // rows under each of those of the second and third strokes from here are fetched,
    // so that they have arrived when that stroke is decided.
    void PrefetchNextSources() const {
        const size_t stride = source_.Stride();
        for (int k = 0; k < jumpCount_; ++k) {
            const uint32_t sx = jumps_[k](seed_);
            const int x = DrawFromState(sx, w_ - 2) + 1;
            const int y = DrawFromState(kStep(sx), h_ - 2) + 1;
            const uint8_t* mid = source_.Row(y) + 3 * static_cast<size_t>(x);
            __builtin_prefetch(mid - stride - 3);
            __builtin_prefetch(mid - 3);
            __builtin_prefetch(mid + stride - 3);
        }
    }

    // The distinct starts of the second and third strokes after the current one, as
    // jumps from the state after the current stroke's last draw.
    void MakeJumps() {
        const std::vector<int> counts =
            v_.Abstraction < 255 ? std::vector<int>{5, 6, 9} : std::vector<int>{4, 5};
        std::vector<int> steps;
        for (int a : counts) {
            steps.push_back(1 + a);
            for (int b : counts) steps.push_back(1 + a + b);
        }
        std::sort(steps.begin(), steps.end());
        steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
        jumpCount_ = 0;
        for (int n : steps) jumps_[jumpCount_++] = LcgJump::Steps(n);
    }

    static constexpr LcgJump kStep = LcgJump::Steps(1);

    const Bitmap24& source_;
    const Bitmap24& sheet_;
    const NewPencilSketchValues& v_;
    ResampledStamps& stamps_;
    uint32_t seed_;
    int total_;
    int interval_;
    int c_;
    int w_, h_;
    std::array<LcgJump, 16> jumps_{};
    int jumpCount_ = 0;
};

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
    const int n = values.Iterations, l = values.StrokeLength;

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
    const int64_t lineDivisor = std::max<int64_t>(1, static_cast<int64_t>(w) * h * g / 200);

    if (w >= 3 && h >= 3 && total >= 0) {
        // No stroke is longer than Draw(L) div 2 + (L x 255) div 170 + 7 < 2 L + 8.
        ResampledStamps resampled(stamps, 2 * l + 8, destination.Stride());
        StrokePlanner planner(source, destination, values, resampled, rng.Seed(), total);
        // 6: strokes are decided this many ahead of their stamping.
        constexpr int kAhead = 16;
        PlannedStroke ring[kAhead];
        int planned = 0;
        for (; planned <= total && planned < kAhead; ++planned)
            ring[planned % kAhead] = planner.Next(planned);
        for (int i = 0; i <= total; ++i) {
            PlannedStroke& s = ring[i % kAhead];
            if (s.Stamp) {
                if (s.Edge)
                    ApplyStamp<true, true>(destination, s);
                else if (s.Mu <= 256)
                    ApplyStamp<false, true>(destination, s);
                else
                    ApplyStamp<false, false>(destination, s);
            }
            // 9.
            if (context.State().StopRequested) {
                rng.SetSeed(s.StateBefore);
                progress.ReportProgress(101, 100, 1, 1);
                return;
            }
            // 10.
            if (s.Shows) {
                if (!host.PreviewVisible()) {
                    if (i % 2 == 0) progress.ReportProgress(i, total, 1, 1);
                    host.RepaintResult();
                } else {
                    host.ShowInPreview(destination);
                    host.PreviewProgressLine(static_cast<int>(int64_t{i} * 200 / lineDivisor));
                }
                progress.ProcessEvents();
            }
            if (planned <= total) {
                s = planner.Next(planned);
                ++planned;
            }
        }
        rng.SetSeed(planner.Seed());
    }
    // 7.
    progress.ReportProgress(101, 100, 1, 1);
    if (host.PreviewVisible()) host.ShowInPreview(destination);
}

}  // namespace vm
