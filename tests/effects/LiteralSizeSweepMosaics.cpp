/*
 * Reference for the square and circle mosaics, which share one sweep of stamp sizes from largest
 * to smallest. At each size, random windows are tested. A shape in the window's mean colour is
 * drawn on d when that mean would fit the source better than what d already holds there, or when d
 * is still nearly white there. The host shows the result, the preview and a progress line at set
 * points, and a stop request ends the sweep early. A saturation change finishes the effect.
 */
#include "tests/effects/LiteralSizeSweepMosaics.h"

#include <algorithm>
#include <cstdlib>

#include "core/Canvas.h"
#include "core/ColourTone.h"

namespace vm::literal {

namespace {

void SizeSweep(const Bitmap24& s, Bitmap24& d, EffectContext& context, bool circles) {
    RunState& state = context.State();
    Host& host = context.HostRef();
    ProgressSink& progress = context.Progress;
    const int w = s.Width(), h = s.Height();
    // 1.
    if (state.Busy && !context.ManualBrushActive) {
        host.DrawIntoResult(s);
        host.RecentreImages();
    }
    // 2.
    d.SetSize(w, h);
    d.Fill(kWhite);
    // 3.
    progress.ReportProgress(0, 50, 1, 1);
    // 4., 5.
    std::array<int, 5> t = context.Slots;
    // Capping t3 at t4 keeps smax at least smin + 1 (t3 = t4 = 0 gives 2 and 3), so the divisions
    // by smax - smin below never see zero.
    if (t[4] < t[3]) t[3] = t[4];
    const int smin = t[3] / 5 + 2, smax = t[4] / 5 + 3;
    // 6.
    for (int j = smax; j >= smin; --j) {
        progress.ReportProgress(smax - j, smax - smin, 1, 1);
        progress.ProcessEvents();
        if (host.PreviewVisible()) {
            host.ShowInPreview(d);
            if (!state.Quiet) host.PreviewProgressLine((smax - j) * 200 / (smax - smin));
        }
        // For a 100 x 100 picture with j = 10, two sizes and t[1] = 255: 10000 / 100 / 2 = 50, 255
        // * 50 / 255 = 50, and 50 * 300 + 1 = 15001 tries.
        int n = ((t[1] * ((w * h) / (j * j) / (smax - smin + 1))) / 255) * 300 + 1;
        if (!state.Busy && n < 5000) n = 3 * n;
        if (n > 100000) n = 100000;
        for (int k = 0; k < n + 1; ++k) {
            // A stop returns before the saturation step and leaves Busy set. d is drawn into the
            // result only when the preview is hidden.
            if (state.StopRequested) {
                if (!host.PreviewVisible()) host.DrawIntoResult(d);
                return;
            }
            const int x0 = context.Rng.Draw(w - 1);
            const int y0 = context.Rng.Draw(h - 1);
            if (state.Busy) progress.ProcessEvents();
            const int half = j / 2;
            // The window leaves out row and column 0 as well as anything past the picture's edges.
            auto inside = [&](int x, int y) { return x >= 1 && x < w && y >= 1 && y < h; };
            int cnt = 0;
            int sum[3] = {0, 0, 0};
            for (int y = y0 - half; y <= y0 + half; ++y)
                for (int x = x0 - half; x <= x0 + half; ++x) {
                    if (!inside(x, y)) continue;
                    const Rgb p = s.Pixel(x, y);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
                    ++cnt;
                }
            const int m[3] = {sum[0] / cnt, sum[1] / cnt, sum[2] / cnt};
            int dsum[3] = {0, 0, 0};
            int e1 = 0, e2 = 0;
            for (int y = y0 - half; y <= y0 + half; ++y)
                for (int x = x0 - half; x <= x0 + half; ++x) {
                    if (!inside(x, y)) continue;
                    const Rgb p = s.Pixel(x, y), q = d.Pixel(x, y);
                    dsum[0] += q.r, dsum[1] += q.g, dsum[2] += q.b;
                    e1 += std::abs(p.r - m[0]) + std::abs(p.g - m[1]) + std::abs(p.b - m[2]);
                    e2 += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                }
            const int dm[3] = {dsum[0] / cnt, dsum[1] / cnt, dsum[2] / cnt};
            // e1n is the source's mean spread about its own mean plus 15, and e2n is how far d
            // lies from the source. With t[0] = 10 and a spread of 5, a shape is drawn once e2n
            // exceeds 30.
            const int e1n = e1 / cnt + 15, e2n = e2 / cnt;
            const bool white = dm[0] > 250 && dm[1] > 250 && dm[2] > 250;
            if (!(t[0] + e1n < e2n || white)) continue;
            const Rgb mean{static_cast<uint8_t>(m[0]), static_cast<uint8_t>(m[1]),
                           static_cast<uint8_t>(m[2])};
            Canvas canvas(d);
            // The shape spans x0 - j to x0 + j, about twice the tested window.
            const Rect box{x0 - j, y0 - j, x0 + j, y0 + j};
            if (!circles) {
                canvas.FillRect(box, mean);
            } else {
                // The circle's outline is 10 darker than the fill in each channel, floored at 0.
                canvas.PenColor = Rgb{static_cast<uint8_t>(std::max(m[0] - 10, 0)),
                                      static_cast<uint8_t>(std::max(m[1] - 10, 0)),
                                      static_cast<uint8_t>(std::max(m[2] - 10, 0))};
                canvas.PenWidth = 1;
                canvas.BrushColor = mean;
                canvas.Ellipse(box);
            }
        }
        // After each size the result is redrawn, but only when busy, with no manual brush and with
        // the preview hidden.
        if (state.Busy && !context.ManualBrushActive && !host.PreviewVisible())
            host.DrawIntoResult(d);
    }
    // 7., 8.
    ChangeSaturation(d, (t[2] - 50) * 2, progress);
    progress.ReportProgress(100, 100, 1, 1);
    if (state.Busy && !context.ManualBrushActive) host.DrawIntoResult(d);
    state.Busy = false;
}

}  // namespace

void ColouredSquares(const Bitmap24& source, Bitmap24& output, EffectContext& context) {
    SizeSweep(source, output, context, false);
}

void ColouredCircles(const Bitmap24& source, Bitmap24& output, EffectContext& context) {
    SizeSweep(source, output, context, true);
}

}  // namespace vm::literal
