#include "effects/sketch/Cartoon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/KernelDispatch.h"
#include "effects/paint/BilateralPaintings.h"
#include "effects/paint/RegionGrowth.h"

namespace vm {

namespace {

// The block merge's limit (R + G + B) div 30 + 15 is the bilateral painting's
// T + (R + G + B) div 30 - 25 with T = 40.
constexpr int kMergeThreshold = 40;
constexpr int kMergePasses = 36;
constexpr int kTileContrast = 50;
// Columns of outlines drawn between two rounds of their event polls.
constexpr int kOutlineStrip = 256;

bool Hidden(const EffectContext& context) {
    return !context.PreviewVisible();
}

// A drawing run shows the picture in the result while the parameters window is hidden.
bool ShowsResult(EffectContext& context) {
    return context.State().Busy && Hidden(context) && !context.ManualBrushActive;
}

// ---- First pass: regions ---------------------------------------------------------------

class CartoonRegions : public RegionGrowth {
  public:
    CartoonRegions(const Bitmap24& source, Bitmap24& output, EffectContext& context)
        : RegionGrowth(source, output, context,
                       RegionGrowthSettings{.Coverage = context.Slots[0],
                                            .Tolerance = context.Slots[1],
                                            .DriftTruncates = true}),
          output_(output),
          progressDivisor_(std::max<int64_t>(static_cast<int64_t>(w_) * h_ / 100, 1)) {}

  private:
    void PaintRegion(int r) override;
    void AfterSeed(int k) override;
    void Paint(int x, int y, const uint8_t colour[3]) {
        std::memcpy(OutputPixel(x, y), colour, 3);
        MarkPainted(x, y);
    }

    Bitmap24& output_;
    const int64_t progressDivisor_;
    // Per column of the box: the region's pixel count and its first and last row.
    std::vector<int> columnCount_, columnTop_, columnBottom_;
};

// The region's box is scanned column by column, rows downward. Its bounds start at
// W and 1 (columns) and H and 1 (rows), and a pixel that lowers a minimum is not
// compared with the maximum: so the first pixel of a column can only lower the
// minimum row or raise the maximum, and the column's last pixel can only raise
// the maximum. The counts and end rows of each column give the same bounds.
void CartoonRegions::PaintRegion(int r) {
    const bool materialised = CollectRegion(r);
    const int left = std::max(SeedX() - r, 0), right = std::min(w_ - 1, SeedX() + r);
    const std::vector<Point>& region = Region();
    const int columns = right - left + 1;
    columnCount_.assign(static_cast<size_t>(columns), 0);
    columnTop_.assign(static_cast<size_t>(columns), h_);
    columnBottom_.assign(static_cast<size_t>(columns), -1);
    int64_t sum[3] = {0, 0, 0};  // blue, green, red
    for (const Point& p : region) {
        const uint8_t* s = SourcePixel(p.x, p.y);
        sum[0] += s[0];
        sum[1] += s[1];
        sum[2] += s[2];
        const auto c = static_cast<size_t>(p.x - left);
        ++columnCount_[c];
        columnTop_[c] = std::min(columnTop_[c], p.y);
        columnBottom_[c] = std::max(columnBottom_[c], p.y);
    }
    int minX = w_, maxX = 1, minY = h_, maxY = 1;
    for (int c = 0; c < columns; ++c) {
        const int n = columnCount_[static_cast<size_t>(c)];
        if (n == 0) continue;
        const int x = left + c, top = columnTop_[static_cast<size_t>(c)],
                  bottom = columnBottom_[static_cast<size_t>(c)];
        if (x < minX)
            minX = x;
        else if (x > maxX)
            maxX = x;
        if (n >= 2 && x > maxX) maxX = x;
        if (top < minY)
            minY = top;
        else if (top > maxY)
            maxY = top;
        if (n >= 2 && bottom > maxY) maxY = bottom;
    }
    const int64_t count = static_cast<int64_t>(region.size()) + 1;
    uint8_t colour[3];
    for (int ch = 0; ch < 3; ++ch)
        colour[ch] = static_cast<uint8_t>(std::min<int64_t>(sum[ch] / count, 254));
    // The bounds start at 1, beyond a picture one pixel wide or high.
    maxX = std::min(maxX, w_ - 1);
    maxY = std::min(maxY, h_ - 1);

    // The orange pixels inside the bounds are the region's pixels there.
    uint32_t painted = 0;
    for (const Point& p : region)
        if (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY) {
            Paint(p.x, p.y, colour);
            ++painted;
        }
    painted_ += painted;
    for (const Point& p : Holes(minX, minY, maxX, maxY, materialised)) Paint(p.x, p.y, colour);
    ClearSquare(r);
}

void CartoonRegions::AfterSeed(int k) {
    if (k % 150 == 0 && ShowsResult(ctx_)) ctx_.HostRef().DrawIntoResult(output_);
    if (k % 33 == 0 && Hidden(ctx_))
        ctx_.Progress.ReportProgress(static_cast<int>(painted_ / progressDivisor_), 85, 1, 3);
}

// What no region reached takes the source's colour (at most 254), then every
// channel v is posterized to min(255, (v div 11) x 12). A free pixel is white and a
// painted one keeps every byte at or below 254, so a byte of 255 tells a free pixel
// by itself and the loop runs byte by byte.
VM_KERNEL_BODY void FillAndPosterizeRowBody(const uint8_t* __restrict s, uint8_t* __restrict o,
                                            size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t source = s[i] < 254 ? s[i] : 254;
        const uint8_t v = o[i] == 255 ? source : o[i];
        const auto p = static_cast<uint16_t>(v / 11 * 12);
        o[i] = static_cast<uint8_t>(p < 255 ? p : 255);
    }
}
VM_DISPATCHED_KERNEL(FillAndPosterizeRow, (const uint8_t* s, uint8_t* o, size_t n), (s, o, n))

void FillAndPosterize(const Bitmap24& source, Bitmap24& d) {
    const size_t n = 3 * static_cast<size_t>(d.Width());
    for (int y = 0; y < d.Height(); ++y) FillAndPosterizeRow(source.Row(y), d.Row(y), n);
}

// ---- Second pass: block merging ---------------------------------------------------------

// False when stopped. Events run before every row of blocks; they cannot see the
// picture, so the polls and progress of all passes come first, and then the passes
// run (the one that noticed a stop over the rows of blocks before it).
bool MergePasses(Bitmap24& d, EffectContext& context) {
    ProgressSink& progress = context.Progress;
    const int blockRows = std::max(d.Height() / 2 - 1, 0);
    MergePlanes planes(d);
    if (Hidden(context)) progress.ReportProgress(0, kMergePasses - 1, 2, 3);
    int passes = kMergePasses, lastPassRows = -1;
    for (int k = 0; k < kMergePasses && lastPassRows < 0; ++k) {
        if (Hidden(context)) progress.ReportProgress(k, kMergePasses - 1, 2, 3);
        for (int r = 0; r < blockRows; ++r) {
            progress.ProcessEvents();
            if (progress.StopRequested()) {
                passes = k + 1;
                lastPassRows = r;
                break;
            }
        }
    }
    planes.MergeSeveral(0, passes, kMergeThreshold, lastPassRows);
    planes.StoreInto(d);
    if (lastPassRows >= 0) return false;
    if (Hidden(context)) progress.ReportProgress(100, 100, 2, 3);
    return true;
}

// ---- Third pass: outlines ---------------------------------------------------------------

// Every interior pixel becomes its 3 x 3 block sum div 9, in place, rows downward and
// left to right: the row above and the pixel to the left are already blurred.
void BlurInPlace(Bitmap24& m) {
    const int w = m.Width(), h = m.Height();
    if (w < 3 || h < 3) return;
    const size_t n = m.Stride();
    std::vector<uint16_t> known(n);
    for (int y = 1; y <= h - 2; ++y) {
        const uint8_t* above = m.Row(y - 1);
        const uint8_t* below = m.Row(y + 1);
        uint8_t* row = m.Row(y);
        // Everything but the blurred left neighbour, per byte.
        for (size_t i = 3; i + 3 < n; ++i)
            known[i] = static_cast<uint16_t>(above[i - 3] + above[i] + above[i + 3] + below[i - 3] +
                                             below[i] + below[i + 3] + row[i] + row[i + 3]);
        for (size_t i = 3; i + 3 < n; ++i)
            row[i] = static_cast<uint8_t>((known[i] + row[i - 3]) / 9);
    }
}

// The outlines of columns x0 .. x1 - 1 (interior ones) of one row: a pixel whose
// gradient g exceeds the limit darkens by 2 g - 1 (clamped), the others by nothing.
VM_KERNEL_BODY void OutlineRowBody(const uint8_t* __restrict above, const uint8_t* __restrict row,
                                   const uint8_t* __restrict below, uint8_t* __restrict o, int x0,
                                   int x1, int limit) {
    for (int x = x0; x < x1; ++x) {
        const size_t i = 3 * static_cast<size_t>(x);
        int g = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int dv = above[i + ch] - below[i + ch];
            const int dh = row[i - 3 + ch] - row[i + 3 + ch];
            g += (dv < 0 ? -dv : dv) + (dh < 0 ? -dh : dh);
        }
        g = std::min(g / 3, 255);
        const int dark = g > limit ? 2 * g - 1 : 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int v = o[i + ch] - dark;
            o[i + ch] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    }
}
VM_DISPATCHED_KERNEL(OutlineRow,
                     (const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* o,
                      int x0, int x1, int limit),
                     (above, row, below, o, x0, x1, limit))

// The outlines of columns x0 .. x1 - 1 (interior ones), rows downward.
void DrawOutlines(const Bitmap24& m, Bitmap24& d, int x0, int x1, int limit) {
    for (int y = 1; y <= m.Height() - 2; ++y)
        OutlineRow(m.Row(y - 1), m.Row(y), m.Row(y + 1), d.Row(y), x0, x1, limit);
}

// False when stopped. While the window is hidden every column reports its progress
// and lets events run before it is drawn; the polls of a strip come first, and a
// stop keeps the columns before the one that noticed it.
bool Outlines(const Bitmap24& m, Bitmap24& d, int strength, EffectContext& context) {
    ProgressSink& progress = context.Progress;
    const int w = d.Width();
    const int limit = 255 - strength;
    const bool hidden = Hidden(context);
    if (hidden) progress.ReportProgress(0, w, 3, 3);
    for (int x0 = 1; x0 <= w - 2; x0 += kOutlineStrip) {
        const int end = std::min(x0 + kOutlineStrip, w - 1);
        int x1 = end;
        if (hidden)
            for (int x = x0; x < end; ++x) {
                progress.ReportProgress(x, w, 3, 3);
                progress.ProcessEvents();
                if (progress.StopRequested()) {
                    x1 = x;
                    break;
                }
            }
        DrawOutlines(m, d, x0, x1, limit);
        if (x1 < end) return false;
    }
    return true;
}

// ---- TileContrast ------------------------------------------------------------------------

// One tile: its pixels gathered (white beyond the picture), the pivot moved halfway
// to their mean, the contrast changed about it. Returns the new pivot.
int ContrastTile(Bitmap24& image, int left, int top, int pivot, int percent) {
    constexpr int kSide = 10;
    uint8_t tile[kSide][3 * kSide];
    std::memset(tile, 255, sizeof tile);
    const int x0 = std::max(left, 0), x1 = std::min(left + kSide, image.Width());
    const int y0 = std::max(top, 0), y1 = std::min(top + kSide, image.Height());
    const size_t bytes = 3 * static_cast<size_t>(std::max(x1 - x0, 0));
    for (int y = y0; y < y1; ++y)
        std::memcpy(tile[y - top] + 3 * (x0 - left), image.Row(y) + 3 * static_cast<size_t>(x0),
                    bytes);
    int sum = 0;
    for (const auto& row : tile)
        for (uint8_t v : row) sum += v;
    const int t = pivot + (sum / 300 - pivot) / 2;
    for (auto& row : tile)
        for (uint8_t& v : row) {
            const int c = v + percent * (v - t) / 100;
            v = static_cast<uint8_t>(c < 0 ? 0 : (c > 255 ? 255 : c));
        }
    for (int y = y0; y < y1; ++y)
        std::memcpy(image.Row(y) + 3 * static_cast<size_t>(x0), tile[y - top] + 3 * (x0 - left),
                    bytes);
    return t;
}

// The tile rows of a picture at least a tile (and the offset) wide and high hold
// whole tiles only, and tiles of one pass never overlap: so a row of tiles takes
// its sums from column sums of its ten rows, then its pivots one after the other,
// and then the contrast change row by row with every byte's pivot beside it.
// With |percent| <= 128 the product percent x (v - t) (|v - t| <= 255, the pivots
// stay in 0 .. 255) fits 16 bits, where the division by 100 vectorises.
constexpr int kLanePercent = 128;

VM_KERNEL_BODY void TileColumnSumsBody(const uint8_t* const* rows, uint16_t* sums, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint16_t s = 0;
        for (int y = 0; y < 10; ++y) s = static_cast<uint16_t>(s + rows[y][i]);
        sums[i] = s;
    }
}
VM_DISPATCHED_KERNEL(TileColumnSums, (const uint8_t* const* rows, uint16_t* sums, size_t n),
                     (rows, sums, n))

VM_KERNEL_BODY void ContrastSpanBody(uint8_t* __restrict row, const uint8_t* __restrict pivots,
                                     size_t n, int16_t percent) {
    for (size_t i = 0; i < n; ++i) {
        const int16_t v = row[i];
        const auto product = static_cast<int16_t>(percent * (v - pivots[i]));
        const int c = v + static_cast<int16_t>(product / 100);
        row[i] = static_cast<uint8_t>(c < 0 ? 0 : (c > 255 ? 255 : c));
    }
}
VM_DISPATCHED_KERNEL(ContrastSpan,
                     (uint8_t * row, const uint8_t* pivots, size_t n, int16_t percent),
                     (row, pivots, n, percent))

// One row of whole tiles, tiles 0 .. columns.
void ContrastTileRow(Bitmap24& image, int top, int offset, int columns, int percent,
                     std::vector<uint16_t>& sums, std::vector<uint8_t>& pivots) {
    const size_t start = 3 * static_cast<size_t>(offset);
    const size_t n = 30 * (static_cast<size_t>(columns) + 1);
    const uint8_t* rows[10];
    for (int y = 0; y < 10; ++y) rows[y] = image.Row(top + y) + start;
    sums.resize(n);
    pivots.resize(n);
    TileColumnSums(rows, sums.data(), n);
    int pivot = 127;
    for (size_t j = 0; j < n; j += 30) {
        int sum = 0;
        for (size_t i = j; i < j + 30; ++i) sum += sums[i];
        pivot += (sum / 300 - pivot) / 2;
        std::memset(pivots.data() + j, pivot, 30);
    }
    for (int y = 0; y < 10; ++y)
        ContrastSpan(image.Row(top + y) + start, pivots.data(), n, static_cast<int16_t>(percent));
}

bool TilePass(Bitmap24& image, int a, EffectContext& context, int offset, int pass) {
    ProgressSink& progress = context.Progress;
    const int rows = (image.Height() - 10 - offset) / 10;
    const int columns = (image.Width() - 10 - offset) / 10;
    const int percent = a / 2;
    const bool whole = image.Width() >= 10 + offset && image.Height() >= 10 + offset &&
                       percent >= -kLanePercent && percent <= kLanePercent;
    std::vector<uint16_t> sums;
    std::vector<uint8_t> pivots;
    for (int i = 0; i <= rows; ++i) {
        // Nothing in a row of tiles lets events run, so a stop noticed after its
        // first tile was there before it.
        if (whole && !(pass == 2 && progress.StopRequested())) {
            ContrastTileRow(image, 10 * i + offset, offset, columns, percent, sums, pivots);
        } else {
            int pivot = 127;
            for (int j = 0; j <= columns; ++j) {
                pivot = ContrastTile(image, 10 * j + offset, 10 * i + offset, pivot, percent);
                if (pass == 2 && progress.StopRequested()) return false;
            }
        }
        if (Hidden(context)) {
            if (a == 20) progress.ReportProgress(i, rows, pass, 2);
            progress.ProcessEvents();
            if (progress.StopRequested()) return false;
        }
    }
    return true;
}

}  // namespace

void TileContrast(Bitmap24& image, int a, EffectContext& context) {
    RequireRowWidth(image);
    if (a > 1'000'000 || a < -1'000'000) throw OverflowError("Integer overflow");
    if (TilePass(image, a, context, 0, 1)) TilePass(image, a, context, 5, 2);
}

void Cartoonify(const Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    RequirePixelLimits(source);
    RequireModestSlots(context.Slots);
    // The destination is cleared before the source is read, so a shared image needs a copy.
    Bitmap24 sourceCopy;
    const Bitmap24& s = &source == &destination ? (sourceCopy = source) : source;
    const int brightness = context.Slots[2], strength = context.Slots[3],
              saturation = context.Slots[4];
    ProgressSink& progress = context.Progress;

    destination = Bitmap24(s.Width(), s.Height());
    if (ShowsResult(context)) context.HostRef().DrawIntoResult(destination);
    if (Hidden(context)) progress.ReportProgress(0, 85, 1, 3);
    if (!s.Empty()) {
        CartoonRegions regions(s, destination, context);
        if (!regions.GrowRegions()) return;
    }

    FillAndPosterize(s, destination);
    if (Hidden(context)) progress.ReportProgress(100, 100, 1, 3);
    if (!MergePasses(destination, context)) return;

    ChangeBrightness(destination, 2 * (brightness - 50));
    Bitmap24 blurred = destination;
    BlurInPlace(blurred);
    if (!Outlines(blurred, destination, strength, context)) return;
    blurred = Bitmap24();
    TileContrast(destination, kTileContrast, context);
    if (progress.StopRequested()) return;
    ChangeSaturation(destination, (saturation - 127) * 100 / 127, progress);
    if (progress.StopRequested()) return;
    if (Hidden(context)) progress.ReportProgress(101, 100, 3, 3);
    if (ShowsResult(context)) context.HostRef().DrawIntoResult(destination);
    context.State().Busy = false;
}

}  // namespace vm
