/*
 * Reference versions of four photo effects, written pixel by pixel so the fast routines can be
 * checked against them. One effect darkens pixels by local edge strength. One blurs the source in
 * place, then lays on a paper texture, sepia and a grey mix. One multiplies a picture by
 * concentric grey rings. One blends two pictures of the same size and then mixes in their product.
 * Each effect reads its settings from context.Slots in its own order (slot 2 becomes t5, slot 3
 * t3, slot 4 t4) and reports through context.Progress. Channel and SetChannel let the channel
 * loops address red, green and blue as 0, 1 and 2.
 */
#include "LiteralPhotoEffects.h"

#include <algorithm>
#include <cstdlib>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/IntMath.h"
#include "core/StockPictures.h"

namespace vm::literal {

namespace {

// Index 0 is red, 1 is green, and any other index is blue.
int Channel(Rgb p, int c) {
    return c == 0 ? p.r : (c == 1 ? p.g : p.b);
}

void SetChannel(Rgb& p, int c, int v) {
    // The cast keeps only the low eight bits, so callers pass values already in 0..255.
    const uint8_t b = static_cast<uint8_t>(v);
    if (c == 0)
        p.r = b;
    else if (c == 1)
        p.g = b;
    else
        p.b = b;
}

}  // namespace

void Vivify(Bitmap24& s, Bitmap24& d, EffectContext& context) {
    const int t1 = context.Slots[0], t2 = context.Slots[1], t5 = context.Slots[2],
              t3 = context.Slots[3], t4 = context.Slots[4];
    ProgressSink& progress = context.Progress;
    // The result is drawn before and after only while a run is busy and no manual brush is active.
    const bool showsResult = context.State().Busy && !context.ManualBrushActive;
    const int w = s.Width(), h = s.Height();
    d = Bitmap24(w, h);
    if (showsResult) context.HostRef().DrawIntoResult(d);
    progress.ReportProgress(0, w, 1, 1);
    // Contrast is enhanced in the source itself, before any edge is measured, and only when t4 is
    // at least 2.
    if (t4 >= 2) EnhanceLocalContrast(s, t4 / 2, context.SourceMeanColour, progress);
    // Columns are the outer loop. The last column and row are skipped because each pixel reads its
    // right and lower neighbours; shift fills them afterwards.
    for (int x = 0; x <= w - 2; ++x) {
        for (int y = 0; y <= h - 2; ++y) {
            const Rgb p = s.Pixel(x, y), right = s.Pixel(x + 1, y), below = s.Pixel(x, y + 1);
            int g = 0;
            for (int c = 0; c < 3; ++c)
                g += std::abs(Channel(p, c) - Channel(right, c)) +
                     std::abs(Channel(p, c) - Channel(below, c));
            // Six absolute differences divided by 4. Black next to white on both sides in every
            // channel gives 6 * 255 / 4 = 382.
            g /= 4;
            // Weight runs from 256 for black down to 1 for white, so edges count most in dark
            // areas.
            const int weight = 256 - (p.r + p.g + p.b) / 3;
            // The divisor 256 - t2 shrinks as t2 grows, which strengthens e. With g = 382, weight
            // 256 and t2 = 0, e = 382.
            const int e = g * weight / (256 - t2);
            // Below the threshold t1 the source is brightness-shifted by t3 - 127. Otherwise d's
            // current value, reduced by e and floored at 0, is scaled by the source channel.
            Rgb out = d.Pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                const int sc = Channel(p, c);
                SetChannel(out, c,
                           e < t1 ? Clamp255(sc + t3 - 127)
                                  : std::min(std::max(Channel(out, c) - e, 0) * sc / 255, 255));
            }
            d.SetPixel(x, y, out);
        }
        if (x % 20 == 0) progress.ReportProgress(x, w, 1, 1);
    }
    // The last column and row get only the brightness shift, because the edge loop never reaches
    // them.
    auto shift = [&](int x, int y) {
        const Rgb p = s.Pixel(x, y);
        d.SetPixel(x, y,
                   Rgb{static_cast<uint8_t>(Clamp255(p.r + t3 - 127)),
                       static_cast<uint8_t>(Clamp255(p.g + t3 - 127)),
                       static_cast<uint8_t>(Clamp255(p.b + t3 - 127))});
    };
    for (int y = 0; y < h; ++y) shift(w - 1, y);
    for (int x = 0; x < w; ++x) shift(x, h - 1);
    // For t5 from 0 to 100 the saturation change runs from -100 to 100. Colours are boosted only
    // above 50.
    ChangeSaturation(d, (t5 - 50) * 2, progress);
    if (t5 > 50) BoostColours(d, d);
    progress.ReportProgress(100, 100, 1, 1);
    if (showsResult) context.HostRef().DrawIntoResult(d);
    context.State().Busy = false;
}

void VignetteMask(Bitmap24& s) {
    const int w = s.Width(), h = s.Height();
    Bitmap24 m(w, h);
    Canvas canvas(m);
    canvas.PenWidth = 2;
    // Rings grow by one pixel per step, and their grey falls by 1.6 * 255 / r per step. For a 100
    // x 100 picture, r = 50: ring 10 is (50 - 16) * 255 / 50 = 173, ring 31 is 5, and from ring 32
    // on the value is 0 (black).
    const int r = std::max(w, h) / 2;
    for (int i = 0; i <= r; ++i) {
        // A picture of one pixel (r = 0) has a single white ring.
        const int v = r == 0 ? 255 : (r - 16 * i / 10) * 255 / r;
        const uint8_t g = static_cast<uint8_t>(v < 0 ? 0 : v);
        canvas.PenColor = Rgb{g, g, g};
        canvas.Ellipse({-i, -i, w + i, h + i}, false);
    }
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const Rgb p = s.Pixel(x, y), q = m.Pixel(x, y);
            // Multiplying by the mask and shifting right by 8 leaves white areas just under the
            // original: 200 * 255 >> 8 = 199.
            s.SetPixel(
                x, y,
                Rgb{static_cast<uint8_t>(p.r * q.r >> 8), static_cast<uint8_t>(p.g * q.g >> 8),
                    static_cast<uint8_t>(p.b * q.b >> 8)});
        }
}

void VintagePhoto(Bitmap24& s, Bitmap24& d, EffectContext& context) {
    const int t1 = context.Slots[0], t2 = context.Slots[1], t5 = context.Slots[2],
              t3 = context.Slots[3], t4 = context.Slots[4];
    ProgressSink& progress = context.Progress;
    context.State().Busy = true;
    // The vignette and all progress reports happen only while the preview is hidden.
    const bool hidden = !context.PreviewVisible();
    if (hidden) VignetteMask(s);
    const Bitmap24 p = StockPictures::Shared().Get(StockPicture::OldPaper);
    const int w = s.Width(), h = s.Height();
    d = Bitmap24(w, h);
    // a is the centre's weight and n is the number of blur passes. t2 = 0 gives a = 255 and one
    // pass; t2 = 255 gives a = 0 (the plain mean of the neighbours) and 26 passes.
    const int a = 255 - t2, n = t2 / 10 + 1;
    if (hidden) progress.ReportProgress(0, n, 1, 2);
    // The five-neighbour steps of the edges; they need the row or column beside them.
    auto five = [&](int x, int y, int dx1, int dy1, int dx2, int dy2, int ox, int oy) {
        for (int c = 0; c < 3; ++c) {
            int sum = Channel(s.Pixel(x + dx1, y + dy1), c) + Channel(s.Pixel(x + dx2, y + dy2), c);
            for (int k = -1; k <= 1; ++k)
                sum += Channel(s.Pixel(x + ox + (oy != 0 ? k : 0), y + oy + (ox != 0 ? k : 0)), c);
            Rgb q = s.Pixel(x, y);
            SetChannel(q, c, (sum + a * Channel(q, c)) / (a + 5));
            s.SetPixel(x, y, q);
        }
    };
    for (int i = 0; i < n; ++i) {
        if (hidden) progress.ReportProgress(i, n, 1, 2);
        progress.ProcessEvents();
        // The blur works in place, top to bottom. Each pixel's upper and left neighbours are
        // already blurred in this pass, and the four corners are never changed.
        for (int y = 1; y <= h - 2; ++y)
            for (int x = 1; x <= w - 2; ++x) {
                Rgb q = s.Pixel(x, y);
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (dx != 0 || dy != 0) sum += Channel(s.Pixel(x + dx, y + dy), c);
                    SetChannel(q, c, (sum + a * Channel(q, c)) / (a + 8));
                    s.SetPixel(x, y, q);
                }
            }
        // The edge rows and columns are done after the interior, so they read already blurred
        // neighbours. The guards keep the inward row or column inside the picture.
        if (h >= 2) {
            for (int x = 1; x <= w - 2; ++x) five(x, 0, -1, 0, 1, 0, 0, 1);
            for (int x = 1; x <= w - 2; ++x) five(x, h - 1, -1, 0, 1, 0, 0, -1);
        }
        if (w >= 2) {
            for (int y = 1; y <= h - 2; ++y) five(0, y, 0, -1, 0, 1, 1, 0);
            for (int y = 1; y <= h - 2; ++y) five(w - 1, y, 0, -1, 0, 1, -1, 0);
        }
    }
    if (hidden) progress.ReportProgress(0, w - 1, 2, 2);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            // The paper is sampled modulo width - 1 and height - 1, so its last column and row are
            // never used. Its red channel gives the brightness b.
            const int b = p.Pixel(x % (p.Width() - 1), y % (p.Height() - 1)).r;
            // Paper darker than 190 brightens the pixel and lighter paper darkens it. For example
            // b = 140 and t5 = 50 give pp = 50.
            const int pp = (190 - b) * t5 / 50;
            const Rgb sc = s.Pixel(x, y);
            const int a1 = Clamp255(sc.r + pp), b1 = Clamp255(sc.g + pp), c1 = Clamp255(sc.b + pp);
            const int sepia[3] = {Clamp255((420 * a1 + 769 * b1 + 189 * c1) / 1000),
                                  Clamp255((349 * a1 + 686 * b1 + 168 * c1) / 1000),
                                  Clamp255((272 * a1 + 534 * b1 + 131 * c1) / 1000)};
            const int k = (a1 + b1 + c1) / 3;
            Rgb out;
            for (int c = 0; c < 3; ++c) {
                // t1 moves each channel from the original toward sepia; t1 = 255 gives pure sepia.
                int dc = (255 - t1) * Channel(sc, c) / 255 + t1 * sepia[c] / 255;
                // t3 mixes the colour with its grey k, and t4 - 127 shifts brightness. t3 = 0 sets
                // all three channels to k + t4 - 127.
                dc = Clamp255(dc * t3 / 255 + t4 - 127 + (255 - t3) * k / 255);
                SetChannel(out, c, dc);
            }
            d.SetPixel(x, y, out);
        }
        progress.ProcessEvents();
        if (hidden) progress.ReportProgress(x, w - 1, 2, 2);
    }
    if (hidden) progress.ReportProgress(100, 100, 2, 2);
    context.State().Busy = false;
}

void AlphaBlendImages(const Bitmap24& s, Bitmap24& d, EffectContext& context) {
    // When the sizes differ, d is left unchanged and nothing is reported.
    if (s.Width() != d.Width() || s.Height() != d.Height()) return;
    const int t1 = context.Slots[0], t2 = context.Slots[1], t5 = context.Slots[2];
    context.Progress.ReportProgress(0, 100, 1, 1);
    Bitmap24 a(s.Width(), s.Height()), b(s.Width(), s.Height());
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            Rgb q;
            for (int c = 0; c < 3; ++c)
                SetChannel(q, c,
                           (255 - t1) * Channel(s.Pixel(x, y), c) / 255 +
                               Channel(d.Pixel(x, y), c) * t1 / 255);
            a.SetPixel(x, y, q);
        }
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            Rgb q;
            for (int c = 0; c < 3; ++c) {
                const int m = std::min(
                    Channel(d.Pixel(x, y), c) * Channel(s.Pixel(x, y), c) / (455 - 4 * t5), 255);
                SetChannel(q, c, (255 - t2) * Channel(a.Pixel(x, y), c) / 255 + m * t2 / 255);
            }
            b.SetPixel(x, y, q);
        }
    context.Progress.ReportProgress(100, 100, 1, 1);
    // d is replaced only at the end, because both passes read the original d.
    d = b;
    context.State().Busy = false;
}

}  // namespace vm::literal
