/*
 * Paints a picture with brush strokes on a cream sheet, keeping a stroke only when it brings the
 * sheet closer to the source. Random spots where red still differs get a rotated brush tinted with
 * the source's mean colour beneath it; after each batch the brush shrinks by a tenth until it
 * falls below t1 + 5. Edge strokes then shade the sheet before saturation and contrast passes.
 */
#include "tests/effects/LiteralPencilStrokePainting.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"

namespace vm::literal {

namespace {

int Channel(Rgb p, int c) {
    return c == 0 ? p.r : (c == 1 ? p.g : p.b);
}

Rgb FromChannels(const int v[3]) {
    return Rgb{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
}

bool AnyQualifies(const Bitmap24& s, const Bitmap24& d, int q) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (std::abs(s.Pixel(x, y).r - d.Pixel(x, y).r) >= q) return true;
    return false;
}

}  // namespace

void PencilStrokes(Bitmap24& s, Bitmap24& d, EffectContext& context, const Bitmap24& brush) {
    int t1 = context.Slots[0];
    const int t2 = context.Slots[1], t5 = context.Slots[2], t3 = context.Slots[3],
              t4 = context.Slots[4];
    // Capping t1 at t2 keeps the size limit t1 + 5 below the starting size t2 + 6.
    if (t1 >= t2) t1 = t2;
    Random& rng = context.Rng;
    ProgressSink& progress = context.Progress;
    Host& host = context.HostRef();
    const int w = s.Width(), h = s.Height();
    // 1.
    EnhanceLocalContrast(s, 10, context.SourceMeanColour, progress);
    // 2.
    const int64_t f = t4 * 150 / 100 + 640;
    const int q = (255 - t4) / 10;
    int dd = t2 + 6;
    const int g = (t2 - t1) / 100 + 1;
    // For a 100 x 100 picture with t5 = 10 and g = 1, total is 100000, and with t2 = 50 the first
    // size of 56 gets 100000 / 3136 = 31 strokes.
    const int64_t total =
        std::min<int64_t>(2 * ((static_cast<int64_t>(w) * h / 2) * t5 / g), 5000000000LL);
    int64_t n = total / (static_cast<int64_t>(dd) * dd);
    // 3.
    d = Bitmap24(w, h);
    d.Fill(Rgb{255, 255, 240});
    Bitmap24 e(w, h);
    DrawEdgeStrokes(s, e, 4, 20, 180, context);
    // 4.
    Bitmap24 k(dd, dd);
    Canvas(k).StretchDraw({0, 0, dd, dd}, brush);
    Bitmap24 a(dd, dd);
    int v = dd / 2;
    // 5.
    int64_t i = 0;
    int64_t failed = 0;
    bool searched = false;
    while (true) {
        // 5.1
        if (dd < t1 + 5) break;
        i = i + 1;
        // 5.2
        if (context.State().StopRequested) {
            progress.ReportProgress(101, 100, 1, 1);
            context.State().Busy = false;
            return;
        }
        // 5.3
        int x = rng.Draw(w), y = rng.Draw(h);
        bool none = false;
        failed = 0;
        // A spot qualifies when source and sheet red differ by at least q, so a higher t4 accepts
        // smaller differences.
        while (std::abs(s.Pixel(x, y).r - d.Pixel(x, y).r) < q) {
            // After a million misses one full scan checks whether any pixel qualifies; searched
            // stays set until a stroke is accepted, so the scan runs at most once between accepted
            // strokes.
            if (++failed == 1000000 && !searched) {
                searched = true;
                if (!AnyQualifies(s, d, q)) {
                    none = true;
                    break;
                }
            }
            x = rng.Draw(w);
            y = rng.Draw(h);
        }
        if (none) break;
        // 5.4
        if (i >= n) {
            // Shrinking is integer, e.g. 56 to 50; resetting i to 0 makes the rebuild below run at
            // once at the new size.
            dd = dd * 90 / 100;
            n = total / (static_cast<int64_t>(dd) * dd);
            k.SetSize(dd, dd);
            a.SetSize(dd, dd);
            v = dd / 2;
            i = 0;
        }
        // 5.5
        if (i % 500 == 0) {
            k = Bitmap24(dd, dd);
            StretchBilinearFast(brush, k);
            RotateByAngleQuiet(k, a, rng.Draw(360), progress);
            const int ox = (a.Width() - dd) / 2, oy = (a.Height() - dd) / 2;
            for (int l = 0; l < dd - 1; ++l)
                for (int kk = 0; kk < dd - 1; ++kk)
                    if (a.Contains(ox + kk, oy + l)) k.SetPixel(kk, l, a.Pixel(ox + kk, oy + l));
            a.SetSize(dd, dd);
            progress.ProcessEvents();
            if (!host.PreviewVisible()) progress.ReportProgress(t2 + 6 - dd, t2 + 6 - t1, 2, 2);
        }
        auto inside = [&](int px, int py) {
            return px >= 1 && px <= w - 2 && py >= 1 && py <= h - 2;
        };
        // 5.6
        int64_t sum[3] = {0, 0, 0}, count = 0;
        for (int l = 0; l < dd; ++l)
            for (int kk = 0; kk < dd; ++kk) {
                // Brush values of 250 or more count as outside the stroke; when no pixel counts,
                // the mean stays black.
                if (k.Pixel(kk, l).r >= 250 || !inside(x + kk - v, y + l - v)) continue;
                const Rgb p = s.Pixel(x + kk - v, y + l - v);
                for (int c = 0; c < 3; ++c) sum[c] += Channel(p, c);
                ++count;
            }
        int mean[3] = {0, 0, 0};
        if (count > 0)
            for (int c = 0; c < 3; ++c) mean[c] = static_cast<int>(sum[c] / count);
        // 5.7
        Canvas(a).CopyRect({0, 0, dd, dd}, d, {x - v, y - v, x + v, y + v});
        // 5.8
        for (int l = 1; l < dd - 1; ++l)
            for (int kk = 1; kk < dd - 1; ++kk) {
                const int c = k.Pixel(kk, l).r;
                if (c >= 250) continue;
                const Rgb p = a.Pixel(kk, l);
                int out[3];
                // The brush value weights the existing sheet and 255 minus it weights the mean,
                // over 256, so a brush value of 0 with mean 200 gives 199.
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = (Channel(p, ch) * c + (255 - c) * mean[ch]) / 256;
                a.SetPixel(kk, l, FromChannels(out));
            }
        // 5.9
        int64_t e0 = 0, e1 = 0;
        for (int l = 0; l < dd; ++l)
            for (int kk = 0; kk < dd; ++kk) {
                const int px = x + kk - v, py = y + l - v;
                if (k.Pixel(kk, l).r >= 250 || !inside(px, py)) continue;
                const Rgb sp = s.Pixel(px, py), dp = d.Pixel(px, py), ap = a.Pixel(kk, l);
                for (int ch = 0; ch < 3; ++ch) {
                    e0 += std::abs(Channel(sp, ch) - Channel(dp, ch));
                    e1 += std::abs(Channel(sp, ch) - Channel(ap, ch));
                }
            }
        // 5.10
        if (e1 < (e0 / 1024) * f) {
            Canvas(d).Draw(x - v, y - v, a);
            searched = false;
        }
        // 5.11
        if (i % 10000 == 0) {
            host.RepaintResult();
            // Both conditions hold only at multiples of 50000.
            if (host.PreviewVisible() && i % 25000 == 0) {
                host.ShowInPreview(d);
                host.PreviewProgressLine(200 - (dd - t1));
            }
            progress.ProcessEvents();
        }
    }
    // 6.
    progress.ReportProgress(t2 + 6, t2 + 6, 2, 2);
    // 7.
    for (int y = 0; y <= h - 2; ++y)
        for (int x = 0; x <= w - 2; ++x) {
            const Rgb dp = d.Pixel(x, y), sp = s.Pixel(x, y), ep = e.Pixel(x, y);
            int ec[3];
            // Where the sheet matches the source and the edge picture is white nothing changes; a
            // black edge gives 170, taking 85 off at t3 = 150.
            for (int c = 0; c < 3; ++c)
                ec[c] =
                    (std::abs(Channel(dp, c) - Channel(sp, c)) + 2 * (255 - Channel(ep, c))) / 3;
            const int sh = (ec[0] + ec[1] + ec[2]) / 3;
            int out[3];
            for (int c = 0; c < 3; ++c) out[c] = std::clamp(Channel(dp, c) - sh * t3 / 300, 0, 255);
            d.SetPixel(x, y, FromChannels(out));
        }
    // 8.
    ChangeSaturation(d, 10, progress);
    EnhanceLocalContrast(d, 10, context.SourceMeanColour, progress);
    context.State().Busy = false;
}

}  // namespace vm::literal
