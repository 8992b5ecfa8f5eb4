/*
 * Reference for the stamped pencil sketch. BuildPencilStrokeStamps makes 360 white-backed 100 x
 * 100 stroke images, one for each whole-degree angle; they must be built before NewPencilSketch
 * runs. NewPencilSketch reseeds the context's generator with a fixed seed. It then draws random
 * points on a white output, picks each stroke's stamp from the local gradient direction, resizes
 * it to the stroke length and mixes its dark pixels into d. The generator draws happen in the same
 * order whatever the outcome, so the result depends on that order.
 */
#include "tests/effects/LiteralStampedPencilSketch.h"

#include <cmath>
#include <cstdlib>

#include "core/Canvas.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"

namespace vm::literal {

std::vector<Bitmap24> BuildPencilStrokeStamps(const Bitmap24& straight, const Bitmap24& arched) {
    // The rotation reports progress, so a throwaway state, host and sink stand in for a context.
    RunState state;
    HeadlessHost host;
    ProgressSink sink(state, host);
    std::vector<Bitmap24> stamps(360);
    Bitmap24 work(100, 100);
    for (int e = 0; e < 360; ++e) {
        Bitmap24& entry = stamps[e];
        entry = Bitmap24(100, 100);
        // Every third angle (0, 3, 6 and so on) uses the arched stroke; the others use the
        // straight one.
        StretchBilinear(e % 3 == 0 ? arched : straight, work);
        RotateByAngleQuiet(work, entry, e, sink);
        if (e % 2 == 0) BoxBlur3(entry);
        // Rotation can change the entry's size. It is centred on a white 100 x 100 work image,
        // which then becomes the entry.
        work.Fill(kWhite);
        Canvas(work).Draw((100 - entry.Width()) / 2, (100 - entry.Height()) / 2, entry);
        entry.SetSize(100, 100);
        entry.Fill(kWhite);
        Canvas(entry).Draw(0, 0, work);
    }
    return stamps;
}

namespace {

int Clamp(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

int Channel(Rgb p, int c) {
    return c == 0 ? p.r : (c == 1 ? p.g : p.b);
}

Rgb FromChannels(const int v[3]) {
    return Rgb{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
}

}  // namespace

void NewPencilSketch(const Bitmap24& s, Bitmap24& d, const NewPencilSketchValues& values,
                     EffectContext& context, const std::vector<Bitmap24>& stamps) {
    const int t1 = values.EdgeThreshold, n = values.Iterations, l = values.StrokeLength;
    const int a = values.Abstraction, k = values.ColourIntensity;
    const int w = s.Width(), h = s.Height();
    Host& host = context.HostRef();
    ProgressSink& progress = context.Progress;
    Random& rng = context.Rng;
    // 1, 2.
    d = Bitmap24(w, h);
    d.Fill(kWhite);
    if (host.PreviewVisible()) {
        host.ShowInPreview(d);
        progress.ProcessEvents();
    }
    // 3.
    rng.SetSeed(1969);
    if (!host.PreviewVisible()) progress.ReportProgress(0, n * ((w * h) / 200), 1, 1);
    // 5.
    const int g = n + l / 2;
    const int u = (w * h) / 200;
    const int total = g * u;
    const int interval = (u * g) / 20;
    int c = l;
    auto sum = [&](int x, int y) {
        const Rgb p = s.Pixel(x, y);
        return p.r + p.g + p.b;
    };
    auto grey = [&](int x, int y) { return sum(x, y) / 3; };
    Bitmap24 b;
    if (w >= 3 && h >= 3) {
        for (int i = 0; i <= total; ++i) {
            // 6.1
            if (interval != 0 && i % interval == 0 && c > 10) c = (c * 95) / 100;
            // 6.2
            const int x = rng.Draw(w - 2) + 1;
            const int y = rng.Draw(h - 2) + 1;
            // 6.3
            const int gx = grey(x - 1, y - 1) + (2 * sum(x - 1, y)) / 3 + grey(x - 1, y + 1) -
                           grey(x + 1, y - 1) - (2 * sum(x + 1, y)) / 3 - grey(x + 1, y + 1);
            const int gy = grey(x - 1, y - 1) + (2 * sum(x, y - 1)) / 3 + grey(x + 1, y - 1) -
                           grey(x - 1, y + 1) - (2 * sum(x, y + 1)) / 3 - grey(x + 1, y + 1);
            // 6.4
            const int m = (std::abs(gx) + std::abs(gy)) / 8;
            long double theta = 0.0L;
            // When gx is 0, theta stays 0. Otherwise adding about pi / 2 puts it between 0 and
            // about pi, so 57 * theta reaches about 179. gx = gy gives 57 * 2.356, which is 134
            // plus r.
            if (gx != 0) theta = atanl((long double)gy / (long double)gx) + 1.5708L;
            // 6.5
            const int r = rng.Draw(2);
            int angle = static_cast<int>(floorl(r + 57.0L * theta));
            // 6.6
            const Rgb src = s.Pixel(x, y);
            int mu = (src.r + src.g + src.b) / 3;
            int tint[3];
            bool edge = false, stamp = false;
            int len = 0;
            if (m >= t1) {
                // 6.7
                len = rng.Draw(c) / 2 + (c * m) / 170 + 7;
                for (int ch = 0; ch < 3; ++ch)
                    tint[ch] = ((k * Channel(src, ch) + (255 - k) * mu) / 255 - 130) / 3;
                edge = stamp = true;
            } else if (a < 255) {
                // 6.8
                const int first = rng.Draw(256 - mu);
                const int second = rng.Draw(8 * a);
                if (first >= second) {
                    mu = (mu * 108) / 100;
                    len = rng.Draw(c) + 7;
                    const int v = rng.Draw(100);
                    if (v < 15) {
                        angle = rng.Draw(5) + (src.r * 138) / 100;
                    } else if (y % 5 == 0) {
                        angle = 38 + rng.Draw(2);
                    } else {
                        angle = 325 + rng.Draw(2);
                    }
                    for (int ch = 0; ch < 3; ++ch)
                        tint[ch] = ((k * Channel(src, ch) + (255 - k) * mu) / 255 - 115) / 4;
                    stamp = true;
                }
            }
            if (stamp) {
                // The stamp is resampled afresh at len x len for every stroke.
                b = Bitmap24(len, len);
                StretchBilinear(stamps[angle], b);
                for (int bi = 0; bi < len; ++bi)
                    for (int bj = 0; bj < len; ++bj) {
                        const Rgb bp = b.Pixel(bj, bi);
                        // Any channel above 240 marks stamp background, which is skipped.
                        if (bp.r > 240 || bp.g > 240 || bp.b > 240) continue;
                        const int px = x - len / 2 + bj, py = y - len / 2 + bi;
                        // The last column and row of d are never written.
                        if (!(px >= 0 && px < w - 1 && py >= 0 && py < h - 1)) continue;
                        const Rgb dp = d.Pixel(px, py);
                        int out[3];
                        for (int ch = 0; ch < 3; ++ch) {
                            const int dv = Channel(dp, ch), bv = Channel(bp, ch);
                            // mu weights d's pixel against the stamp's pixel. With dv = 255, bv =
                            // 0 and mu = 100, mix = 99; an edge stroke gives (1020 + 99) / 5 = 223
                            // before the tint.
                            const int mix = (dv * mu + (256 - mu) * bv) / 256;
                            out[ch] = edge ? Clamp((4 * dv + mix) / 5 + tint[ch])
                                           : Clamp((5 * dv + mix) / 6 + tint[ch]);
                        }
                        d.SetPixel(px, py, FromChannels(out));
                    }
            }
            // 6.9
            if (context.State().StopRequested) {
                // A stop reports 101 of 100 and returns without the final preview.
                progress.ReportProgress(101, 100, 1, 1);
                return;
            }
            // 6.10
            if (rng.Draw(1000) >= 998) {
                if (!host.PreviewVisible()) {
                    if (i % 2 == 0) progress.ReportProgress(i, total, 1, 1);
                    host.RepaintResult();
                } else {
                    host.ShowInPreview(d);
                    // The divisor is floored at 1 so the progress line never divides by zero.
                    const int divisor = std::max(1, (w * h * g) / 200);
                    host.PreviewProgressLine((i * 200) / divisor);
                }
                progress.ProcessEvents();
            }
        }
    }
    // 7.
    progress.ReportProgress(101, 100, 1, 1);
    if (host.PreviewVisible()) host.ShowInPreview(d);
}

}  // namespace vm::literal
