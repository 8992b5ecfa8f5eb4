#include "effects/paint/ExpressiveStrokes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/Resample.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

// The generator advanced by one and by two draws at once.
constexpr LcgJump kOneDraw = LcgJump::Steps(1);
constexpr LcgJump kTwoDraws = LcgJump::Steps(2);

// The error of a position that has no stroke; also the start of every search.
constexpr int32_t kNoStroke = 99999999;
constexpr int kOrientations = 10;
// A tip pixel with a red value below this is ink; its weight is 255 minus the value.
constexpr int kInkBelow = 245;
// The three best strokes of a detailed cell use only the darker part of the tip.
constexpr int kBoldInkBelow = 240;
constexpr int kBoldDetail = 10;
// Stock tiles: column 1, row 2 for the first pass and row 7 for the second.
constexpr int kTipColumn = 1;
constexpr int kFirstPassTipRow = 2;
constexpr int kSecondPassTipRow = 7;

using U16x16 = uint16_t __attribute__((vector_size(32)));
using I16x16 = int16_t __attribute__((vector_size(32)));
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U32x8 = uint32_t __attribute__((vector_size(32)));
using U32x4 = uint32_t __attribute__((vector_size(16)));

// Two runs of eight neighbouring pixels of the tip's rows (the ink of a row is cut
// into runs of eight; the tips are narrow, so a chunk often holds two rows), as
// the footprint search reads them from the colour planes: each lane's weight
// w = 255 - a split into w mod 32 and w div 32 (so that (s x w) >> 5 =
// s x (w div 32) + ((s x (w mod 32)) >> 5) stays within 16 bits for s <= 765),
// and a mask that keeps the ink lanes in the mean. Lanes outside the ink have
// weight and mask 0.
struct alignas(32) InkChunk {
    U16x16 low;
    U16x16 high;
    U16x16 mask;
    // Of lanes 0 and 8 in the planes, from the ink box's top-left red value.
    int32_t offset[2];
};

// One orientation of the brush, with its ink pixels listed once so that the
// footprint search and the stamps touch only the pixels that count.
struct Orientation {
    std::vector<uint8_t> red;  // size x size, row by row
    // Ink pixels in row order: column, byte offset from the footprint's top-left
    // pixel in the pictures (whose rows are `stride` bytes), tip value.
    std::vector<int16_t> column;
    std::vector<int32_t> offset;
    std::vector<uint8_t> tip;
    // Where each tip row's ink pixels begin in the lists (size + 1 entries).
    std::vector<uint32_t> rowStart;
    // Each tip value three times (once per byte of a pixel), row by row, and the
    // first and last ink column of each row (first > last for a row without ink).
    std::vector<uint8_t> tripled;
    std::vector<int16_t> first, last;
    // The ink rows in chunks, for positions whose ink lies inside the picture.
    std::vector<InkChunk> chunks;
    // Division of a channel sum (below 2^24) by the ink count: (sum x multiplier) >> shift.
    uint64_t multiplier = 0;
    int shift = 0;
};

// Where the best orientation at a position left its result.
struct Match {
    int32_t error = kNoStroke;
    uint8_t orientation = 0;
    uint8_t red = 0, green = 0, blue = 0;
};

// A position of the sweep whose match is good enough for the grid phase.
struct GridCandidate {
    int32_t x, y;
    Match match;
    bool detailed;  // detail of at least kBoldDetail at the position
};

void CheckArguments(const Bitmap24& source, const Bitmap24& destination, int size, int cellStrokes,
                    int pass) {
    RequireRowWidth(source);
    RequireRowWidth(destination);
    if (source.Width() != destination.Width() || source.Height() != destination.Height())
        throw ImageLimitError("The stroke engine needs pictures of equal size");
    if (size < 1 || size > kMaxBrushSize)
        throw ImageLimitError("Brush size " + std::to_string(size) + " is outside 2.." +
                              std::to_string(kMaxBrushSize));
    if (cellStrokes < 0 || cellStrokes > kMaxCellStrokes)
        throw ImageLimitError("Cell strokes " + std::to_string(cellStrokes) + " is outside 0.." +
                              std::to_string(kMaxCellStrokes));
    if (pass != 1 && pass != 2)
        throw ImageLimitError("Stroke pass " + std::to_string(pass) + " is neither 1 nor 2");
}

// Per byte of a row (a channel of a pixel): how far it stands from the mean of the
// same channel of the eight neighbouring pixels. up, mid and down point at the
// second pixel of three rows.
VM_KERNEL_BODY void ChannelDetailBody(const uint8_t* up, const uint8_t* mid, const uint8_t* down,
                                      uint8_t* out, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        const int ring = up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i + 3] + down[i - 3] +
                         down[i] + down[i + 3];
        const int d = mid[i] - (ring >> 3);
        out[i] = static_cast<uint8_t>(d < 0 ? -d : d);
    }
}

VM_DISPATCHED_KERNEL(ChannelDetail,
                     (const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out,
                      int bytes),
                     (up, mid, down, out, bytes))

// One row of the detail map: the channels' distances averaged; 0 on the border.
// channels holds 3 x width bytes of room.
void DetailRow(const Bitmap24& source, int y, uint8_t* out, uint8_t* channels) {
    const int w = source.Width(), h = source.Height();
    std::fill(out, out + w, uint8_t{0});
    if (y < 1 || y + 1 >= h || w < 3) return;
    ChannelDetail(source.Row(y - 1) + 3, source.Row(y) + 3, source.Row(y + 1) + 3, channels,
                  3 * (w - 2));
    for (int x = 1; x + 1 < w; ++x) {
        const uint8_t* d = channels + 3 * (x - 1);
        out[x] = static_cast<uint8_t>((d[0] + d[1] + d[2]) / 3);
    }
}

// The tip of this call: the custom brush while it is chosen and holds a picture,
// otherwise the stock tile of the pass.
Bitmap24 BrushTip(const EffectContext& context, int pass) {
    if (context.Brush && context.Brush->UseCustomBrush && !context.Brush->CustomBrush.Empty())
        return context.Brush->CustomBrush;
    const StockPictures& stock = context.Stock ? *context.Stock : StockPictures::Shared();
    const int row = pass == 1 ? kFirstPassTipRow : kSecondPassTipRow;
    return CutTile(stock.Get(StockPicture::Form1ImageList2), kTipColumn * kBrushTipSide,
                   row * kBrushTipSide, kBrushTipSide, kBrushTipSide);
}

// The ten orientations k x 18 degrees of the tip resampled to size x size: each
// is turned onto a larger canvas and its centre copied back (stretched when the
// turned canvas is smaller than the brush).
std::array<Bitmap24, kOrientations> BrushSet(const Bitmap24& tip, int size,
                                             ProgressSink& progress) {
    std::array<Bitmap24, kOrientations> brushes;
    Bitmap24 turned;
    for (int k = 0; k < kOrientations; ++k) {
        Bitmap24& brush = brushes[k];
        brush = Bitmap24(size, size);
        StretchBilinear(tip, brush);
        const int angle = 18 * k;
        if (angle % 90 != 0)
            RotateByAngleQuiet(brush, turned, angle, progress);
        else
            RotateQuarter(angle, brush, turned);
        const int ws = turned.Width(), hs = turned.Height();
        Canvas(brush).CopyRect(
            {0, 0, size, size}, turned,
            {(ws - size) / 2, (hs - size) / 2, (ws + size) / 2, (hs + size) / 2});
    }
    return brushes;
}

// The box that holds the ink of every orientation, relative to the footprint's
// top-left pixel; empty (right < left) when no tip pixel is ink.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
};

InkBox BoxOfInk(const std::array<Bitmap24, kOrientations>& brushes) {
    InkBox box;
    bool any = false;
    for (const Bitmap24& brush : brushes)
        for (int j = 0; j < brush.Height(); ++j)
            for (int i = 0; i < brush.Width(); ++i) {
                if (brush.Row(j)[3 * i + 2] >= kInkBelow) continue;
                if (!any) box = {i, j, i, j};
                any = true;
                box = {std::min(box.left, i), std::min(box.top, j), std::max(box.right, i),
                       std::max(box.bottom, j)};
            }
    return box;
}

// The ink of one turned brush: its pixel list for the pictures' rows of `stride`
// bytes, and its rows in chunks for the colour planes (a picture row is three rows
// of planeStride bytes there), with offsets from the ink box's top-left corner.
Orientation ListInk(const Bitmap24& brush, size_t stride, ptrdiff_t planeStride,
                    const InkBox& box) {
    const int size = brush.Width();
    Orientation o;
    o.red.resize(static_cast<size_t>(size) * size);
    size_t pieces = 0;
    for (int j = 0; j < size; ++j) {
        o.rowStart.push_back(static_cast<uint32_t>(o.tip.size()));
        int first = -1, last = -1;
        for (int i = 0; i < size; ++i) {
            const uint8_t a = brush.Row(j)[3 * i + 2];
            o.red[static_cast<size_t>(j) * size + i] = a;
            if (a >= kInkBelow) continue;
            if (first < 0) first = i;
            last = i;
            o.column.push_back(static_cast<int16_t>(i));
            o.offset.push_back(static_cast<int32_t>(j * stride + 3 * static_cast<size_t>(i)));
            o.tip.push_back(a);
        }
        for (int i0 = first; first >= 0 && i0 <= last; i0 += 8) {
            const size_t half = pieces % 2;
            if (half == 0) o.chunks.push_back(InkChunk{});
            InkChunk& chunk = o.chunks.back();
            chunk.offset[half] =
                static_cast<int32_t>(3 * planeStride * (j - box.top) + i0 - box.left);
            // An unpaired last run reads its own pixels again, all masked.
            if (half == 0) chunk.offset[1] = chunk.offset[0];
            for (int lane = 0; lane < 8 && i0 + lane <= last; ++lane) {
                const int a = o.red[static_cast<size_t>(j) * size + i0 + lane];
                if (a >= kInkBelow) continue;
                const size_t l = 8 * half + lane;
                chunk.low[l] = static_cast<uint16_t>((255 - a) & 31);
                chunk.high[l] = static_cast<uint16_t>((255 - a) >> 5);
                chunk.mask[l] = 0xFFFF;
            }
            ++pieces;
        }
    }
    o.rowStart.push_back(static_cast<uint32_t>(o.tip.size()));
    o.tripled.resize(3 * o.red.size());
    for (size_t q = 0; q < o.red.size(); ++q)
        o.tripled[3 * q] = o.tripled[3 * q + 1] = o.tripled[3 * q + 2] = o.red[q];
    for (int j = 0; j < size; ++j) {
        const uint32_t b = o.rowStart[j], e = o.rowStart[j + 1];
        o.first.push_back(b < e ? o.column[b] : int16_t{1});
        o.last.push_back(b < e ? o.column[e - 1] : int16_t{0});
    }
    // floor(n / d) = (n x m) >> k for all n < 2^24, with k = 24 + l, 2^l >= d and
    // m = floor(2^k / d) + 1: n m / 2^k exceeds n / d by less than n / 2^k < 2^-l
    // <= 1 / d, too little to reach the next whole number.
    const uint64_t d = o.tip.size();
    if (d > 0) {
        int l = 0;
        while ((uint64_t{1} << l) < d) ++l;
        o.shift = 24 + l;
        o.multiplier = (uint64_t{1} << o.shift) / d + 1;
    }
    return o;
}

// Vectors travel by reference: the baseline build has no 32-byte registers to pass
// them in.

// Eight values at a and eight at b.
VM_KERNEL_BODY void Load(const uint16_t* a, const uint16_t* b, I16x16& out) {
    U16x8 low, high;
    std::memcpy(&low, a, sizeof low);
    std::memcpy(&high, b, sizeof high);
    out = (I16x16)__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                          14, 15);
}

VM_KERNEL_BODY uint32_t LaneSum(const U16x16& v) {
    const U16x8 low = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
    const U16x8 high = __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
    const U32x8 pairs = __builtin_convertvector(low, U32x8) + __builtin_convertvector(high, U32x8);
    const U32x4 quads = __builtin_shufflevector(pairs, pairs, 0, 1, 2, 3) +
                        __builtin_shufflevector(pairs, pairs, 4, 5, 6, 7);
    const U32x4 halves = quads + __builtin_shufflevector(quads, quads, 2, 3, 0, 1);
    return halves[0] + halves[1];
}

VM_KERNEL_BODY void Broadcast(int16_t v, I16x16& out) {
    out = I16x16{v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v};
}

// |a - b| per lane for a and b in 0..255, added to sum.
VM_KERNEL_BODY void AddDistance(const uint16_t* p, const uint16_t* q, const I16x16& b,
                                U16x16& sum) {
    I16x16 a;
    Load(p, q, a);
    sum += (U16x16)((a > b ? a : b) - (a < b ? a : b));
}

// The mean colour and the error of one orientation at a position whose ink box
// lies inside the picture. base: the ink box's top-left value in the red plane,
// the green and blue rows following at planeStride and 2 planeStride. out: error,
// mean red, green, blue. The error only grows, so the sum stops once it reaches
// `bound` (the best error so far, which a tie does not replace): out[0] is then
// some value at or above it.
VM_KERNEL_BODY void FootprintBody(const uint16_t* base, ptrdiff_t planeStride,
                                  const InkChunk* chunks, size_t count, uint64_t multiplier,
                                  int shift, int32_t bound, int32_t* out) {
    uint32_t totalRed = 0, totalGreen = 0, totalBlue = 0;
    U16x16 red{}, green{}, blue{};
    for (size_t c = 0; c < count; ++c) {
        const uint16_t* p = base + chunks[c].offset[0];
        const uint16_t* q = base + chunks[c].offset[1];
        I16x16 v;
        Load(p, q, v);
        red += (U16x16)v & chunks[c].mask;
        Load(p + planeStride, q + planeStride, v);
        green += (U16x16)v & chunks[c].mask;
        Load(p + 2 * planeStride, q + 2 * planeStride, v);
        blue += (U16x16)v & chunks[c].mask;
        // A lane holds at most 256 values of 255 before it is emptied.
        if ((c & 255) == 255) {
            totalRed += LaneSum(red), totalGreen += LaneSum(green), totalBlue += LaneSum(blue);
            red = green = blue = U16x16{};
        }
    }
    totalRed += LaneSum(red), totalGreen += LaneSum(green), totalBlue += LaneSum(blue);
    const auto meanRed = static_cast<int32_t>((totalRed * multiplier) >> shift);
    const auto meanGreen = static_cast<int32_t>((totalGreen * multiplier) >> shift);
    const auto meanBlue = static_cast<int32_t>((totalBlue * multiplier) >> shift);
    I16x16 mr, mg, mb;
    Broadcast(static_cast<int16_t>(meanRed), mr);
    Broadcast(static_cast<int16_t>(meanGreen), mg);
    Broadcast(static_cast<int16_t>(meanBlue), mb);
    out[1] = meanRed;
    out[2] = meanGreen;
    out[3] = meanBlue;
    uint32_t error = 0;
    U16x16 terms{};
    for (size_t c = 0; c < count; ++c) {
        const uint16_t* p = base + chunks[c].offset[0];
        const uint16_t* q = base + chunks[c].offset[1];
        U16x16 s{};
        AddDistance(p, q, mr, s);
        AddDistance(p + planeStride, q + planeStride, mg, s);
        AddDistance(p + 2 * planeStride, q + 2 * planeStride, mb, s);
        terms += s * chunks[c].high + ((s * chunks[c].low) >> 5);
        // A term is at most 6095: eight of them still fit a lane.
        if ((c & 7) == 7) {
            error += LaneSum(terms), terms = U16x16{};
            if (error >= static_cast<uint32_t>(bound)) break;
        }
    }
    out[0] = static_cast<int32_t>(error + LaneSum(terms));
}

VM_DISPATCHED_KERNEL(Footprint,
                     (const uint16_t* base, ptrdiff_t planeStride, const InkChunk* chunks,
                      size_t count, uint64_t multiplier, int shift, int32_t bound, int32_t* out),
                     (base, planeStride, chunks, count, multiplier, shift, bound, out))

// One 16-byte step of a stroke's blend: lanes below `skip` and lanes whose tip
// value is not ink keep their byte.
VM_KERNEL_BODY void BlendChunk(uint8_t* d, const uint8_t* a, const uint16_t* mean, int skip) {
    U8x16 bytes, tip;
    std::memcpy(&bytes, d, sizeof bytes);
    std::memcpy(&tip, a, sizeof tip);
    const U16x16 dv = __builtin_convertvector(bytes, U16x16);
    const U16x16 av = __builtin_convertvector(tip, U16x16);
    U16x16 mv;
    std::memcpy(&mv, mean, sizeof mv);
    const U16x16 lanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const U16x16 limit = U16x16{} + static_cast<uint16_t>(kInkBelow);
    const U16x16 skipped = U16x16{} + static_cast<uint16_t>(skip);
    const U16x16 blended = (dv * av + mv * (255 - av)) >> 8;
    const U16x16 out = (av >= limit) | (lanes < skipped) ? dv : blended;
    const U8x16 result = __builtin_convertvector(out, U8x16);
    std::memcpy(d, &result, sizeof result);
}

// Blends `bytes` bytes of a row (a whole number of pixels) towards the mean colour
// by the tip values a (three per pixel): each ink byte becomes
// (byte x a + mean x (255 - a)) >> 8. mean holds the channel of every byte offset
// modulo 48, 64 values.
VM_KERNEL_BODY void BlendSpanBody(uint8_t* d, const uint8_t* a, int bytes, const uint16_t* mean) {
    int k = 0;
    if (bytes >= 16) {
        for (; k + 16 <= bytes; k += 16) BlendChunk(d + k, a + k, mean + k % 48, 0);
        // The last partial step ends at the span's end and leaves the bytes already done.
        if (k < bytes) {
            const int start = bytes - 16;
            BlendChunk(d + start, a + start, mean + start % 48, k - start);
            k = bytes;
        }
    }
    for (; k < bytes; ++k)
        if (a[k] < kInkBelow)
            d[k] = static_cast<uint8_t>((d[k] * a[k] + mean[k] * (255 - a[k])) >> 8);
}

VM_DISPATCHED_KERNEL(BlendSpan, (uint8_t * d, const uint8_t* a, int bytes, const uint16_t* mean),
                     (d, a, bytes, mean))

// The 64 channel values of a stroke's mean colour by byte offset (blue, green, red, ...).
struct MeanPattern {
    explicit MeanPattern(const Match& m) {
        for (int q = 0; q < 64; ++q)
            values[q] = q % 3 == 0 ? m.blue : (q % 3 == 1 ? m.green : m.red);
    }
    uint16_t values[64];
};

class StrokeEngine {
  public:
    StrokeEngine(const Bitmap24& source, Bitmap24& destination, int size, int cellStrokes,
                 int strokeChance, int pass, EffectContext& context, const StrokeReports& reports)
        : source_(source),
          destination_(destination),
          context_(context),
          reports_(reports),
          progress_(context.Progress),
          host_(context.Progress.HostRef()),
          w_(source.Width()),
          h_(source.Height()),
          stride_(source.Stride()),
          size_(size),
          half_(size / 2),
          cellStrokes_(cellStrokes),
          strokeChance_(strokeChance),
          pass_(pass) {}

    void Run();

  private:
    // The best orientation at (x, y) as the match table would hold it.
    Match Search(int x, int y);
    // Makes the band hold the rows of the ink box whose top row is `top`.
    void FillBand(int top);
    int32_t FootprintNearBorder(const Orientation& o, int x, int y, int mean[3]) const;
    void Stamp(int x, int y, const Match& m, int jx, int jy);
    bool Sweep();
    bool Grid();
    void PaintCell(const GridCandidate* strokes, size_t count);

    const Bitmap24& source_;
    Bitmap24& destination_;
    EffectContext& context_;
    const StrokeReports reports_;
    ProgressSink& progress_;
    Host& host_;
    const int w_, h_;
    const size_t stride_;
    const int size_, half_, cellStrokes_, strokeChance_, pass_;

    // A band of source rows as colour planes: picture row bandTop_ + r is the red,
    // green and blue rows 3r, 3r + 1, 3r + 2, each planeStride_ values with room for
    // a chunk past the picture's width. It moves down with the sweep.
    std::vector<uint16_t> band_;
    ptrdiff_t planeStride_ = 0;
    int bandTop_ = 0, bandFilled_ = 0, bandRows_ = 0;
    std::array<Orientation, kOrientations> brush_;
    // The box, relative to the footprint's top-left, that holds the ink of every
    // orientation: positions whose box lies inside the picture need no checks.
    InkBox ink_;
    int64_t limit_ = 0;  // I: the scaled ink
    std::vector<GridCandidate> grid_;
    int cellsX_ = 0, cellsY_ = 0;
};

// The footprint of a position near the border, where some ink pixels fall outside
// the picture (the mean also leaves out its last column and row). The ink of a tip
// row runs left to right, so each row stops at the first pixel past the limit.
int32_t StrokeEngine::FootprintNearBorder(const Orientation& o, int x, int y, int mean[3]) const {
    const int left = x - half_, top = y - half_;
    const int firstRow = std::max(0, -top), firstColumn = std::max(0, -left);
    int sr = 0, sg = 0, sb = 0, count = 0;
    for (int j = firstRow; j <= std::min(size_ - 1, h_ - 2 - top); ++j) {
        const uint8_t* row = source_.Row(top + j);
        for (uint32_t q = o.rowStart[j]; q < o.rowStart[j + 1]; ++q) {
            const int i = o.column[q];
            if (i < firstColumn) continue;
            if (i > w_ - 2 - left) break;
            const uint8_t* s = row + 3 * static_cast<ptrdiff_t>(left + i);
            sb += s[0];
            sg += s[1];
            sr += s[2];
            ++count;
        }
    }
    const int mr = count ? sr / count : 0, mg = count ? sg / count : 0, mb = count ? sb / count : 0;
    int32_t error = 0;
    for (int j = firstRow; j <= std::min(size_ - 1, h_ - 1 - top); ++j) {
        const uint8_t* row = source_.Row(top + j);
        for (uint32_t q = o.rowStart[j]; q < o.rowStart[j + 1]; ++q) {
            const int i = o.column[q];
            if (i < firstColumn) continue;
            if (i > w_ - 1 - left) break;
            const uint8_t* s = row + 3 * static_cast<ptrdiff_t>(left + i);
            const int diff = std::abs(s[0] - mb) + std::abs(s[1] - mg) + std::abs(s[2] - mr);
            error += (diff * (255 - o.tip[q])) >> 5;
        }
    }
    mean[0] = mr;
    mean[1] = mg;
    mean[2] = mb;
    return error;
}

void StrokeEngine::FillBand(int top) {
    bandTop_ = top;
    bandFilled_ = std::min(bandRows_, h_ - top);
    for (int r = 0; r < bandFilled_; ++r) {
        const uint8_t* row = source_.Row(top + r);
        uint16_t* red = band_.data() + 3 * planeStride_ * r;
        for (int x = 0; x < w_; ++x) {
            red[x] = row[3 * x + 2];
            red[planeStride_ + x] = row[3 * x + 1];
            red[2 * planeStride_ + x] = row[3 * x];
        }
    }
}

Match StrokeEngine::Search(int x, int y) {
    const int left = x - half_ + ink_.left, top = y - half_ + ink_.top;
    const bool interior = ink_.right >= ink_.left && left >= 0 && top >= 0 &&
                          x - half_ + ink_.right <= w_ - 2 && y - half_ + ink_.bottom <= h_ - 2;
    if (interior && (top < bandTop_ || y - half_ + ink_.bottom >= bandTop_ + bandFilled_))
        FillBand(top);
    Match best;
    for (int k = 0; k < kOrientations; ++k) {
        const Orientation& o = brush_[k];
        int32_t error, mean[3];
        if (interior) {
            int32_t out[4];
            Footprint(band_.data() + 3 * planeStride_ * (top - bandTop_) + left, planeStride_,
                      o.chunks.data(), o.chunks.size(), o.multiplier, o.shift, best.error, out);
            error = out[0];
            mean[0] = out[1];
            mean[1] = out[2];
            mean[2] = out[3];
        } else {
            error = FootprintNearBorder(o, x, y, mean);
        }
        if (best.error > error) {
            best.error = error;
            best.orientation = static_cast<uint8_t>(k);
            best.red = static_cast<uint8_t>(mean[0]);
            best.green = static_cast<uint8_t>(mean[1]);
            best.blue = static_cast<uint8_t>(mean[2]);
        }
    }
    return best;
}

// The tip pixel (i, j) lands on (x - half + jx + i, y - half + jy + j); the stroke
// keeps the part that falls within the square shrunk by |jx| and |jy| on each side.
void StrokeEngine::Stamp(int x, int y, const Match& m, int jx, int jy) {
    const Orientation& o = brush_[m.orientation];
    const int y0 = std::max(y - half_ + std::abs(jy), 0);
    const int y1 = std::min(y + half_ - 1 - std::abs(jy), h_ - 1);
    const int x0 = std::max(x - half_ + std::abs(jx), 0);
    const int x1 = std::min(x + half_ - 1 - std::abs(jx), w_ - 1);
    const int left = x - half_ + jx, top = y - half_ + jy;
    const int j0 = std::max(y0 - top, 0), j1 = std::min(y1 - top, size_ - 1);
    const int i0 = x0 - left, i1 = x1 - left;
    const MeanPattern mean(m);
    for (int j = j0; j <= j1; ++j) {
        const int from = std::max<int>(o.first[j], i0), to = std::min<int>(o.last[j], i1);
        if (from > to) continue;
        BlendSpan(destination_.Row(top + j) + 3 * static_cast<ptrdiff_t>(left + from),
                  o.tripled.data() + 3 * (static_cast<size_t>(j) * size_ + from),
                  3 * (to - from + 1), mean.values);
    }
}

// The sweep over every pixel. False when the user stopped it.
bool StrokeEngine::Sweep() {
    Random& rng = context_.Rng;
    const int64_t tRange = limit_ / 8;
    const int64_t gridLimit = limit_ * 100 / 250;
    const int restart = 33 - context_.Slots[1] / 8;
    std::vector<uint8_t> detailRow(static_cast<size_t>(w_)), channels(3 * static_cast<size_t>(w_));
    int cooldown = 0;
    for (int y = 0; y < h_; ++y) {
        if (!host_.PreviewVisible() && y % 10 == 0 && reports_.SweepPart != 0)
            progress_.ReportProgress(y, h_, reports_.SweepPart, reports_.Parts);
        DetailRow(source_, y, detailRow.data(), channels.data());
        const int gy = (y + half_) / size_;
        const bool gridRow = gy >= 1 && gy < cellsY_;
        // The generator's two draws of every pixel, the second straight from the state
        // before the first, so that only one multiplication lies on the chain.
        uint32_t seed = rng.Seed();
        for (int x = 0; x < w_; ++x) {
            const uint32_t first = kOneDraw(seed);
            seed = kTwoDraws(seed);
            const int detail = detailRow[x];
            if (detail >= 5) cooldown = 0;
            if (cooldown > 0) --cooldown;
            if (DrawFromState(seed, strokeChance_) < 97 - detail || cooldown != 0) continue;
            rng.SetSeed(seed);
            if (progress_.StopRequested()) return false;
            const int64_t t = limit_ + DrawFromState(first, static_cast<int32_t>(tRange));
            const Match m = Search(x, y);
            if (gridRow && m.error <= gridLimit && m.error < kNoStroke) {
                const int gx = (x + half_) / size_;
                if (gx >= 1 && gx < cellsX_) grid_.push_back({x, y, m, detail >= kBoldDetail});
            }
            if (m.error > t) continue;
            if (m.error <= (t >> 3)) cooldown = restart;
            const int jitter = 14 - std::min(detail, 12);
            const int jx = rng.Draw(jitter) - jitter / 2;
            const int jy = rng.Draw(jitter) - jitter / 2;
            seed = rng.Seed();
            Stamp(x, y, m, jx, jy);
        }
        rng.SetSeed(seed);
        if (y % 15 == 0) {
            if (y % 45 == 0) host_.RepaintResult();
            progress_.ProcessEvents();
        }
        if (host_.PreviewVisible() && y % 10 == 0 && reports_.ShowStages) {
            host_.ShowInPreview(destination_);
            progress_.ProcessEvents();
            if (pass_ == 1 && !progress_.State().Quiet && !context_.ManualBrushActive)
                host_.PreviewProgressLine(static_cast<int>(int64_t{y} * 150 / h_));
        }
    }
    return true;
}

// The strokes of one cell, sorted best first, painted worst first so that the best
// lands on top; at most cellStrokes + 1 of them.
void StrokeEngine::PaintCell(const GridCandidate* strokes, size_t count) {
    const size_t taken = std::min(count, static_cast<size_t>(cellStrokes_) + 1);
    uint8_t* dst = destination_.Data();
    for (size_t p = taken; p-- > 0;) {
        const GridCandidate& s = strokes[p];
        const Match& m = s.match;
        const Orientation& o = brush_[m.orientation];
        uint8_t* base =
            dst + static_cast<size_t>(s.y - half_) * stride_ + 3 * static_cast<size_t>(s.x - half_);
        const int mean[3] = {m.blue, m.green, m.red};
        const size_t n = o.offset.size();
        if (p <= 2 && s.detailed) {
            int bold[3];
            for (int c = 0; c < 3; ++c)
                bold[c] = std::clamp(static_cast<int>(p) + mean[c] - 1, 0, 255);
            for (size_t q = 0; q < n; ++q) {
                const int a = o.tip[q];
                if (a >= kBoldInkBelow) continue;
                uint8_t* d = base + o.offset[q];
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<uint8_t>((((d[c] * 50 + bold[c] * 50) / 100) +
                                                 ((d[c] * a + mean[c] * (255 - a)) >> 8)) >>
                                                1);
            }
        } else {
            const MeanPattern pattern(m);
            for (int j = 0; j < size_; ++j) {
                if (o.first[j] > o.last[j]) continue;
                BlendSpan(base + static_cast<size_t>(j) * stride_ + 3 * o.first[j],
                          o.tripled.data() + 3 * (static_cast<size_t>(j) * size_ + o.first[j]),
                          3 * (o.last[j] - o.first[j] + 1), pattern.values);
            }
        }
    }
}

// The grid over the cells. The repeated smallest-error search of a cell takes its
// positions in (error, column, row) order; only those at or below the grid limit
// are painted, and only they were kept by the sweep. False when the user stopped.
bool StrokeEngine::Grid() {
    // The sweep kept positions row by row, so each row of cells is one stretch.
    std::vector<size_t> rowStart(static_cast<size_t>(std::max(cellsY_, 1)) + 1, grid_.size());
    for (size_t i = grid_.size(); i-- > 0;) rowStart[(grid_[i].y + half_) / size_] = i;
    for (int gy = cellsY_ - 1; gy >= 0; --gy)
        rowStart[gy] = std::min(rowStart[gy], rowStart[gy + 1]);
    auto cellOf = [&](const GridCandidate& c) { return (c.x + half_) / size_; };
    auto order = [&](const GridCandidate& a, const GridCandidate& b) {
        const int ca = cellOf(a), cb = cellOf(b);
        if (ca != cb) return ca < cb;
        if (a.match.error != b.match.error) return a.match.error < b.match.error;
        if (a.x != b.x) return a.x < b.x;
        return a.y < b.y;
    };

    for (int gy = cellsY_ - 1; gy >= 1; --gy) {
        GridCandidate* const first = grid_.data() + rowStart[gy];
        GridCandidate* const last = grid_.data() + rowStart[gy + 1];
        std::sort(first, last, order);
        GridCandidate* end = last;
        for (int gx = cellsX_ - 1; gx >= 1; --gx) {
            GridCandidate* begin = end;
            while (begin > first && cellOf(begin[-1]) == gx) --begin;
            PaintCell(begin, static_cast<size_t>(end - begin));
            end = begin;
            if (host_.PreviewVisible() && reports_.ShowStages) {
                host_.ShowInPreview(destination_);
                if (pass_ == 1 && !progress_.State().Quiet && !context_.ManualBrushActive)
                    host_.PreviewProgressLine(
                        static_cast<int>(150 + (int64_t{gy} * size_ + half_) * 50 / h_));
            }
            if (gx == 1) progress_.ProcessEvents();
            if (progress_.StopRequested()) {
                progress_.ReportProgress(101, 100, 1, 1);
                return false;
            }
            if (!host_.PreviewVisible() && reports_.GridPart != 0)
                progress_.ReportProgress(h_ - gy * size_, h_, reports_.GridPart, reports_.Parts);
        }
    }
    return true;
}

void StrokeEngine::Run() {
    context_.Rng.SetSeed(Random::kEffectSeed);
    progress_.ProcessEvents();

    const std::array<Bitmap24, kOrientations> brushes =
        BrushSet(BrushTip(context_, pass_), size_, progress_);
    ink_ = BoxOfInk(brushes);
    planeStride_ = static_cast<ptrdiff_t>(w_) + 32;
    for (int k = 0; k < kOrientations; ++k)
        brush_[k] = ListInk(brushes[k], stride_, planeStride_, ink_);
    int64_t ink = 0;
    for (uint8_t a : brush_[0].tip) ink += 255 - a;
    limit_ = (125 - int64_t{context_.Slots[2]}) * ink / 5;
    CheckedInt32(limit_);

    // Twice the ink box's height: the band moves once per that height of rows.
    bandRows_ = std::min(2 * (ink_.bottom - ink_.top + 1), h_);
    band_.resize(static_cast<size_t>(3 * planeStride_) *
                 static_cast<size_t>(std::max(bandRows_, 0)));
    bandTop_ = bandFilled_ = 0;
    cellsX_ = w_ / size_;
    cellsY_ = h_ / size_;
    if (!Sweep() || !Grid()) return;
    progress_.ProcessEvents();
}

}  // namespace

void ExpressiveStrokes(const Bitmap24& source, Bitmap24& destination, int size, int cellStrokes,
                       int strokeChance, int pass, EffectContext& context,
                       const StrokeReports& reports) {
    CheckArguments(source, destination, size, cellStrokes, pass);
    if (context.Progress.StopRequested()) return;
    if (size % 2 == 1) ++size;
    StrokeEngine(source, destination, size, cellStrokes, strokeChance, pass, context, reports)
        .Run();
}

}  // namespace vm
