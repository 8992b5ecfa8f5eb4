/*
 * Paints brush strokes from source onto destination in two passes that share one match record per
 * pixel. First it builds a grey detail map and ten copies of the brush tip, turned in 18-degree
 * steps. A row-by-row sweep then takes candidate pixels chosen by a random draw weighed against
 * detail, finds each one's best-fitting orientation and mean colour, and stamps the stroke when
 * its error is under a jittered threshold. A grid pass then reuses the stored errors, taking the
 * best strokes in each size-by-size cell and redrawing them through a scratch tile. The generator
 * is reseeded first, so the exact order of Draw calls fixes the picture; progress, preview and
 * stop checks are woven through both passes.
 */
#include "tests/effects/LiteralExpressiveStrokes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Canvas.h"
#include "core/Resample.h"
#include "core/StockPictures.h"

namespace vm::literal {

namespace {

// Best stroke found so far for one pixel. The error of 99999999 means no orientation has been
// scored yet; the grid pass writes it back to mark a record as used.
struct TMatch {
    uint8_t orientation = 0;
    int32_t error = 99999999;
    uint8_t red = 0, green = 0, blue = 0;
};

}  // namespace

void ExpressiveStrokes(const Bitmap24& source, Bitmap24& destination, int size, int cellStrokes,
                       int strokeChance, int pass, EffectContext& context,
                       const StrokeReports& reports) {
    ProgressSink& progress = context.Progress;
    Host& host = progress.HostRef();
    Random& rng = context.Rng;
    const int slot1 = context.Slots[1], slot2 = context.Slots[2];

    // Step 1.
    if (progress.StopRequested()) return;
    // Makes size even, so a footprint running from x - half to x + half - 1 covers exactly size
    // pixels. For example, 15 becomes 16 with half 8.
    if (size % 2 == 1) size += 1;
    const int half = size / 2;
    // Step 3 (step 2 only sets the pen of the preview line).
    rng.SetSeed(1969);
    // Step 4.
    const int W = source.Width(), H = source.Height();
    // Indexed [x][y], with one record for each pixel of the source.
    std::vector<std::vector<TMatch>> match(W, std::vector<TMatch>(H));
    Bitmap24 detail(W, H);
    detail.Fill(kBlack);
    // Only interior pixels are measured, so the one-pixel border keeps a detail of 0 from the
    // black fill.
    for (int x = 1; x <= W - 2; ++x)
        for (int y = 1; y <= H - 2; ++y) {
            const Rgb c = source.Pixel(x, y);
            int sr = 0, sg = 0, sb = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const Rgb n = source.Pixel(x + dx, y + dy);
                    sr += n.r;
                    sg += n.g;
                    sb += n.b;
                }
            // Shifting each neighbour sum right by 3 averages the eight neighbours. For example, a
            // centre red of 100 against neighbours of 60 gives |100-60| = 40; with green and blue
            // equal, d = 40/3 = 13.
            const int d = (std::abs(c.r - (sr >> 3)) + std::abs(c.g - (sg >> 3)) +
                           std::abs(c.b - (sb >> 3))) /
                          3;
            const auto v = static_cast<uint8_t>(d);
            detail.SetPixel(x, y, Rgb{v, v, v});
        }
    // The map is grey, so the red channel carries the detail value.
    auto detailAt = [&](int x, int y) { return static_cast<int>(detail.Pixel(x, y).r); };
    // Step 5.
    progress.ProcessEvents();
    // Step 6.
    Bitmap24 brushImage;
    // A custom brush is used only when one is present, enabled and not empty. Otherwise a 250x250
    // cell is cut from the stock sheet: rows 500-750 on pass 1, rows 1750-2000 on any other pass.
    if (context.Brush && context.Brush->UseCustomBrush && !context.Brush->CustomBrush.Empty()) {
        brushImage = context.Brush->CustomBrush;
    } else {
        const StockPictures& stock = context.Stock ? *context.Stock : StockPictures::Shared();
        const Bitmap24& sheet = stock.Get(StockPicture::Form1ImageList2);
        brushImage = Bitmap24(250, 250);
        Canvas(brushImage)
            .CopyRect({0, 0, 250, 250}, sheet,
                      {250, pass == 1 ? 500 : 1750, 500, pass == 1 ? 750 : 2000});
    }
    // Step 7.
    std::array<Bitmap24, 10> brush;
    Bitmap24 scratch;
    // Tip k is stretched to size x size and turned by 18k degrees into scratch. The 0 and 90
    // degree cases (k = 0 and 5) go through RotateQuarter. The centre size x size part of scratch
    // is copied back, which keeps a rotated tip centred when scratch has grown larger.
    for (int k = 0; k < 10; ++k) {
        brush[k] = Bitmap24(size, size);
        StretchBilinear(brushImage, brush[k]);
        if ((18 * k) % 90 != 0)
            RotateByAngleQuiet(brush[k], scratch, 18 * k, progress);
        else
            RotateQuarter(18 * k, brush[k], scratch);
        const int ws = scratch.Width(), hs = scratch.Height();
        Canvas(brush[k]).CopyRect(
            {0, 0, size, size}, scratch,
            {(ws - size) / 2, (hs - size) / 2, (ws + size) / 2, (hs + size) / 2});
    }
    // A tip value is its red channel; values under 245 count as ink, and darker means more paint.
    auto tip = [&](int k, int i, int j) { return static_cast<int>(brush[k].Pixel(i, j).r); };
    // Step 8.
    int64_t ink = 0;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            if (tip(0, i, j) < 245) ink += 255 - tip(0, i, j);
    const int64_t I = ((125 - slot2) * ink) / 5;

    // Step 9.
    int cooldown = 0;
    for (int y = 0; y <= H - 1; ++y) {
        if (!host.PreviewVisible() && y % 10 == 0 && reports.SweepPart != 0)
            progress.ReportProgress(y, H, reports.SweepPart, reports.Parts);
        for (int x = 0; x <= W - 1; ++x) {
            // Drawn for every pixel, including skipped ones, so the random sequence does not
            // depend on which pixels get strokes.
            const int64_t t = I + rng.Draw(static_cast<int32_t>(I / 8));
            // Any pixel with detail of at least 5 clears the cooldown before it is counted down.
            // Only flat stretches stay suppressed after a very good stroke.
            if (detailAt(x, y) >= 5) cooldown = 0;
            if (cooldown > 0) cooldown -= 1;
            const int r = rng.Draw(strokeChance);
            // Higher detail makes a stroke more likely. At detail 20 the draw must reach 77, at
            // detail 0 it must reach 97.
            if (r < 97 - detailAt(x, y) || cooldown != 0) continue;
            if (progress.StopRequested()) return;
            TMatch& entry = match[x][y];
            // For each orientation, the mean colour is taken under the tip's ink, limited to
            // columns 0..W-2 and rows 0..H-2. The error then adds channel differences from that
            // mean, weighted by 255 minus the tip value and shifted right by 5. The comparison is
            // strict, so on a tie the lower k stays.
            for (int k = 0; k <= 9; ++k) {
                int64_t sr = 0, sg = 0, sb = 0, count = 0;
                for (int j = 0; j < size; ++j)
                    for (int i = 0; i < size; ++i) {
                        const int sx = x + i - half, sy = y + j - half;
                        if (tip(k, i, j) < 245 && sx >= 0 && sx <= W - 2 && sy >= 0 &&
                            sy <= H - 2) {
                            const Rgb c = source.Pixel(sx, sy);
                            sr += c.r;
                            sg += c.g;
                            sb += c.b;
                            ++count;
                        }
                    }
                // An ink area that falls fully outside the summed region gives a black mean rather
                // than a division by zero.
                const int mr = count ? static_cast<int>(sr / count) : 0;
                const int mg = count ? static_cast<int>(sg / count) : 0;
                const int mb = count ? static_cast<int>(sb / count) : 0;
                int32_t error = 0;
                // The window is clipped to the picture, so the tip index px - x + half stays
                // within 0..size-1.
                for (int py = std::max(y - half, 0); py <= std::min(H, y + half) - 1; ++py)
                    for (int px = std::max(x - half, 0); px <= std::min(W, x + half) - 1; ++px) {
                        const int w = 255 - tip(k, px - x + half, py - y + half);
                        if (w > 10) {
                            const Rgb c = source.Pixel(px, py);
                            error +=
                                ((std::abs(c.r - mr) + std::abs(c.g - mg) + std::abs(c.b - mb)) *
                                 w) >>
                                5;
                        }
                    }
                if (entry.error > error) {
                    entry.orientation = static_cast<uint8_t>(k);
                    entry.error = error;
                    entry.red = static_cast<uint8_t>(mr);
                    entry.green = static_cast<uint8_t>(mg);
                    entry.blue = static_cast<uint8_t>(mb);
                }
            }
            // A rejected pixel keeps its record, and the grid pass can still pick it.
            if (entry.error > t) continue;
            // A match within an eighth of the threshold holds off strokes for 33 - slot1/8 pixels.
            // The counter carries over row ends because it lives outside both loops.
            if (entry.error <= (t >> 3)) cooldown = 33 - slot1 / 8;
            // The jitter range falls from 14 on flat pixels to 2 where detail is 12 or more. Each
            // offset is Draw(J) minus J/2.
            const int J = 14 - std::min(detailAt(x, y), 12);
            const int jx = rng.Draw(J) - J / 2;
            const int jy = rng.Draw(J) - J / 2;
            const int k = entry.orientation;
            // Each side of the window shrinks by the size of its jitter, so the tip index px - x +
            // half - jx runs from |jx| - jx upward and never leaves 0..size-1.
            for (int py = y - half + std::abs(jy); py <= y + half - 1 - std::abs(jy); ++py)
                for (int px = x - half + std::abs(jx); px <= x + half - 1 - std::abs(jx); ++px) {
                    if (!destination.Contains(px, py)) continue;
                    const int a = tip(k, px - x + half - jx, py - y + half - jy);
                    // The new colour is old * a + mean * (255 - a), divided by 256. A fully inked
                    // value a = 0 gives mean * 255/256.
                    if (a < 245) {
                        const Rgb o = destination.Pixel(px, py);
                        destination.SetPixel(
                            px, py,
                            Rgb{static_cast<uint8_t>((o.r * a + entry.red * (255 - a)) >> 8),
                                static_cast<uint8_t>((o.g * a + entry.green * (255 - a)) >> 8),
                                static_cast<uint8_t>((o.b * a + entry.blue * (255 - a)) >> 8)});
                    }
                }
        }
        // Events are handled every 15 rows and the result is repainted every 45 rows.
        if (y % 15 == 0) {
            if (y % 45 == 0) host.RepaintResult();
            progress.ProcessEvents();
        }
        if (host.PreviewVisible() && y % 10 == 0 && reports.ShowStages) {
            host.ShowInPreview(destination);
            progress.ProcessEvents();
            if (pass == 1 && !progress.State().Quiet && !context.ManualBrushActive)
                host.PreviewProgressLine(static_cast<int>(int64_t{y} * 150 / H));
        }
    }

    // Step 10.
    const int64_t I2 = I * 100 / 250;
    // Indexed by n from cellStrokes down to 0, so cellStrokes must not exceed 2500.
    std::vector<int32_t> listX(2501, 0), listY(2501, 0);
    scratch = Bitmap24(size, size);
    // Cells are centred on multiples of size and run from bottom right to top left. Index 0 is
    // skipped, so each window starts at least half a pixel-block inside the picture.
    for (int gy = H / size - 1; gy >= 1; --gy)
        for (int gx = W / size - 1; gx >= 1; --gx) {
            int n = cellStrokes;
            int stoppedAt = -1;
            // Each round takes the smallest error in the cell's window, scanning column by column,
            // stores its position at n and marks it used. The first pick over I2 is stored too,
            // but stoppedAt excludes it from drawing.
            do {
                int32_t best = 99999999;
                int bx = 0, by = 0;
                for (int x = gx * size - half; x <= gx * size + half - 1; ++x)
                    for (int y = gy * size - half; y <= gy * size + half - 1; ++y)
                        if (match[x][y].error < best) {
                            best = match[x][y].error;
                            bx = x;
                            by = y;
                        }
                listX[n] = bx;
                listY[n] = by;
                match[bx][by].error = 99999999;
                if (best > I2) {
                    stoppedAt = n;
                    break;
                }
                n -= 1;
            } while (n >= 0);
            // Drawn from the last accepted pick up to the first, so the best stroke lands on top.
            // Entries only reach index stoppedAt + 1 and above when this cell wrote them. A
            // coordinate of 0 means the stroke is skipped.
            for (int i = stoppedAt + 1; i <= cellStrokes; ++i) {
                const int bx = listX[i], by = listY[i];
                if (bx == 0 || by == 0) continue;
                // The stroke is blended in a scratch copy of the destination square and drawn back
                // at the same place. Only the error field was overwritten when the record was
                // marked used, so its colour and orientation remain valid.
                Canvas(scratch).CopyRect({0, 0, size, size}, destination,
                                         {bx - half, by - half, bx + half, by + half});
                const TMatch& e = match[bx][by];
                const int mean[3] = {e.red, e.green, e.blue};
                // The three best picks on detailed spots (detail 10 or more) are bold. They take
                // in more of the tip (below 240) and average the normal blend with an even mix
                // toward mean + cellStrokes - i - 1; the very best uses mean - 1.
                const bool bold = cellStrokes - i <= 2 && detailAt(bx, by) >= 10;
                for (int j = 0; j < size; ++j)
                    for (int i2 = 0; i2 < size; ++i2) {
                        const int a = tip(e.orientation, i2, j);
                        const Rgb o = scratch.Pixel(i2, j);
                        const int old[3] = {o.r, o.g, o.b};
                        int out[3];
                        if (bold) {
                            if (a >= 240) continue;
                            for (int c = 0; c < 3; ++c) {
                                const int cp =
                                    std::clamp(std::abs(cellStrokes - i) + mean[c] - 1, 0, 255);
                                out[c] = (((old[c] * 50 + cp * 50) / 100) +
                                          ((old[c] * a + mean[c] * (255 - a)) >> 8)) >>
                                         1;
                            }
                        } else {
                            if (a >= 245) continue;
                            for (int c = 0; c < 3; ++c)
                                out[c] = (old[c] * a + mean[c] * (255 - a)) >> 8;
                        }
                        scratch.SetPixel(
                            i2, j,
                            Rgb{static_cast<uint8_t>(out[0]), static_cast<uint8_t>(out[1]),
                                static_cast<uint8_t>(out[2])});
                    }
                Canvas(destination).Draw(bx - half, by - half, scratch);
            }
            if (host.PreviewVisible() && reports.ShowStages) {
                host.ShowInPreview(destination);
                if (pass == 1 && !progress.State().Quiet && !context.ManualBrushActive)
                    host.PreviewProgressLine(
                        static_cast<int>(150 + (int64_t{gy} * size + half) * 50 / H));
            }
            if (gx == 1) progress.ProcessEvents();
            // A stop reports 101 of 100 before returning, mid-grid.
            if (progress.StopRequested()) {
                progress.ReportProgress(101, 100, 1, 1);
                return;
            }
            // Rows are counted as H - gy * size, because gy runs downward.
            if (!host.PreviewVisible() && reports.GridPart != 0)
                progress.ReportProgress(H - gy * size, H, reports.GridPart, reports.Parts);
        }
    // Step 11.
    progress.ProcessEvents();
}

}  // namespace vm::literal
