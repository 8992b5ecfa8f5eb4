/*
 * Renders a picture as black-and-white ink in two routines that share the context's slots and
 * progress sink. PenAndInk2Strokes compares each pixel with its softened 9 x 9 neighbourhood, then
 * blackens pixels where a 5 x 5 kernel falls below a slot limit. PenAndInk2Lines smooths the red
 * channel by repeated weighted votes and copies red into green and blue.
 */
#include "LiteralPenAndInk2.h"

#include <cstdlib>

#include "core/Canvas.h"
#include "core/Neighbourhood.h"

namespace vm::literal {

void PenAndInk2Strokes(Bitmap24& image, int /*unused*/, EffectContext& context) {
    const int w = image.Width(), h = image.Height();
    const int t1 = context.Slots[0], t2 = context.Slots[1];
    ProgressSink& progress = context.Progress;
    if (!context.PreviewVisible()) progress.ReportProgress(0, h - 1, 1, 2);

    // c is taken before the threshold pass rewrites image, so the later kernel pass reads the
    // softened original rather than the black-and-white result.
    Bitmap24 c = image;
    SoftenImage(c);
    // A window with top-left (q, r) spans to (q + 8, r + 8) and is centred at (q + 4, r + 4); its
    // result goes to (q - 5, r - 5), so the loops write each pixel of image once.
    Bitmap24 p(w + 18, h + 18);
    Canvas canvas(p);
    canvas.Draw(0, 0, image);
    canvas.Draw(9, 0, image);
    canvas.Draw(0, 9, image);
    canvas.Draw(9, 9, image);
    SoftenImage(p);

    const MeanColour& mean = context.SourceMeanColour;
    for (int r = 5; r <= h + 4; ++r) {
        for (int q = 5; q <= w + 4; ++q) {
            int64_t s[3] = {0, 0, 0};
            for (int i = 0; i < 9; ++i)
                for (int k = 0; k < 9; ++k) {
                    const Rgb px = p.Pixel(q + k, r + i);
                    s[0] += px.r;
                    s[1] += px.g;
                    s[2] += px.b;
                }
            const Rgb centre = p.Pixel(q + 4, r + 4);
            const int64_t cv[3] = {centre.r, centre.g, centre.b};
            const int64_t mc[3] = {mean.Red, mean.Green, mean.Blue};
            int64_t vSum = 0;
            for (int k = 0; k < 3; ++k) {
                // The 81-pixel sum minus the centre leaves 80 neighbours, so dividing by 20 gives
                // four times their mean; raising t2 lowers vSum and so turns more pixels white.
                const int64_t m = (s[k] - cv[k]) / 20;
                vSum += (m + mc[k] + 192 - t2) / 6;
            }
            image.SetPixel(q - 5, r - 5, vSum < cv[0] + cv[1] + cv[2] ? kWhite : kBlack);
        }
        if (r % 50 == 0 && context.State().Busy) progress.ProcessEvents();
        if (r % 25 == 0 && !context.PreviewVisible()) progress.ReportProgress(r, h - 1, 1, 2);
        if (progress.StopRequested()) return;
    }

    for (int y = 2; y <= h - 3; ++y)
        for (int x = 2; x <= w - 3; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    // The weights add to 2 (30 at the centre, -5 two rows below, -1 on the other
                    // 23), so a flat grey 100 scores 600 and turns black only when t1 is above
                    // 135.
                    const int weight = dx == 0 && dy == 0 ? 30 : (dx == 0 && dy == 2 ? -5 : -1);
                    const Rgb px = c.Pixel(x + dx, y + dy);
                    sum[0] += weight * px.r;
                    sum[1] += weight * px.g;
                    sum[2] += weight * px.b;
                }
            if (sum[0] + sum[1] + sum[2] < 5 * t1 - 75) image.SetPixel(x, y, kBlack);
        }
}

void PenAndInk2Lines(Bitmap24& image, EffectContext& context) {
    const int w = image.Width(), h = image.Height();
    const int t5 = context.Slots[2];
    ProgressSink& progress = context.Progress;
    if (t5 == 0 || progress.StopRequested()) {
        progress.ReportProgress(101, 100, 2, 2);
        return;
    }
    Bitmap24 q(w + 6, h + 6);
    if (!context.PreviewVisible()) progress.ReportProgress(0, 10 * h, 2, 2);
    for (int n = 0; n <= 10; ++n) {
        // Redrawing q at the start of each of the eleven rounds makes every vote in a round read
        // the picture as it stood before that round, although image is updated in place.
        Canvas(q).Draw(3, 3, image);
        for (int y = 0; y <= h - 1; ++y) {
            for (int x = 0; x <= w - 1; ++x) {
                // The weights 7 - |m| - |k| run from 7 at the centre to 1 at the corners and total
                // 175, so a / 175 is a weighted mean of red; with t5 = 50, white turns black when
                // that mean is at most 50.
                int a = 0;
                for (int m = -3; m <= 3; ++m)
                    for (int k = -3; k <= 3; ++k)
                        a += (7 - std::abs(m) - std::abs(k)) * q.Pixel(x + k + 3, y + m + 3).r;
                Rgb px = image.Pixel(x, y);
                if (a <= 175 * t5 && px.r == 255) {
                    px.r = 0;
                } else if (a >= 175 * (255 - t5) && px.r == 0) {
                    px.r = 255;
                }
                image.SetPixel(x, y, px);
            }
            if (y % 50 == 0 && context.State().Busy) {
                progress.ReportProgress(n * h + y, 10 * h, 2, 2);
                progress.ProcessEvents();
            }
            if (progress.StopRequested()) {
                progress.ReportProgress(101, 100, 2, 2);
                return;
            }
        }
    }
    // Only red was voted on, so copying it into green and blue makes the result grey.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb px = image.Pixel(x, y);
            image.SetPixel(x, y, Rgb{px.r, px.r, px.r});
        }
    progress.ReportProgress(101, 100, 2, 2);
}

}  // namespace vm::literal
