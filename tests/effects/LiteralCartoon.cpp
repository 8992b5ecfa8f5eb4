/*
 * Turns a picture into flat colour areas with dark outlines in three passes. The first pass grows
 * regions from random seeds ring by ring while colours stay close, marks them in M, floods them
 * orange and paints each with its source mean into D, until enough of D is covered; leftover
 * pixels then take the source and every colour is quantised. The second pass merges near-equal 2 ×
 * 2 blocks again and again. The third adjusts brightness, darkens strong gradients of a blurred
 * copy, then applies tile contrast and saturation. White marks unpainted pixels, so painted
 * colours are capped at 254.
 */
#include "LiteralCartoon.h"

#include <algorithm>
#include <cstdlib>

#include "core/Canvas.h"
#include "core/ColourTone.h"

namespace vm::literal {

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

// One pass of tiles at (10 j + offset, 10 i + offset).
bool TilePass(Bitmap24& image, int a, EffectContext& context, int offset, int pass) {
    const int W = image.Width(), H = image.Height();
    ProgressSink& progress = context.Progress;
    // Tile rows and columns run 0 to rows and 0 to columns inclusive, so the last tile may reach
    // past the picture.
    const int rows = (H - 10 - offset) / 10, columns = (W - 10 - offset) / 10;
    for (int i = 0; i <= rows; ++i) {
        int b = 127;
        for (int j = 0; j <= columns; ++j) {
            const int left = 10 * j + offset, top = 10 * i + offset;
            Bitmap24 tile(10, 10);  // white where the picture does not reach
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    if (image.Contains(left + x, top + y))
                        tile.SetPixel(x, y, image.Pixel(left + x, top + y));
            int sum = 0;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) {
                    const Rgb p = tile.Pixel(x, y);
                    sum += p.r + p.g + p.b;
                }
            const int m = sum / 300;
            // The contrast centre moves halfway from the last tile's centre toward this tile's
            // mean of 300 channel values, restarting at 127 each row: means 200 then 100 give 163
            // then 132.
            const int t = b + (m - b) / 2;
            ChangeContrastAround(tile, t, a / 2);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    if (image.Contains(left + x, top + y))
                        image.SetPixel(left + x, top + y, tile.Pixel(x, y));
            b = t;
            // Only the second pass checks for a stop after every tile; progress is reported only
            // when a is 20.
            if (pass == 2 && progress.StopRequested()) return false;
        }
        if (!context.PreviewVisible()) {
            if (a == 20) progress.ReportProgress(i, rows, pass, 2);
            progress.ProcessEvents();
            if (progress.StopRequested()) return false;
        }
    }
    return true;
}

}  // namespace

void TileContrast(Bitmap24& image, int a, EffectContext& context) {
    // The shifted pass runs only when the first one finished without a stop.
    if (TilePass(image, a, context, 0, 1)) TilePass(image, a, context, 5, 2);
}

void Cartoonify(const Bitmap24& S, Bitmap24& D, EffectContext& context) {
    const int C = context.Slots[0], T = context.Slots[1], brightness = context.Slots[2];
    const int O = context.Slots[3], saturation = context.Slots[4];
    const int W = S.Width(), H = S.Height();
    RunState& state = context.State();
    Host& host = context.HostRef();
    ProgressSink& progress = context.Progress;
    Random& rng = context.Rng;
    auto hidden = [&] { return !host.PreviewVisible(); };
    auto showsResult = [&] { return state.Busy && hidden() && !context.ManualBrushActive; };
    auto white = [](Rgb p) { return p == kWhite; };

    // Preparation.
    Bitmap24 M(W, H);
    // The white tests below treat white in D as unpainted, so the fresh D must start white.
    D = Bitmap24(W, H);
    if (showsResult()) host.DrawIntoResult(D);
    if (hidden()) progress.ReportProgress(0, 85, 1, 3);

    // First pass.
    const Rgb orange{255, 127, 0};
    int P = 0;
    for (int b = 0; b <= (W + H) * 100; ++b) {
        int x = 0, y = 0;
        bool found = false;
        // Each seed gets up to 151 draws for a pixel unpainted in D and not near-white in S; when
        // all of them fail, the pass ends.
        for (int attempt = 0; attempt < 151; ++attempt) {
            x = rng.Draw(W - 1);
            y = rng.Draw(H - 1);
            const Rgb s = S.Pixel(x, y);
            if (white(D.Pixel(x, y)) && (s.r < 250 || s.g < 250 || s.b < 250)) {
                found = true;
                break;
            }
        }
        if (!found) break;
        if ((W * H) / 140 == 0) break;  // a tiny picture counts as covered
        // The pass stops once P / (W·H/140) exceeds C/2, which is about C/280 of the picture: with
        // W·H = 14000 and C = 100 it stops after 5100 painted pixels.
        if (P / ((W * H) / 140) > C / 2) break;

        const Rgb c = S.Pixel(x, y);
        const int R = std::max(std::max(x, W - x), std::max(y, H - y));
        int i = 1;
        for (; i <= R; ++i) {
            // The tolerance falls by one per ring down to T/8 + 1 and grows with the seed index b,
            // 16 times faster when not Busy: T = 40, i = 5, b = 0 gives 36.
            const int64_t t = std::max(T / 8, T - i) + 1 +
                              (static_cast<int64_t>(T + 1) * b) / (state.Busy ? 512 : 32);
            int run[4] = {0, 0, 0, 0}, longest[4] = {0, 0, 0, 0};
            // Each ring side keeps its longest run of close pixels; pixels outside the picture or
            // already painted neither extend nor break a run.
            auto visit = [&](int side, int px, int py) {
                if (!S.Contains(px, py) || !white(D.Pixel(px, py))) return;
                const Rgb s = S.Pixel(px, py);
                const int distance =
                    std::abs(s.r - c.r) + std::abs(s.g - c.g) + std::abs(s.b - c.b);
                if (distance >= t) {
                    run[side] = 0;
                } else {
                    M.SetPixel(px, py, c);
                    ++run[side];
                    longest[side] = std::max(longest[side], run[side]);
                }
            };
            if (y - i >= 0)
                for (int px = x - i; px <= x + i; ++px) visit(0, px, y - i);
            if (y + i <= H - 1)
                for (int px = x - i; px <= x + i; ++px) visit(1, px, y + i);
            if (x - i >= 0)
                for (int py = y - i; py <= y + i; ++py) visit(2, x - i, py);
            if (x + i <= W - 1)
                for (int py = y - i; py <= y + i; ++py) visit(3, x + i, py);
            const int L = longest[0] + longest[1] + longest[2] + longest[3];
            // After the loop, i is the ring that failed, or R + 1 when every ring passed.
            if ((i < 20 && L < 4) || (i >= 20 && L < 11)) break;
        }

        if (hidden()) progress.ProcessEvents();
        if (progress.StopRequested()) return;

        if (i >= 4) {
            M.SetPixel(x, y, c);
            Canvas(M).FloodFill(x, y, orange);
            int sum[3] = {0, 0, 0};
            // The count starts at 1, so the division never meets zero. The cap at 254 keeps paint
            // from reading as white.
            int count = 1;
            int minX = W, maxX = 1, minY = H, maxY = 1;
            for (int px = std::max(x - i, 0); px <= std::min(x + i, W - 1); ++px)
                for (int py = std::max(y - i, 0); py <= std::min(y + i, H - 1); ++py) {
                    if (!(M.Pixel(px, py) == orange)) continue;
                    const Rgb s = S.Pixel(px, py);
                    sum[0] += s.r;
                    sum[1] += s.g;
                    sum[2] += s.b;
                    ++count;
                    if (px < minX)
                        minX = px;
                    else if (px > maxX)
                        maxX = px;
                    if (py < minY)
                        minY = py;
                    else if (py > maxY)
                        maxY = py;
                }
            int mean[3];
            for (int ch = 0; ch < 3; ++ch) mean[ch] = std::clamp(sum[ch] / count, 0, 254);
            const Rgb paint = FromChannels(mean);
            // The bounds start at 1, beyond a picture one pixel wide or high.
            maxX = std::min(maxX, W - 1);
            maxY = std::min(maxY, H - 1);
            for (int px = minX; px <= maxX; ++px)
                for (int py = minY; py <= maxY; ++py)
                    if (M.Pixel(px, py) == orange) {
                        D.SetPixel(px, py, paint);
                        ++P;
                    }
            // A pixel still white in M, two pixels inside the box, is filled when at least 8 of
            // its 25 neighbours have green 127, the orange's green.
            for (int px = minX + 2; px <= maxX - 2; ++px)
                for (int py = minY + 2; py <= maxY - 2; ++py) {
                    if (!white(M.Pixel(px, py))) continue;
                    int n = 0;
                    for (int dx = -2; dx <= 2; ++dx)
                        for (int dy = -2; dy <= 2; ++dy)
                            if (M.Pixel(px + dx, py + dy).g == 127) ++n;
                    if (n >= 8) D.SetPixel(px, py, paint);
                }
            // Whitening one pixel beyond the last ring clears M for the next seed.
            Canvas(M).FillRect({x - i - 1, y - i - 1, x + i + 1, y + i + 1}, kWhite);
        }
        if (b % 150 == 0 && showsResult()) host.DrawIntoResult(D);
        if (b % 33 == 0 && hidden())
            progress.ReportProgress(P / std::max((W * H) / 100, 1), 85, 1, 3);
    }

    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (white(D.Pixel(x, y))) {
                const Rgb s = S.Pixel(x, y);
                D.SetPixel(x, y,
                           Rgb{std::min<uint8_t>(s.r, 254), std::min<uint8_t>(s.g, 254),
                               std::min<uint8_t>(s.b, 254)});
            }
    if (hidden()) progress.ReportProgress(100, 100, 1, 3);
    // Each channel is quantised to steps of 12: 200 becomes 216, 10 becomes 0, and 254 becomes
    // 276, capped at 255.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgb p = D.Pixel(x, y);
            int v[3];
            for (int ch = 0; ch < 3; ++ch) v[ch] = std::min(255, (Channel(p, ch) / 11) * 12);
            D.SetPixel(x, y, FromChannels(v));
        }

    // Second pass.
    if (hidden()) progress.ReportProgress(0, 35, 2, 3);
    // Odd sweeps shift the block grid by one pixel, so block borders alternate.
    for (int k = 0; k <= 35; ++k) {
        if (hidden()) progress.ReportProgress(k, 35, 2, 3);
        const int o = k % 2;
        for (int r = 0; r <= H / 2 - 2; ++r) {
            progress.ProcessEvents();
            if (progress.StopRequested()) return;
            for (int q = 0; q <= W / 2 - 2; ++q) {
                const int x0 = 2 * q + o, y0 = 2 * r + o;
                const Rgb A = D.Pixel(x0, y0);
                // Brighter anchors tolerate more, and red counts double: anchor (90,90,90) gives
                // limit 24, and neighbour (100,95,80) scores 20 and joins.
                const int limit = (A.r + A.g + A.b) / 30 + 15;
                const int xs[3] = {x0 + 1, x0, x0 + 1}, ys[3] = {y0, y0 + 1, y0 + 1};
                bool joined[3];
                int m = 1;
                int sum[3] = {A.r, A.g, A.b};
                for (int n = 0; n < 3; ++n) {
                    const Rgb Q = D.Pixel(xs[n], ys[n]);
                    const int distance = std::max(
                        {2 * std::abs(Q.r - A.r), std::abs(Q.g - A.g), std::abs(Q.b - A.b)});
                    joined[n] = distance < limit;
                    if (joined[n]) {
                        ++m;
                        sum[0] += Q.r;
                        sum[1] += Q.g;
                        sum[2] += Q.b;
                    }
                }
                if (m == 1) continue;
                int mean[3];
                for (int ch = 0; ch < 3; ++ch)
                    mean[ch] = std::min(255, sum[ch] / m + (sum[ch] % m > m / 2 ? 1 : 0));
                const Rgb paint = FromChannels(mean);
                D.SetPixel(x0, y0, paint);
                for (int n = 0; n < 3; ++n)
                    if (joined[n]) D.SetPixel(xs[n], ys[n], paint);
            }
        }
    }
    if (hidden()) progress.ReportProgress(100, 100, 2, 3);

    // Third pass.
    ChangeBrightness(D, 2 * (brightness - 50));
    M = D;
    // M is blurred in place, so each mean already includes the smoothed pixels above and to the
    // left; border pixels keep D's values.
    for (int y = 1; y <= H - 2; ++y)
        for (int x = 1; x <= W - 2; ++x) {
            int v[3];
            for (int ch = 0; ch < 3; ++ch) {
                int s = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) s += Channel(M.Pixel(x + dx, y + dy), ch);
                v[ch] = s / 9;
            }
            M.SetPixel(x, y, FromChannels(v));
        }
    if (hidden()) progress.ReportProgress(0, W, 3, 3);
    for (int x = 1; x <= W - 2; ++x) {
        if (hidden()) {
            progress.ReportProgress(x, W, 3, 3);
            progress.ProcessEvents();
            if (progress.StopRequested()) return;
        }
        for (int y = 1; y <= H - 2; ++y) {
            int g = 0;
            for (int ch = 0; ch < 3; ++ch)
                g += std::abs(Channel(M.Pixel(x, y - 1), ch) - Channel(M.Pixel(x, y + 1), ch)) +
                     std::abs(Channel(M.Pixel(x - 1, y), ch) - Channel(M.Pixel(x + 1, y), ch));
            // When g is over 255 - O the pixel loses 2g - 1: O = 200 gives a threshold of 55, so g
            // = 60 subtracts 119, and any g of 128 or more gives black.
            g = std::min(g / 3, 255);
            if (g > 255 - O) {
                const Rgb p = D.Pixel(x, y);
                int v[3];
                for (int ch = 0; ch < 3; ++ch) v[ch] = Clamp(Channel(p, ch) + 1 - 2 * g);
                D.SetPixel(x, y, FromChannels(v));
            }
        }
    }
    // With a = 50, tile contrast reports no progress of its own.
    TileContrast(D, 50, context);
    if (progress.StopRequested()) return;
    // A saturation of 127 maps to 0 and 254 maps to 100.
    ChangeSaturation(D, (saturation - 127) * 100 / 127, progress);
    if (progress.StopRequested()) return;
    if (hidden()) progress.ReportProgress(101, 100, 3, 3);
    if (showsResult()) host.DrawIntoResult(D);
    state.Busy = false;
}

}  // namespace vm::literal
