/*
 * Draws on a borrowed Bitmap24 through Canvas: pen lines, clipped rectangle fills, picture copies
 * and stretches, even-odd polygons, ellipses and a 4-connected flood fill. Lines and polygon
 * outlines share the pen position pos_, which LineTo moves to its end point, so a MoveTo before
 * the first LineTo sets where drawing starts. Wide pens go through PlotPen, which turns each line
 * point into a square fill, and Draw and StretchDraw both reduce to CopyRect. Each routine clips
 * to the image, so coordinates outside it are allowed.
 */
#include "core/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vm {

// A wide pen paints a PenWidth square starting PenWidth / 2 above and left of the point. Width 3
// at (10, 10) fills 9..11, centred; width 4 fills 8..11, one pixel heavier to the lower right.
void Canvas::PlotPen(int x, int y) {
    if (PenWidth <= 1) {
        Plot(x, y, PenColor);
        return;
    }
    const int x0 = x - PenWidth / 2;
    const int y0 = y - PenWidth / 2;
    FillRect({x0, y0, x0 + PenWidth, y0 + PenWidth}, PenColor);
}

// Bresenham with one error term for both axes. dy is kept negative so that both tests can pass in
// one step, which gives a diagonal move. Tracing (0,0) to (3,1) plots (0,0), (1,0) and (2,1), then
// stops on the end point without plotting it. A zero-length line plots nothing.
void Canvas::LineTo(int x1, int y1) {
    int x = pos_.x, y = pos_.y;
    const int dx = std::abs(x1 - x);
    const int dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1;
    const int sy = y < y1 ? 1 : -1;
    int err = dx + dy;
    while (!(x == x1 && y == y1)) {
        PlotPen(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    pos_ = {x1, y1};
}

// Clips to the image. An empty or inverted rectangle leaves both loops without a pass.
void Canvas::FillRect(const Rect& r, Rgb color) {
    const int l = std::max(r.left, 0), t = std::max(r.top, 0);
    const int rr = std::min(r.right, image_.Width()), b = std::min(r.bottom, image_.Height());
    for (int y = t; y < b; ++y)
        for (int x = l; x < rr; ++x) image_.SetPixel(x, y, color);
}

void Canvas::CopyRect(const Rect& dst, const Bitmap24& src, const Rect& srcRect) {
    const int dw = dst.Width(), dh = dst.Height();
    if (dw <= 0 || dh <= 0) return;
    Rect s = srcRect;
    // An empty source extent (a picture one pixel wide or high) takes the whole picture.
    if (s.Width() <= 0) s.left = 0, s.right = src.Width();
    if (s.Height() <= 0) s.top = 0, s.bottom = src.Height();
    const int sw = s.Width(), sh = s.Height();
    // Still empty here only when the source picture itself has no pixels.
    if (sw <= 0 || sh <= 0) return;
    const bool oneToOne = sw == dw && sh == dh;
    // A copy within image_ may overlap, and memcpy on overlapping bytes is undefined, so it takes
    // the pixel loop below.
    if (oneToOne && &src != &image_) {
        // Whole spans: the columns inside both pictures, copied row by row.
        const int i0 = std::max({0, -dst.left, -s.left});
        // The span ends at the first of three limits: the destination width, the image's right
        // edge and the source's right edge. With dst.left = -2 and s.left = 0, i0 is 2, so the two
        // columns left of the image are dropped.
        const int i1 = std::min({dw, image_.Width() - dst.left, src.Width() - s.left});
        if (i0 >= i1) return;
        for (int j = 0; j < dh; ++j) {
            const int ty = dst.top + j, sy = s.top + j;
            // Rows outside either picture are skipped one by one, because the two vertical offsets
            // differ.
            if (ty < 0 || ty >= image_.Height() || sy < 0 || sy >= src.Height()) continue;
            std::memcpy(image_.Row(ty) + 3 * static_cast<size_t>(dst.left + i0),
                        src.Row(sy) + 3 * static_cast<size_t>(s.left + i0),
                        3 * static_cast<size_t>(i1 - i0));
        }
        return;
    }
    // Pixel by pixel: a stretch, or a copy within one picture that may overlap (read and
    // written in the same order as a plain double loop). The source column of offset i is
    // StretchIndex(i, sw, dw); it never decreases with i, so the columns that are inside
    // both pictures form one run, found once, and their source offsets are tabled once.
    const int i0 = std::max(0, -dst.left);
    const int i1 = std::min(dw, image_.Width() - dst.left);
    if (i0 >= i1) return;
    std::vector<size_t> from;
    from.reserve(static_cast<size_t>(i1 - i0));
    // first marks the first column whose source lies inside. Columns with negative sx come before
    // it, and the first sx past the right edge ends the run.
    int first = i1;
    for (int i = i0; i < i1; ++i) {
        const int sx = s.left + (oneToOne ? i : StretchIndex(i, sw, dw));
        if (sx < 0) continue;
        if (sx >= src.Width()) break;
        if (first == i1) first = i;
        from.push_back(3 * static_cast<size_t>(sx));
    }
    if (from.empty()) return;
    const size_t* const offsets = from.data();
    const size_t count = from.size();
    // The tabled columns are consecutive in the destination, so each row is written from this byte
    // offset onward, 3 bytes per column.
    const size_t to = 3 * static_cast<size_t>(dst.left + first);
    for (int j = 0; j < dh; ++j) {
        const int ty = dst.top + j;
        if (ty < 0 || ty >= image_.Height()) continue;
        // Stretching 2 rows onto 4 reads source rows 0, 0, 1, 1.
        const int sy = s.top + (oneToOne ? j : StretchIndex(j, sh, dh));
        if (sy < 0 || sy >= src.Height()) continue;
        const uint8_t* const srow = src.Row(sy);
        uint8_t* t = image_.Row(ty) + to;
        for (size_t k = 0; k < count; ++k, t += 3) {
            const uint8_t* const p = srow + offsets[k];
            t[0] = p[0];
            t[1] = p[1];
            t[2] = p[2];
        }
    }
}

void Canvas::Draw(int x, int y, const Bitmap24& src) {
    CopyRect({x, y, x + src.Width(), y + src.Height()}, src, {0, 0, src.Width(), src.Height()});
}

void Canvas::StretchDraw(const Rect& dst, const Bitmap24& src) {
    CopyRect(dst, src, {0, 0, src.Width(), src.Height()});
}

void Canvas::Polygon(std::span<const Point> points) {
    if (points.empty()) return;
    int minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minY = std::max(minY, 0);
    maxY = std::min(maxY, image_.Height() - 1);
    std::vector<double> xs;
    const size_t n = points.size();
    for (int j = minY; j <= maxY; ++j) {
        // Rows are sampled at their centre. Vertices have integer y, so py never meets one, and
        // each edge crossing is counted exactly once.
        const double py = j + 0.5;
        xs.clear();
        for (size_t k = 0; k < n; ++k) {
            const Point& a = points[k];
            const Point& b = points[(k + 1) % n];
            // A horizontal edge never crosses a centre line, and skipping it also avoids dividing
            // by zero below.
            if (a.y == b.y) continue;
            const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            if (py < lo || py >= hi) continue;
            xs.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Pixel i is inside when an odd number of crossings lie right of its centre.
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Crossings 2.3 and 6.8 give from = ceil(1.8) = 2 and to = ceil(6.3) - 1 = 6. These
            // are the pixels whose centres, 2.5 to 6.5, lie between the crossings.
            int from = static_cast<int>(std::ceil(xs[k] - 0.5));
            // centre i + 0.5 must lie left of xs[k+1]: i < xs[k+1] - 0.5
            int to = static_cast<int>(std::ceil(xs[k + 1] - 0.5)) - 1;
            from = std::max(from, 0);
            to = std::min(to, image_.Width() - 1);
            for (int i = from; i <= to; ++i) image_.SetPixel(i, j, BrushColor);
        }
    }
    // The outline always uses a one-pixel pen, and the caller's width is restored afterwards. The
    // pen position is left at points[0].
    const int savedWidth = PenWidth;
    PenWidth = 1;
    MoveTo(points[0].x, points[0].y);
    for (size_t k = 1; k < n; ++k) LineTo(points[k].x, points[k].y);
    LineTo(points[0].x, points[0].y);
    PenWidth = savedWidth;
}

namespace {
// Pixel (i, j) lies in the ellipse inscribed in the box when its centre is on or inside.
inline bool InEllipse(long long i, long long j, const Rect& b) {
    // Doubled coordinates keep both the pixel centre and the box centre integral. The test (u/w)²
    // + (v/h)² <= 1 is multiplied out by w²h², which needs 64 bits. In box 0,0,4,4, pixel (0,0)
    // gives 288 > 256 (outside) and pixel (1,0) gives 160 (inside).
    const long long w = b.right - b.left, h = b.bottom - b.top;
    const long long u = 2 * i + 1 - b.left - b.right, v = 2 * j + 1 - b.top - b.bottom;
    return u * u * h * h + v * v * w * w <= w * w * h * h;
}
}  // namespace

void Canvas::FillEllipse(const Rect& box, Rgb color) {
    if (box.Width() <= 0 || box.Height() <= 0) return;
    const int t = std::max(box.top, 0), b = std::min(box.bottom, image_.Height());
    const int l = std::max(box.left, 0), r = std::min(box.right, image_.Width());
    for (int j = t; j < b; ++j)
        for (int i = l; i < r; ++i)
            if (InEllipse(i, j, box)) image_.SetPixel(i, j, color);
}

// The outline is the ellipse minus the ellipse in the box shrunk by p on every side. When that
// inner box is empty, the whole ellipse takes PenColor. A PenWidth below 1 counts as 1.
void Canvas::Ellipse(const Rect& box, bool fill) {
    if (box.Width() <= 0 || box.Height() <= 0) return;
    if (fill) FillEllipse(box, BrushColor);
    const int p = std::max(PenWidth, 1);
    const Rect inner{box.left + p, box.top + p, box.right - p, box.bottom - p};
    const bool innerEmpty = inner.Width() <= 0 || inner.Height() <= 0;
    const int t = std::max(box.top, 0), b = std::min(box.bottom, image_.Height());
    const int l = std::max(box.left, 0), r = std::min(box.right, image_.Width());
    for (int j = t; j < b; ++j)
        for (int i = l; i < r; ++i)
            if (InEllipse(i, j, box) && (innerEmpty || !InEllipse(i, j, inner)))
                image_.SetPixel(i, j, PenColor);
}

void Canvas::FloodFill(int x, int y, Rgb color) {
    if (!image_.Contains(x, y)) return;
    const Rgb seed = image_.Pixel(x, y);
    // Without this return, recoloured pixels would still match the seed, so they would be pushed
    // again and the loop would never end.
    if (seed == color) return;
    // An explicit stack instead of recursion. Neighbours are pushed unchecked, and each is tested
    // for bounds and colour only when popped.
    std::vector<Point> stack{{x, y}};
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        if (!image_.Contains(p.x, p.y) || !(image_.Pixel(p.x, p.y) == seed)) continue;
        image_.SetPixel(p.x, p.y, color);
        stack.push_back({p.x + 1, p.y});
        stack.push_back({p.x - 1, p.y});
        stack.push_back({p.x, p.y + 1});
        stack.push_back({p.x, p.y - 1});
    }
}

}  // namespace vm
