// Pencil and pen pictures: grain ramp, hatching atlases, stroke stamps, pencil brush.
#include <algorithm>
#include <cmath>

#include "tools/stockgen/Pictures.h"

namespace stockgen {

double TileFbm(double x, double y, int w, int h, double cellPx, int octaves, uint32_t seed,
               double gain) {
    const int cx = std::max(1, static_cast<int>(w / cellPx + 0.5));
    const int cy = std::max(1, static_cast<int>(h / cellPx + 0.5));
    return Fbm(x * cx / w, y * cy / h, octaves, seed, cx, cy, gain);
}

Grey ToothGrain(int w, int h, uint32_t seed, double cellPx, double floor) {
    Grey g(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double n = TileFbm(x + 0.5, y + 0.5, w, h, cellPx, 3, seed, 0.55);
            g.At(x, y) = static_cast<float>(floor + (1 - floor) * SmoothStep(-0.45, 0.35, n));
        }
    return g;
}

double RectMean(const Grey& g, int x0, int y0, int w, int h) {
    double s = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) s += g.At(x, y);
    return s / (static_cast<double>(w) * h);
}

namespace {

// Copies a tile into a sheet at (ox, oy).
void Blit(Grey& sheet, const Grey& tile, int ox, int oy) {
    for (int y = 0; y < tile.h; ++y)
        for (int x = 0; x < tile.w; ++x) sheet.At(ox + x, oy + y) = tile.At(x, y);
}

// Finds the value of a monotonic control (lighter as it grows) that gives a tile the wanted
// mean: bisection over the control, each step renders the tile again.
template <class Render>
Grey RenderToMean(double target, double lo, double hi, Render render) {
    for (int i = 0; i < 18; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (render(mid).Mean() < target)
            lo = mid;
        else
            hi = mid;
    }
    return render(0.5 * (lo + hi));
}

// ---- pen and ink ---------------------------------------------------------------------------

struct HatchFamily {
    double angleDeg;  // direction of the strokes, 0 = horizontal
    double spacing;   // distance between neighbouring lines, before scaling
    double radius;    // half-width of the pen line
    double darkness;  // ink density 0..1
    double length;    // typical stroke length
};

Grey RenderHatchTile(const std::vector<HatchFamily>& families, double scale, uint32_t seed) {
    const int w = vm::kHatchTileWidth, h = vm::kHatchTileHeight;
    Grey tile(w, h, 0.975f);
    // A faint paper tooth so that even the white of the tile is paper, not a void.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tile.At(x, y) += static_cast<float>(0.012 * TileFbm(x, y, w, h, 6, 3, seed ^ 77u));
    Rng rng(seed);
    for (const HatchFamily& f : families) {
        const double a = f.angleDeg * kPi / 180;
        const double ux = Cos(a), uy = Sin(a);  // along the stroke
        const double nx = -uy, ny = ux;         // across
        // Line spacing and stroke pitch that repeat exactly over the tile, so that the
        // tile has no seam: a shift by the tile's width or height moves the lattice of
        // lines onto itself.
        const bool vertical = std::abs(uy) > 0.99, horizontal = std::abs(ux) > 0.99;
        const double across = vertical ? w : horizontal ? h : std::abs(w * uy);
        const double along = vertical ? h : horizontal ? w : h / std::abs(uy);
        const double sp = across / std::max(1.0, std::floor(across / (f.spacing * scale) + 0.5));
        const double step = along / std::max(1.0, std::floor(along / f.length + 0.5));
        // Lattice of stroke centres covering the tile with a margin; strokes wrap around.
        const int range = static_cast<int>((w + h) / std::min(sp, step)) + 4;
        for (int j = -range; j <= range; ++j)
            for (int i = -range; i <= range; ++i) {
                const double stagger = (j & 1) ? 0.5 * step : 0.0;
                double cx = ux * (i * step + stagger) + nx * (j + 0.5) * sp;
                double cy = uy * (i * step + stagger) + ny * (j + 0.5) * sp;
                if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
                cx += nx * rng.Gauss() * 0.12 * sp + ux * rng.Range(-0.15, 0.15) * step;
                cy += ny * rng.Gauss() * 0.12 * sp + uy * rng.Range(-0.15, 0.15) * step;
                const double len = step * rng.Range(0.78, 0.98);
                const double tilt = rng.Gauss() * 0.03;
                const double vx = ux - tilt * uy, vy = uy + tilt * ux;
                const Pt p0{cx - vx * len / 2, cy - vy * len / 2};
                const Pt p1{cx + vx * len / 2, cy + vy * len / 2};
                Stroke s = MakeStroke(p0, p1, f.radius * rng.Range(0.85, 1.15), rng.Gauss() * 0.8,
                                      0.12, 0.25, 1.0, &rng, 0.08);
                DarkenStroke(tile, s, f.darkness * rng.Range(0.9, 1.0), nullptr, true);
            }
    }
    return tile;
}

}  // namespace

Picture MakePenInkAtlas() {
    // Tone level t of the pen-and-ink style covers greys 25 t .. 25 t + 24; each tile
    // aims near the middle of its range, a little lighter, as ink on white reads darker.
    const double targets[9] = {42, 68, 94, 119, 143, 166, 188, 209, 229};
    const std::vector<std::vector<HatchFamily>> designs = {
        {{45, 4, 0.95, 0.95, 22},
         {-45, 4, 0.95, 0.95, 22},
         {0, 4, 0.9, 0.95, 26},
         {90, 4.5, 0.9, 0.95, 26}},
        {{45, 4, 0.9, 0.93, 24}, {-45, 4, 0.9, 0.93, 24}, {0, 4.5, 0.85, 0.93, 26}},
        {{45, 4, 0.85, 0.92, 26}, {-45, 4.2, 0.85, 0.92, 26}},
        {{45, 4.5, 0.8, 0.9, 28}, {-45, 5, 0.8, 0.9, 28}},
        {{45, 5, 0.7, 0.88, 30}, {-45, 6, 0.7, 0.85, 30}},
        {{0, 4, 0.7, 0.88, 34}, {45, 9, 0.6, 0.8, 26}},
        {{0, 4, 0.65, 0.85, 38}},
        {{0, 5, 0.6, 0.8, 40}},
        {{0, 7, 0.55, 0.6, 30}},
    };
    Grey sheet(300, 600);
    for (int k = 0; k < 9; ++k) {
        const uint32_t seed = 1000u + static_cast<uint32_t>(k);
        Grey tile = RenderToMean(targets[k] / 255.0, 0.4, 8.0, [&](double scale) {
            return RenderHatchTile(designs[k], scale, seed);
        });
        Blit(sheet, tile, (k % 3) * vm::kHatchTileWidth, (k / 3) * vm::kHatchTileHeight);
    }
    return ToPicture(sheet);
}

// ---- pencil shading --------------------------------------------------------------------------

namespace {

// Random diagonal pencil strokes on a wrapping tile until its mean falls to the target.
Grey RenderShadingTile(double target, double pressure, double minLen, double maxLen,
                       uint32_t seed) {
    const int w = vm::kShadingTileWidth, h = vm::kShadingTileHeight;
    Grey tile(w, h, 0.985f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tile.At(x, y) += static_cast<float>(0.01 * TileFbm(x, y, w, h, 5, 3, seed ^ 91u));
    const Grey tooth = ToothGrain(w, h, seed ^ 0x5A5Au, 1.6, 0.4);
    Rng rng(seed);
    double mean = tile.Mean();
    for (int n = 0; n < 200000 && mean > target; ++n) {
        const double a = (-52 + rng.Gauss() * 3.5) * kPi / 180;
        const double len = rng.Range(minLen, maxLen);
        const double cx = rng.Range(0, w), cy = rng.Range(0, h);
        const Pt p0{cx - Cos(a) * len / 2, cy - Sin(a) * len / 2};
        const Pt p1{cx + Cos(a) * len / 2, cy + Sin(a) * len / 2};
        Stroke s =
            MakeStroke(p0, p1, rng.Range(0.8, 1.5), rng.Gauss() * 1.5, 0.2, 0.35, 1.0, &rng, 0.05);
        DarkenStroke(tile, s, pressure * rng.Range(0.6, 1.0), &tooth, true);
        if ((n & 7) == 7) mean = tile.Mean();
    }
    return tile;
}

}  // namespace

Picture MakePencilShadingAtlas() {
    const double targets[10] = {58, 82, 104, 126, 147, 167, 187, 206, 224, 240};
    Grey sheet(1280, 410);
    for (int k = 0; k < 10; ++k) {
        // Darker tiles are drawn with more pressure and longer strokes, the lightest
        // with a few faint marks.
        const double pressure = 0.6 - 0.02 * k;
        const double minLen = 40 + 2.0 * k, maxLen = 110 + 4.0 * k;
        Grey tile = RenderShadingTile(targets[k] / 255.0, pressure, minLen, maxLen,
                                      2000u + static_cast<uint32_t>(k));
        Blit(sheet, tile, (k % 5) * vm::kShadingTileWidth, (k / 5) * vm::kShadingTileHeight);
    }
    return ToPicture(sheet);
}

// ---- grain ramp ---------------------------------------------------------------------------

Picture MakePencilGrain() {
    const int w = 512, h = 166;
    Grey cov(w, h, 0.0f);
    const Grey tooth = ToothGrain(w, h, 3101u, 2.0, 0.25);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Two families of hand-drawn diagonal lines, their phase wandering a little.
            const double wa = 1.6 * Noise(x / 23.0, y / 23.0, 3102u);
            const double wb = 1.6 * Noise(x / 29.0, y / 29.0, 3103u);
            const double pa = (x + y + wa) / 5.3, pb = (x - y + wb) / 6.1;
            const double da = std::abs(pa - std::floor(pa + 0.5)) * 5.3;
            const double db = std::abs(pb - std::floor(pb + 0.5)) * 6.1;
            const double pressA = 0.6 + 0.4 * Noise(x / 17.0, y / 9.0, 3104u);
            const double pressB = 0.6 + 0.4 * Noise(x / 13.0, y / 11.0, 3105u);
            const double ca = SmoothStep(1.3, 0.4, da) * pressA;
            const double cb = SmoothStep(1.2, 0.4, db) * pressB;
            cov.At(x, y) = static_cast<float>((1 - (1 - ca) * (1 - cb)) * tooth.At(x, y));
        }
    Grey g(w, h);
    for (int x = 0; x < w; ++x) {
        // Column 2 v holds a tone around v: the lines are darker than the tone and the
        // paper between them lighter, balanced over the column.
        const double base = Clamp01((x + 0.5) / 511.0);
        double mean = 0;
        for (int y = 0; y < h; ++y) mean += cov.At(x, y);
        mean /= h;
        const double amp = 0.9 * std::min(base, 1 - base) + 0.03;
        for (int y = 0; y < h; ++y)
            g.At(x, y) = static_cast<float>(Clamp01(base + amp * (mean - cov.At(x, y)) * 1.6));
    }
    return ToPicture(g);
}

// ---- stroke stamps
// -------------------------------------------------------------------------------

Picture MakePencilStroke() {
    Grey g(100, 100);
    const Grey tooth = ToothGrain(100, 100, 4101u, 1.3, 0.55);
    Rng rng(4102u);
    Stroke s = MakeStroke({5, 50}, {95, 50}, 2.0, 0.0, 0.06, 0.08, 1.0, &rng, 0.04);
    DarkenStroke(g, s, 0.82, &tooth, false);
    // A few blots where the lead pressed harder.
    for (double bx : {21.0, 47.0, 58.0, 80.0}) {
        const double r = rng.Range(2.3, 3.1);
        Stroke blot = MakeStroke({bx - 2.5, 50 + rng.Gauss() * 0.3},
                                 {bx + 2.5, 50 + rng.Gauss() * 0.3}, r, 0, 0.3, 0.3, 1.0);
        DarkenStroke(g, blot, 0.7, &tooth, false);
    }
    return ToPicture(g);
}

Picture MakePencilStroke2() {
    Grey g(100, 100);
    const Grey tooth = ToothGrain(100, 100, 4201u, 1.3, 0.55);
    Rng rng(4202u);
    // The arch rises about six pixels above its ends; heavy start, thin tail.
    Stroke s = MakeStroke({7, 53}, {93, 53}, 2.4, -6.0, 0.15, 0.6, 1.0, &rng, 0.03);
    DarkenStroke(g, s, 0.85, &tooth, false);
    return ToPicture(g);
}

// ---- pencil brush
// ---------------------------------------------------------------------------------

Picture MakePencilBrush() {
    const int n = 500;
    Grey g(n, n);
    const Grey tooth = ToothGrain(n, n, 5101u, 2.2, 0.3);
    Rng rng(5102u);
    const double a = -55 * kPi / 180, ux = Cos(a), uy = Sin(a), nx = -uy, ny = ux;
    const double c = n / 2.0;
    // Broad strokes side by side across the patch with paper showing between them, so
    // that a stamp of the brush still reads as a few strokes when it is drawn small; each
    // spans the patch's chord, ragged at the ends, so the patch is a rough oval inside the
    // inscribed circle. The tooth grain breaks the strokes' cover into partial coverage.
    for (double off = -200; off <= 200; off += rng.Range(15.0, 24.0)) {
        const double half = Sqrt(std::max(0.0, 215.0 * 215.0 - off * off)) *
                            (0.78 + 0.2 * Noise(off / 40.0, 0.5, 5103u));
        if (half < 8) continue;
        const double s0 = -half * rng.Range(0.85, 1.0), s1 = half * rng.Range(0.85, 1.0);
        const double ox = c + nx * off, oy = c + ny * off;
        Stroke s = MakeStroke({ox + ux * s0, oy + uy * s0}, {ox + ux * s1, oy + uy * s1},
                              rng.Range(4.5, 7.0), rng.Gauss() * 3, 0.1, 0.15, 1.0, &rng, 0.1);
        DarkenStroke(g, s, rng.Range(0.7, 0.92), &tooth, false);
    }
    return ToPicture(g);
}

}  // namespace stockgen
