#include "effects/sketch/HalftoneLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"

namespace vm {

namespace {

// 2 R + G + B of a white pixel, what a cell sees beyond the picture.
constexpr int kWhiteWeight = 4 * 255;

// The rows HalftoneLines reads: a whole picture, or the turned picture made a band
// at a time. Need(top, bottom) is called before rows top .. bottom - 1 are read,
// with top never decreasing; every row asked for lies inside the picture.
class PictureRows {
  public:
    explicit PictureRows(const Bitmap24& picture) : picture_(picture) {}
    int Width() const { return picture_.Width(); }
    int Height() const { return picture_.Height(); }
    void Need(int /*top*/, int /*bottom*/) {}
    const uint8_t* Row(int y) const { return picture_.Row(y); }

  private:
    const Bitmap24& picture_;
};

// The rows of a picture turned by RotateByAngle, computed a band at a time as the
// cells ask for them; rows above `firstRow` (where a stopped turn left its
// destination white) are white.
class TurnedBand {
  public:
    TurnedBand(const Bitmap24& source, int angle, int firstRow, int minimumRows)
        : source_(source), angle_(angle), firstRow_(firstRow) {
        const RotatedSize size = RotatedSizeFor(source.Width(), source.Height(), angle);
        width_ = size.Width;
        height_ = size.Height;
        band_ = Bitmap24(width_, std::min(std::max(kBandRows, minimumRows), height_));
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Need(int top, int bottom) {
        if (filled_ && top >= top_ && bottom <= top_ + band_.Height()) return;
        // Rows already turned move to the top of the band; the rest is turned anew.
        const int oldBottom = filled_ ? top_ + band_.Height() : top;
        const int kept = std::clamp(oldBottom - top, 0, band_.Height());
        if (kept > 0) std::memmove(band_.Row(0), band_.Row(top - top_), kept * band_.Stride());
        top_ = top;
        filled_ = true;
        const int end = std::min(height_, top + band_.Height());
        const int from = top + kept;
        const int turnedFrom = std::clamp(firstRow_, from, std::max(from, end));
        for (int y = from; y < turnedFrom; ++y)
            std::memset(band_.Row(y - top), 255, band_.Stride());
        RotateRectByAngle(source_, angle_, 0, turnedFrom, width_, end, band_, 0, turnedFrom - top);
    }
    const uint8_t* Row(int y) const { return band_.Row(y - top_); }

  private:
    static constexpr int kBandRows = 256;
    const Bitmap24& source_;
    int angle_, firstRow_;
    int width_ = 0, height_ = 0;
    int top_ = 0;
    bool filled_ = false;
    Bitmap24 band_;
};

// The sum of 2 R + G + B over the b x b block at (left, top).
template <typename Rows>
int64_t CellSum(const Rows& a, int left, int top, int size) {
    const int w = a.Width();
    int64_t sum = 0;
    if (left >= 0 && int64_t{left} + size <= w) {
        for (int i = 0; i < size; ++i) {
            const uint8_t* p = a.Row(top + i) + 3 * static_cast<size_t>(left);
            int32_t row = 0;  // at most 131 x 1020 per row of a cell
            for (int k = 0; k < size; ++k, p += 3) row += 2 * p[2] + p[1] + p[0];
            sum += row;
        }
        return sum;
    }
    // Only pictures narrower than a cell and a half: what lies outside is white.
    for (int i = 0; i < size; ++i)
        for (int k = 0; k < size; ++k) {
            const int x = left + k;
            if (x < 0 || x >= w) {
                sum += kWhiteWeight;
                continue;
            }
            const uint8_t* p = a.Row(top + i) + 3 * static_cast<size_t>(x);
            sum += 2 * p[2] + p[1] + p[0];
        }
    return sum;
}

void PutPixel(Bitmap24& b, int x, int y, const int colour[3]) {
    if (!b.Contains(x, y)) return;
    uint8_t* p = b.Row(y) + 3 * static_cast<size_t>(x);
    p[0] = static_cast<uint8_t>(colour[2]);
    p[1] = static_cast<uint8_t>(colour[1]);
    p[2] = static_cast<uint8_t>(colour[0]);
}

// The polls of a turn's rows from the bottom up, as RotateByAngle makes them; the
// first row not turned when the user stopped the turn, or -1.
int PollTurn(ProgressSink& progress, int rows, int angle) {
    for (int r = rows - 1; r >= 0; --r)
        if (!PollRotationRow(progress, r, rows, angle)) return r;
    return -1;
}

void RequireTurnedWidth(int width) {
    if (width >= kMaxRowPixels)
        throw ImageLimitError("Image too wide once turned: " + std::to_string(width) +
                              " pixels (the limit is 32767)");
}

template <typename Rows>
void DrawSegments(Rows& a, Bitmap24& b, EffectContext& context) {
    const int cell = CheckedAdd(context.Slots[0] / 2, 4);
    if (cell < 1) throw OverflowError("Division by zero: a halftone cell below one pixel");
    const int t5 = context.Slots[2];
    const int half = cell / 2;
    const int wa = a.Width(), ha = a.Height();
    const int64_t cellArea4 = 4 * int64_t{cell} * cell;
    ProgressSink& progress = context.Progress;
    if (!context.PreviewVisible()) progress.ReportProgress(0, ha, 2, 3);

    // The line state of one row of cells; the end colours live for the whole call.
    double length = 0, step = 0.2;
    int previousEnd[3] = {255, 255, 255};
    int c = 0, e = 0;
    while (int64_t{e} < int64_t{ha} - cell - half - 1) {
        // The cell's mean of (2 R + G + B) / 4 and its darkness.
        a.Need(e + half, std::max(e + half + cell, e + cell + 1));
        const int brightness = static_cast<int>(CellSum(a, c + half, e + half, cell) / cellArea4);
        const int darkness = 255 - brightness;
        Rgb under = kWhite;
        if (c + cell < wa) {
            const uint8_t* p = a.Row(e + cell) + 3 * static_cast<size_t>(c + cell);
            under = Rgb{p[2], p[1], p[0]};
        }
        const int shade = CheckedMul(100 - t5, brightness) / 165;
        int pen[3];  // red, green, blue
        const uint8_t channels[3] = {under.r, under.g, under.b};
        for (int k = 0; k < 3; ++k) pen[k] = Clamp255(CheckedMul(channels[k], t5) / 100 + shade);
        const int perStep = 255 / cell;
        if (perStep == 0) throw OverflowError("Division by zero: a halftone cell above 255 pixels");
        const int target = darkness / perStep;
        const int yc = e + cell + half;

        for (int k = 0; k < cell; ++k) {
            const int x = c + k;
            // The segment: rows yc - Floor(L / 2) up to, not including, yc + Floor(L / 2).
            const int down = static_cast<int>(std::floor(length / 2));
            if (x >= 0 && x < wa) {
                const int from = std::max(yc - down, 0), to = std::min(yc + down, ha);
                uint8_t* p = b.Row(0) + 3 * static_cast<size_t>(x);
                for (int y = from; y < to; ++y) {
                    uint8_t* q = p + static_cast<size_t>(y) * b.Stride();
                    q[0] = static_cast<uint8_t>(pen[2]);
                    q[1] = static_cast<uint8_t>(pen[1]);
                    q[2] = static_cast<uint8_t>(pen[0]);
                }
            }
            // The anti-aliased ends, mixed with the previous column's.
            const int f = static_cast<int>(std::floor(length * 255 - std::floor(length) * 255));
            int end[3];
            for (int ch = 0; ch < 3; ++ch) {
                const int q = (f * pen[ch] + (255 - f) * 255) / 255;
                end[ch] = (pen[ch] + q + previousEnd[ch]) / 3;
                previousEnd[ch] = q;
            }
            const int up = static_cast<int>(std::ceil(length / 2));
            PutPixel(b, x, yc - up, end);
            PutPixel(b, x, yc + up - 1, end);

            const double whole = std::floor(length);
            if (whole < target - step) {
                length = length + step;
                step = step + 0.07;
            } else if (whole > target + step) {
                length = length - step;
                step = step + 0.07;
            } else {
                step = 0.2;
            }
            if (step > 2.5) step = 2.5;
            if (cell >= 16 && length > cell - 1.5) length = cell - 1.5;
            if (length < 1.1) length = 1.1;
        }

        c += cell;
        if (c > wa - cell - half) {
            c = 0;
            e += cell;
            length = 0;
            step = 0.2;
        }
        if (e % 50 == 0 && !context.PreviewVisible()) progress.ReportProgress(e, ha, 2, 3);
        if (e % 100 == 0) progress.ProcessEvents();
    }
}

}  // namespace

Bitmap24 PadForHalftone(const Bitmap24& source) {
    RequireRowWidth(source);
    const int w = source.Width(), h = source.Height();
    const int m = kHalftoneMargin;
    Bitmap24 p(CheckedAdd(w, 2 * m), CheckedAdd(h, 2 * m));
    RequireRowWidth(p);
    // A picture without columns has no rows to copy (and no storage to copy from).
    if (w > 0)
        for (int y = 0; y < h; ++y)
            std::memcpy(p.Row(y + m) + 3 * static_cast<size_t>(m), source.Row(y), source.Stride());
    const int pw = p.Width(), ph = p.Height();
    Canvas canvas(p);
    canvas.CopyRect({0, 0, m, ph - 1}, p, {m, 0, 2 * m, ph - 1});
    canvas.CopyRect({0, 0, pw - 1, m}, p, {0, m, pw - 1, 2 * m});
    canvas.CopyRect({pw - m, 0, pw - 1, ph - 1}, p, {pw - 2 * m, 0, pw - m, ph - 1});
    canvas.CopyRect({0, ph - m, pw - 1, ph - 1}, p, {0, ph - 2 * m, pw - 1, ph - m});
    return p;
}

void HalftoneLines(const Bitmap24& a, Bitmap24& b, EffectContext& context) {
    RequireRowWidth(a);
    if (b.Width() != a.Width() || b.Height() != a.Height())
        throw Error("HalftoneLines draws into a picture of its source's size");
    PictureRows rows(a);
    DrawSegments(rows, b, context);
}

// The steps as written turn the whole padded picture (A), draw it (P), turn P back
// into A and cut A's centre. The same pixels come from less memory: the first turn
// polls and reports its rows as RotateByAngle does, but its pixels are turned a band
// at a time as the cells read them; the turn back polls and reports its rows, but
// turns only the part that the cut keeps.
void DrawTurnedHalftoneLines(const Bitmap24& source, Bitmap24& result, EffectContext& context,
                             int sharpenings) {
    RequirePixelLimits(source);  // the softening and sharpening of the cut need the row table
    RequireModestSlots(context.Slots);
    const int w = source.Width(), h = source.Height();
    const int angle = context.Slots[1];
    const int m = kHalftoneMargin;
    RequireTurnedWidth(w + 2 * m);
    const RotatedSize turned = RotatedSizeFor(w + 2 * m, h + 2 * m, angle);
    RequireTurnedWidth(turned.Width);
    const RotatedSize back = RotatedSizeFor(turned.Width, turned.Height, -angle);
    RequireTurnedWidth(back.Width);
    ProgressSink& progress = context.Progress;

    const Bitmap24 padded = PadForHalftone(source);
    const int turnStop = PollTurn(progress, turned.Height, angle);
    Bitmap24 drawn(turned.Width, turned.Height);
    {
        TurnedBand rows(padded, angle, turnStop + 1, context.Slots[0] / 2 + 4 + 2);
        DrawSegments(rows, drawn, context);
    }
    const int backStop = PollTurn(progress, back.Height, -angle);

    // The cut of A's centre. Rows above a stopped turn back still hold the first
    // turn's picture, kept at the top left when A took its new size, and white beyond.
    const int ox = (back.Width - w) / 2, oy = (back.Height - h) / 2;
    const int firstRow = std::clamp(backStop + 1, oy, oy + h);
    if (result.Width() == w && result.Height() == h)
        Canvas(result).FillRect({0, 0, w, firstRow - oy}, kWhite);
    else
        result = Bitmap24(w, h);
    const int firstTurned = std::max(oy, turnStop + 1);
    if (firstTurned < firstRow)
        RotateRectByAngle(padded, angle, ox, firstTurned, ox + w, firstRow, result, 0,
                          firstTurned - oy);
    RotateRectByAngle(drawn, -angle, ox, firstRow, ox + w, oy + h, result, 0, firstRow - oy);

    SoftenImage(result);
    for (int i = 0; i < sharpenings; ++i) Sharpen(result);
}

}  // namespace vm
