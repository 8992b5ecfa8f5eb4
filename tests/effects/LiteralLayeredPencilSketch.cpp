/*
 * Builds pencil sketch 5 on white in numbered steps. Random short hatch strokes darken by pixel
 * darkness. Edge strokes are laid across the 3-10-3 gradient, and pencil tiles from an atlas are
 * blended in by brightness. A screen-like mix with the source is followed by a second, finer edge
 * pass, then saturation, contrast and optional soften and paper steps. All darkening goes through
 * Darken, which clamps coordinates and channels. Stop requests are checked after each row of the
 * hatch and edge passes.
 */
#include "tests/effects/LiteralLayeredPencilSketch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/sketch/PencilSketch.h"

namespace vm::literal {

namespace {

int Channel(Rgb p, int c) {
    return c == 0 ? p.r : (c == 1 ? p.g : p.b);
}

void SetChannel(Rgb& p, int c, int v) {
    const auto b = static_cast<uint8_t>(v);
    if (c == 0)
        p.r = b;
    else if (c == 1)
        p.g = b;
    else
        p.b = b;
}

// Off-picture stroke points land on the nearest border pixel instead of being dropped; each
// channel floors at 0.
void Darken(Bitmap24& d, int x, int y, int amount) {
    x = std::clamp(x, 0, d.Width() - 1);
    y = std::clamp(y, 0, d.Height() - 1);
    Rgb p = d.Pixel(x, y);
    for (int c = 0; c < 3; ++c) SetChannel(p, c, std::max(0, Channel(p, c) - amount));
    d.SetPixel(x, y, p);
}

int Floor(double v) {
    return static_cast<int>(std::floor(v));
}

// Strength j is f/6 less a random draw and t3/8. The later draws happen only when j is positive,
// so the random sequence depends on pixel darkness. Points fade by 1 each step along both
// directions but never below 1.
void HatchStroke(Bitmap24& d, Random& rng, int x, int y, int f, double theta, int t3) {
    int j = f / 6 - rng.Draw(10) - t3 / 8;
    if (j > 0 && rng.Draw(256 - f / 2) <= 150) {
        const int n = rng.Draw(f / 35) + 1;
        for (int h = 0; h <= n - 1; ++h) {
            j = j - 1;
            if (j <= 0) j = 1;
            Darken(d, x + Floor(std::sin(theta) * h), y + Floor(std::cos(theta) * h), j);
            Darken(d, x - Floor(std::sin(theta) * h), y - Floor(std::cos(theta) * h), j);
        }
    }
}

// Runs every 200 rows: events, a draw into the result unless preview or manual brush is active,
// and progress for this pass.
void AfterRow(Bitmap24& d, EffectContext& context, int y, int h, int pass) {
    if (y % 200 == 0) {
        context.Progress.ProcessEvents();
        if (!context.PreviewVisible() && !context.ManualBrushActive)
            context.HostRef().DrawIntoResult(d);
        context.Progress.ReportProgress(y, h - 1, pass, 3);
    }
}

bool EdgeStrokes(const Bitmap24& c, Bitmap24& d, EffectContext& context, int lengthDiv,
                 int pointDiv, int pass) {
    const int t1 = context.Slots[0], t2 = context.Slots[1];
    const int w = c.Width(), h = c.Height();
    for (int y = 1; y <= h - 2; ++y) {
        for (int x = 1; x <= w - 2; ++x) {
            int gys[3], gxs[3];
            for (int ch = 0; ch < 3; ++ch) {
                auto T = [&](int xx) { return Channel(c.Pixel(xx, y - 1), ch); };
                auto M = [&](int xx) { return Channel(c.Pixel(xx, y), ch); };
                auto U = [&](int xx) { return Channel(c.Pixel(xx, y + 1), ch); };
                // Top minus bottom and left minus right, per channel. The signed maximum over
                // channels is used, then divided by 4.
                gys[ch] = (3 * T(x - 1) + 10 * T(x) + 3 * T(x + 1)) -
                          (3 * U(x - 1) + 10 * U(x) + 3 * U(x + 1));
                gxs[ch] = (3 * T(x - 1) + 10 * M(x - 1) + 3 * U(x - 1)) -
                          (3 * T(x + 1) + 10 * M(x + 1) + 3 * U(x + 1));
            }
            const int Y = std::max({gys[0], gys[1], gys[2]}) / 4;
            const int X = std::max({gxs[0], gxs[1], gxs[2]}) / 4;
            const int l = (std::abs(X) + std::abs(Y)) / lengthDiv;
            // Adding about a quarter turn lays strokes along edges rather than across them.
            const double theta =
                std::atan2(static_cast<double>(Y), static_cast<double>(X)) + 1.5707;
            const Rgb p = c.Pixel(x, y);
            const int f = 255 - (p.r + p.g + p.b) / 3;
            // Only gradients of at least t1 make strokes. Each has l/pointDiv points per side, and
            // K is strongest at the centre, where n - hh is largest.
            if (l >= t1) {
                const int n = l / pointDiv;
                for (int hh = 0; hh <= n; ++hh) {
                    const int K = std::min(255, f / 20 + (n - hh) / 8);
                    int dd = K - (135 - t2) / 8;
                    if (dd < 1) dd = 1;
                    Darken(d, x + Floor(std::cos(theta) * hh), y + Floor(std::sin(theta) * hh), dd);
                    Darken(d, x - Floor(std::cos(theta) * hh), y - Floor(std::sin(theta) * hh), dd);
                }
            }
        }
        AfterRow(d, context, y, h, pass);
        // Returning false lets the caller skip all later steps.
        if (context.State().StopRequested) return false;
    }
    return true;
}

}  // namespace

void PencilSketch5Hatching(const Bitmap24& s, Bitmap24& d, EffectContext& context,
                           const Bitmap24& atlas) {
    const int t5 = context.Slots[2], t3 = context.Slots[3];
    context.Rng.SetSeed(1969);
    // d is only resized when its size differs from the source.
    if (d.Width() != s.Width() || d.Height() != s.Height()) {
        if (d.Empty() || s.Empty())
            d = Bitmap24(s.Width(), s.Height());
        else
            d.SetSize(s.Width(), s.Height());
    }
    // The atlas is read as a 5 x 2 grid of 256 x 205 tiles; only tiles 2 to 7 are sharpened.
    std::vector<Bitmap24> tiles(10);
    for (int k = 0; k < 10; ++k) {
        tiles[k] = Bitmap24(256, 205);
        Canvas(tiles[k]).CopyRect(
            {0, 0, 256, 205}, atlas,
            {256 * (k % 5), 205 * (k / 5), 256 * (k % 5 + 1), 205 * (k / 5 + 1)});
        if (k >= 2 && k <= 7) Sharpen(tiles[k]);
    }
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            Rgb v = d.Pixel(x, y);
            const int w = std::min(255, (v.r + v.g + 2 * v.b) / 3);
            const Rgb sp = s.Pixel(x, y);
            // Brightness is shifted by t3/2 - 120 and lowered for bluish pixels. i picks a tile
            // pair and phi weighs it: t = 100 gives i = 4 and phi = 4, so tile 5 counts 4/24 and
            // tile 4 counts 20/24. Past tile 9 white is used.
            int t = (sp.r + sp.g + sp.b) / 3 + t3 / 2 - 120;
            if (sp.b >= sp.r && sp.b >= sp.g) t = t - ((sp.b - sp.r) + (sp.b - sp.g)) / 3;
            t = std::clamp(t, 0, 255);
            const int i = t / 24;
            const int phi = t - 24 * i;
            const Rgb p0 = i == 10 ? kWhite : tiles[i].Pixel(x % 256, y % 205);
            const Rgb p1 = i + 1 >= 10 ? kWhite : tiles[i + 1].Pixel(x % 256, y % 205);
            for (int ch = 0; ch < 3; ++ch) {
                const int p = (Channel(p1, ch) * phi) / 24 + (Channel(p0, ch) * (24 - phi)) / 24;
                const int vc = Channel(v, ch);
                // w follows d's current lightness, blue counted twice, so lighter areas take more
                // tile texture. u = 2 * t5 then sets how much of that mix replaces the pixel, out
                // of 255.
                const int m = (vc * (255 - w) + p * w) / 255;
                const int u = 2 * t5;
                SetChannel(v, ch, (vc * (255 - u) + m * u) / 255);
            }
            d.SetPixel(x, y, v);
        }
}

void PencilSketch5(const Bitmap24& s, Bitmap24& d, EffectContext& context) {
    const int t3 = context.Slots[3], t4 = context.Slots[4];
    const int w = s.Width(), h = s.Height();
    // 1.
    Bitmap24 c = s;
    d = Bitmap24(w, h);
    d.Fill(kWhite);
    context.Progress.ReportProgress(0, h - 1, 1, 3);
    // 2.
    Random& rng = context.Rng;
    for (int y = 0; y <= h - 1; ++y) {
        for (int x = 0; x <= w - 1; ++x) {
            const Rgb p = c.Pixel(x, y);
            const int f = 255 - (p.r + p.g + p.b) / 3;
            const int o = rng.Draw(100);
            // The stroke angle is -(o + 700)/1000 radians. Some strokes turn by 1.8, and the
            // second stroke sometimes uses a fixed -0.65.
            double theta = -static_cast<double>(o + 700) / 1000;
            if (rng.Draw(f / 20 + 100) >= 95) theta = theta + 1.8;
            HatchStroke(d, rng, x, y, f, theta, t3);
            if (rng.Draw(f / 20 + 100) >= 99) theta = -0.65;
            HatchStroke(d, rng, x, y, f, theta, t3);
        }
        if (y % 200 == 0) {
            context.Progress.ProcessEvents();
            if (!context.PreviewVisible() && !context.ManualBrushActive)
                context.HostRef().DrawIntoResult(d);
        }
        context.Progress.ReportProgress(y, h - 1, 1, 3);
        if (context.State().StopRequested) return;
    }
    // 3.
    if (!EdgeStrokes(c, d, context, 5, 12, 2)) return;
    // 4.
    context.HostRef().RepaintResult();
    PencilSketch5Hatching(s, d, context,
                          StockPictures::Shared().Get(StockPicture::RepositoryPencilImageList));
    // 5.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb cp = c.Pixel(x, y);
            Rgb v = d.Pixel(x, y);
            for (int ch = 0; ch < 3; ++ch) {
                const int cc = Channel(cp, ch), vv = Channel(v, ch);
                // A screen-like mix, 255 - (255 - cc)(255 - vv)/256, weighed against the current
                // pixel by t4 out of 255.
                SetChannel(v, ch,
                           (vv * (255 - t4) + (255 - ((255 - cc) * (255 - vv)) / 256) * t4) / 255);
            }
            d.SetPixel(x, y, v);
        }
    // 6.
    if (!EdgeStrokes(c, d, context, 8, 14, 3)) return;
    // 7.
    if (t4 > 50) ChangeSaturation(d, t4 / 2, context.Progress);
    // The same bitmap is passed as both source and target.
    LocalContrast5(d, d, 15);
    if (t4 > 50) EqualiseChannels(d, 0.2f);
    // 8.
    if (context.Finishing.SoftenEdges) SoftenImage(d);
    // 9.
    if (context.Finishing.Texture) {
        // TextureStrength 64 maps to 128, 128 to 200, and any other value to 400. g = 10 *
        // strength / 128, so with 200 each channel gains 200 and loses 1.5 times the paper value.
        const int item = context.Finishing.TextureStrength == 64
                             ? 0
                             : (context.Finishing.TextureStrength == 128 ? 1 : 2);
        const int strength = item == 0 ? 128 : (item == 1 ? 200 : 400);
        const int g = (10 * strength) / 128;
        // PaperTexture must be set whenever Texture is on. Row 0 and column 0 are left untextured.
        const Bitmap24& paper = *context.Finishing.PaperTexture;
        for (int y = 1; y <= h - 1; ++y)
            for (int x = 1; x <= w - 1; ++x) {
                Rgb v = d.Pixel(x, y);
                const Rgb tp = paper.Pixel(x % paper.Width(), y % paper.Height());
                for (int ch = 0; ch < 3; ++ch)
                    SetChannel(
                        v, ch,
                        std::clamp(Channel(v, ch) + strength - (Channel(tp, ch) * g) / 10, 0, 255));
                d.SetPixel(x, y, v);
            }
    }
    // 10.
    context.Progress.ReportProgress(101, 100, 3, 3);
}

}  // namespace vm::literal
