// Papers: the ten paper-texture tiles, the watercolour and impasto textures, old paper.
// The texture rules read these pictures modulo (width - 1, height - 1) (or the full
// size in a few styles), so each is drawn on a torus one pixel smaller and its last
// column and row repeat the first: seamless for the first rule, one doubled line for
// the second.
#include <algorithm>
#include <cmath>

#include "tools/stockgen/Pictures.h"

namespace stockgen {

namespace {

// Adds a column and a row repeating column 0 and row 0.
Grey Extend(const Grey& t) {
    // A 255 × 255 torus becomes 256 × 256, with column 255 equal to column 0 and row 255 equal to
    // row 0.
    Grey out(t.w + 1, t.h + 1);
    for (int y = 0; y <= t.h; ++y)
        for (int x = 0; x <= t.w; ++x) out.At(x, y) = t.At(x % t.w, y % t.h);
    return out;
}

// Maps values linearly so that the picture has the given mean and standard deviation.
void Normalise(Grey& g, double mean, double sd) {
    const double m = g.Mean();
    double var = 0;
    for (float f : g.v) var += (f - m) * (f - m);
    // Uses the population standard deviation. A flat picture (s = 0) becomes the target mean
    // everywhere. Clamp01 clips the results, so a tile with long tails can come out with a smaller
    // spread than asked.
    const double s = Sqrt(var / static_cast<double>(g.v.size()));
    for (float& f : g.v) f = static_cast<float>(Clamp01(mean + (f - m) * (s > 0 ? sd / s : 0)));
}

// Draws thin fibres (lightening or darkening by `amount`) on a torus.
void Fibres(Grey& g, int count, double minLen, double maxLen, double radius, double amount,
            uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Each fibre is a slightly bent stroke centred at a random point and pointing in any
        // direction. Half of them on average lighten and the rest darken, each by 40 to 100 % of
        // amount.
        const double a = rng.Range(0, 2 * kPi), len = rng.Range(minLen, maxLen);
        const double cx = rng.Range(0, g.w), cy = rng.Range(0, g.h);
        Stroke s =
            MakeStroke({cx - Cos(a) * len / 2, cy - Sin(a) * len / 2},
                       {cx + Cos(a) * len / 2, cy + Sin(a) * len / 2}, radius * rng.Range(0.6, 1.2),
                       rng.Gauss() * len * 0.15, 0.3, 0.3, 1.0, &rng, 0.25);
        const double k = amount * rng.Range(0.4, 1.0) * (rng.Unit() < 0.5 ? -1 : 1);
        RasteriseStroke(s, g.w, g.h, true,
                        [&](int x, int y, double c) { g.At(x, y) += static_cast<float>(k * c); });
    }
}

Grey Field(int w, int h, const std::function<double(int, int)>& f) {
    // Samples f at each integer pixel position into a new w × h Grey.
    Grey g(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.At(x, y) = static_cast<float>(f(x, y));
    return g;
}

// ---- the ten papers (255 x 255 tori) --------------------------------------------------------

constexpr int P = 255;

Grey LaidPaper() {
    Grey hgt = Field(P, P, [](int x, int y) {
        const double wob = 0.6 * TileFbm(x, y, P, P, 64, 2, 11);
        // 85 cycles across 255 pixels give the 3-pixel rib period, and wob bends the ribs a
        // little.
        const double laid = 0.5 + 0.5 * Cos(2 * kPi * (y + wob) * 85 / P);  // 3-pixel ribs
        const double cx = WrapD(x + 1.5 * TileFbm(x, y, P, P, 85, 2, 12), P / 9.0);
        // Chain lines repeat every P / 9 ≈ 28.3 pixels, nine per tile. chain is 1 at the middle of
        // each span and 0 from 2.2 pixels away, and its negative weight sinks the lines as
        // grooves.
        const double chain = SmoothStep(2.2, 0.0, std::abs(cx - P / 18.0));
        return 0.8 * laid - 1.3 * chain + 0.5 * TileFbm(x, y, P, P, 8, 3, 13);
    });
    // The relief is shaded first; the cloud and the fibres are added afterwards, so they change
    // tone rather than height.
    Grey g = ShadeRelief(hgt, 1.1, true);
    Grey cloud = Field(P, P, [](int x, int y) { return 0.06 * TileFbm(x, y, P, P, 51, 4, 14); });
    for (size_t i = 0; i < g.v.size(); ++i) g.v[i] += cloud.v[i];
    Fibres(g, 140, 6, 18, 0.5, 0.05, 15);
    return g;
}

Grey ColdPress(double cell, double depth, uint32_t seed) {
    // The cell count is rounded so that the cells repeat over the tile: cell 9 gives 28 cells, and
    // cell 17 gives 15.
    const int n = std::max(1, static_cast<int>(P / cell + 0.5));
    Grey hgt = Field(P, P, [&](int x, int y) {
        const Cells c = Worley(x * n / double(P), y * n / double(P), seed, n, n);
        const Cells c2 =
            Worley(x * 2 * n / double(P), y * 2 * n / double(P), seed + 1, 2 * n, 2 * n);
        // Height falls with the square of the distance to the nearest feature point. A second
        // layer at twice the cell count adds finer pits, and depth scales the whole relief.
        return depth * (-c.f1 * c.f1 * 4 - 0.5 * c2.f1 + 0.6 * TileFbm(x, y, P, P, 6, 3, seed + 2));
    });
    // A one-pixel wrapping blur softens the sharp cell borders before shading.
    BoxBlur(hgt, 1, 1, true);
    return ShadeRelief(hgt, 1.0, true);
}

Grey Canvas(double period, double irregular, uint32_t seed) {
    // The thread count is a whole number so that the weave repeats: period 5 gives 51 threads, and
    // Linen's 255 / 85 gives 85.
    const double n = std::floor(P / period + 0.5);
    Grey hgt = Field(P, P, [&](int x, int y) {
        // u and v count threads. i and j are the thread indices, and fu and fv give the position
        // across a thread from 0 to 1, so Sin(kPi * fu) is a rounded profile that is zero at the
        // thread's edges.
        const double u = (x + 0.5) * n / P, v = (y + 0.5) * n / P;
        const int i = FloorInt(u), j = FloorInt(v);
        const double fu = u - i, fv = v - j;
        // Thread thickness wanders along each thread (slubs).
        const int ni = static_cast<int>(n), m = std::max(1, ni / 3);
        const double tw = 1 + irregular * Noise(i + 0.5, v * m / n, seed, ni, m);
        const double tf = 1 + irregular * Noise(u * m / n, j + 0.5, seed + 1, m, ni);
        const double warp = Sin(kPi * fu) * tw, weft = Sin(kPi * fv) * tf;
        // Plain weave: the thread on top alternates in a checkerboard. The upper thread arches to
        // 0.8–1.2 of its profile, the lower one stays flat at 0.45, and the max shows whichever is
        // higher.
        const bool warpOver = ((i + j) & 1) == 0;
        const double warpH = warp * (warpOver ? 0.8 + 0.4 * Sin(kPi * fv) : 0.45);
        const double weftH = weft * (warpOver ? 0.45 : 0.8 + 0.4 * Sin(kPi * fu));
        return 2.2 * std::max(warpH, weftH);
    });
    Grey g = ShadeRelief(hgt, 0.9, true);
    for (int y = 0; y < P; ++y)
        for (int x = 0; x < P; ++x)
            g.At(x, y) += static_cast<float>(0.05 * TileFbm(x, y, P, P, 32, 3, seed + 2));
    return g;
}

Grey Recycled() {
    // This paper has no relief: the cloud, the fibres and the flecks all act directly on tone.
    Grey g = Field(P, P, [](int x, int y) {
        return 0.08 * TileFbm(x, y, P, P, 32, 5, 41) + 0.03 * TileFbm(x, y, P, P, 4, 2, 42);
    });
    Fibres(g, 500, 4, 16, 0.55, 0.09, 43);
    // Flecks of ink and bark from the old paper.
    Rng rng(44);
    for (int i = 0; i < 90; ++i) {
        const double cx = rng.Range(0, P), cy = rng.Range(0, P), r = rng.Range(0.4, 1.3);
        // 80 % of flecks darken by 0.1 to 0.3, and the rest lighten by 0.05 to 0.12.
        const double k = rng.Unit() < 0.8 ? -rng.Range(0.1, 0.3) : rng.Range(0.05, 0.12);
        Stroke s = MakeStroke({cx, cy}, {cx + rng.Gauss(), cy + rng.Gauss()}, r, 0, 0, 0, 1);
        RasteriseStroke(s, P, P, true,
                        [&](int x, int y, double c) { g.At(x, y) += static_cast<float>(k * c); });
    }
    return g;
}

Grey Parchment() {
    Grey g = Field(P, P, [](int x, int y) {
        const double cloud = TileFbm(x, y, P, P, 85, 5, 51, 0.6);
        // 1 - |fbm| comes near 1 only where the noise crosses zero, so the 0.93–0.99 step keeps
        // thin lines there, subtracted as darker veins.
        const double vein = 1 - std::abs(TileFbm(x, y, P, P, 64, 4, 52, 0.5));
        return 0.12 * cloud - 0.05 * SmoothStep(0.93, 0.99, vein) +
               0.015 * TileFbm(x, y, P, P, 3, 2, 53);
    });
    Fibres(g, 60, 10, 40, 0.6, 0.03, 54);
    return g;
}

Grey Ingres() {
    Grey hgt = Field(P, P, [](int x, int y) {
        const double wob = 1.2 * TileFbm(x, y, P, P, 51, 2, 61);
        // 64 cycles over 255 pixels give a period of about 4. The ribs vary along x, so they run
        // vertically.
        const double rib = Cos(2 * kPi * (x + wob) * 64 / P);  // about 4-pixel ribs
        return 0.9 * rib + 0.5 * TileFbm(x, y, P, P, 5, 3, 62);
    });
    Grey g = ShadeRelief(hgt, 1.0, true);
    Fibres(g, 220, 5, 14, 0.45, 0.05, 63);
    return g;
}

Grey Crumpled() {
    Grey hgt = Field(P, P, [](int x, int y) {
        double h = 0;
        double amp = 14, cell = 128;
        // There are four single-octave layers with cells of 128, 64, 32 and 16 pixels and
        // amplitudes 14, 6.3, 2.8 and 1.3. 1 - |noise| peaks sharply where the noise crosses zero,
        // and these peaks shade as creases.
        for (int o = 0; o < 4; ++o) {
            h += amp * (1 - std::abs(TileFbm(x, y, P, P, cell, 1, 71 + o)));
            amp *= 0.45;
            cell /= 2;
        }
        return h;
    });
    Grey g = ShadeRelief(hgt, 1.0, true);
    for (int y = 0; y < P; ++y)
        for (int x = 0; x < P; ++x)
            g.At(x, y) += static_cast<float>(0.02 * TileFbm(x, y, P, P, 4, 2, 76));
    return g;
}

Grey Washi() {
    Grey g = Field(P, P, [](int x, int y) {
        return 0.06 * TileFbm(x, y, P, P, 64, 4, 81) + 0.015 * TileFbm(x, y, P, P, 3, 2, 82);
    });
    // Long kozo fibres, some lighter (thick) and some darker (shadowed).
    Fibres(g, 70, 60, 160, 0.7, 0.08, 83);
    Fibres(g, 160, 20, 60, 0.45, 0.05, 84);
    return g;
}

Grey Linen() {
    // The canvas weave at 85 threads per tile, with stronger slubs than the plain canvas tile.
    return Canvas(255.0 / 85, 0.35, 91);
}

}  // namespace

Picture MakePaperTextures() {
    // Mid-to-light greys: every texture rule adds s and subtracts about s x t / 128, so a
    // mean a little above 128 keeps a picture's brightness and lets white paper show
    // the grain.
    struct PaperDef {
        std::function<Grey()> make;
        double mean, sd;
    };
    const PaperDef papers[10] = {
        {LaidPaper, 160, 9},
        {[] { return ColdPress(9, 1.6, 21); }, 156, 13},
        {[] { return Canvas(5.0, 0.2, 31); }, 152, 16},
        {Recycled, 150, 12},
        {Parchment, 158, 12},
        {[] { return ColdPress(17, 3.2, 24); }, 150, 18},
        {Linen, 154, 12},
        {Ingres, 160, 10},
        {Crumpled, 152, 17},
        {Washi, 162, 9},
    };
    // Tile t lands at column t % 5 and row t / 5 of a grid of 256-pixel cells, filling the 1280 ×
    // 512 sheet exactly; tile 7 starts at (512, 256), so the table's order is the tile index.
    Grey sheet(1280, 512);
    for (int t = 0; t < 10; ++t) {
        Grey tile = papers[t].make();
        // Targets are given in 0..255 levels and divided down to the 0..1 scale that Clamp01
        // keeps.
        Normalise(tile, papers[t].mean / 255.0, papers[t].sd / 255.0);
        const Grey full = Extend(tile);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                sheet.At((t % 5) * 256 + x, (t / 5) * 256 + y) = full.At(x, y);
    }
    return ToPicture(sheet);
}

// ---- watercolour and impasto (1023 x 767 tori) ----------------------------------------------

Picture MakeWatercolourTexture() {
    // A 1023 × 767 torus, extended to 1024 × 768 on return.
    const int w = 1023, h = 767;
    // Cold-pressed paper grain...
    Grey hgt = Field(w, h, [&](int x, int y) {
        // 110 × 82 cells give a grain about 9.3 pixels across in both directions.
        const Cells c = Worley(x * 110.0 / w, y * 82.0 / h, 301, 110, 82);
        return -3.0 * c.f1 * c.f1 + 0.8 * TileFbm(x, y, w, h, 6, 3, 302);
    });
    BoxBlur(hgt, 1, 1, true);
    Grey g = ShadeRelief(hgt, 1.0, true);
    // ...with pigment settling into the valleys, soft washes and the darker rims of blooms.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double wash = TileFbm(x, y, w, h, 256, 5, 303, 0.55);
            const Cells b = Worley(x * 6.0 / w, y * 5.0 / h, 304, 6, 5);
            // Bloom cells are six by five across the texture. f2 - f1 is small near their borders,
            // so rim darkens thin bands there, more where the wash is high.
            const double rim = SmoothStep(0.12, 0.0, b.f2 - b.f1) * (0.5 + 0.5 * wash);
            const double gran = 0.5 + 0.5 * TileFbm(x, y, w, h, 2.5, 2, 305);
            // valley is 1 where hgt ≤ -1 and 0 where hgt ≥ 1, so granulation darkens mostly the
            // low parts of the grain.
            const double valley = Clamp01(0.5 - 0.5 * hgt.At(x, y));
            g.At(x, y) = static_cast<float>(g.At(x, y) * 0.55 + 0.25 - 0.12 * wash - 0.1 * rim -
                                            0.06 * gran * valley);
        }
    // The constants above only shape the tone; Normalise sets the final mean of 188 and spread of
    // 17.
    Normalise(g, 188 / 255.0, 17 / 255.0);
    return ToPicture(Extend(g));
}

Picture MakeImpastoTexture() {
    const int w = 1023, h = 767;
    Grey hgt(w, h, 0.0f);
    Rng rng(401);
    // Short loaded strokes in directions that drift across the canvas, each leaving
    // bristle ridges along its length and a rim of pushed paint at its sides and end.
    for (int i = 0; i < 2400; ++i) {
        const double cx = rng.Range(0, w), cy = rng.Range(0, h);
        // Direction comes mainly from a tileable field with cells of about 341 pixels, so
        // neighbouring strokes run roughly parallel, plus a small random scatter.
        const double dir = 2.2 * kPi * TileFbm(cx, cy, w, h, 341, 2, 402) + rng.Gauss() * 0.25;
        const double len = rng.Range(40, 110), half = rng.Range(8, 17);
        const double ux = Cos(dir), uy = Sin(dir);
        const double phase = rng.Range(0, 10), load = rng.Range(0.7, 1.3);
        const double freq = rng.Range(0.9, 1.5);
        // Half-size of the square of pixels visited around the stroke centre.
        const int r = static_cast<int>(len / 2 + half + 4);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const double px = FloorInt(cx) + dx + 0.5 - cx, py = FloorInt(cy) + dy + 0.5 - cy;
                // The pixel centre relative to the stroke centre, rotated into u along the stroke
                // and v across it.
                const double u = px * ux + py * uy, v = -px * uy + py * ux;
                const double au = std::abs(u) - len / 2;
                const double eu = std::max(au, 0.0);
                // edge is the signed distance to a capsule of length len whose half-width wobbles
                // along u: negative inside and positive outside. Pixels more than 4 outside are
                // skipped.
                const double edge =
                    Sqrt(eu * eu + v * v) - half * (1 + 0.15 * Sin(u * 0.09 + phase));
                if (edge > 4) continue;
                const double cover = SmoothStep(4.0, -3.0, edge);
                const double ridges = 0.5 + 0.5 * Sin(v * freq + phase + 0.8 * Sin(u * 0.05));
                // rim is non-zero only for edge between -5 and 4 and peaks at the outline, making
                // the ridge of pushed paint.
                const double rim = SmoothStep(-5.0, 0.0, edge) * SmoothStep(4.0, 0.0, edge);
                // Paint thins out towards the end of the stroke.
                const double body = 0.6 + 0.4 * SmoothStep(len / 2, -len / 2, u);
                const double height = load * body * (1.0 + 0.5 * ridges) + 0.8 * rim;
                float& cell = hgt.AtWrap(FloorInt(cx) + dx, FloorInt(cy) + dy);
                // Each stroke pulls the cell towards 35 % of its old height plus the new height,
                // weighted by cover, so later strokes partly bury earlier ones. AtWrap carries
                // strokes across the torus edges.
                cell = static_cast<float>(Lerp(cell, 0.35 * cell + height * 2.2, cover * 0.9));
            }
    }
    BoxBlur(hgt, 1, 2, true);
    Grey g = ShadeRelief(hgt, 0.9, true);
    Normalise(g, 150 / 255.0, 30 / 255.0);
    return ToPicture(Extend(g));
}

// ---- old paper (1451 x 1031 torus) -------------------------------------------------------------

Picture MakeOldPaper() {
    const int w = 1451, h = 1031;
    // The base is 190/255 with faint clouds. No Normalise follows, so these absolute levels and
    // the additions below are the output.
    Grey g = Field(w, h, [&](int x, int y) {
        return 190 / 255.0 + 0.035 * TileFbm(x, y, w, h, 300, 5, 501, 0.55) +
               0.012 * TileFbm(x, y, w, h, 3, 2, 502);
    });
    Rng rng(503);
    auto add = [&](const Stroke& s, double k) {
        RasteriseStroke(s, w, h, true,
                        [&](int x, int y, double c) { g.At(x, y) += static_cast<float>(k * c); });
    };
    // Water stains: a faded inside and a darker tide line.
    for (int i = 0; i < 6; ++i) {
        const double cx = rng.Range(0, w), cy = rng.Range(0, h), r = rng.Range(60, 190);
        const uint32_t sd = 510u + static_cast<uint32_t>(i);
        const int R = static_cast<int>(r * 1.5);
        for (int dy = -R; dy <= R; ++dy)
            for (int dx = -R; dx <= R; ++dx) {
                const double a = Atan2(dy, dx);
                // The radius varies with angle through noise sampled on a circle of cosines and
                // sines, so the outline joins up smoothly all the way round.
                const double rr = r * (1 + 0.3 * Fbm(Cos(a) * 1.5 + 5, Sin(a) * 1.5 + 5, 4, sd));
                // d is negative inside the stain. inside darkens by up to 0.025 well within it.
                // tide, centred one pixel inside the outline, darkens by up to 0.07, with a
                // strength that varies with noise.
                const double d = Sqrt(dx * dx + dy * dy) - rr;
                const double inside = SmoothStep(4, -10, d) * -0.025;
                const double tide = SmoothStep(5, 0, std::abs(d + 1)) * -0.07 *
                                    (0.6 + 0.4 * Noise(dx / 25.0, dy / 25.0, sd + 50));
                g.AtWrap(FloorInt(cx) + dx, FloorInt(cy) + dy) += static_cast<float>(inside + tide);
            }
    }
    // Foxing: light spots here become dark spots on the photograph.
    for (int i = 0; i < 70; ++i) {
        const double cx = rng.Range(0, w), cy = rng.Range(0, h);
        const int cluster = 1 + rng.Int(4);
        for (int j = 0; j < cluster; ++j) {
            // The spots of a cluster scatter with a standard deviation of 12 pixels around the
            // site.
            const double x = cx + rng.Gauss() * 12, y = cy + rng.Gauss() * 12;
            add(MakeStroke({x, y}, {x + rng.Gauss() * 2, y + rng.Gauss() * 2}, rng.Range(1.5, 6), 0,
                           0.4, 0.4, 0.8),
                rng.Range(0.04, 0.1));
        }
    }
    // Scratches (dark here, white on the photograph) and a few hairs.
    for (int i = 0; i < 28; ++i) {
        // Angles span 0 to π only, since a straight scratch looks the same in either direction.
        const double cx = rng.Range(0, w), cy = rng.Range(0, h), a = rng.Range(0, kPi);
        const double len = rng.Range(60, 500);
        add(MakeStroke({cx, cy}, {cx + Cos(a) * len, cy + Sin(a) * len}, rng.Range(0.5, 1.1),
                       rng.Gauss() * len * 0.05, 0.2, 0.3, 1, &rng, 0.15),
            -rng.Range(0.12, 0.32));
    }
    for (int i = 0; i < 12; ++i) {
        const double cx = rng.Range(0, w), cy = rng.Range(0, h), a = rng.Range(0, 2 * kPi);
        const double len = rng.Range(20, 70);
        add(MakeStroke({cx, cy}, {cx + Cos(a) * len, cy + Sin(a) * len}, 0.6, len * 0.3, 0.1, 0.1,
                       1, &rng, 1.2),
            -0.2);
    }
    // A fold: a crease with a lit and a shadowed side.
    for (int i = 0; i < 2; ++i) {
        // The first fold starts on the top row and runs nearly vertically for the full height. The
        // second starts anywhere and runs nearly horizontally for the full width.
        const double x0 = rng.Range(0, w), y0 = i == 0 ? 0 : rng.Range(0, h);
        const double a = i == 0 ? rng.Range(1.3, 1.8) : rng.Range(-0.2, 0.2);
        const double len = i == 0 ? h : w;
        const Pt p0{x0, y0}, p1{x0 + Cos(a) * len, y0 + Sin(a) * len};
        add(MakeStroke(p0, p1, 1.2, 8, 0, 0, 1, &rng, 0.3), -0.09);
        // A lighter line offset by (2, 1) beside the dark crease gives the lit side.
        add(MakeStroke({p0.x + 2, p0.y + 1}, {p1.x + 2, p1.y + 1}, 1.6, 8, 0, 0, 1, &rng, 0.3),
            0.05);
    }
    // Dust specks of both kinds.
    for (int i = 0; i < 700; ++i) {
        const double cx = rng.Range(0, w), cy = rng.Range(0, h);
        // About half the specks darken by 0.08 to 0.3, and the rest lighten by 0.05 to 0.15.
        add(MakeStroke({cx, cy}, {cx + rng.Gauss() * 0.8, cy + rng.Gauss() * 0.8},
                       rng.Range(0.4, 1.2), 0, 0, 0, 1),
            rng.Unit() < 0.5 ? -rng.Range(0.08, 0.3) : rng.Range(0.05, 0.15));
    }
    return ToPicture(Extend(g));
}

}  // namespace stockgen
