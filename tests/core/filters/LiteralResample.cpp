// The geometric routines exactly as defined: positions and weights per pixel, the
// turn's trigonometry and rounding per pixel, the quarter turn through a bottom-up
// 32-bit buffer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/IntMath.h"
#include "tests/core/filters/LiteralFilters.h"

namespace vm::literal {

namespace {
// Reads channel c of pixel (x, y) straight from the row bytes, three per pixel, so column x starts
// at byte 3x; nothing checks x, y or c against the picture.
int Channel(const Bitmap24& img, int x, int y, int c) {
    return img.Row(y)[3 * x + c];
}
}  // namespace

// Works in 1/65536 pixel units: destination pixel (i, j) maps to source position (i·sx, j·sy),
// whose whole part picks the upper-left sample and whose fraction sets the four weights.
void StretchBilinear(const Bitmap24& s, Bitmap24& d) {
    const int ws = s.Width(), hs = s.Height(), wd = d.Width(), hd = d.Height();
    if (ws == wd && hs == hd) {
        d = s;
        return;
    }
    // The step spans ws − 1 source pixels over wd destination pixels, so positions stay below the
    // last column; e.g. ws 5 and wd 8 give 4·65536 / 8 = 32768, half a pixel per column.
    const int sx = MulDiv(ws - 1, 65536, wd), sy = MulDiv(hs - 1, 65536, hd);
    for (int j = 0; j < hd; ++j) {
        const int fy = j * sy;
        const int y0 = fy / 65536;
        // On the last source row the lower pair reads that same row again, so no row below the
        // picture is read.
        const int y1 = y0 == hs - 1 ? y0 : y0 + 1;
        const int f = fy % 65536;
        for (int i = 0; i < wd; ++i) {
            const int fx = i * sx;
            const int x0 = fx / 65536;
            const int x1 = std::min(x0 + 1, ws - 1);
            const int e = fx % 65536;
            // The upper pair shares 65536 − f between right and left, and the lower pair shares f
            // + 1; each left weight is the remainder, so each pair's sum is exact whatever MulDiv
            // rounds.
            const int wUR = MulDiv(e, 65536 - f, 65536);
            const int wUL = (65536 - f) - wUR;
            const int wLR = MulDiv(e, f + 1, 65536);
            const int wLL = (f + 1) - wLR;
            for (int c = 0; c < 3; ++c) {
                const int v = (wUL * Channel(s, x0, y0, c) + wUR * Channel(s, x1, y0, c) +
                               wLL * Channel(s, x0, y1, c) + wLR * Channel(s, x1, y1, c)) /
                              65536;
                d.Row(j)[3 * i + c] = static_cast<uint8_t>(v);
            }
        }
    }
}

// Same sampling in 1/32768 units with plain integer products and no shortcut for equal sizes; here
// the lower pair shares fy and the upper pair 32768 − fy.
void StretchBilinearFast(const Bitmap24& s, Bitmap24& d) {
    const int ws = s.Width(), hs = s.Height(), wd = d.Width(), hd = d.Height();
    const int sx = (ws - 1) * 32768 / wd, sy = (hs - 1) * 32768 / hd;
    for (int j = 0; j < hd; ++j) {
        const int a = j * sy;
        const int y0 = a / 32768;
        const int y1 = y0 + 1 < hs ? y0 + 1 : y0;
        const int fy = a % 32768;
        for (int i = 0; i < wd; ++i) {
            const int dd = i * sx;
            const int x0 = dd / 32768;
            const int x1 = std::min(x0 + 1, ws - 1);
            const int fx = dd % 32768;
            const int m = 32768 - fy;
            const int wUR = fx * m / 32768, wUL = m - wUR;
            const int wLR = fx * fy / 32768, wLL = fy - wLR;
            for (int c = 0; c < 3; ++c)
                d.Row(j)[3 * i + c] = static_cast<uint8_t>(
                    (wUL * Channel(s, x0, y0, c) + wUR * Channel(s, x1, y0, c) +
                     wLL * Channel(s, x0, y1, c) + wLR * Channel(s, x1, y1, c)) /
                    32768);
        }
    }
}

// The turn works in doubled coordinates, where pixel centres are odd numbers, so half-pixel
// offsets stay integers. Each destination pixel is turned back onto the source, rounded and
// halved; pixels landing outside the source become white.
void RotateByAngle(const Bitmap24& s, Bitmap24& d, int a) {
    const int w = s.Width(), h = s.Height();
    const double theta = -a * kPi / 180;
    const double c = std::cos(theta), sn = std::sin(theta);
    // E.g. w 100, h 50, a 90: cos rounds to 0 and sin to −1, so wd = 0 + 50 − 2 = 48 and hd = 100
    // + 0 − 2 = 98.
    const int wd = static_cast<int>(std::llabs(Round(w * c)) + std::llabs(Round(h * sn)) - 2);
    const int hd = static_cast<int>(std::llabs(Round(w * sn)) + std::llabs(Round(h * c)) - 2);
    if (wd <= 0 || hd <= 0 || d.Empty())
        d = Bitmap24(std::max(wd, 0), std::max(hd, 0));  // SetSize cannot make an empty picture
    else
        d.SetSize(wd, hd);
    // The margins mx and my place the source centre (cx, cy) at the middle of the larger
    // destination.
    const int mx = (wd + 2 - w) / 2, my = (hd + 2 - h) / 2, cx = w / 2, cy = h / 2;
    for (int r = hd - 1; r >= 0; --r) {
        const int ty = 2 * (r - my - cy) + 1;
        for (int q = wd - 1; q >= 0; --q) {
            const int tx = 2 * (q - mx - cx) + 1;
            const int64_t aa = Round(c * tx - sn * ty);
            const int64_t bb = Round(sn * tx + c * ty);
            // Subtracting 1 before halving undoes the doubled centre at 2k + 1; integer division
            // truncates toward zero.
            const int64_t x = cx + (aa - 1) / 2, y = cy + (bb - 1) / 2;
            if (x >= 0 && x < w && y >= 0 && y < h)
                d.SetPixel(q, r, s.Pixel(static_cast<int>(x), static_cast<int>(y)));
            else
                d.SetPixel(q, r, kWhite);
        }
    }
}

// dir below 1 moves source (x, y) to (y, w − 1 − x); any other value moves it to (h − 1 − y, x).
// The destination is always replaced by an h × w picture.
void RotateQuarter(int dir, const Bitmap24& s, Bitmap24& d) {
    const int w = s.Width(), h = s.Height();
    d = Bitmap24(h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (dir < 1)
                d.SetPixel(y, w - 1 - x, s.Pixel(x, y));
            else
                d.SetPixel(h - 1 - y, x, s.Pixel(x, y));
        }
}

void RotateQuarterInPlace(Bitmap24& image, int angle) {
    const int w = image.Width(), h = image.Height();
    // Blue, green, red and an ignored byte per pixel; the bottom row first.
    std::vector<uint8_t> buffer(4 * static_cast<size_t>(w) * h);
    // Row y of the picture sits at buffer row h − 1 − y, four bytes per pixel.
    auto at = [&](int x, int y) { return &buffer[4 * ((static_cast<size_t>(h - 1 - y)) * w + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb p = image.Pixel(x, y);
            uint8_t* b = at(x, y);
            b[0] = p.b;
            b[1] = p.g;
            b[2] = p.r;
            // The fourth byte is written but never read back.
            b[3] = 0xAB;
        }
    // The picture is replaced only after the buffer holds every pixel, so the turn reads the
    // buffer alone.
    image = Bitmap24(h, w);
    for (int i = 0; i < h; ++i)
        for (int x = 0; x < w; ++x) {
            // For 90, destination (i, x) takes source (x, h − 1 − i); any other angle takes source
            // (x, i) into (i, w − 1 − x).
            if (angle == 90) {
                const uint8_t* b = at(x, h - 1 - i);
                image.SetPixel(i, x, Rgb{b[2], b[1], b[0]});
            } else {
                const uint8_t* b = at(x, i);
                image.SetPixel(i, w - 1 - x, Rgb{b[2], b[1], b[0]});
            }
        }
}

}  // namespace vm::literal
