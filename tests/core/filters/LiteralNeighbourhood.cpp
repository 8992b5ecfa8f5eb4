// The neighbourhood filters exactly as defined: working copies, the padded median
// picture with a histogram per window, the stroke drawer with its trigonometry per
// pixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/EdgeAngle.h"
#include "core/IntMath.h"
#include "tests/core/filters/LiteralFilters.h"

namespace vm::literal {

namespace {
int Channel(const Bitmap24& img, int x, int y, int c) {
    return img.Row(y)[3 * x + c];
}
void SetChannel(Bitmap24& img, int x, int y, int c, int v) {
    img.Row(y)[3 * x + c] = static_cast<uint8_t>(v);
}
// Sums the 3 x 3 block centred on (x, y), so x and y must be at least one pixel inside the
// picture.
int Sum3x3(const Bitmap24& img, int x, int y, int c) {
    int s = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) s += Channel(img, x + dx, y + dy, c);
    return s;
}
}  // namespace

// Interior pixels become (centre + 2 * truncated 3 x 3 mean) / 3; a centre of 90 in a block
// summing 540 gives (90 + 120) / 3 = 70. Top and bottom rows average each pixel with its left and
// right neighbours, side columns with those above and below, and the four corners keep their
// values. Every read comes from in, so results depend only on the original.
void SoftenImage(Bitmap24& image) {
    const int w = image.Width(), h = image.Height();
    const Bitmap24 in = image;
    Bitmap24 out = image;
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x)
            for (int c = 0; c < 3; ++c)
                SetChannel(out, x, y, c,
                           (Channel(in, x, y, c) + 2 * (Sum3x3(in, x, y, c) / 9)) / 3);
    // With one row, h - 1 and 0 name the same row, which is written twice with the same value.
    for (int y : {h - 1, 0})
        for (int x = 1; x <= w - 2; ++x)
            for (int c = 0; c < 3; ++c)
                SetChannel(
                    out, x, y, c,
                    (Channel(in, x - 1, y, c) + Channel(in, x, y, c) + Channel(in, x + 1, y, c)) /
                        3);
    for (int y = 1; y <= h - 2; ++y)
        for (int x : {0, w - 1})
            for (int c = 0; c < 3; ++c)
                SetChannel(
                    out, x, y, c,
                    (Channel(in, x, y - 1, c) + Channel(in, x, y, c) + Channel(in, x, y + 1, c)) /
                        3);
    image = out;
}

void BoxBlur3(Bitmap24& image) {
    // Reads come from the copy, so each sum uses original neighbours; border pixels keep their
    // values.
    const Bitmap24 in = image;
    for (int y = 1; y <= image.Height() - 2; ++y)
        for (int x = 1; x <= image.Width() - 2; ++x)
            for (int c = 0; c < 3; ++c) SetChannel(image, x, y, c, Sum3x3(in, x, y, c) / 9);
}

void Sharpen(Bitmap24& image) {
    const Bitmap24 in = image;
    for (int y = 1; y <= image.Height() - 2; ++y)
        for (int x = 1; x <= image.Width() - 2; ++x)
            for (int c = 0; c < 3; ++c) {
                const int centre = Channel(in, x, y, c);
                // A flat area is unchanged: with every pixel 100, t = 500 - 800 / 8 = 400, and 400
                // / 4 = 100.
                const int t = 5 * centre - (Sum3x3(in, x, y, c) - centre) / 8;
                SetChannel(image, x, y, c, t < 0 ? 0 : std::min(255, t / 4));
            }
}

// The result is the k-th smallest value of the s x s window, counting from 1, with k = (s * s - 1)
// / 2. That is the minimum for s = 2 and the fourth of nine for s = 3.
void MedianFilter(const Bitmap24& source, Bitmap24& destination, int s) {
    s = std::clamp(s, 2, 11);
    const int w = source.Width(), h = source.Height();
    Bitmap24 p(w + 2 * s, h + 2 * s);
    // The last of the four copies puts original (x, y) at (x + s, y + s).
    for (auto [ox, oy] : {std::pair{0, 0}, {0, s}, {s, 0}, {s, s}})
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.SetPixel(x + ox, y + oy, source.Pixel(x, y));
    Bitmap24 q(destination.Width() + 2 * s, destination.Height() + 2 * s);
    const int n = s * s, k = (n - 1) / 2;
    std::vector<int> values(n);
    for (int v = 0; v <= h + s - 1; ++v)
        for (int u = 0; u <= w + s - 1; ++u)
            for (int c = 0; c < 3; ++c) {
                // minimum starts at 255, the largest byte value, and the scan begins there because
                // no smaller value occurs in the window.
                int count = 0, minimum = 255;
                for (int yy = v; yy < v + s; ++yy)
                    for (int xx = u; xx < u + s; ++xx) {
                        values[count++] = Channel(p, xx, yy, c);
                        minimum = std::min(minimum, Channel(p, xx, yy, c));
                    }
                int hist[256] = {};
                for (int val : values) ++hist[val];
                int running = 0, result = 255;
                for (int val = minimum; val < 256; ++val) {
                    running += hist[val];
                    if (running >= k) {
                        result = val;
                        break;
                    }
                }
                // Storing at (u + s / 2, v + s / 2) and reading back at (x + s, y + s) centres odd
                // windows on the pixel; for s = 4 the window covers original columns x - 2 to x +
                // 1.
                SetChannel(q, u + s / 2, v + s / 2, c, result);
            }
    for (int y = 0; y < destination.Height(); ++y)
        for (int x = 0; x < destination.Width(); ++x)
            destination.SetPixel(x, y, q.Pixel(x + s, y + s));
}

// The destination takes the source's size and is filled white. A pixel draws nothing when its
// clamped Luminance gradient m is below a, or when |gx| and |gy| differ by at most 1, which
// includes flat areas.
void DrawEdgeStrokes(const Bitmap24& source, Bitmap24& destination, int a, int b, int c) {
    const int w = source.Width(), h = source.Height();
    destination = source;
    destination.Fill(kWhite);
    auto lum = [&](int x, int y) {
        const Rgb p = source.Pixel(x, y);
        return Luminance(p.r, p.g, p.b);
    };
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x) {
            const int tl = lum(x - 1, y - 1), t = lum(x, y - 1), tr = lum(x + 1, y - 1);
            const int l = lum(x - 1, y), r = lum(x + 1, y);
            const int bl = lum(x - 1, y + 1), bb = lum(x, y + 1), br = lum(x + 1, y + 1);
            int gx = ((tl + 2 * l + bl) - (tr + 2 * r + br)) / 4;
            int gy = ((tl + 2 * t + tr) - (bl + 2 * bb + br)) / 4;
            gx = std::clamp(gx, -255, 255);
            gy = std::clamp(gy, -255, 255);
            const int m = (std::abs(gx) + std::abs(gy)) / 2;
            if (m < a || std::abs(std::abs(gx) - std::abs(gy)) <= 1) continue;
            const double theta = EdgeAngleTable::Get().Angle(gx, gy);
            const int len = b * (m / 4) / 50;
            const int p0 = b * (m / 2) / 50;
            const int q = (150 - c) / 4;
            // Step k darkens the two points k steps either side along the edge angle by p0 - k -
            // q, stopping once that reaches 0. For example b = 50, m = 100, c = 150 give len 25,
            // p0 50 and q 0, so darkening runs from 50 at k = 0 down to 25. At k = 0 both points
            // are the pixel itself, so it is darkened twice. Overlapping strokes add up, because
            // each subtraction reads the current destination.
            for (int k = 0; k <= len; ++k) {
                const int i = p0 - k - q;
                if (i <= 0) break;
                const int dx = static_cast<int>(std::floor(std::cos(theta) * k));
                const int dy = static_cast<int>(std::floor(std::sin(theta) * k));
                for (auto [px, py] : {std::pair{x - dx, y - dy}, {x + dx, y + dy}}) {
                    // Points in the last column or row, or outside the picture, are skipped, so
                    // the last column and row are never darkened.
                    if (px < 0 || px > w - 2 || py < 0 || py > h - 2) continue;
                    for (int ch = 0; ch < 3; ++ch)
                        SetChannel(destination, px, py, ch,
                                   Clamp255(Channel(destination, px, py, ch) - i));
                }
            }
        }
}

}  // namespace vm::literal
