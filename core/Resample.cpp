#include "core/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"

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

void RequireResultWidth(int64_t width) {
    if (width >= kMaxRowPixels)
        throw ImageLimitError("Result too wide: " + std::to_string(width) +
                              " pixels (the limit is 32767)");
}

// The largest position (count - 1) x step must fit the 32-bit fixed-point arithmetic.
void RequirePositionsFit(int count, int64_t step) {
    if (count > 0 && static_cast<int64_t>(count - 1) * step > std::numeric_limits<int32_t>::max())
        throw OverflowError("Integer overflow");
}

// ---- Bilinear stretches -----------------------------------------------------------
// Both stretches read, for each destination pixel, two source columns (x0 and x1,
// the column after x0 or x0 itself on the last column) of two source rows. The four
// values of every destination byte are first gathered into four rows laid out like
// the destination row, so that the weighting runs over plain arrays; a gathered
// source row is kept while following destination rows still use it.

struct ColumnPlan {
    std::vector<int> x0, x1;
    std::vector<uint32_t> frac;  // the horizontal fraction, repeated for each channel
};

ColumnPlan PlanColumns(int sourceWidth, int destWidth, int64_t step, int fracBits) {
    ColumnPlan plan;
    plan.x0.resize(destWidth);
    plan.x1.resize(destWidth);
    plan.frac.resize(3 * static_cast<size_t>(destWidth));
    const int64_t mask = (int64_t{1} << fracBits) - 1;
    for (int i = 0; i < destWidth; ++i) {
        const int64_t pos = i * step;
        const int x0 = static_cast<int>(pos >> fracBits);
        if (x0 >= sourceWidth) throw IndexError("Stretch position beyond the source");
        plan.x0[i] = x0;
        plan.x1[i] = std::min(x0 + 1, sourceWidth - 1);
        for (int c = 0; c < 3; ++c)
            plan.frac[3 * static_cast<size_t>(i) + c] = static_cast<uint32_t>(pos & mask);
    }
    return plan;
}

// The values of one source row at x0 and at x1 for every destination byte.
struct GatheredRow {
    int row = -1;
    std::vector<uint8_t> at0, at1;
};

void Gather(const Bitmap24& source, int y, const ColumnPlan& plan, GatheredRow& out) {
    const size_t n = plan.x0.size();
    out.row = y;
    // One spare byte: a pixel is moved as four bytes, the fourth overwritten by the
    // next pixel or landing in the spare.
    out.at0.resize(3 * n + 1);
    out.at1.resize(3 * n + 1);
    const uint8_t* in = source.Row(y);
    const int last = source.Width() - 1;
    uint8_t* at0 = out.at0.data();
    uint8_t* at1 = out.at1.data();
    // The columns rise with i. While x1 is short of the last column it is x0 + 1, and
    // the eight bytes from x0 hold both pixels without reading past the row.
    size_t i = 0;
    for (; i < n && plan.x1[i] < last; ++i) {
        uint64_t pair;
        std::memcpy(&pair, in + 3 * static_cast<size_t>(plan.x0[i]), 8);
        const uint32_t left = static_cast<uint32_t>(pair);
        const uint32_t right = static_cast<uint32_t>(pair >> 24);
        std::memcpy(at0 + 3 * i, &left, 4);
        std::memcpy(at1 + 3 * i, &right, 4);
    }
    for (; i < n; ++i) {
        std::memcpy(at0 + 3 * i, in + 3 * static_cast<size_t>(plan.x0[i]), 3);
        std::memcpy(at1 + 3 * i, in + 3 * static_cast<size_t>(plan.x1[i]), 3);
    }
}

// Fetches the gathered rows for source rows y0 (upper) and y1 (lower), reusing
// what the previous destination row gathered.
void GatherPair(const Bitmap24& source, int y0, int y1, const ColumnPlan& plan, GatheredRow& upper,
                GatheredRow& lower) {
    if (upper.row != y0) {
        if (lower.row == y0)
            std::swap(upper, lower);
        else
            Gather(source, y0, plan, upper);
    }
    if (lower.row != y1) {
        if (y1 == y0) {
            lower.row = y1;
            lower.at0 = upper.at0;
            lower.at1 = upper.at1;
        } else {
            Gather(source, y1, plan, lower);
        }
    }
}

struct GatheredPointers {
    const uint8_t *ul, *ur, *ll, *lr;
};

// 16.16: wUR = MulDiv(e, 65536 - f, 65536), wLR = MulDiv(e, f + 1, 65536), MulDiv
// rounding halves up; the weights add up to 65,537. With p = e f, e (65536 - f) is
// 65536 e - p and e (f + 1) is p + e (both below 2^32 with the half added), and with
// wUL = (65536 - f) - wUR and wLL = (f + 1) - wLR the sum of the four products is
//   65536 ul + f (ll - ul) + ll + wUR (ur - ul) + wLR (lr - ll),
// the same integer in four multiplications instead of six.
VM_KERNEL_BODY void StretchRowPreciseBody(GatheredPointers g, const uint32_t* __restrict e,
                                          uint32_t f, uint8_t* __restrict out, size_t n) {
    const int32_t fs = static_cast<int32_t>(f);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = e[i] * f;
        const int32_t wUR = static_cast<int32_t>(((e[i] << 16) - p + 32768) >> 16);
        const int32_t wLR = static_cast<int32_t>((p + e[i] + 32768) >> 16);
        const int32_t ul = g.ul[i], ur = g.ur[i], ll = g.ll[i], lr = g.lr[i];
        const int32_t sum = (ul << 16) + fs * (ll - ul) + ll + wUR * (ur - ul) + wLR * (lr - ll);
        out[i] = static_cast<uint8_t>(sum >> 16);
    }
}
VM_DISPATCHED_KERNEL(StretchRowPrecise,
                     (GatheredPointers g, const uint32_t* e, uint32_t f, uint8_t* out, size_t n),
                     (g, e, f, out, n))

// 17.15: truncating products; the weights add up to 32,768. As above, with p = fx fy:
// fx (32768 - fy) is 32768 fx - p, and the sum of the four products is
//   32768 ul + fy (ll - ul) + wUR (ur - ul) + wLR (lr - ll).
VM_KERNEL_BODY void StretchRowFastBody(GatheredPointers g, const uint32_t* __restrict fx,
                                       uint32_t fy, uint8_t* __restrict out, size_t n) {
    const int32_t fys = static_cast<int32_t>(fy);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = fx[i] * fy;
        const int32_t wUR = static_cast<int32_t>(((fx[i] << 15) - p) >> 15);
        const int32_t wLR = static_cast<int32_t>(p >> 15);
        const int32_t ul = g.ul[i], ur = g.ur[i], ll = g.ll[i], lr = g.lr[i];
        const int32_t sum = (ul << 15) + fys * (ll - ul) + wUR * (ur - ul) + wLR * (lr - ll);
        out[i] = static_cast<uint8_t>(sum >> 15);
    }
}
VM_DISPATCHED_KERNEL(StretchRowFast,
                     (GatheredPointers g, const uint32_t* fx, uint32_t fy, uint8_t* out, size_t n),
                     (g, fx, fy, out, n))

// Destination pixels a stretch leaves alone: columns left .. right - 1 of rows
// top .. bottom - 1 (empty by default).
struct StretchHole {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The values of one source row at x0 and x1 for destination columns c0 .. c1 - 1 only,
// stored at their own places of the row.
void GatherColumns(const Bitmap24& source, int y, const ColumnPlan& plan, int c0, int c1,
                   GatheredRow& out) {
    const size_t n = plan.x0.size();
    out.row = -1;  // not a whole row: never reused by GatherPair
    out.at0.resize(3 * n);
    out.at1.resize(3 * n);
    const uint8_t* in = source.Row(y);
    for (int i = c0; i < c1; ++i) {
        std::memcpy(&out.at0[3 * static_cast<size_t>(i)], in + 3 * static_cast<size_t>(plan.x0[i]),
                    3);
        std::memcpy(&out.at1[3 * static_cast<size_t>(i)], in + 3 * static_cast<size_t>(plan.x1[i]),
                    3);
    }
}

template <typename RowKernel>
void Stretch(const Bitmap24& source, Bitmap24& destination, int64_t stepX, int64_t stepY,
             int fracBits, RowKernel kernel, StretchHole hole = {}) {
    const int ws = source.Width(), hs = source.Height();
    const int wd = destination.Width(), hd = destination.Height();
    RequirePositionsFit(wd, stepX);
    RequirePositionsFit(hd, stepY);
    if (hd > 0 && ((hd - 1) * stepY >> fracBits) >= hs)
        throw IndexError("Stretch position beyond the source");
    const ColumnPlan plan = PlanColumns(ws, wd, stepX, fracBits);
    const int64_t mask = (int64_t{1} << fracBits) - 1;
    GatheredRow upper, lower;
    const size_t n = 3 * static_cast<size_t>(wd);
    hole.left = std::clamp(hole.left, 0, wd);
    hole.right = std::clamp(hole.right, hole.left, wd);
    GatheredRow upperPart, lowerPart;
    for (int j = 0; j < hd; ++j) {
        const int64_t pos = j * stepY;
        const int y0 = static_cast<int>(pos >> fracBits);
        const int y1 = y0 + 1 < hs ? y0 + 1 : y0;
        if (j >= hole.top && j < hole.bottom && hole.right > hole.left) {
            // Only the columns left and right of the hole, the same arithmetic per pixel.
            for (auto [c0, c1] : {std::pair{0, hole.left}, std::pair{hole.right, wd}}) {
                if (c0 >= c1) continue;
                GatherColumns(source, y0, plan, c0, c1, upperPart);
                GatherColumns(source, y1, plan, c0, c1, lowerPart);
                const size_t at = 3 * static_cast<size_t>(c0);
                const GatheredPointers g{upperPart.at0.data() + at, upperPart.at1.data() + at,
                                         lowerPart.at0.data() + at, lowerPart.at1.data() + at};
                kernel(g, plan.frac.data() + at, static_cast<uint32_t>(pos & mask),
                       destination.Row(j) + at, 3 * static_cast<size_t>(c1 - c0));
            }
            continue;
        }
        GatherPair(source, y0, y1, plan, upper, lower);
        const GatheredPointers g{upper.at0.data(), upper.at1.data(), lower.at0.data(),
                                 lower.at1.data()};
        kernel(g, plan.frac.data(), static_cast<uint32_t>(pos & mask), destination.Row(j), n);
    }
}

// ---- Turns by whole degrees ---------------------------------------------------------

struct RotationPlan {
    double c = 1, s = 0;
    int wd = 0, hd = 0;
    int mx = 0, my = 0, cx = 0, cy = 0;
};

RotationPlan PlanRotation(int w, int h, int angle) {
    RotationPlan p;
    const double theta = -static_cast<double>(angle) * kPi / 180;
    p.c = std::cos(theta);
    p.s = std::sin(theta);
    const int64_t wd = std::llabs(Round(w * p.c)) + std::llabs(Round(h * p.s)) - 2;
    const int64_t hd = std::llabs(Round(w * p.s)) + std::llabs(Round(h * p.c)) - 2;
    // Pictures of one or two pixels have no turned picture left once the two
    // pixels are taken off; they give an empty destination.
    RequireResultWidth(wd);
    if (hd > std::numeric_limits<int32_t>::max()) throw OverflowError("Integer overflow");
    p.wd = static_cast<int>(std::max<int64_t>(wd, 0));
    p.hd = static_cast<int>(std::max<int64_t>(hd, 0));
    p.mx = (p.wd + 2 - w) / 2;
    p.my = (p.hd + 2 - h) / 2;
    p.cx = w / 2;
    p.cy = h / 2;
    return p;
}

// Nearest integer with halves to even, for |v| < 2^51: adding and removing 1.5 x 2^52
// leaves exactly the rounded value in the default rounding mode, as nearbyint does.
VM_KERNEL_BODY double RoundEven(double v) {
    constexpr double kShift = 6755399441055744.0;
    return (v + kShift) - kShift;
}

// The source column and row of every destination pixel of one row. cosTx and sinTx
// hold c x tx and s x tx per column, computed once; the row adds its own products.
VM_KERNEL_BODY void RotateRowCoordinatesBody(const double* __restrict cosTx,
                                             const double* __restrict sinTx, double sinTy,
                                             double cosTy, int cx, int cy, int32_t* __restrict sx,
                                             int32_t* __restrict sy, size_t n) {
    for (size_t q = 0; q < n; ++q) {
        const auto a = static_cast<int32_t>(RoundEven(cosTx[q] - sinTy));
        const auto b = static_cast<int32_t>(RoundEven(sinTx[q] + cosTy));
        sx[q] = cx + (a - 1) / 2;
        sy[q] = cy + (b - 1) / 2;
    }
}
VM_DISPATCHED_KERNEL(RotateRowCoordinates,
                     (const double* cosTx, const double* sinTx, double sinTy, double cosTy, int cx,
                      int cy, int32_t* sx, int32_t* sy, size_t n),
                     (cosTx, sinTx, sinTy, cosTy, cx, cy, sx, sy, n))

// Turns the picture; beforeRow(r) runs first on every row and returns false to stop.
template <typename BeforeRow>
void Rotate(const Bitmap24& source, Bitmap24& destination, int angle, BeforeRow beforeRow) {
    RequireRowWidth(source);
    Bitmap24 sourceCopy;
    const Bitmap24& src = &source == &destination ? (sourceCopy = source) : source;
    const int w = src.Width(), h = src.Height();
    const RotationPlan p = PlanRotation(w, h, angle);
    ResizeKeeping(destination, p.wd, p.hd);
    // The doubled coordinates stay far below 2^51, where RoundEven is exact.
    std::vector<double> cosTx(p.wd), sinTx(p.wd);
    for (int q = 0; q < p.wd; ++q) {
        const double tx = 2.0 * (static_cast<int64_t>(q) - p.mx - p.cx) + 1;
        cosTx[q] = p.c * tx;
        sinTx[q] = p.s * tx;
    }
    std::vector<int32_t> sx(p.wd), sy(p.wd);
    for (int r = p.hd - 1; r >= 0; --r) {
        if (!beforeRow(r, p.hd)) return;
        const double ty = 2.0 * (static_cast<int64_t>(r) - p.my - p.cy) + 1;
        RotateRowCoordinates(cosTx.data(), sinTx.data(), p.s * ty, p.c * ty, p.cx, p.cy, sx.data(),
                             sy.data(), static_cast<size_t>(p.wd));
        uint8_t* out = destination.Row(r);
        for (int q = 0; q < p.wd; ++q, out += 3) {
            const int x = sx[q], y = sy[q];
            if (static_cast<unsigned>(x) < static_cast<unsigned>(w) &&
                static_cast<unsigned>(y) < static_cast<unsigned>(h))
                std::memcpy(out, src.Row(y) + 3 * static_cast<size_t>(x), 3);
            else
                std::memset(out, 255, 3);
        }
    }
}

// ---- Quarter turns ----------------------------------------------------------------

// Turns source a quarter into destination (already of the turned size): clockwise
// sends source pixel (x, y) to (h - 1 - y, x), counter-clockwise to (y, w - 1 - x).
// The source is taken in bands of 64 rows, whose cache lines stay in the cache while
// each destination row receives the band's 64 pixels from left to right.
void CopyTurned(const Bitmap24& source, Bitmap24& destination, bool clockwise) {
    constexpr int kBand = 64;
    const int w = source.Width(), h = source.Height();
    const uint8_t* rows[kBand];
    for (int top = 0; top < h; top += kBand) {
        const int n = std::min(kBand, h - top);
        // The band's rows in the order of their destination columns: bottom up when
        // turning clockwise, top down otherwise.
        for (int k = 0; k < n; ++k) rows[k] = source.Row(clockwise ? top + n - 1 - k : top + k);
        const size_t column0 = 3 * static_cast<size_t>(clockwise ? h - top - n : top);
        for (int x = 0; x < w; ++x) {
            uint8_t* out = destination.Row(clockwise ? x : w - 1 - x) + column0;
            const size_t at = 3 * static_cast<size_t>(x);
            for (int k = 0; k < n; ++k, out += 3) std::memcpy(out, rows[k] + at, 3);
        }
    }
}

void RequireQuarterTurn(const Bitmap24& image) {
    RequireRowWidth(image);
    RequireResultWidth(image.Height());
}

}  // namespace

void StretchBilinear(const Bitmap24& source, Bitmap24& destination) {
    RequireRowWidth(source);
    RequireRowWidth(destination);
    const int ws = source.Width(), hs = source.Height();
    const int wd = destination.Width(), hd = destination.Height();
    if (ws == wd && hs == hd) {
        if (&source != &destination) destination = source;
        return;
    }
    if (wd == 0 || hd == 0) return;
    if (ws == 0 || hs == 0) throw ImageLimitError("Cannot stretch an empty picture");
    const int64_t sx = MulDiv(ws - 1, 65536, wd);
    const int64_t sy = MulDiv(hs - 1, 65536, hd);
    Stretch(source, destination, sx, sy, 16, StretchRowPrecise);
}

void StretchBilinearAround(const Bitmap24& source, Bitmap24& destination, int holeLeft, int holeTop,
                           int holeRight, int holeBottom) {
    RequireRowWidth(source);
    RequireRowWidth(destination);
    const int ws = source.Width(), hs = source.Height();
    const int wd = destination.Width(), hd = destination.Height();
    if (wd == 0 || hd == 0) return;
    if (ws == wd && hs == hd) {
        // The plain copy of StretchBilinear, outside the hole.
        for (int y = 0; y < hd; ++y) {
            const bool inHole = y >= holeTop && y < holeBottom;
            for (int x = 0; x < wd; ++x)
                if (!inHole || x < holeLeft || x >= holeRight)
                    std::memcpy(destination.Row(y) + 3 * static_cast<size_t>(x),
                                source.Row(y) + 3 * static_cast<size_t>(x), 3);
        }
        return;
    }
    if (ws == 0 || hs == 0) throw ImageLimitError("Cannot stretch an empty picture");
    const int64_t sx = MulDiv(ws - 1, 65536, wd);
    const int64_t sy = MulDiv(hs - 1, 65536, hd);
    Stretch(source, destination, sx, sy, 16, StretchRowPrecise,
            StretchHole{holeLeft, holeTop, holeRight, holeBottom});
}

void StretchBilinearFast(const Bitmap24& source, Bitmap24& destination) {
    RequireRowWidth(source);
    RequireRowWidth(destination);
    const int ws = source.Width(), hs = source.Height();
    const int wd = destination.Width(), hd = destination.Height();
    if (wd == 0 || hd == 0) return;
    if (ws == 0 || hs == 0) throw ImageLimitError("Cannot stretch an empty picture");
    const int64_t sx = (int64_t{ws - 1} * 32768) / wd;
    const int64_t sy = (int64_t{hs - 1} * 32768) / hd;
    if (&source == &destination) {
        const Bitmap24 copy = source;
        Stretch(copy, destination, sx, sy, 15, StretchRowFast);
    } else {
        Stretch(source, destination, sx, sy, 15, StretchRowFast);
    }
}

RotatedSize RotatedSizeFor(int width, int height, int angle) {
    const RotationPlan p = PlanRotation(width, height, angle);
    return RotatedSize{p.wd, p.hd};
}

bool PollRotationRow(ProgressSink& progress, int row, int rows, int angle) {
    Host& host = progress.HostRef();
    const bool firstPass = angle >= 1;
    if (row % 10 == 0) progress.ProcessEvents();
    if (progress.StopRequested()) return false;
    progress.ReportProgress(rows - row - 1, rows - 1, firstPass ? 1 : 3, 3);
    if (row % 10 == 0 && host.PreviewVisible() && !progress.State().Quiet)
        host.PreviewProgressLine((firstPass ? 100 : 200) -
                                 static_cast<int>(int64_t{row} * 100 / rows));
    return true;
}

void RotateByAngle(const Bitmap24& source, Bitmap24& destination, int angle,
                   ProgressSink& progress) {
    Rotate(source, destination, angle,
           [&](int r, int hd) { return PollRotationRow(progress, r, hd, angle); });
}

void RotateRectByAngle(const Bitmap24& source, int angle, int left, int top, int right, int bottom,
                       Bitmap24& out, int outX, int outY) {
    RequireRowWidth(source);
    const int w = source.Width(), h = source.Height();
    const RotationPlan p = PlanRotation(w, h, angle);
    // Destination column q goes to out column q - left + outX, row r to r - top + outY.
    const int64_t dx = int64_t{outX} - left, dy = int64_t{outY} - top;
    const int q0 = static_cast<int>(std::max<int64_t>({left, 0, -dx}));
    const int q1 = static_cast<int>(std::min<int64_t>({right, p.wd, out.Width() - dx}));
    const int r0 = static_cast<int>(std::max<int64_t>({top, 0, -dy}));
    const int r1 = static_cast<int>(std::min<int64_t>({bottom, p.hd, out.Height() - dy}));
    if (q0 >= q1 || r0 >= r1) return;
    std::vector<double> cosTx(q1 - q0), sinTx(q1 - q0);
    for (int q = q0; q < q1; ++q) {
        const double tx = 2.0 * (static_cast<int64_t>(q) - p.mx - p.cx) + 1;
        cosTx[q - q0] = p.c * tx;
        sinTx[q - q0] = p.s * tx;
    }
    std::vector<int32_t> sx(q1 - q0), sy(q1 - q0);
    for (int r = r0; r < r1; ++r) {
        const double ty = 2.0 * (static_cast<int64_t>(r) - p.my - p.cy) + 1;
        RotateRowCoordinates(cosTx.data(), sinTx.data(), p.s * ty, p.c * ty, p.cx, p.cy, sx.data(),
                             sy.data(), static_cast<size_t>(q1 - q0));
        uint8_t* o = out.Row(static_cast<int>(r + dy)) + 3 * (q0 + dx);
        for (int k = 0; k < q1 - q0; ++k, o += 3) {
            const int x = sx[k], y = sy[k];
            if (static_cast<unsigned>(x) < static_cast<unsigned>(w) &&
                static_cast<unsigned>(y) < static_cast<unsigned>(h))
                std::memcpy(o, source.Row(y) + 3 * static_cast<size_t>(x), 3);
            else
                std::memset(o, 255, 3);
        }
    }
}

void RotateByAngleQuiet(const Bitmap24& source, Bitmap24& destination, int angle,
                        ProgressSink& progress) {
    Host& host = progress.HostRef();
    Rotate(source, destination, angle, [&](int r, int) {
        if (r % 10 == 0 && !host.PreviewVisible()) progress.ProcessEvents();
        return !progress.StopRequested();
    });
}

void RotateQuarter(int direction, const Bitmap24& source, Bitmap24& destination) {
    RequireQuarterTurn(source);
    // Every byte of the turned picture is written, and the source is read only, so
    // the same picture as source and destination needs no copy of its own.
    Bitmap24 turned = Bitmap24::ForOverwrite(source.Height(), source.Width());
    CopyTurned(source, turned, direction >= 1);
    destination = std::move(turned);
}

void RotateQuarterInPlace(Bitmap24& image, int angle) {
    RotateQuarter(angle == 90 ? 1 : 0, image, image);
}

}  // namespace vm
