// The colour and tone routines exactly as defined: working copies, padded working
// pictures and 9 x 9 sums recomputed for every pixel.
#include <algorithm>
#include <cmath>

#include "core/IntMath.h"
#include "tests/core/filters/LiteralFilters.h"

namespace vm::literal {

// Each byte takes the low eight bits of one draw, and std::mt19937 is fully specified by the
// standard, so a seed gives the same picture on every platform.
Bitmap24 RandomImage(int w, int h, uint32_t seed) {
    Bitmap24 img(w, h);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < img.ByteCount(); ++i) img.Data()[i] = static_cast<uint8_t>(rng());
    return img;
}

// One draw per pixel decides whether it starts a new run: one chance in five, and always at x = 0.
// A new run picks each channel independently from four levels; otherwise the pixel copies its left
// neighbour, which gives horizontal runs of equal pixels. The draw is taken even when x is 0,
// because the left operand of || is evaluated first.
Bitmap24 BlockyImage(int w, int h, uint32_t seed) {
    Bitmap24 img(w, h);
    std::mt19937 rng(seed);
    const int levels[4] = {0, 90, 200, 255};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (rng() % 5 == 0 || x == 0) {
                // A braced list evaluates its three draws left to right, so the channels take the
                // draws in the same order on every compiler.
                img.SetPixel(x, y,
                             Rgb{uint8_t(levels[rng() % 4]), uint8_t(levels[rng() % 4]),
                                 uint8_t(levels[rng() % 4])});
            } else {
                img.SetPixel(x, y, img.Pixel(x - 1, y));
            }
        }
    return img;
}

namespace {
// Bytes of a pixel are stored blue, green, red, so c is 0 for blue, 1 for green and 2 for red.
int Channel(const Bitmap24& img, int x, int y, int c) {
    return img.Row(y)[3 * x + c];
}
// Only the low eight bits of v are kept, so callers clamp to 0..255 first.
void SetChannel(Bitmap24& img, int x, int y, int c, int v) {
    img.Row(y)[3 * x + c] = static_cast<uint8_t>(v);
}
// Draws src onto dst with its top-left corner at (ox, oy), clipped.
void DrawAt(Bitmap24& dst, const Bitmap24& src, int ox, int oy) {
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            if (dst.Contains(x + ox, y + oy)) dst.SetPixel(x + ox, y + oy, src.Pixel(x, y));
}
// Maps a byte index to the mean field of the same colour, in the blue, green, red byte order.
int64_t MeanOf(const MeanColour& m, int c) {
    return c == 0 ? m.Blue : (c == 1 ? m.Green : m.Red);
}
// The picture is 18 pixels wider and taller, and the four copies are drawn in this order. Where
// copies overlap the later one wins, so original pixel (x, y) ends up at (x + 9, y + 9). The left
// and top margins hold a shifted copy of the picture. Columns past w + 8 and rows past h + 8 are
// never drawn and keep the bytes the new bitmap started with.
Bitmap24 LocalContrastWorkingImage(const Bitmap24& image) {
    Bitmap24 p(image.Width() + 18, image.Height() + 18);
    DrawAt(p, image, 0, 0);
    DrawAt(p, image, 9, 0);
    DrawAt(p, image, 0, 9);
    DrawAt(p, image, 9, 9);
    return p;
}
// Sums the 81 samples of the 9 x 9 block centred on (x + 9, y + 9), the working position of image
// pixel (x, y), centre included; the most it can reach is 81 x 255 = 20655.
int BlockSum(const Bitmap24& p, int x, int y, int c) {
    int s = 0;
    for (int v = y + 5; v <= y + 13; ++v)
        for (int u = x + 5; u <= x + 13; ++u) s += Channel(p, u, v, c);
    return s;
}
}  // namespace

// A positive p moves each channel p percent of its distance towards 255, a negative one towards 0.
// For example v = 100 with p = 40 gives 100 + 40 * 155 / 100 = 162, and with p = -50 gives 50.
// Past ±100 the clamp matters: p = 250 takes 0 to 637, which is stored as 255.
void ChangeBrightness(Bitmap24& image, int p) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                int v = Channel(image, x, y, c);
                if (p > 0)
                    v = v + p * (255 - v) / 100;
                else
                    v = v + p * v / 100;
                SetChannel(image, x, y, c, Clamp255(v));
            }
}

// Pushes each channel p percent of its distance away from q. Integer division truncates towards
// zero, so q = 127 and p = 45 take 200 to 232 and 100 to 100 - 12 = 88.
void ChangeContrastAround(Bitmap24& image, int q, int p) {
    Bitmap24 copy = image;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = Channel(image, x, y, c);
                SetChannel(copy, x, y, c, Clamp255(v + p * (v - q) / 100));
            }
    image = copy;
}

// Pushes each channel p percent away from the pixel's grey level, the truncated mean of its three
// channels, which is taken before any channel of the pixel changes. For example (200, 100, 60) has
// grey 120, and p = 50 gives red 240, green 90 and blue 30.
void ChangeSaturation(Bitmap24& image, int p) {
    Bitmap24 copy = image;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb px = image.Pixel(x, y);
            const int g = (px.r + px.g + px.b) / 3;
            for (int c = 0; c < 3; ++c) {
                const int v = Channel(image, x, y, c);
                SetChannel(copy, x, y, c, Clamp255(v + p * (v - g) / 100));
            }
        }
    image = copy;
}

// Each channel is compared with k, a blend of the picture mean (weight one) and the truncated mean
// m of its 80 neighbours in the 9 x 9 block (weight two), then pushed a percent away from k.
// Example: centre 150, neighbours averaging 100 and a mean of 70 give k = (70 + 200) / 3 = 90, and
// a = 50 gives 150 + 50 * 60 / 100 = 180. Reads come only from the working picture, so writing
// into image does not disturb later pixels.
void EnhanceLocalContrast(Bitmap24& image, int a, const MeanColour& mean) {
    const Bitmap24 p = LocalContrastWorkingImage(image);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const int64_t centre = Channel(p, x + 9, y + 9, c);
                const int64_t s = BlockSum(p, x, y, c);
                const int64_t m = (s - centre) / 80;
                const int64_t k = (MeanOf(mean, c) + 2 * m) / 3;
                const int64_t v = centre + a * (centre - k) / 100;
                SetChannel(image, x, y, c, static_cast<int>(std::clamp<int64_t>(v, 0, 255)));
            }
}

// A pixel is strong when any channel differs from its neighbour mean by more than half that
// channel's picture mean; a mean of 41 gives a threshold of 20. Strong pixels have all three
// channels pushed a percent away from the neighbour mean, and the others are pulled a percent
// towards it. Half of a negative mean is below zero, so such a mean makes every pixel strong.
void SelectiveContrast(Bitmap24& image, int a, const MeanColour& mean) {
    const Bitmap24 p = LocalContrastWorkingImage(image);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            int centre[3], d[3];
            bool strong = false;
            for (int c = 0; c < 3; ++c) {
                centre[c] = Channel(p, x + 9, y + 9, c);
                const int m = (BlockSum(p, x, y, c) - centre[c]) / 80;
                d[c] = centre[c] - m;
                if (std::abs(d[c]) > MeanOf(mean, c) / 2) strong = true;
            }
            for (int c = 0; c < 3; ++c)
                SetChannel(
                    image, x, y, c,
                    Clamp255(strong ? centre[c] + a * d[c] / 100 : centre[c] - a * d[c] / 100));
        }
}

// Counts every channel over the whole picture first. Each nonzero count is raised to the power x,
// and each value v becomes the truncated (255 / total) * cum[v]. With x = 1 a channel holding 0
// and 255 once each has total 2, so 0 maps to trunc(127.5) = 127 and 255 maps to 255. The float
// steps run in a fixed order (running sum, then 255 / total, then the product), and that order
// decides where truncation lands.
void EqualiseChannels(Bitmap24& image, float x) {
    int h[3][256] = {};
    for (int y = 0; y < image.Height(); ++y)
        for (int i = 0; i < image.Width(); ++i)
            for (int c = 0; c < 3; ++c) ++h[c][Channel(image, i, y, c)];
    for (int c : {2, 1, 0}) {  // red, green, blue
        float w[256], cum[256], total = 0;
        for (int v = 0; v < 256; ++v) {
            w[v] = h[c][v] == 0 ? 0.0f : powf(static_cast<float>(h[c][v]), x);
            total = total + w[v];
        }
        float run = 0;
        for (int v = 0; v < 256; ++v) {
            run = run + w[v];
            cum[v] = run;
        }
        for (int y = 0; y < image.Height(); ++y)
            for (int i = 0; i < image.Width(); ++i) {
                const int v = Channel(image, i, y, c);
                const float scale = 255 / total;
                const float value = scale * cum[v];
                SetChannel(image, i, y, c, static_cast<int>(Trunc(value)));
            }
    }
}

// Only pixels at least two away from every edge are written, so pictures narrower or lower than 5
// are left as they are. The 5 x 5 window skips its centre column and its main diagonal. When
// source and destination are the same picture, the rows above and the pixels to the left have
// already been rewritten and feed into later sums.
void LocalContrast5(const Bitmap24& source, Bitmap24& destination, int a) {
    for (int y = 2; y <= source.Height() - 3; ++y)
        for (int x = 2; x <= source.Width() - 3; ++x) {
            int s[3] = {0, 0, 0};
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    if (dx == 0 || dy == dx) continue;
                    for (int c = 0; c < 3; ++c) s[c] += Channel(source, x + dx, y + dy, c);
                }
            int m[3], v[3];
            for (int c = 0; c < 3; ++c) {
                m[c] = s[c] / 24;
                v[c] = Channel(source, x, y, c);
            }
            // Byte order is blue, green, red; the sum of the three differences is the same.
            const int d = (v[2] - m[2]) + (v[1] - m[1]) + (v[0] - m[0]);
            // t is a third of the absolute summed difference, and each channel moves by t * (v -
            // m) / (256 - a). A difference of 10 in every channel gives t = 10: at a = 0 the pixel
            // is unchanged (100 / 256 = 0), at a = 246 each channel gains 10, and an a above 256
            // makes the divisor negative and reverses the push.
            const int t = std::abs(d) / 3;
            for (int c = 0; c < 3; ++c)
                SetChannel(destination, x, y, c, Clamp255(v[c] + t * (v[c] - m[c]) / (256 - a)));
        }
}

// Lightness, saturation and hue all run from 0 to 240, and each division rounds by adding half the
// divisor before truncating. For pure red (255, 0, 0), L = trunc(61455 / 510) = 120 and S =
// trunc((61200 + 127.5) / 255) = 240. rp is 0 and gp and bp are both 40, so H = bp - gp = 0.
Hls RgbToHls(Rgb c) {
    const double r = c.r, g = c.g, b = c.b;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hls out;
    const double l = std::trunc(((mx + mn) * 240 + 255) / 510);
    out.L = static_cast<uint16_t>(l);
    // Greys get hue 160 and saturation 0. Past this point mx > mn ≥ 0 and mx ≤ 255, so both mx +
    // mn and 510 - mx - mn are above zero and neither saturation division can divide by zero.
    if (mx == mn) {
        out.H = 160;
        out.S = 0;
        return out;
    }
    const double e = mx - mn;
    double s;
    if (l <= 120)
        s = std::trunc((e * 240 + (mx + mn) / 2) / (mx + mn));
    else
        s = std::trunc((e * 240 + (510 - mx - mn) / 2) / (510 - mx - mn));
    const double rp = std::trunc(((mx - r) * 40 + e / 2) / e);
    const double gp = std::trunc(((mx - g) * 40 + e / 2) / e);
    const double bp = std::trunc(((mx - b) * 40 + e / 2) / e);
    double h;
    if (r == mx)
        h = bp - gp;
    else if (g == mx)
        h = 80 + rp - bp;
    else
        h = 160 + gp - rp;
    // Only values outside 0..240 wrap, so a hue of exactly 240 is kept.
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    out.H = static_cast<uint16_t>(std::nearbyint(h));
    out.S = static_cast<uint16_t>(s);
    return out;
}

// Undoes RgbToHls on the same 0..240 scales. q and p bound each channel, and red, green and blue
// read the hue shifted by +80, 0 and -80. Each 40-step sector either ramps between p and q or
// holds one of them. Example: H = 0, L = 120, S = 240 gives q = 240.5 and p = -0.5, and the result
// is red 255, green 0, blue 0.
Rgb HlsToRgb(Hls v) {
    const double h0 = v.H, l = v.L, s = v.S;
    if (v.S == 0) {
        const auto c = static_cast<uint8_t>(std::nearbyint(l * 255 / 240));
        return Rgb{c, c, c};
    }
    double q;
    if (l <= 120)
        q = (l * (s + 240) + 120) / 240;
    else
        q = l + s - (l * s + 120) / 240;
    const double p = 2 * l - q;
    auto channel = [&](double h) {
        if (h < 0) h += 240;
        if (h > 240) h -= 240;
        double value;
        if (h < 40)
            value = p + ((q - p) * h + 20) / 40;
        else if (h < 120)
            value = q;
        else if (h < 160)
            value = p + ((q - p) * (160 - h) + 20) / 40;
        else
            value = p;
        // std::nearbyint follows the current rounding mode, which by default sends halves to the
        // even neighbour, so 240.5 becomes 240.
        value = std::nearbyint(value);
        const double ch = std::nearbyint((value * 255 + 120) / 240);
        // The cap catches cases such as full red, where (240 * 255 + 120) / 240 = 255.5 rounds to
        // 256.
        return static_cast<uint8_t>(std::min(ch, 255.0));
    };
    return Rgb{channel(h0 + 80), channel(h0), channel(h0 - 80)};
}

// Saturation and lightness above 10 grow by a factor that shrinks as they rise, capped at 240. For
// example S = 100 gives 100 * (155 / 7 + 100) / 100 = 122, and L = 200 gives 202. Each output
// pixel depends only on the same source pixel, so source and destination may be one picture.
void BoostColours(const Bitmap24& source, Bitmap24& destination) {
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            Hls v = literal::RgbToHls(source.Pixel(x, y));
            int s = v.S, l = v.L;
            if (s > 10) s = std::min(240, s * ((255 - s) / 7 + 100) / 100);
            if (l > 10) l = std::min(240, l * ((255 - l) / 28 + 100) / 100);
            v.S = static_cast<uint16_t>(s);
            v.L = static_cast<uint16_t>(l);
            destination.SetPixel(x, y, literal::HlsToRgb(v));
        }
}

}  // namespace vm::literal
