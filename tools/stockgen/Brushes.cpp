// Brushes: the sheet of forty brush tips, the painting-10 brush with alpha, the manual brush.
#include <algorithm>
#include <cmath>

#include "tools/stockgen/Pictures.h"

namespace stockgen {

namespace {

enum class TipShape { Round, Flat, Filbert, Comma, Fan, Splatter };

struct TipSpec {
    TipShape shape;
    double len;       // half-length along the stroke
    double wid;       // half-width across it
    double curve;     // sagitta of the stroke's centre line
    double bristles;  // bristle streaks across the width
    double dryness;   // 0 = loaded brush, 1 = dry tail broken into streaks
    double dark;      // ink at full load
    double ragged;    // roughness of the outline in pixels
};

double WidthProfile(TipShape s, double t) {
    if (t <= 0 || t >= 1) return 0;
    switch (s) {
        case TipShape::Round:
            return Sqrt(1 - (2 * t - 1) * (2 * t - 1));
        case TipShape::Flat:
            return Sqrt(std::min(1.0, t / 0.07)) * (1 - 0.12 * t) *
                   Sqrt(std::min(1.0, (1 - t) / 0.03));
        case TipShape::Filbert:
            return Pow(Sin(kPi * Pow(t, 0.75)), 0.55);
        case TipShape::Comma:
            return Pow(1 - t, 0.7) * Sqrt(std::min(1.0, t / 0.12));
        case TipShape::Fan:
            return Sqrt(std::min(1.0, t / 0.1)) * (0.7 + 0.3 * t) *
                   Sqrt(std::min(1.0, (1 - t) / 0.05));
        case TipShape::Splatter:
            return Pow(Sin(kPi * t), 0.7);
    }
    return 0;
}

void DrawTip(Grey& sheet, int ox, int oy, const TipSpec& s, uint32_t seed) {
    const double c = vm::kBrushTipSide / 2.0;
    Grey ink(vm::kBrushTipSide, vm::kBrushTipSide, 0.0f);
    for (int y = 0; y < vm::kBrushTipSide; ++y)
        for (int x = 0; x < vm::kBrushTipSide; ++x) {
            const double u = x + 0.5 - c;
            const double t = (u + s.len) / (2 * s.len);
            const double centre = s.curve * (1 - (u / s.len) * (u / s.len));
            const double v = y + 0.5 - c - centre;
            const double halfW = s.wid * WidthProfile(s.shape, Clamp(t, 0.0, 1.0));
            const double rag = s.ragged * Noise(u / 9.0, v / 3.0, seed + 1);
            const double edge = std::abs(v) - halfW - rag;
            double m = SmoothStep(1.0, -1.0, edge);
            if (t < -0.02 || t > 1.02) m = 0;
            if (m <= 0) continue;
            const double vn = v / std::max(s.wid, 1.0);
            // Streaks of the bristles run along the stroke.
            const double streak = 0.5 + 0.5 * Noise(u / 45.0, vn * s.bristles, seed + 2);
            const double fine = 0.5 + 0.5 * Noise(u / 14.0, vn * s.bristles * 3.1, seed + 3);
            double a = (0.58 + 0.42 * streak) * (0.82 + 0.18 * fine);
            // The tail runs dry: streaks break up towards the end of the stroke.
            const double thr = s.dryness * SmoothStep(0.3, 1.0, t);
            const double dry = 0.5 + 0.5 * Noise(u / 70.0, vn * s.bristles * 1.4, seed + 4);
            a *= SmoothStep(thr - 0.06, thr + 0.06, dry);
            // Paint gathers along the edges of a loaded stroke.
            if (halfW > 0) a *= 1 + 0.18 * SmoothStep(0.55, 1.0, std::abs(v) / halfW);
            ink.At(x, y) = static_cast<float>(Clamp01(m * a * s.dark));
        }
    if (s.shape == TipShape::Splatter) {
        Rng rng(seed + 9);
        for (int i = 0; i < 40; ++i) {
            const double ang = rng.Range(0, 2 * kPi), d = rng.Range(0.6, 1.0) * 105;
            const double px = c + Cos(ang) * d * (s.len / 105), py = c + Sin(ang) * d * 0.7;
            const double r = rng.Range(0.8, 4.0);
            Stroke dot = MakeStroke({px, py}, {px + rng.Gauss(), py + rng.Gauss()}, r, 0, 0, 0, 1);
            RasteriseStroke(dot, ink.w, ink.h, false, [&](int x, int y, double cv) {
                ink.At(x, y) = static_cast<float>(std::max<double>(ink.At(x, y), cv * s.dark));
            });
        }
    }
    for (int y = 0; y < ink.h; ++y)
        for (int x = 0; x < ink.w; ++x) sheet.At(ox + x, oy + y) = 1.0f - ink.At(x, y);
}

}  // namespace

Picture MakeBrushTips() {
    Grey sheet(1250, 2000);
    const TipShape cycle[6] = {TipShape::Flat,  TipShape::Filbert, TipShape::Round,
                               TipShape::Comma, TipShape::Fan,     TipShape::Splatter};
    for (int k = 0; k < vm::kBrushTipCount; ++k) {
        Rng rng(6000u + static_cast<uint64_t>(k));
        TipSpec s;
        s.shape = cycle[(k * 5 + k / 6) % 6];
        s.len = rng.Range(70, 108);
        s.wid = rng.Range(24, 50);
        if (s.shape == TipShape::Round) s.wid = rng.Range(0.55, 0.9) * s.len;
        if (s.shape == TipShape::Splatter) s.len = std::min(s.len, 85.0);
        s.curve = rng.Gauss() * 8;
        s.bristles = rng.Range(9, 20);
        s.dryness = s.shape == TipShape::Fan ? rng.Range(0.55, 0.8) : rng.Range(0.05, 0.45);
        s.dark = rng.Range(0.85, 0.97);
        s.ragged = rng.Range(1.0, 3.5);
        // The tips the painting styles name: (0, 0) is the first, unturned tip of the
        // brushstroke painting; (1, 2) and (1, 7) carry the two passes of the
        // expressive engine, a long loaded stroke and a shorter, rounder one.
        if (k == 0) s = {TipShape::Flat, 104, 46, 3, 14, 0.3, 0.93, 2.0};
        if (k == 11) s = {TipShape::Filbert, 100, 40, 5, 12, 0.2, 0.94, 2.0};
        if (k == 36) s = {TipShape::Round, 88, 60, 0, 11, 0.15, 0.92, 2.5};
        const double reach = Sqrt(s.len * s.len + s.wid * s.wid) + std::abs(s.curve);
        if (reach > 116) {  // keep every tip inside the circle that survives any turn
            const double k2 = 116 / reach;
            s.len *= k2;
            s.wid *= k2;
            s.curve *= k2;
        }
        DrawTip(sheet, (k % 5) * vm::kBrushTipSide, (k / 5) * vm::kBrushTipSide, s,
                7000u + static_cast<uint32_t>(k) * 16u);
    }
    return ToPicture(sheet);
}

Picture MakePaintBrush3D() {
    const int w = 94, h = 95;
    Grey red(w, h);
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
    const double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - cx) / 43.0, dy = (y + 0.5 - cy) / 44.0;
            const double r = Sqrt(dx * dx + dy * dy);
            const double ang = Atan2(dy, dx);
            // Bristle tips make the outline ragged.
            const double rim = 1 + 0.05 * Noise(Cos(ang) * 6 + 9, Sin(ang) * 6 + 9, 8101) +
                               0.03 * Noise(ang * 20, 0.5, 8102);
            const double a = SmoothStep(rim, rim - 0.08, r);
            alpha[static_cast<size_t>(y) * w + x] = ToByte(a);
            // Bristles run diagonally; the head is lit from the upper left.
            const double along = (dx + dy) * 0.7071, across = (dx - dy) * 0.7071;
            const double streak = 0.5 + 0.5 * Noise(along * 2.2, across * 16, 8103);
            const double fine = 0.5 + 0.5 * Noise(along * 5, across * 40, 8104);
            const double z = Sqrt(std::max(0.0, 1 - r * r));
            const double light = Clamp01((-dx - dy) * 0.45 + z * 0.75);
            const double v = 0.12 + 0.42 * streak + 0.12 * fine + 0.3 * (light - 0.5);
            red.At(x, y) = static_cast<float>(a > 0 ? Clamp(v, 0.05, 0.9) : 1.0);
        }
    Picture p = ToPicture(red);
    p.alpha = std::move(alpha);
    return p;
}

Picture MakeManualBrush() {
    const int n = 200;
    Grey g(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double dx = x + 0.5 - n / 2.0, dy = y + 0.5 - n / 2.0;
            const double r = Sqrt(dx * dx + dy * dy) / 92.0;
            const double ang = Atan2(dy, dx);
            const double rim = 1 + 0.04 * Noise(Cos(ang) * 5 + 3, Sin(ang) * 5 + 3, 8201);
            const double core = SmoothStep(rim, 0.42, r);
            const double bristle = 0.9 + 0.1 * Noise(dx / 4.0, dy / 30.0, 8202);
            g.At(x, y) = static_cast<float>(1 - 0.95 * core * bristle);
        }
    return ToPicture(g);
}

}  // namespace stockgen
