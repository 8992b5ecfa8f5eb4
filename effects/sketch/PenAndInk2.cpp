#include "effects/sketch/PenAndInk2.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/Neighbourhood.h"

namespace vm {

namespace {

// The threshold pass works on a copy with 9 more columns and rows on each side
// (the picture drawn four times, white at the right and bottom) and reads 9 x 9
// blocks; the cleaning reads 7 x 7 neighbourhoods in a white margin of 3.
constexpr int kThresholdPad = 18;
constexpr int kBlock = 9;
constexpr int kVoteMargin = 3;
constexpr int kVoteRounds = 11;
constexpr int kVoteWeightSum = 175;  // the weights 7 - |dx| - |dy| over the 7 x 7 block
// The largest block sum over channel bytes less the centre, divided by 20.
constexpr int kMaxBlockMean = (kBlock * kBlock - 1) * 255 / 20;

// Draws a picture into another at (x, y), clipped, a row at a time.
void DrawClipped(Bitmap24& target, int x, int y, const Bitmap24& picture) {
    const int from = std::max(0, -x), to = std::min(picture.Width(), target.Width() - x);
    if (from >= to) return;
    for (int sy = 0; sy < picture.Height(); ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= target.Height()) continue;
        std::memcpy(target.Row(ty) + 3 * static_cast<size_t>(x + from),
                    picture.Row(sy) + 3 * static_cast<size_t>(from),
                    3 * static_cast<size_t>(to - from));
    }
}

// The working copies of the two passes must stay within the raster limits; refuse
// a picture whose copy would not before anything is written.
void RequirePaddedLimits(const Bitmap24& image, int pad, bool rowTable) {
    RequireRowWidth(image);
    if (rowTable) RequireRowTable(image);
    if (image.Width() + pad >= kMaxRowPixels)
        throw ImageLimitError("Image too wide: " + std::to_string(image.Width()) +
                              " pixels (the limit is " + std::to_string(kMaxRowPixels - 1 - pad) +
                              " for this style)");
    if (rowTable && image.Height() + pad > kMaxRowTable)
        throw IndexError("Image too tall: " + std::to_string(image.Height()) +
                         " rows (the limit is " + std::to_string(kMaxRowTable - pad) +
                         " for this style)");
}

// ---------------------------------------------------------------------------
// The threshold pass

// The column sums of nine rows per byte, moved one row down.
VM_KERNEL_BODY void SlideColumnSumsBody(uint16_t* __restrict sums, const uint8_t* __restrict enter,
                                        const uint8_t* __restrict leave, size_t n) {
    for (size_t j = 0; j < n; ++j) sums[j] = static_cast<uint16_t>(sums[j] + enter[j] - leave[j]);
}
VM_DISPATCHED_KERNEL(SlideColumnSums,
                     (uint16_t * sums, const uint8_t* enter, const uint8_t* leave, size_t n),
                     (sums, enter, leave, n))

// Per output byte j: (the sum of the nine column sums j, j + 3, ..., j + 24, less the
// centre byte) div 20.
VM_KERNEL_BODY void BlockMeansBody(const uint16_t* __restrict sums,
                                   const uint8_t* __restrict centre, uint16_t* __restrict means,
                                   size_t n) {
    for (size_t j = 0; j < n; ++j) {
        const auto s =
            static_cast<uint16_t>(sums[j] + sums[j + 3] + sums[j + 6] + sums[j + 9] + sums[j + 12] +
                                  sums[j + 15] + sums[j + 18] + sums[j + 21] + sums[j + 24]);
        means[j] = static_cast<uint16_t>(static_cast<uint16_t>(s - centre[j]) / 20);
    }
}
VM_DISPATCHED_KERNEL(BlockMeans,
                     (const uint16_t* sums, const uint8_t* centre, uint16_t* means, size_t n),
                     (sums, centre, means, n))

// v = (m + M + 192 - T2) div 6 for every block mean m, per byte position (blue,
// green, red) of a pixel.
using ThresholdTables = std::array<std::array<int64_t, kMaxBlockMean + 1>, 3>;

ThresholdTables MakeThresholdTables(const MeanColour& mean, int t2) {
    ThresholdTables tables{};
    const int64_t channel[3] = {mean.Blue, mean.Green, mean.Red};
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m <= kMaxBlockMean; ++m)
            tables[k][m] = (int64_t{m} + channel[k] + 192 - t2) / 6;
    return tables;
}

// ---------------------------------------------------------------------------
// The ink of the threshold pass: the 5 x 5 kernel (-1 everywhere, +30 at the centre,
// -5 two rows below it) summed over the channels is 31 x centre - 4 x below - block
// sum on the channel sums, since the kernel is linear.

VM_KERNEL_BODY void ChannelSumsBody(const uint8_t* __restrict row, int32_t* __restrict out,
                                    size_t w) {
    for (size_t x = 0; x < w; ++x) out[x] = row[3 * x] + row[3 * x + 1] + row[3 * x + 2];
}
VM_DISPATCHED_KERNEL(ChannelSums, (const uint8_t* row, int32_t* out, size_t w), (row, out, w))

VM_KERNEL_BODY void FiveAcrossBody(const int32_t* __restrict sums, int32_t* __restrict out,
                                   size_t w) {
    for (size_t x = 2; x + 2 < w; ++x)
        out[x] = sums[x - 2] + sums[x - 1] + sums[x] + sums[x + 1] + sums[x + 2];
}
VM_DISPATCHED_KERNEL(FiveAcross, (const int32_t* sums, int32_t* out, size_t w), (sums, out, w))

VM_KERNEL_BODY void InkKernelSumBody(const int32_t* __restrict r0, const int32_t* __restrict r1,
                                     const int32_t* __restrict r2, const int32_t* __restrict r3,
                                     const int32_t* __restrict r4, const int32_t* __restrict centre,
                                     const int32_t* __restrict below, int32_t* __restrict out,
                                     size_t w) {
    for (size_t x = 2; x + 2 < w; ++x)
        out[x] = 31 * centre[x] - 4 * below[x] - (r0[x] + r1[x] + r2[x] + r3[x] + r4[x]);
}
VM_DISPATCHED_KERNEL(InkKernelSum,
                     (const int32_t* r0, const int32_t* r1, const int32_t* r2, const int32_t* r3,
                      const int32_t* r4, const int32_t* centre, const int32_t* below, int32_t* out,
                      size_t w),
                     (r0, r1, r2, r3, r4, centre, below, out, w))

// Rows and columns 2 .. size - 3 of the picture turn black where the kernel sum of
// the softened copy lies below the threshold.
void AddInk(const Bitmap24& softened, Bitmap24& image, int threshold) {
    const int w = softened.Width(), h = softened.Height();
    if (w < 5 || h < 5) return;
    const size_t ws = static_cast<size_t>(w);
    std::array<std::vector<int32_t>, 5> sums, across;
    for (auto& r : sums) r.assign(ws, 0);
    for (auto& r : across) r.assign(ws, 0);
    std::vector<int32_t> kernel(ws);
    auto addRow = [&](int y) {
        const size_t k = static_cast<size_t>(y) % 5;
        ChannelSums(softened.Row(y), sums[k].data(), ws);
        FiveAcross(sums[k].data(), across[k].data(), ws);
    };
    auto ring = [&](int y) { return across[static_cast<size_t>(y) % 5].data(); };
    for (int y = 0; y < 4; ++y) addRow(y);
    for (int y = 2; y <= h - 3; ++y) {
        addRow(y + 2);
        InkKernelSum(ring(y - 2), ring(y - 1), ring(y), ring(y + 1), ring(y + 2),
                     sums[static_cast<size_t>(y) % 5].data(),
                     sums[static_cast<size_t>(y + 2) % 5].data(), kernel.data(), ws);
        uint8_t* row = image.Row(y);
        for (size_t x = 2; x + 2 < ws; ++x)
            if (kernel[x] < threshold) std::memset(row + 3 * x, 0, 3);
    }
}

// ---------------------------------------------------------------------------
// The cleaning pass works on the red channel alone, as a plane of bytes with the
// white margin of 3 around it. The weight 7 - |dx| - |dy| is (3 - |dy|) + (4 - |dx|),
// so a neighbourhood's sum is, over its seven rows, (3 - |dy|) times the row's
// seven-pixel sum plus the row's sum weighted 1, 2, 3, 4, 3, 2, 1 across.

VM_KERNEL_BODY void RowVoteSumsBody(const uint8_t* __restrict row, uint16_t* __restrict box,
                                    uint16_t* __restrict tent, size_t w) {
    for (size_t x = 0; x < w; ++x) {
        const uint8_t* p = row + x;
        box[x] = static_cast<uint16_t>(p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6]);
        tent[x] = static_cast<uint16_t>(p[0] + 2 * p[1] + 3 * p[2] + 4 * p[3] + 3 * p[4] +
                                        2 * p[5] + p[6]);
    }
}
VM_DISPATCHED_KERNEL(RowVoteSums, (const uint8_t* row, uint16_t* box, uint16_t* tent, size_t w),
                     (row, box, tent, w))

// One row of a round: a is at most 175 x 255, which a 16-bit lane holds. `low` and
// `high` are the two limits, already brought into -1 .. 65,535.
VM_KERNEL_BODY void VoteRowBody(const uint16_t* __restrict t0, const uint16_t* __restrict t1,
                                const uint16_t* __restrict t2, const uint16_t* __restrict t3,
                                const uint16_t* __restrict t4, const uint16_t* __restrict t5,
                                const uint16_t* __restrict t6, const uint16_t* __restrict b1,
                                const uint16_t* __restrict b2, const uint16_t* __restrict b3,
                                const uint16_t* __restrict b4, const uint16_t* __restrict b5,
                                const uint8_t* __restrict current, uint8_t* __restrict next,
                                int32_t low, int32_t high, size_t w) {
    for (size_t x = 0; x < w; ++x) {
        const int32_t a =
            static_cast<uint16_t>(t0[x] + t1[x] + t2[x] + t3[x] + t4[x] + t5[x] + t6[x] + b1[x] +
                                  2 * b2[x] + 3 * b3[x] + 2 * b4[x] + b5[x]);
        const uint8_t c = current[x];
        const bool toBlack = a <= low && c == 255;
        const bool toWhite = a >= high && c == 0;
        next[x] = toBlack ? uint8_t{0} : (toWhite ? uint8_t{255} : c);
    }
}
VM_DISPATCHED_KERNEL(VoteRow,
                     (const uint16_t* t0, const uint16_t* t1, const uint16_t* t2,
                      const uint16_t* t3, const uint16_t* t4, const uint16_t* t5,
                      const uint16_t* t6, const uint16_t* b1, const uint16_t* b2,
                      const uint16_t* b3, const uint16_t* b4, const uint16_t* b5,
                      const uint8_t* current, uint8_t* next, int32_t low, int32_t high, size_t w),
                     (t0, t1, t2, t3, t4, t5, t6, b1, b2, b3, b4, b5, current, next, low, high, w))

class RedPlane {
  public:
    RedPlane(int width, int height)
        : width_(width),
          height_(height),
          stride_(static_cast<size_t>(width) + 2 * kVoteMargin),
          bytes_(stride_ * (static_cast<size_t>(height) + 2 * kVoteMargin), 255) {}

    // Row y of the picture, column 0; the margin lies before and after.
    uint8_t* Row(int y) { return bytes_.data() + Offset(y); }
    const uint8_t* Row(int y) const { return bytes_.data() + Offset(y); }
    // Padded row k (0 .. height + 5), from its first margin byte.
    const uint8_t* PaddedRow(int k) const {
        return bytes_.data() + static_cast<size_t>(k) * stride_;
    }

    void ReadRed(const Bitmap24& image) {
        for (int y = 0; y < height_; ++y) {
            const uint8_t* in = image.Row(y);
            uint8_t* out = Row(y);
            for (int x = 0; x < width_; ++x) out[x] = in[3 * static_cast<size_t>(x) + 2];
        }
    }
    // Writes the plane into red alone, or into all three channels.
    void Write(Bitmap24& image, bool allChannels) const {
        for (int y = 0; y < height_; ++y) {
            const uint8_t* in = Row(y);
            uint8_t* out = image.Row(y);
            for (int x = 0; x < width_; ++x) {
                uint8_t* p = out + 3 * static_cast<size_t>(x);
                p[2] = in[x];
                if (allChannels) p[0] = p[1] = in[x];
            }
        }
    }

  private:
    size_t Offset(int y) const {
        return (static_cast<size_t>(y) + kVoteMargin) * stride_ + kVoteMargin;
    }

    int width_, height_;
    size_t stride_;
    std::vector<uint8_t> bytes_;
};

// The seven-pixel sums of padded rows, seven rows at a time.
class VoteSums {
  public:
    explicit VoteSums(int width) : w_(static_cast<size_t>(width)) {
        for (auto& r : box_) r.resize(w_);
        for (auto& r : tent_) r.resize(w_);
    }
    void Compute(const RedPlane& plane, int paddedRow) {
        const size_t k = static_cast<size_t>(paddedRow) % 7;
        RowVoteSums(plane.PaddedRow(paddedRow), box_[k].data(), tent_[k].data(), w_);
    }
    const uint16_t* Box(int paddedRow) const {
        return box_[static_cast<size_t>(paddedRow) % 7].data();
    }
    const uint16_t* Tent(int paddedRow) const {
        return tent_[static_cast<size_t>(paddedRow) % 7].data();
    }

  private:
    size_t w_;
    std::array<std::vector<uint16_t>, 7> box_, tent_;
};

}  // namespace

void PenAndInk2Strokes(Bitmap24& image, int /*unused*/, EffectContext& context) {
    RequirePaddedLimits(image, kThresholdPad, true);
    const int w = image.Width(), h = image.Height();
    const int t1 = context.Slots[0], t2 = context.Slots[1];
    const int inkThreshold = CheckedSub(CheckedMul(5, t1), 75);
    CheckedSub(192, t2);
    ProgressSink& progress = context.Progress;
    Host& host = context.HostRef();
    if (!host.PreviewVisible()) progress.ReportProgress(0, h - 1, 1, 2);

    Bitmap24 softened = image;
    SoftenImage(softened);

    Bitmap24 padded(w + kThresholdPad, h + kThresholdPad);
    const int half = kThresholdPad / 2;
    DrawClipped(padded, 0, 0, image);
    DrawClipped(padded, half, 0, image);
    DrawClipped(padded, 0, half, image);
    DrawClipped(padded, half, half, image);
    SoftenImage(padded);

    // Pixel (x, y) of the picture is the centre of P's block with columns x + 5 ..
    // x + 13 and rows y + 5 .. y + 13.
    const ThresholdTables tables = MakeThresholdTables(context.SourceMeanColour, t2);
    const size_t n = image.Stride();
    std::vector<uint16_t> sums(padded.Stride(), 0), means(n);
    constexpr size_t kBlockLeft = 3 * 5, kCentre = 3 * (5 + kBlock / 2);
    for (int r = 5; r < 5 + kBlock; ++r) {
        const uint8_t* row = padded.Row(r);
        for (size_t j = 0; j < sums.size(); ++j) sums[j] = static_cast<uint16_t>(sums[j] + row[j]);
    }
    for (int r = 5; r <= h + 4; ++r) {
        if (r > 5) SlideColumnSums(sums.data(), padded.Row(r + 8), padded.Row(r - 1), sums.size());
        const uint8_t* centre = padded.Row(r + 4) + kCentre;
        BlockMeans(sums.data() + kBlockLeft, centre, means.data(), n);
        uint8_t* out = image.Row(r - 5);
        for (size_t j = 0; j < n; j += 3) {
            const int64_t v =
                tables[0][means[j]] + tables[1][means[j + 1]] + tables[2][means[j + 2]];
            const int c = centre[j] + centre[j + 1] + centre[j + 2];
            std::memset(out + j, v < c ? 255 : 0, 3);
        }
        if (r % 50 == 0 && context.State().Busy) progress.ProcessEvents();
        if (r % 25 == 0 && !host.PreviewVisible()) progress.ReportProgress(r, h - 1, 1, 2);
        if (progress.StopRequested()) return;
    }
    AddInk(softened, image, inkThreshold);
}

void PenAndInk2Lines(Bitmap24& image, EffectContext& context) {
    RequirePaddedLimits(image, 2 * kVoteMargin, false);
    const int w = image.Width(), h = image.Height();
    const int t5 = context.Slots[2];
    ProgressSink& progress = context.Progress;
    if (t5 == 0 || progress.StopRequested()) {
        progress.ReportProgress(101, 100, 2, 2);
        return;
    }
    const int low = CheckedMul(kVoteWeightSum, t5);
    const int high = CheckedMul(kVoteWeightSum, CheckedSub(255, t5));
    const int total = CheckedMul(10, h);
    if (!context.PreviewVisible()) progress.ReportProgress(0, total, 2, 2);

    // Each round reads the snapshot of the round before and writes the other plane.
    RedPlane latest(w, h), next(w, h);
    latest.ReadRed(image);
    VoteSums sums(w);
    const size_t ws = static_cast<size_t>(w);
    const int32_t lowLane = std::clamp(low, -1, 65535), highLane = std::clamp(high, -1, 65536);
    for (int round = 0; round < kVoteRounds; ++round) {
        for (int k = 0; k < 6; ++k) sums.Compute(latest, k);
        for (int y = 0; y < h; ++y) {
            // Output row y reads padded rows y .. y + 6.
            sums.Compute(latest, y + 6);
            VoteRow(sums.Tent(y), sums.Tent(y + 1), sums.Tent(y + 2), sums.Tent(y + 3),
                    sums.Tent(y + 4), sums.Tent(y + 5), sums.Tent(y + 6), sums.Box(y + 1),
                    sums.Box(y + 2), sums.Box(y + 3), sums.Box(y + 4), sums.Box(y + 5),
                    latest.Row(y), next.Row(y), lowLane, highLane, ws);
            if (y % 50 == 0 && context.State().Busy) {
                progress.ReportProgress(round * h + y, total, 2, 2);
                progress.ProcessEvents();
            }
            if (progress.StopRequested()) {
                // The rows below keep the snapshot's values.
                for (int k = y + 1; k < h; ++k) std::memcpy(next.Row(k), latest.Row(k), ws);
                next.Write(image, false);
                progress.ReportProgress(101, 100, 2, 2);
                return;
            }
        }
        std::swap(latest, next);
    }
    latest.Write(image, true);
    progress.ReportProgress(101, 100, 2, 2);
}

}  // namespace vm
