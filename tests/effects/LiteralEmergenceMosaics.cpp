/*
 * Builds a picture from random shapes by trial: flat-coloured quadrilaterals, or triangles shaded
 * between their vertices' source colours. A shape is kept only when it brings its square of the
 * output closer to the source. One loop counts steps down from a total; shapes start 1000 pixels
 * wide and then shrink with the count, while the error a chosen pixel must exceed rises, so early
 * steps lay broad areas and later ones add detail. ShadeTriangle fills by scanline, moving two
 * Side edges through Rows and Span. The source is altered before painting, and a detail map adds
 * to each pixel's error.
 */
#include "tests/effects/LiteralEmergenceMosaics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/Canvas.h"
#include "core/ColourTone.h"

namespace vm::literal {

namespace {

int Difference(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

struct Side {
    // One edge at the current row: its x and colour, and how much each changes per row.
    float x = 0, dx = 0;
    float c[3] = {0, 0, 0}, dc[3] = {0, 0, 0};
};

// One row of the fill; false when a pixel address lies outside the target.
bool Span(Bitmap24& target, int y, const Side& left, const Side& right) {
    const int wt = target.Width();
    float w = right.x - left.x + 1.0f;
    // When right is one pixel left of left, w would be zero; the small value avoids dividing by
    // zero.
    if (w == 0.0f) w = 0.001f;
    float step[3], run[3];
    for (int k = 0; k < 3; ++k) step[k] = (right.c[k] - left.c[k]) / w;
    long long start;
    if (left.x < 0.0f) {
        start = 0;
        // A left edge left of column 0 is clipped, and its colour is advanced by one step per cut
        // column.
        for (int k = 0; k < 3; ++k) run[k] = left.c[k] + (-left.x) * step[k];
    } else {
        // std::nearbyint uses the current rounding mode, half to even by default, so 2.5 starts at
        // column 2.
        start = static_cast<long long>(std::nearbyint(left.x));
        for (int k = 0; k < 3; ++k) run[k] = left.c[k];
    }
    // The right end is exclusive and is clipped at the last column.
    const long long end = right.x - 1.0f > static_cast<float>(wt - 1)
                              ? wt - 1
                              : static_cast<long long>(std::nearbyint(right.x)) - 1;
    for (long long col = start; col <= end; ++col) {
        if (!target.Contains(static_cast<int>(col), y)) return false;
        auto byte = [](float v) {
            return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
        };
        target.SetPixel(static_cast<int>(col), y, Rgb{byte(run[0]), byte(run[1]), byte(run[2])});
        for (int k = 0; k < 3; ++k) run[k] += step[k];
    }
    return true;
}

void Advance(Side& side) {
    side.x += side.dx;
    for (int k = 0; k < 3; ++k) side.c[k] += side.dc[k];
}

// Rows first .. last - 1, ending early below the target; false on an address fault.
bool Rows(Bitmap24& target, int first, int last, Side& left, Side& right) {
    for (int y = first; y < last; ++y) {
        // Rows above the target are skipped, but the edges still advance, so the visible part
        // keeps its slopes and colours.
        if (y > target.Height() - 1) break;
        if (y >= 0 && !Span(target, y, left, right)) return false;
        Advance(left);
        Advance(right);
    }
    return true;
}

}  // namespace

void ShadeTriangle(Bitmap24& target, const ShadedTriangle& triangle) {
    ShadeVertex v0 = triangle[0], v1 = triangle[1], v2 = triangle[2];
    // 1.
    if (!(std::max(v0.y, v1.y) < v2.y)) {
        if (v0.y < v1.y)
            std::swap(v2, v1);
        else
            std::swap(v2, v0);
    }
    if (v0.y >= v1.y) std::swap(v0, v1);
    // 2.
    float hl = static_cast<float>(v2.y - v0.y), hs = static_cast<float>(v1.y - v0.y);
    // Zero heights become 0.001 so flat edges do not divide by zero.
    if (hl == 0.0f) hl = 0.001f;
    if (hs == 0.0f) hs = 0.001f;
    // 3.
    const bool v1Left = static_cast<float>(v1.x) <=
                        static_cast<float>(v2.x - v0.x) * hs / hl + static_cast<float>(v0.x);
    // 4., 5.
    const float c0[3] = {v0.r, v0.g, v0.b}, c1[3] = {v1.r, v1.g, v1.b}, c2[3] = {v2.r, v2.g, v2.b};
    Side short01, long02;
    short01.x = long02.x = static_cast<float>(v0.x);
    short01.dx = static_cast<float>(v1.x - v0.x) / hs;
    long02.dx = static_cast<float>(v2.x - v0.x) / hl;
    for (int k = 0; k < 3; ++k) {
        short01.c[k] = long02.c[k] = c0[k];
        short01.dc[k] = (c1[k] - c0[k]) / hs;
        long02.dc[k] = (c2[k] - c0[k]) / hl;
    }
    // left and right refer to the edge objects, so re-basing short01 below changes whichever side
    // it is, while the long edge keeps advancing.
    Side& left = v1Left ? short01 : long02;
    Side& right = v1Left ? long02 : short01;
    // The top half covers rows v0.y to v1.y - 1 and the bottom half v1.y to v2.y - 1, so row v2.y
    // is never drawn; a failed Span ends the fill.
    if (!Rows(target, v0.y, v1.y, left, right)) return;
    // 6.
    float hb = static_cast<float>(v2.y - v1.y);
    if (hb == 0.0f) hb = 0.001f;
    short01.x = static_cast<float>(v1.x);
    short01.dx = static_cast<float>(v2.x - v1.x) / hb;
    for (int k = 0; k < 3; ++k) {
        short01.c[k] = c1[k];
        short01.dc[k] = (c2[k] - c1[k]) / hb;
    }
    Rows(target, v1.y, v2.y, left, right);
}

namespace {

enum class Shape { Polygon, Triangle };

EmergenceOutcome Emergence(Bitmap24& s, Bitmap24& d, EffectContext& context,
                           const EmergenceOptions& options, Shape shape) {
    // base sets the step total; its first base - 2000 steps use 1000-pixel shapes.
    const int base = shape == Shape::Polygon ? 4000 : 5000;
    const int w = s.Width(), h = s.Height();
    ProgressSink& progress = context.Progress;
    RunState& state = context.State();
    Host& host = context.HostRef();
    Random& rng = context.Rng;
    EmergenceOutcome outcome;
    // Set-up 1.
    std::array<int, 5> t = context.Slots;  // TrackBar1, TrackBar2, TrackBar5, TrackBar3, TrackBar4
    // Raising the maximum-size slot to the minimum keeps p's cap from falling below its floor.
    if (t[4] < t[3]) t[4] = t[3];
    // 2.
    d.SetSize(w, h);
    d.Fill(kBlack);
    // 4.
    rng.SetSeed(1969);
    int mult = 1;
    // 5.
    auto detail = std::make_unique<Bitmap24>(w, h);
    detail->Fill(kBlack);
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const Rgb p = s.Pixel(x + dx, y + dy);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
                }
            const Rgb v = s.Pixel(x, y);
            // Red holds the mean channel deviation from the eight neighbours' mean; the border
            // stays 0. A grey 100 among neighbours of 70 gives 30.
            const int dev = (std::abs(v.r - sum[0] / 8) + std::abs(v.g - sum[1] / 8) +
                             std::abs(v.b - sum[2] / 8)) /
                            3;
            detail->SetPixel(x, y, Rgb{static_cast<uint8_t>(dev), 0, 0});
        }
    // 6.
    auto tile = std::make_unique<Bitmap24>(1000, 1000);
    // 7.
    EnhanceLocalContrast(s, 2 * t[2], context.SourceMeanColour, progress);
    ChangeBrightness(s, t[2] / 8);
    // 8.
    int k1 = ((w / 102) + (h / 77)) / 20 + 2;
    if (context.PreviewVisible()) k1 = 0;
    int per = 0;
    // 9.
    const int total = t[1] * 128 + base;
    progress.ReportProgress(0, total, 1, 1);
    // 10.
    if (options.MaxAttempts) mult = 3;
    // 11.
    int fails = 0;

    // Releases both scratch bitmaps, reports progress above 100 and returns the outcome so far.
    auto stop = [&] {
        tile.reset();
        detail.reset();
        progress.ReportProgress(110, 100, 1, 1);
        return outcome;
    };
    auto rejectsTooMany = [&] {
        if (fails >= 800) {
            state.StopRequested = true;
            outcome.GaveUp = true;
        }
    };

    for (int st = total; st >= 0; --st) {
        // 1.
        if (st < 7000) per = (7000 - st) / (1315 - 5 * t[1]);
        // 2.
        if (st % 300 == 0) {
            // The tile is released and replaced by an empty bitmap; the size check before each use
            // sets it back to p × p.
            tile.reset();
            progress.ProcessEvents();
            tile = std::make_unique<Bitmap24>();
        }
        // 3.
        if (st % 100 == 0) {
            if (st % 500 == 0) progress.ReportProgress(total - st, total, 1, 1);
            progress.ProcessEvents();
            if (state.StopRequested) return stop();
        }
        // 4.
        for (int n = 0; n <= mult * per * k1; ++n) {
            // 4.1
            const int p =
                st > t[1] * 128 + 2000 ? 1000 : std::min(st / 128 + 2 * t[3] + 20, 2 * t[4] + 20);
            // Until st falls to t[1]·128 + 2000, p is 1000. After that p is st/128 + 2·t[3] + 20,
            // capped at 2·t[4] + 20, and shrinks to that floor at st = 0.
            const int half = p / 2;
            // 4.2
            const int theta = t[0] - st / 256;
            int e = -100000, tries = 0, x = 0, y = 0;
            while (e <= theta && tries <= 75) {
                x = rng.Draw(w);
                y = rng.Draw(h);
                e = Difference(s.Pixel(x, y), d.Pixel(x, y)) + detail->Pixel(x, y).r;
                ++tries;
            }
            // A search that used up its draws skips this attempt, with an occasional stop check.
            if (tries >= 75) {
                if (n % 50 == 0) {
                    progress.ProcessEvents();
                    if (state.StopRequested) return stop();
                }
                continue;
            }
            // 4.3
            const int l = std::max(x - half, 0), tp = std::max(y - half, 0);
            // The box is clipped to the picture, but the tile is always copied at the full size p
            // from (l, tp).
            const int r = std::min(x + half, w), b = std::min(y + half, h);
            if (shape == Shape::Polygon) {
                const int a1 = rng.Draw(p), a2 = rng.Draw(p), a3 = rng.Draw(p);
                const int b1 = rng.Draw(p - 7), b2 = rng.Draw(p), b3 = rng.Draw(p);
                const Point c[4] = {
                    {x, y},
                    {std::clamp(x + a1 - half, 0, w - 1), std::clamp(y + b1 - half, 0, h - 1)},
                    {std::clamp(x + a2 - half, 0, w - 1), std::clamp(y + b2 - half, 0, h - 1)},
                    {std::clamp(x + a3 - half, 0, w - 1), std::clamp(y + b3 - half, 0, h - 1)}};
                int sum[3] = {0, 0, 0};
                for (const Point& q : c) {
                    const Rgb v = s.Pixel(q.x, q.y);
                    sum[0] += v.r, sum[1] += v.g, sum[2] += v.b;
                }
                // The flat colour is the mean of the source at the four vertices.
                const Rgb k{static_cast<uint8_t>(sum[0] / 4), static_cast<uint8_t>(sum[1] / 4),
                            static_cast<uint8_t>(sum[2] / 4)};
                // Shapes of 501 or more are painted straight into d without a test, and they leave
                // fails unchanged.
                if (p >= 501) {
                    Canvas canvas(d);
                    canvas.BrushColor = k;
                    canvas.PenColor = k;
                    canvas.Polygon(c);
                } else {
                    if (tile->Width() != p) tile->SetSize(p, p);
                    Canvas tc(*tile);
                    tc.CopyRect({0, 0, p, p}, d, {l, tp, l + p, tp + p});
                    Point shifted[4];
                    for (int i = 0; i < 4; ++i) shifted[i] = {c[i].x - l, c[i].y - tp};
                    tc.BrushColor = k;
                    tc.PenColor = k;
                    tc.Polygon(shifted);
                    long long oldSum = 0, newSum = 0;
                    for (int py = tp; py < b; ++py)
                        for (int px = l; px < r; ++px) {
                            // Only pixels showing k in the tile are compared: the polygon, plus
                            // any pixel that already had that colour.
                            if (!(tile->Pixel(px - l, py - tp) == k)) continue;
                            oldSum += Difference(s.Pixel(px, py), d.Pixel(px, py));
                            newSum += Difference(s.Pixel(px, py), k);
                        }
                    // Only a strictly smaller difference keeps the shape, and keeping one resets
                    // the run of rejections.
                    if (newSum < oldSum) {
                        Canvas(d).Draw(l, tp, *tile);
                        fails = 0;
                    } else {
                        ++fails;
                    }
                }
            } else {
                // q keeps the two random vertices at least q inside the box's left and top: they
                // fall between x - half + q and x + half - 1.
                const int q = p / 16;
                const int a1 = rng.Draw(p - q), a2 = rng.Draw(p - q);
                const int b1 = rng.Draw(p - q), b2 = rng.Draw(p - q);
                const Point c[3] = {{x, y},
                                    {std::clamp(x + q + a1 - half, 0, w - 1),
                                     std::clamp(y + q + b1 - half, 0, h - 1)},
                                    {std::clamp(x + q + a2 - half, 0, w - 1),
                                     std::clamp(y + q + b2 - half, 0, h - 1)}};
                ShadedTriangle tri;
                for (int i = 0; i < 3; ++i) {
                    const Rgb v = s.Pixel(c[i].x, c[i].y);
                    tri[static_cast<size_t>(i)] = {c[i].x, c[i].y, static_cast<float>(v.r),
                                                   static_cast<float>(v.g),
                                                   static_cast<float>(v.b)};
                }
                if (p > 500) {
                    literal::ShadeTriangle(d, tri);
                } else {
                    if (tile->Width() != p) tile->SetSize(p, p);
                    Canvas(*tile).CopyRect({0, 0, p, p}, d, {l, tp, l + p, tp + p});
                    ShadedTriangle shifted = tri;
                    for (ShadeVertex& v : shifted) v.x -= l, v.y -= tp;
                    literal::ShadeTriangle(*tile, shifted);
                    // The old sum starts p·(t[0]/8) lower, so a triangle must win by that margin:
                    // p = 100 and t[0] = 80 need an improvement of more than 1000.
                    long long oldSum = -static_cast<long long>(p) * (t[0] / 8), newSum = 0;
                    for (int py = tp; py < b; ++py)
                        for (int px = l; px < r; ++px) {
                            oldSum += Difference(s.Pixel(px, py), d.Pixel(px, py));
                            newSum += Difference(s.Pixel(px, py), tile->Pixel(px - l, py - tp));
                        }
                    if (newSum < oldSum) {
                        Canvas(d).Draw(l, tp, *tile);
                        fails = 0;
                    } else {
                        ++fails;
                    }
                }
            }
            // After 800 rejections in a row the run is flagged as stopped and GaveUp is set; the
            // next stop check ends it.
            rejectsTooMany();
            // 4.4
            if (n % 50 == 0) {
                if (st % 250 == 0) {
                    progress.ReportProgress(total - st, total, 1, 1);
                    const bool visible = context.PreviewVisible();
                    if (!visible && !context.ManualBrushActive) {
                        // Triangles are shown in the result only while d has the source size
                        // recorded in the context.
                        if (shape == Shape::Polygon || (d.Width() == context.SourceWidth &&
                                                        d.Height() == context.SourceHeight))
                            host.DrawIntoResult(d);
                    } else if (st % 1000 == 0 && !context.ManualBrushActive && visible) {
                        host.ShowInPreview(d);
                        if (!state.Quiet) host.PreviewProgressLine((total - st) * 200 / total);
                    }
                }
                progress.ProcessEvents();
                if (state.StopRequested) return stop();
            }
        }
    }
    // 5.
    tile.reset();
    detail.reset();
    return outcome;
}

}  // namespace

EmergenceOutcome RandomPolygons(Bitmap24& source, Bitmap24& output, EffectContext& context,
                                const EmergenceOptions& options) {
    return Emergence(source, output, context, options, Shape::Polygon);
}

EmergenceOutcome ShadedTriangles(Bitmap24& source, Bitmap24& output, EffectContext& context,
                                 const EmergenceOptions& options) {
    return Emergence(source, output, context, options, Shape::Triangle);
}

}  // namespace vm::literal
