/*
 * Two painting filters that reseed the generator with fixed values and clear the preview first.
 * Painting9Filter grows blobs. From a seed pixel, 150 rays walk outward until a colour-difference
 * budget runs out; the outline is filled in a temporary copy, textured, and blended into d with
 * opacity rising away from the seed. The result is then lightened in HLS and darkened by an edge
 * map. Painting10Filter lays strokes of a stock brush with alpha at levels counting down to 4 *
 * s0, sizes shrinking as levels fall and angles following the gradient, then sharpens three times.
 */
#include "LiteralPaintShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"

namespace vm::literal {

namespace {

int Diff(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// True only for pure white, 255 in every channel.
bool White(Rgb p) {
    return p.r + p.g + p.b == 765;
}

int Ch(Rgb p, int c) {
    return c == 0 ? p.r : (c == 1 ? p.g : p.b);
}

Rgb Make(int r, int g, int b) {
    return Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// Does nothing under a manual brush. Otherwise it shows d in the preview if visible, draws into
// the result while busy, and repaints otherwise.
void Show(EffectContext& context, const Bitmap24& d) {
    if (context.ManualBrushActive) return;
    Host& host = context.HostRef();
    if (host.PreviewVisible())
        host.ShowInPreview(d);
    else if (context.State().Busy)
        host.DrawIntoResult(d);
    else
        host.RepaintResult();
}

void ClearPreview(EffectContext& context) {
    Host& host = context.HostRef();
    if (!host.PreviewVisible()) return;
    // Shows a 2 x 2 bitmap to clear the preview.
    host.ShowInPreview(Bitmap24(2, 2));
    host.ProcessEvents();
}

}  // namespace

void Painting9Filter(const Bitmap24& s, Bitmap24& d, EffectContext& context) {
    const int s0 = context.Slots[0], s1 = context.Slots[1], s2 = context.Slots[2],
              s3 = context.Slots[3], s4 = context.Slots[4];
    Random& rng = context.Rng;
    ProgressSink& progress = context.Progress;
    const PaintTextures& textures = *context.Textures;
    const int w = s.Width(), h = s.Height();
    // A cost multiplier from s1: 0 gives 13 and 255 gives 1, so a lower s1 gives smaller blobs.
    const int rr = (255 - s1) / 20 + 1;
    d.Fill(kWhite);
    ClearPreview(context);
    rng.SetSeed(1969);
    const int mean = textures.WatercolourMean;
    // 150 steps of 0.0419 radians cover a full turn.
    float cs[150], sn[150];
    for (int q = 0; q < 150; ++q) {
        cs[q] = static_cast<float>(std::cos(q * 0.0419));
        sn[q] = static_cast<float>(std::sin(q * 0.0419));
    }
    // Uses floor, so negative offsets round toward minus infinity and left and up rays stay
    // symmetric with right and down.
    auto off = [](int r, float f) {
        return static_cast<int>(std::floor(static_cast<float>(r) * f));
    };
    Bitmap24 t = d;
    progress.ReportProgress(0, 100, 1, 2);
    Bitmap24 e(w, h);
    if (s3 > 0) DrawEdgeStrokes(s, e, 50 - s3 / 8, 15, 210, context);
    progress.ProcessEvents();
    // One blob per 40000 pixels, clamped to 1..100. Both loops are inclusive, so each round makes
    // blobs + 1 attempts.
    const int blobs = std::clamp(w * h / 40000, 1, 100);
    for (int k = 0; k <= s0 * 75; ++k)
        for (int b = 0; b <= blobs; ++b) {
            // theta is the smallest painted-versus-source difference that justifies painting over
            // existing colour.
            const int theta = rng.Draw((105 - s2) * 6) + (105 - s2) * 2;
            int ev = 0, tries = 0, x = 0, y = 0;
            bool dropped = false;
            // Early rounds (k < s0 * 12) retry up to four times to land on white. A seed is
            // accepted on a white spot whose source is not near white (sum under 700), or where
            // the difference passes theta. tries is checked first, so a tenth attempt is dropped
            // even if it would have passed.
            for (;;) {
                x = rng.Draw(w - 1);
                y = rng.Draw(h - 1);
                if (k < s0 * 12)
                    for (int n = 0; n < 4 && !White(d.Pixel(x, y)); ++n) {
                        x = rng.Draw(w - 1);
                        y = rng.Draw(h - 1);
                    }
                const Rgb c = s.Pixel(x, y);
                ev = Diff(d.Pixel(x, y), c);
                if (White(d.Pixel(x, y)) && c.r + c.g + c.b < 700) break;
                ++tries;
                if (tries == 10) {
                    dropped = true;
                    break;
                }
                if (ev > theta) break;
            }
            if (!dropped) {
                const Rgb c = s.Pixel(x, y);
                // The walk budget is 1850 at k = 0 and falls by 1 every 50 rounds.
                const int b0 = (185000 - 2 * k) / 100;
                int minX = w, minY = h, maxX = 0, maxY = 0, prev = 0;
                std::vector<Point> outline(150);
                for (int q = 0; q < 150; ++q) {
                    // Cost grows with the source's difference from the seed colour and shrinks
                    // with the painted difference. It doubles above 120 and quadruples above 300,
                    // times rr; a negative cost adds budget. A ray also ends at the picture edge,
                    // and the box collects every visited point.
                    int r = 1, budget = b0;
                    while (budget > 0) {
                        const int px = off(r, cs[q]) + x, py = off(r, sn[q]) + y;
                        if (!s.Contains(px, py)) break;
                        minX = std::min(minX, px);
                        minY = std::min(minY, py);
                        maxX = std::max(maxX, px);
                        maxY = std::max(maxY, py);
                        int cost = Diff(s.Pixel(px, py), c) - Diff(d.Pixel(px, py), c) / 19;
                        if (cost > 300)
                            cost = 4 * cost;
                        else if (cost > 120)
                            cost = 2 * cost;
                        budget -= cost * rr;
                        ++r;
                    }
                    // Each radius blends with the previous ray's, 4 to 7, then shrinks by a few
                    // random percent for a ragged edge.
                    if (prev > 0) r = (4 * r + 7 * prev) / 11;
                    r = r * (100 - rng.Draw(6)) / 100;
                    prev = r;
                    outline[q] = {off(r, cs[q]) + x, off(r, sn[q]) + y};
                }
                Canvas tc(t);
                // t takes d's current box before the polygon is filled, so outside the shape t
                // matches the painting.
                tc.CopyRect({minX, minY, maxX + 1, maxY + 1}, d, {minX, minY, maxX + 1, maxY + 1});
                tc.PenColor = c;
                tc.BrushColor = c;
                tc.Polygon(outline);
                // Only boxes spanning more than 19 pixels are textured. Only pixels equal to the
                // seed colour, the fill, shift by the watercolour's deviation from its mean,
                // scaled by 64/255.
                if (std::abs(minX - maxX) + std::abs(minY - maxY) > 19 && minX <= maxX)
                    for (int px = minX; px <= maxX; ++px)
                        for (int py = minY; py <= maxY; ++py) {
                            if (!(t.Pixel(px, py) == c)) continue;
                            const int tv = textures.WatercolourAt((px + c.r) % 1023, py % 767);
                            const int g = (mean - tv) * 64 / 255;
                            t.SetPixel(
                                px, py,
                                Make(Clamp255(g + c.r), Clamp255(g + c.g), Clamp255(g + c.b)));
                        }
                // A large difference at the seed lowers the base. Then a is distance/6 + base +
                // Draw(5), clamped to 0..90, and is the share of old paint kept: distance 60, base
                // 10 and draw 2 give 22 percent old and 78 percent new.
                const int base = rng.Draw(30 - 30 * ev / 765) + 5;
                for (int px = minX; px <= maxX; ++px)
                    for (int py = minY; py <= maxY; ++py) {
                        int a = static_cast<int>(std::floor(std::sqrt(static_cast<double>(
                                    (py - y) * (py - y) + (px - x) * (px - x))))) /
                                    6 +
                                base + rng.Draw(5);
                        a = std::clamp(a, 0, 90);
                        const Rgb dp = d.Pixel(px, py), tp = t.Pixel(px, py);
                        d.SetPixel(px, py,
                                   Make((dp.r * a + tp.r * (100 - a)) / 100,
                                        (dp.g * a + tp.g * (100 - a)) / 100,
                                        (dp.b * a + tp.b * (100 - a)) / 100));
                    }
            }
            // Inside the blob loop, so these run for every blob of a matching round.
            if (k % 25 == 0) {
                progress.ReportProgress(k, s0 * 100, 2, 2);
                progress.ProcessEvents();
                if (k % 50 == 0) Show(context, d);
            }
            if (progress.StopRequested()) {
                progress.ReportProgress(101, 100, 2, 2);
                return;
            }
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Hls v = RgbToHls(d.Pixel(x, y));
            if (s4 > 0) {
                // Lightening grows with lightness and low saturation and shrinks as the divisor
                // (255 - s4) * 16 + 2 rises. L is capped at 240, the top of the HLS scale used
                // here.
                int dl = ((v.L - 128) / 3 + (240 - v.S) * 2) * 255 / ((255 - s4) * 16 + 2);
                if (dl < 0) dl = 0;
                v.L = static_cast<uint16_t>(std::min(v.L + dl, 240));
            }
            const Rgb c = HlsToRgb(v);
            d.SetPixel(x, y,
                       Make(std::min(c.r + s4 / 5, 255), std::min(c.g + s4 / 5, 255),
                            std::min(c.b + s4 / 5, 255)));
        }
    for (int x = 0; x <= w - 2; ++x)
        for (int y = 0; y <= h - 2; ++y) {
            const Rgb ep = e.Pixel(x, y), dp = d.Pixel(x, y);
            // Edge values floor at 20 before averaging, so strong edges darken by at most about 92
            // percent.
            const int g =
                (std::max<int>(ep.r, 20) + std::max<int>(ep.g, 20) + std::max<int>(ep.b, 20)) / 3;
            int out[3];
            for (int c = 0; c < 3; ++c)
                out[c] = ((Ch(dp, c) * g / 255) * s3 + Ch(dp, c) * (255 - s3)) / 255;
            d.SetPixel(x, y, Make(out[0], out[1], out[2]));
        }
    progress.ReportProgress(101, 100, 2, 2);
    context.HostRef().RepaintResult();
}

void Painting10Filter(Bitmap24& s, Bitmap24& d, EffectContext& context) {
    const int s0 = context.Slots[0], s1 = context.Slots[1], s2 = context.Slots[2],
              s3 = context.Slots[3], s4 = context.Slots[4];
    Random& rng = context.Rng;
    ProgressSink& progress = context.Progress;
    Host& host = context.HostRef();
    rng.SetSeed(69006);
    d = s;
    d.Fill(kWhite);
    const int w = s.Width(), h = s.Height();
    ClearPreview(context);
    progress.ReportProgress(0, 100, 1, 1);
    // Changes the source itself, so the caller's s comes back altered.
    ChangeSaturation(s, (s4 - 128) * 100 / 128, progress);
    // m0 is the final level, sw scales brush alpha, and a2 is the gradient a stroke needs at most
    // levels.
    const int m0 = 4 * s0, sw = s3 / 2 + 128, a2 = 10 * s2;
    const Bitmap24& brush = StockPictures::Shared().Get(StockPicture::PaintBrush3D);
    const std::vector<uint8_t>& rawAlpha =
        StockPictures::Shared().Alpha(StockPicture::PaintBrush3D);
    const int bw = brush.Width(), bh = brush.Height(), bx = bw / 2, by = bh / 2;
    // Brush alpha scaled by sw/255 and capped at 255.
    auto alpha = [&](int x, int y) {
        return std::min(rawAlpha[static_cast<size_t>(y * bw + x)] * sw / 255, 255);
    };
    int cnt = 0, i = 0, len = 0, wd = 0;
    // Strokes are made only on even levels. Above 1570 cnt stays 0, so each pass makes one stroke;
    // lower, cnt = (1600 - lv)/40, tripled in the last 500 levels.
    for (int s_ = 1800 + std::min(s1 / 2, 50); s_ >= m0; --s_) {
        const int lv = s_;
        if (lv <= 1570) {
            cnt = (1600 - lv) / 40;
            if (lv <= m0 + 500) cnt = 3 * cnt;
        }
        // About one pass per 40000 pixels, at least one.
        const int reps = std::max(((w / 20) * (h / 20)) / 100, 1);
        for (int rep = 0; rep < reps; ++rep) {
            if (lv % 2 == 0) {
                if (progress.StopRequested()) {
                    progress.ReportProgress(101, 100, 1, 1);
                    return;
                }
                const int last = std::max(cnt * s1 / 40, 0);
                bool aborted = false;
                for (i = 0; i <= last; ++i) {
                    if (w < 3 || h < 3) continue;  // no stroke position on such a picture
                    int x = rng.Draw(w - 2) + 1, y = rng.Draw(h - 2) + 1;
                    // At levels of 1500 and above, up to 249 redraws look for a still-white spot.
                    if (lv >= 1500)
                        for (int n = 1; n < 250 && !White(d.Pixel(x, y)); ++n) {
                            x = rng.Draw(w - 2) + 1;
                            y = rng.Draw(h - 2) + 1;
                        }
                    // The same 3-10-3 kernels as the pencil edges, taking the signed maximum over
                    // channels.
                    int gv = 0, gh = 0;
                    for (int c = 0; c < 3; ++c) {
                        auto v = [&](int dx, int dy) { return Ch(s.Pixel(x + dx, y + dy), c); };
                        const int a = 3 * v(-1, -1) + 10 * v(0, -1) + 3 * v(1, -1) - 3 * v(-1, 1) -
                                      10 * v(0, 1) - 3 * v(1, 1);
                        const int b = 3 * v(-1, -1) + 10 * v(-1, 0) + 3 * v(-1, 1) - 3 * v(1, -1) -
                                      10 * v(1, 0) - 3 * v(1, 1);
                        gv = c == 0 ? a : std::max(gv, a);
                        gh = c == 0 ? b : std::max(gh, b);
                    }
                    const int m = std::abs(gh) + std::abs(gv);
                    // Weak gradients are skipped unless the level is 1700 or above, where early
                    // strokes cover regardless.
                    if (a2 - rng.Draw(s2) > m && lv < 1700) {
                        progress.ProcessEvents();
                        continue;
                    }
                    // mq buckets the gradient by 128. dd divides opacity, growing with the
                    // previous stroke's width and length.
                    const int mq = (m >> 7) + 1;
                    const int dd = std::min(rng.Draw(std::max((wd + len) / 6 - mq / 4, 0)) + 1, 5);
                    const Rgb c = s.Pixel(x, y);
                    // mq of 1 means m < 128 and gets a random angle in hundredths of a radian;
                    // stronger gradients lay the stroke along the edge.
                    const double angle =
                        mq <= 1 ? rng.Draw(628) / 100.0 : std::atan2(gv, gh) + 1.5707;
                    len = rng.Draw(lv / 80 + mq / 2) + 2;
                    wd = rng.Draw(lv / 65) + 1;
                    // Early large strokes grow and are kept between 20 and the brush's size.
                    if (lv >= 1700) {
                        len = std::max(std::min(bw, len * 180 / 100), 20);
                        wd = std::max(std::min(bh, wd * 220 / 100), 20);
                    }
                    const Point p1{x - static_cast<int>(std::floor(std::cos(angle) * len)),
                                   y - static_cast<int>(std::floor(std::sin(angle) * len))};
                    const Point p2{x + static_cast<int>(std::floor(std::cos(angle) * len)),
                                   y + static_cast<int>(std::floor(std::sin(angle) * len))};
                    if (bh <= wd) wd = bh - 1;
                    // Capping the half extents at the brush centre keeps bx + px - cx within
                    // 0..bw-1, and likewise for y.
                    const int hw = std::min(bx, wd * 143 / 100), hh = std::min(by, wd * 143 / 100);
                    // The tint runs from doubled colour, where alpha is low, to the true colour,
                    // where alpha is full.
                    const int cb[3] = {std::min(2 * c.r, 255), std::min(2 * c.g, 255),
                                       std::min(2 * c.b, 255)};
                    int bad = 0;
                    const int area = lv > 1700 ? 3 * wd * len : wd * len;
                    // n steps along the stroke; when the endpoints coincide, n is 0 and nothing is
                    // drawn.
                    const int n = static_cast<int>(std::floor(std::sqrt(static_cast<double>(
                        (p2.y - p1.y) * (p2.y - p1.y) + (p2.x - p1.x) * (p2.x - p1.x)))));
                    for (int t = 1; t <= n && !aborted; ++t) {
                        const int cx = (p2.x * t + (n - t) * p1.x) / n,
                                  cy = (p2.y * t + (n - t) * p1.y) / n;
                        for (int py = std::max(cy - hh, 0);
                             py <= std::min(h - 1, cy + hh - 1) && !aborted; ++py) {
                            for (int px = std::max(cx - hw, 0); px <= std::min(w - 1, cx + hw - 1);
                                 ++px) {
                                if (std::sqrt(static_cast<double>((px - cx) * (px - cx) +
                                                                  (py - cy) * (py - cy))) > wd)
                                    continue;
                                const int a = alpha(bx + px - cx, by + py - cy);
                                if (a < 15) continue;
                                const int wg = 255 - brush.Pixel(bx + px - cx, by + py - cy).r;
                                int tc[3];
                                for (int k = 0; k < 3; ++k)
                                    tc[k] = ((256 - a) * cb[k] + a * Ch(c, k)) >> 8;
                                const int ap = lv > 1700 ? a * 10 / 15 : a / dd;
                                const Rgb sp = s.Pixel(px, py);
                                const int err = Diff(sp, Make(tc[0], tc[1], tc[2])) + 1;
                                if (err >= 500) ++bad;
                                if (lv < 1700 && bad > area) {
                                    aborted = true;
                                    break;
                                }
                                int o;
                                // Errors cut opacity: by err * 10/22 for fine late strokes, by err
                                // * 10/12 for strongly disagreeing larger strokes, otherwise by
                                // err * 10/18. Below 5 nothing is drawn.
                                if (lv <= sw / 3 + m0 + 50 && wd <= 25 && len <= 25 && mq >= 10)
                                    o = std::max(ap - err * 10 / 22, 0);
                                else if (err >= sw / 3 + 1 && (wd >= 5 || len >= 5 || mq <= 16))
                                    o = std::max(ap - err * 10 / 12, 0);
                                else
                                    o = std::max(ap - err * 10 / 18, 0);
                                if (o < 5) continue;
                                const Rgb dp = d.Pixel(px, py);
                                int out[3];
                                for (int k = 0; k < 3; ++k)
                                    out[k] = (Ch(dp, k) * (256 - o) + ((wg * o * tc[k]) >> 8)) >> 8;
                                d.SetPixel(px, py, Make(out[0], out[1], out[2]));
                            }
                            if (bad > area) aborted = true;
                        }
                    }
                    if (aborted) break;
                    progress.ProcessEvents();
                }
                // Clamps i after a finished loop so the refresh test below sees a value within
                // 0..last. On odd levels i keeps its previous value.
                if (i > last) i = last;
            }
            // Refreshes every 35 - lv/120 level steps: about 20 near level 1800, 35 near level
            // 100.
            if ((lv + i) % (35 - lv / 120) == 0) {
                if (host.PreviewVisible()) {
                    host.ShowInPreview(d);
                    if (!context.State().Quiet) host.PreviewProgressLine((1850 - lv) * 200 / 1850);
                } else {
                    host.RepaintResult();
                    progress.ProcessEvents();
                    progress.ReportProgress(1850 - lv, 1850 - m0, 1, 1);
                }
            }
        }
    }
    for (int k = 0; k < 3; ++k) Sharpen(d);
    progress.ReportProgress(101, 100, 1, 1);
}

}  // namespace vm::literal
