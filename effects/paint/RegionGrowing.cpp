#include "effects/paint/RegionGrowing.h"

#include "effects/paint/RegionGrowth.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"

namespace vm {

namespace {

// Texture lookups wrap one short of the picture, so its last column and row are unused.
constexpr int kWrapColumns = 1023;
constexpr int kWrapRows = 767;

inline uint8_t ClampTo(int v, int hi) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > hi ? hi : v));
}

RegionGrowthSettings GrowthSettings(const EffectContext& context) {
    return RegionGrowthSettings{.Coverage = context.Slots[0], .Tolerance = context.Slots[1]};
}

class RegionPainter : public RegionGrowth {
  public:
    RegionPainter(const Bitmap24& source, Bitmap24& output, bool watercolour,
                  EffectContext& context)
        : RegionGrowth(source, output, context, GrowthSettings(context)),
          watercolour_(watercolour),
          src_(source.Data()),
          output_(output),
          out_(output.Data()),
          progressDivisor_(std::max<int64_t>(static_cast<int64_t>(w_) * h_ / 100, 1)) {
        const PaintTextures& textures = *context.Textures;
        const std::vector<uint8_t>& table = watercolour ? textures.Watercolour : textures.Impasto;
        const int mean = watercolour ? textures.WatercolourMean : textures.ImpastoMean;
        const int strength = 2 * context.Slots[4];
        int grain[256];
        for (int t = 0; t < 256; ++t) grain[t] = (mean - t) * strength / 255;
        // The grain offset of texture position (tx, ty), stored row by row.
        grain_.resize(static_cast<size_t>(kWrapColumns) * kWrapRows);
        for (int tx = 0; tx < kWrapColumns; ++tx)
            for (int ty = 0; ty < kWrapRows; ++ty)
                grain_[static_cast<size_t>(ty) * kWrapColumns + tx] = static_cast<int16_t>(
                    grain[table[static_cast<size_t>(tx) * PaintTextures::kRows + ty]]);
    }

    void UnpaintedPass();
    void BrightnessAndGrainPass();
    void EdgeDarkeningPass();

  private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
    int GrainAt(int tx, int ty) const {
        return grain_[static_cast<size_t>(ty % kWrapRows) * kWrapColumns + tx % kWrapColumns];
    }
    void Paint(int x, int y, const int mean[3], int g) {
        uint8_t* o = OutputPixel(x, y);
        o[0] = ClampTo(mean[2] + g, 254);
        o[1] = ClampTo(mean[1] + g, 254);
        o[2] = ClampTo(mean[0] + g, 254);
        MarkPainted(x, y);
    }
    void PaintRegion(int r) override;
    void AfterSeed(int k) override;

    const bool watercolour_;
    const uint8_t* src_;
    Bitmap24& output_;
    uint8_t* out_;
    const int64_t progressDivisor_;
    std::vector<int16_t> grain_;
};

void RegionPainter::PaintRegion(int r) {
    const bool materialised = CollectRegion(r);
    const int x0 = SeedX(), y0 = SeedY();
    const int left = std::max(x0 - r, 0), right = std::min(w_ - 1, x0 + r);
    const int top = std::max(y0 - r, 0), bottom = std::min(h_ - 1, y0 + r);
    const std::vector<Point>& region = Region();

    int64_t sum[3] = {0, 0, 0};  // red, green, blue
    int minX = right, maxX = left, minY = bottom, maxY = top;
    for (const Point& p : region) {
        const uint8_t* s = src_ + 3 * Index(p.x, p.y);
        sum[0] += s[2];
        sum[1] += s[1];
        sum[2] += s[0];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int64_t divisor = static_cast<int64_t>(region.size()) + 1;
    const int jitter = rng_.Draw(24) - 8;
    int mean[3];
    for (int c = 0; c < 3; ++c) mean[c] = Clamp255(static_cast<int>(sum[c] / divisor) + jitter);
    const int dx = x0 + mean[0], dy = y0 + mean[0];  // one texture offset for all channels

    for (const Point& p : region) Paint(p.x, p.y, mean, GrainAt(dx + p.x, dy + p.y));
    painted_ += static_cast<uint32_t>(region.size());

    // White pixels of the box's inner part with 8 or more green-127 pixels in their
    // 5 x 5 neighbourhood take the region's paint too.
    for (const Point& p : Holes(minX, minY, maxX, maxY, materialised))
        Paint(p.x, p.y, mean, GrainAt(dx + p.x, dy + p.y));
    ClearSquare(r);
}

// A drawing run shows the regions painted so far in the result picture.
void RegionPainter::AfterSeed(int k) {
    if (k % 150 == 0 && ctx_.State().Busy && !ctx_.ManualBrushActive)
        ctx_.HostRef().DrawIntoResult(output_);
    if (k % 33 == 0)
        ctx_.Progress.ReportProgress(static_cast<int>(painted_ / progressDivisor_), 85, 1, 1);
}

// Pass A: what no region reached takes the source colour with the texture grain.
void RegionPainter::UnpaintedPass() {
    for (int y = 0; y < h_; ++y) {
        const int16_t* grainRow = grain_.data() + static_cast<size_t>(y % kWrapRows) * kWrapColumns;
        const uint8_t* s = src_ + 3 * Index(0, y);
        uint8_t* o = out_ + 3 * Index(0, y);
        for (int x = 0, tx = 0; x < w_; ++x, s += 3, o += 3) {
            if (o[0] == 255) {
                const int g = grainRow[tx];
                o[0] = ClampTo(s[0] + g, 254);
                o[1] = ClampTo(s[1] + g, 254);
                o[2] = ClampTo(s[2] + g, 254);
            }
            if (++tx == kWrapColumns) tx = 0;
        }
    }
}

// Pass B: the generator is drawn once per pixel, columns outer and rows inner.
// Its state for column x and row y is the start state advanced x H + y + 1 times,
// so the pass can run row by row and leave the generator where the columns would.
void RegionPainter::BrightnessAndGrainPass() {
    const int shift = ctx_.Slots[3] - 127;
    const LcgJump step = LcgJump::Steps(1);
    const LcgJump column = LcgJump::Steps(h_);
    const uint32_t start = rng_.Seed();
    uint32_t rowState = start;
    for (int y = 0; y < h_; ++y) {
        rowState = step(rowState);
        uint32_t state = rowState;
        uint8_t* o = out_ + 3 * Index(0, y);
        for (int x = 0; x < w_; ++x, o += 3) {
            int e = 0;
            if (watercolour_) {
                const int d = (o[0] + o[1] + o[2]) >> 5;
                e = d + static_cast<int>(
                            (static_cast<uint64_t>(state) * static_cast<uint64_t>(d / 4)) >> 32);
            }
            const int add = e + shift;
            o[0] = ClampTo(o[0] + add, 255);
            o[1] = ClampTo(o[1] + add, 255);
            o[2] = ClampTo(o[2] + add, 255);
            state = column(state);
        }
    }
    LcgJump all;
    for (int x = 0; x < w_; ++x) all = all.Then(column);
    rng_.SetSeed(all(start));
}

// Pass C: darken where the source changes, less in its light parts.
void RegionPainter::EdgeDarkeningPass() {
    for (int y = 0; y + 1 < h_; ++y) {
        const uint8_t* s = src_ + 3 * Index(0, y);
        const uint8_t* below = src_ + 3 * Index(0, y + 1);
        uint8_t* o = out_ + 3 * Index(0, y);
        for (int x = 0; x + 1 < w_; ++x, s += 3, below += 3, o += 3) {
            int g = 0;
            for (int c = 0; c < 3; ++c) g += std::abs(s[c] - s[c + 3]) + std::abs(s[c] - below[c]);
            const int a = (s[0] + s[1] + s[2]) / 3;
            const int v = std::min((g / 4) * (356 - a) / 256, 65);
            if (v >= 5) {
                o[0] = ClampTo(o[0] - v, 255);
                o[1] = ClampTo(o[1] - v, 255);
                o[2] = ClampTo(o[2] - v, 255);
            }
        }
    }
}

}  // namespace

void RegionGrowingPaint(const Bitmap24& source, Bitmap24& output, std::string_view textureName,
                        EffectContext& context) {
    RequirePixelLimits(source);
    if (!context.Textures) throw Error("The paint textures are not loaded");
    // The output is cleared before the source is read, so a shared image needs a copy.
    Bitmap24 sourceCopy;
    const Bitmap24& src = &source == &output ? (sourceCopy = source) : source;

    const bool watercolour = textureName == kWatercolourTextureName;
    output.SetSize(src.Width(), src.Height());
    output.Fill(kWhite);
    // A drawing run shows the painting grow in the result picture, from white.
    const bool showInResult = context.State().Busy && !context.ManualBrushActive;
    if (showInResult) context.HostRef().DrawIntoResult(output);
    context.Progress.ReportProgress(0, 85, 1, 1);
    if (src.Empty()) {
        context.State().Busy = false;
        return;
    }

    RegionPainter painter(src, output, watercolour, context);
    if (!painter.GrowRegions()) return;
    painter.UnpaintedPass();
    context.Progress.ReportProgress(85, 85, 1, 1);
    painter.BrightnessAndGrainPass();
    painter.EdgeDarkeningPass();
    ChangeSaturation(output, (context.Slots[2] - 50) * 2, context.Progress);
    if (showInResult) context.HostRef().DrawIntoResult(output);
    context.State().Busy = false;
}

}  // namespace vm
