/*
 * Draws a pencil sketch from a picture using a seeded generator, a grain bitmap and slot values.
 * PencilSketchRows builds it row by row, choosing per pixel between an edge stroke and grain
 * shading; PencilSketchFilter then optionally softens specks, sharpens, raises local contrast and
 * overlays paper texture; TurnedPencilSketch runs the filter on a copy turned by 40 degrees and
 * turns the result back.
 */
#include "LiteralPencilSketch.h"

#include <cstdlib>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"

namespace vm::literal {

namespace {

int Clamp(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

int Channel(Rgb p, int c) {
    return c == 0 ? p.r : (c == 1 ? p.g : p.b);
}

int SumDiff(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

bool PencilSketchRows(const Bitmap24& a, Bitmap24& b, EffectContext& context,
                      const Bitmap24& grain) {
    const int t1 = context.Slots[0], t2 = context.Slots[1], t5 = context.Slots[2];
    const int t3 = context.Slots[3], t4 = context.Slots[4];
    const bool soften = context.Finishing.SoftenEdges;
    const int grainHeight = grain.Height();
    Random& rng = context.Rng;
    const int w = a.Width(), h = a.Height();

    // 1.
    rng.SetSeed(1969);
    // With the fixed seed set above, every run draws the same sequence, so results can be compared
    // pixel for pixel.
    bool light = false;
    b = Bitmap24(w, h);
    int g = 0;
    // 2.
    for (int y = 1; y <= h - 2; ++y) {
        if (context.State().Busy) context.Progress.ReportProgress(y - 1, h - 3, 2, 3);
        context.Progress.ProcessEvents();
        if (context.State().StopRequested) return false;
        // Each row starts on grain row 1 + y % (grainHeight - 2), between 1 and grainHeight - 2;
        // random jumps later in the row pick another.
        g = 1 + (y % (grainHeight - 2));
        for (int x = 1; x <= w - 2; ++x) {
            const Rgb c = a.Pixel(x, y);
            const int q = (3 * c.r + 6 * c.g + c.b) / 10;
            if (rng.Draw(100) >= 92) {
                g = 1 + rng.Draw(grainHeight - 3);
                light = (rng.Draw(100) >= 51);
            }
            // Each measure is a quarter of two summed colour differences against neighbours above
            // or to the left; the pixel is an edge when either reaches t1.
            const int dA = (SumDiff(c, a.Pixel(x - 1, y)) + SumDiff(c, a.Pixel(x - 1, y - 1))) / 4;
            const int dB = (SumDiff(c, a.Pixel(x, y - 1)) + SumDiff(c, a.Pixel(x - 1, y + 1))) / 4;
            int out[3];
            if (dA >= t1 || dB >= t1) {
                light = (rng.Draw(100) >= 51);
                g = 1 + rng.Draw(grainHeight - 3);
                const Rgb l = a.Pixel(x - 1, y);
                int cp[3];
                for (int ch = 0; ch < 3; ++ch)
                    cp[ch] = Clamp(Channel(l, ch) - 2 * t2 + 255 - dA - dB);
                // t5 acts as the percentage of colour kept: the edge colour is blended with its
                // own grey, 0 giving pure grey and 100 the unmixed colour.
                const int s = (100 - t5) * (cp[0] + cp[1] + cp[2]) / 3;
                for (int ch = 0; ch < 3; ++ch) out[ch] = Clamp((s + t5 * cp[ch]) / 100);
            } else {
                // These draws advance the generator on plain pixels; without them every later
                // random choice would shift.
                rng.Draw(1);
                rng.Draw(1);
                rng.Draw(1);
                // The grain column is twice the luminance, 0 to 510, so lighter pixels read
                // further along the grain row.
                const Rgb gp = grain.Pixel(2 * q, g);
                const int gv = (gp.b + gp.r + gp.g) / 3;
                int v = q - gv + 2 * (t3 - 127);
                if (light && !soften) v = v + q / 2;
                // t4 * q / 64 - t4 is zero at luminance 64, brightening lighter pixels and
                // darkening darker ones.
                v = v + (t4 * q) / 64 - t4;
                const Rgb raw = a.Pixel(x - 1, y);
                int l[3];
                // Rounding down to tens, e.g. 137 to 130, puts the left neighbour's colour in
                // coarse steps.
                for (int ch = 0; ch < 3; ++ch) l[ch] = Channel(raw, ch) / 10 * 10;
                const int m = (l[0] + l[1] + l[2]) / 3;
                for (int ch = 0; ch < 3; ++ch) {
                    const int p = Clamp(v + l[ch]);
                    const int qq = Clamp(v + m);
                    out[ch] = Clamp((t5 * p + (100 - t5) * qq) / 100);
                }
            }
            // Output goes one pixel up and left, so b's last two rows and columns are not written
            // here.
            b.SetPixel(x - 1, y - 1,
                       Rgb{static_cast<uint8_t>(out[0]), static_cast<uint8_t>(out[1]),
                           static_cast<uint8_t>(out[2])});
        }
    }
    return true;
}

void PencilSketchFilter(const Bitmap24& a, Bitmap24& b, EffectContext& context,
                        const Bitmap24& grain) {
    if (!PencilSketchRows(a, b, context, grain)) return;
    const int w = a.Width(), h = a.Height();
    // 3.
    if (context.Finishing.SoftenEdges) {
        for (int y = 1; y <= h - 2; ++y)
            for (int x = 1; x <= w - 2; ++x) {
                const Rgb p = b.Pixel(x, y);
                const int mean = (p.b + p.g + p.r) / 3;
                // Only specks with mean exactly 1 or above 253 are averaged, the centre counted
                // twice over ten; updates are in place, so later pixels read already-softened
                // neighbours.
                if (mean == 1 || mean > 253) {
                    int n[3];
                    for (int ch = 0; ch < 3; ++ch) {
                        int sum = 2 * Channel(p, ch);
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                if (dx != 0 || dy != 0) sum += Channel(b.Pixel(x + dx, y + dy), ch);
                        n[ch] = sum / 10;
                    }
                    b.SetPixel(x, y,
                               Rgb{static_cast<uint8_t>(n[0]), static_cast<uint8_t>(n[1]),
                                   static_cast<uint8_t>(n[2])});
                }
            }
    }
    // 4.
    Sharpen(b);
    EnhanceLocalContrast(b, 25, context.SourceMeanColour, context.Progress);
    // 5.
    if (context.Finishing.Texture) {
        const Bitmap24& t = *context.Finishing.PaperTexture;
        const int s = context.Finishing.TextureStrength;
        // With strength 64 the gain is 5, so a texel of 255 subtracts 127 while 64 is added; the
        // texture tiles by modulo and row 0 and column 0 stay as they are.
        const int gain = (s * 10) / 128;
        for (int y = 1; y <= h - 1; ++y)
            for (int x = 1; x <= w - 1; ++x) {
                const Rgb tp = t.Pixel(x % t.Width(), y % t.Height());
                const Rgb p = b.Pixel(x, y);
                b.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(Clamp(p.r + s - (tp.r * gain) / 10)),
                               static_cast<uint8_t>(Clamp(p.g + s - (tp.g * gain) / 10)),
                               static_cast<uint8_t>(Clamp(p.b + s - (tp.b * gain) / 10))});
            }
    }
}

void TurnedPencilSketch(const Bitmap24& s, Bitmap24& result, EffectContext& context,
                        const Bitmap24& grain) {
    const int w = s.Width(), h = s.Height();
    Bitmap24 a;
    RotateByAngle(s, a, 40, context.Progress);
    Bitmap24 b;
    PencilSketchFilter(a, b, context, grain);
    RotateByAngle(b, a, -40, context.Progress);
    b.SetSize(w, h);
    // The negative offset of half the size difference aligns the centres, e.g. a 1000-wide turned
    // picture over an 800-wide result is drawn at -100.
    Canvas(b).Draw(-((a.Width() - w) / 2), -((a.Height() - h) / 2), a);
    result = b;
}

}  // namespace vm::literal
