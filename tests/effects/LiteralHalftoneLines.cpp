/*
 * Renders linear halftone. HalftoneLines walks the picture in bs x bs cells, row by row. Each
 * cell's weighted brightness sets a target length, and across the cell's columns vertical pen
 * segments ease toward that length, with end pixels shaded by the fractional part of the length.
 * TurnedHalftoneLines pads the picture with copies of its edge bands, turns it by slot 1,
 * halftones it, turns it back, cuts the centre, then softens and sharpens it twice.
 */
#include "LiteralHalftoneLines.h"

#include <cmath>

#include "core/Canvas.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"

namespace vm::literal {

namespace {

// What a cell reads: beyond the picture it sees white.
Rgb At(const Bitmap24& a, int x, int y) {
    return a.Contains(x, y) ? a.Pixel(x, y) : kWhite;
}

}  // namespace

void HalftoneLines(const Bitmap24& a, Bitmap24& b, EffectContext& context) {
    const int t1 = context.Slots[0], t5 = context.Slots[2];
    // The cell edge grows with slot 0: t1 = 20 gives bs = 14.
    const int bs = t1 / 2 + 4;
    const int wa = a.Width(), ha = a.Height();
    int c = 0, e = 0;
    double l = 0, s = 0.2;
    int hr = 255, hg = 255, hb = 255;
    Canvas canvas(b);
    if (!context.PreviewVisible()) context.Progress.ReportProgress(0, ha, 2, 3);
    // Cells stop a margin of bs + bs/2 short of the bottom and right edges, because each cell
    // reads from bs/2 to bs + bs/2 past its corner.
    while (e < ha - bs - bs / 2 - 1) {
        int64_t m = 0;
        for (int k = 0; k <= bs - 1; ++k)
            for (int i = 0; i <= bs - 1; ++i) {
                const Rgb p = At(a, c + bs / 2 + k, e + bs / 2 + i);
                // Red counts twice, so dividing by 4 * bs * bs yields a brightness of 0..255.
                m += 2 * p.r + p.g + p.b;
            }
        const int av = static_cast<int>(m / (4 * int64_t{bs} * bs));
        const int r = 255 - av;
        const Rgb p = At(a, c + bs, e + bs);
        const Rgb pen{static_cast<uint8_t>(Clamp255(p.r * t5 / 100 + (100 - t5) * av / 165)),
                      static_cast<uint8_t>(Clamp255(p.g * t5 / 100 + (100 - t5) * av / 165)),
                      static_cast<uint8_t>(Clamp255(p.b * t5 / 100 + (100 - t5) * av / 165))};
        // Darker cells aim for longer segments. With bs = 14, 255/14 = 18, so r = 180 gives t =
        // 10.
        const int t = r / (255 / bs);
        const int yc = e + bs + bs / 2;
        for (int k = 0; k <= bs - 1; ++k) {
            const int x = c + k;
            canvas.PenColor = pen;
            canvas.MoveTo(x, yc - static_cast<int>(std::floor(l / 2)));
            canvas.LineTo(x, yc + static_cast<int>(std::floor(l / 2)));
            // f is the fraction of l scaled to 0..254. Each end pixel averages the pen, that
            // coverage tint, and the previous column's tint held in hr, hg and hb.
            const int f = static_cast<int>(std::floor(l * 255 - std::floor(l) * 255));
            const int qr = (f * pen.r + (255 - f) * 255) / 255;
            const int qg = (f * pen.g + (255 - f) * 255) / 255;
            const int qb = (f * pen.b + (255 - f) * 255) / 255;
            const Rgb end{static_cast<uint8_t>((pen.r + qr + hr) / 3),
                          static_cast<uint8_t>((pen.g + qg + hg) / 3),
                          static_cast<uint8_t>((pen.b + qb + hb) / 3)};
            const int up = static_cast<int>(std::ceil(l / 2));
            if (b.Contains(x, yc - up)) b.SetPixel(x, yc - up, end);
            if (b.Contains(x, yc + up - 1)) b.SetPixel(x, yc + up - 1, end);
            hr = qr;
            hg = qg;
            hb = qb;
            // l moves toward t by s, and s grows by 0.07 each column while l is still far off. It
            // resets to 0.2 once within reach and is capped at 2.5, which gives eased steps
            // between cells.
            if (std::floor(l) < t - s) {
                l = l + s;
                s = s + 0.07;
            } else if (std::floor(l) > t + s) {
                l = l - s;
                s = s + 0.07;
            } else {
                s = 0.2;
            }
            if (s > 2.5) s = 2.5;
            if (bs >= 16 && l > bs - 1.5) l = bs - 1.5;
            if (l < 1.1) l = 1.1;
        }
        c = c + bs;
        // A new row restarts l and s, so segment lengths do not carry across rows.
        if (c > wa - bs - bs / 2) {
            c = 0;
            e = e + bs;
            l = 0;
            s = 0.2;
        }
        if (e % 50 == 0 && !context.PreviewVisible()) context.Progress.ReportProgress(e, ha, 2, 3);
        if (e % 100 == 0) context.Progress.ProcessEvents();
    }
}

void TurnedHalftoneLines(const Bitmap24& s, Bitmap24& result, EffectContext& context) {
    const int w = s.Width(), h = s.Height();
    const int t2 = context.Slots[1];
    Bitmap24 p(w + 50, h + 50);
    Canvas canvas(p);
    canvas.Draw(25, 25, s);
    // Four strips copy the 25-pixel bands just inside the picture out into the padding, so turning
    // brings in picture colours at the corners.
    canvas.CopyRect({0, 0, 25, h + 49}, p, {25, 0, 50, h + 49});
    canvas.CopyRect({0, 0, w + 49, 25}, p, {0, 25, w + 49, 50});
    canvas.CopyRect({w + 25, 0, w + 49, h + 49}, p, {w, 0, w + 25, h + 49});
    canvas.CopyRect({0, h + 25, w + 49, h + 49}, p, {0, h, w + 49, h + 25});
    Bitmap24 a;
    RotateByAngle(p, a, t2, context.Progress);
    p = Bitmap24(a.Width(), a.Height());
    HalftoneLines(a, p, context);
    RotateByAngle(p, a, -t2, context.Progress);
    Bitmap24 r(w, h);
    // Cuts the centre back to w x h, since the two turns leave a larger bitmap.
    Canvas(r).Draw(-((a.Width() - w) / 2), -((a.Height() - h) / 2), a);
    SoftenImage(r);
    Sharpen(r);
    Sharpen(r);
    result = r;
}

}  // namespace vm::literal
