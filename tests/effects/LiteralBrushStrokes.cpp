/*
 * Paints the source with randomly placed, rotated brush tips, shrinking the tip by a tenth each
 * time a stroke budget is used up, then darkens the result along edges. On each loop turn it picks
 * a point where source and canvas still differ in red, fills the tip with the source mean under
 * it, and blends that over a copy of the canvas square held in T. T is drawn only when its
 * difference from the source stays under a limit taken from the canvas's current difference. K
 * holds the tip mask, where red below 250 marks a tip pixel, and K and T must both match the
 * current size.
 */
#include "tests/effects/LiteralBrushStrokes.h"

#include <algorithm>
#include <cstdlib>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/StockPictures.h"

namespace vm::literal {

namespace {

int Diff(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Bitmap24 Tile(const EffectContext& context, int column, int row) {
    const StockPictures& stock = context.Stock ? *context.Stock : StockPictures::Shared();
    return CutTile(stock.Get(StockPicture::Form1ImageList2), column * 250, row * 250, 250, 250);
}

}  // namespace

void RandomStrokes(Bitmap24& S, Bitmap24& D, int lo, int hi, int amount, int edge, int precision,
                   EffectContext& context, const RandomStrokesOptions& options) {
    RunState& state = context.State();
    Host& host = context.HostRef();
    ProgressSink& progress = context.Progress;
    Random& rng = context.Rng;
    // Set-up 1..3.
    if (host.PreviewVisible() && state.Quiet) return;
    progress.ReportProgress(0, 10, 1, 2);
    // The source is changed in place before any sampling, so every later difference is measured
    // against the enhanced picture.
    EnhanceLocalContrast(S, 10, context.SourceMeanColour, progress);
    bool first = options.FirstPhase;
    int counter = 1;
    // A fixed seed makes each run draw the same points, tips and angles, which byte-for-byte
    // comparison needs.
    rng.SetSeed(1969);
    // 4..6.
    const int A = 2 * precision + 514;
    const int theta = (255 - precision) / 10;
    const int maxS = options.DoubleSize ? hi * 194 / 100 + 5 : hi + 6;
    const int minS = std::min(lo, hi);
    int size = maxS;
    // D's dimensions are read here, before D is resized to the source below; the cap applies
    // before the MaxStrokes tripling.
    int64_t T0 = int64_t{D.Width()} * D.Height() / 2 * amount;
    T0 = T0 / ((hi - minS) / 100 + 1);
    T0 = T0 * 4;
    if (T0 > 700000000) T0 = 700000000;
    if (options.MaxStrokes) T0 = T0 * 3;
    // Strokes per size are T0 over the tip's area, so a tip of 50 gets four times the budget of a
    // tip of 100.
    int64_t budget = T0 / (size * size);
    // 7.
    D.SetSize(S.Width(), S.Height());
    D.Fill(options.Ground);
    const int Ws = S.Width(), Hs = S.Height();
    const int Wd = D.Width(), Hd = D.Height();
    // 8.
    Bitmap24 E(Ws, Hs);
    if (!state.Quiet) DrawEdgeStrokes(S, E, 4, 20, 180, context);
    // 9., 10.
    Bitmap24 K(maxS, maxS);
    Bitmap24 brushImage = Tile(context, 0, 0);
    Canvas(K).StretchDraw({0, 0, maxS, maxS}, brushImage);
    int hx = K.Width() / 2, hy = K.Height() / 2;
    Bitmap24 T(maxS, maxS);

    while (size >= minS + 5) {
        // 1., 2.
        if (first) {
            // In the first phase only about 16 turns in 100 advance the counter, so the first,
            // largest tip stays in use much longer.
            if (rng.Draw(100) < 16) ++counter;
        } else {
            ++counter;
        }
        if (state.StopRequested) {
            progress.ReportProgress(101, 100, 1, 1);
            return;
        }
        // 3. When no pixel qualifies, the first pair drawn is taken.
        auto qualifies = [&](int px, int py) {
            return std::abs(S.Pixel(px, py).r - D.Pixel(px, py).r) >= theta;
        };
        bool any = false;
        for (int py = 0; py < Hs && !any; ++py)
            for (int px = 0; px < Ws && !any; ++px) any = qualifies(px, py);
        int x = rng.Draw(Ws);
        int y = rng.Draw(Hs);
        while (any && !qualifies(x, y)) {
            x = rng.Draw(Ws);
            y = rng.Draw(Hs);
        }
        // 4.
        if (counter >= budget) {
            first = false;
            // Sizes fall 100, 90, 81 and so on until the loop ends below minS + 5. The zeroed
            // counter makes step 5 run on this same turn, reloading the tip into the resized K and
            // T.
            size = size * 90 / 100;
            budget = T0 / (size * size);
            K.SetSize(size, size);
            T.SetSize(size, size);
            hx = K.Width() / 2;
            hy = K.Height() / 2;
            counter = 0;
        }
        // 5.
        if (counter % 500 == 0) {
            first = false;
            if (context.Brush && context.Brush->UseCustomBrush &&
                !context.Brush->CustomBrush.Empty()) {
                brushImage = context.Brush->CustomBrush;
            } else {
                // One of 38 tiles on a five-column grid: r = 17 gives column 2, row 3.
                const int r = rng.Draw(38);
                brushImage = Tile(context, r % 5, r / 5);
            }
            StretchBilinear(brushImage, K);
            RotateByAngleQuiet(K, T, rng.Draw(360), progress);
            const int wk = K.Width(), hk = K.Height(), wt = T.Width(), ht = T.Height();
            // The rotated T is cut back to its centred wk × hk window, so the tip keeps the
            // current size.
            Canvas(K).CopyRect({0, 0, wk - 1, hk - 1}, T,
                               {(wt - wk) / 2, (ht - hk) / 2, (wt + wk) / 2, (ht + hk) / 2});
            T.SetSize(wk, hk);
            progress.ProcessEvents();
            if (!host.PreviewVisible() && !state.Quiet)
                progress.ReportProgress(maxS - size, maxS - minS, 2, 2);
        }
        // 6.
        int sum[3] = {0, 0, 0}, count = 0;
        for (int i = 0; i < K.Width(); ++i)
            for (int j = 0; j < K.Height(); ++j) {
                const int px = x + i - hx, py = y + j - hy;
                if (K.Pixel(i, j).r >= 250 || px < 1 || px > Ws - 2 || py < 1 || py > Hs - 2)
                    continue;
                const Rgb s = S.Pixel(px, py);
                sum[0] += s.r, sum[1] += s.g, sum[2] += s.b;
                ++count;
            }
        const int m[3] = {count ? sum[0] / count : 0, count ? sum[1] / count : 0,
                          count ? sum[2] / count : 0};
        // 7.
        Canvas(T).CopyRect({0, 0, T.Width(), T.Height()}, D, {x - hx, y - hy, x + hx, y + hy});
        // 8.
        for (int i = 1; i <= K.Width() - 2; ++i)
            for (int j = 1; j <= K.Height() - 2; ++j) {
                const int a = K.Pixel(i, j).r;
                if (a >= 250) continue;
                const Rgb t = T.Pixel(i, j);
                // The mask value a weights the canvas and 255 - a weights the mean: a = 128, t =
                // 100, m = 200 gives (12800 + 25400) >> 8 = 149.
                T.SetPixel(i, j,
                           Rgb{static_cast<uint8_t>((t.r * a + (255 - a) * m[0]) >> 8),
                               static_cast<uint8_t>((t.g * a + (255 - a) * m[1]) >> 8),
                               static_cast<uint8_t>((t.b * a + (255 - a) * m[2]) >> 8)});
            }
        // 9.
        int64_t old = first ? 300000 : -int64_t{255 - precision} * hx;
        for (int px = x - hx; px <= x + hx - 1; ++px)
            for (int py = y - hy; py <= y + hy - 1; ++py) {
                if (K.Pixel(px - x + hx, py - y + hy).r >= 250) continue;
                if (px < 1 || px > Ws - 2 || py < 1 || py > Hs - 2) continue;
                old += Diff(S.Pixel(px, py), D.Pixel(px, py));
            }
        if (old < 0) old = 0;
        // The limit is about old × A / 1024; precision 0 gives A = 514, so a stroke must roughly
        // halve the difference. When old is under 1024 the limit is 0, and then no stroke is
        // drawn.
        const int64_t limit = (old >> 10) * A;
        // 10.
        int64_t fresh = 0;
        for (int i = 0; i < T.Width(); ++i)
            for (int j = 0; j < T.Height(); ++j) {
                const int px = x + i - hx, py = y + j - hy;
                if (K.Pixel(i, j).r >= 250 || px < 1 || px > Wd - 2 || py < 1 || py > Hd - 2)
                    continue;
                fresh += Diff(S.Pixel(px, py), T.Pixel(i, j));
                // The break leaves only the column loop, but fresh never falls, so the stroke
                // stays rejected.
                if (fresh > limit) break;
            }
        // 11.
        if (fresh < limit) Canvas(D).Draw(x - hx, y - hy, T);
        // 12.
        if (counter % 2000 == 0) {
            progress.ProcessEvents();
            if (host.PreviewVisible() && counter % 25000 == 0) {
                host.ShowInPreview(D);
                host.PreviewProgressLine(200 - (size - minS));
            }
        }
    }
    // After the loop.
    progress.ReportProgress(maxS, maxS, 2, 2);
    // F weights the canvas's error against the edge image's darkness 1 : 2. With d = s and e = 0,
    // F = 170, and edge 100 subtracts 56. The last column and row stay as painted.
    for (int x = 0; x <= Wd - 2; ++x)
        for (int y = 0; y <= Hd - 2; ++y) {
            const Rgb d = D.Pixel(x, y), s = S.Pixel(x, y), e = E.Pixel(x, y);
            const int er = (std::abs(d.r - s.r) + 2 * (255 - e.r)) / 3;
            const int eg = (std::abs(d.g - s.g) + 2 * (255 - e.g)) / 3;
            const int eb = (std::abs(d.b - s.b) + 2 * (255 - e.b)) / 3;
            const int F = (er + eg + eb) / 3;
            auto darken = [&](int c) {
                return static_cast<uint8_t>(std::clamp(c - F * edge / 300, 0, 255));
            };
            D.SetPixel(x, y, Rgb{darken(d.r), darken(d.g), darken(d.b)});
        }
    state.Busy = false;
}

}  // namespace vm::literal
