// Template part of Gen.h: the stroke rasteriser.
#pragma once

namespace stockgen {

template <class Put>
void RasteriseStroke(const Stroke& s, int w, int h, bool wrap, Put put) {
    if (s.path.empty()) return;
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30, maxR = 0;
    for (size_t i = 0; i < s.path.size(); ++i) {
        minX = s.path[i].x < minX ? s.path[i].x : minX;
        minY = s.path[i].y < minY ? s.path[i].y : minY;
        maxX = s.path[i].x > maxX ? s.path[i].x : maxX;
        maxY = s.path[i].y > maxY ? s.path[i].y : maxY;
        maxR = s.radius[i] > maxR ? s.radius[i] : maxR;
    }
    const int x0 = FloorInt(minX - maxR - 2), y0 = FloorInt(minY - maxR - 2);
    const int x1 = FloorInt(maxX + maxR + 2), y1 = FloorInt(maxY + maxR + 2);
    const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    std::vector<float> cov(static_cast<size_t>(bw) * bh, 0.0f);
    auto stamp = [&](double cx, double cy, double r, double op) {
        const double rr = r < 0.5 ? 0.5 : r;
        const double k = op * (r < 0.5 ? 2.0 * r : 1.0);
        const int ax = FloorInt(cx - rr - 1), bx = FloorInt(cx + rr + 1);
        const int ay = FloorInt(cy - rr - 1), by = FloorInt(cy + rr + 1);
        for (int y = ay; y <= by; ++y) {
            const double dy = y + 0.5 - cy;
            for (int x = ax; x <= bx; ++x) {
                const double dx = x + 0.5 - cx;
                const double c = Clamp01(rr + 0.5 - Sqrt(dx * dx + dy * dy)) * k;
                if (c <= 0) continue;
                float& slot = cov[static_cast<size_t>(y - y0) * bw + (x - x0)];
                if (c > slot) slot = static_cast<float>(c);
            }
        }
    };
    if (s.path.size() == 1) stamp(s.path[0].x, s.path[0].y, s.radius[0], s.opacity[0]);
    for (size_t i = 0; i + 1 < s.path.size(); ++i) {
        const Pt a = s.path[i], b = s.path[i + 1];
        const double len = Sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        const int steps = static_cast<int>(len / 0.35) + 1;
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            stamp(Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(s.radius[i], s.radius[i + 1], t),
                  Lerp(s.opacity[i], s.opacity[i + 1], t));
        }
    }
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const float c = cov[static_cast<size_t>(y) * bw + x];
            if (c <= 0) continue;
            int px = x + x0, py = y + y0;
            if (wrap) {
                px = Wrap(px, w);
                py = Wrap(py, h);
            } else if (px < 0 || py < 0 || px >= w || py >= h) {
                continue;
            }
            put(px, py, static_cast<double>(c));
        }
}

}  // namespace stockgen
