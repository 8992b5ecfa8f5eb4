/*
 * Deterministic drawing primitives for the stock-picture generator: trigonometric, exponential and
 * logarithmic functions built from range reduction plus fixed polynomials, integer hashing and a
 * splitmix-style generator, gradient and cellular noise, float image buffers, strokes, relief
 * shading, blurring and PNG input and output through libpng. Noise and strokes fill Grey or Rgb
 * float buffers, ToPicture quantises them to bytes, and WritePng stores the bytes. The noise
 * gradient table is built once, on first use, from the local Cos and Sin. Each Rng carries its own
 * state, so results depend only on seeds and call order.
 */
#include "tools/stockgen/Gen.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace stockgen {

// ---- deterministic math -------------------------------------------------------------------

namespace {
// Pi/2 and ln 2 are each split into a leading double and a small remainder; subtracting k times
// each in turn keeps precision in the reduced argument that one rounded constant would lose.
constexpr double kHalfPiHi = 1.57079632679489655800e+00;
constexpr double kHalfPiLo = 6.12323399573676603587e-17;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;

// Taylor polynomials on |r| <= pi/4, enough terms for full double precision.
double SinPoly(double r) {
    // Horner form of r - r^3/3! + r^5/5! ... up to r^17/17!. Multiplying by -r2 at each step makes
    // the signs alternate, and the final multiply by r supplies the odd powers.
    const double r2 = r * r;
    double s = 1.0 / 355687428096000.0;  // 1/17!
    s = s * -r2 + 1.0 / 1307674368000.0;
    s = s * -r2 + 1.0 / 6227020800.0;
    s = s * -r2 + 1.0 / 39916800.0;
    s = s * -r2 + 1.0 / 362880.0;
    s = s * -r2 + 1.0 / 5040.0;
    s = s * -r2 + 1.0 / 120.0;
    s = s * -r2 + 1.0 / 6.0;
    s = s * -r2 + 1.0;
    return s * r;
}
double CosPoly(double r) {
    const double r2 = r * r;
    double c = 1.0 / 6402373705728000.0;  // 1/18!
    c = c * -r2 + 1.0 / 20922789888000.0;
    c = c * -r2 + 1.0 / 87178291200.0;
    c = c * -r2 + 1.0 / 479001600.0;
    c = c * -r2 + 1.0 / 3628800.0;
    c = c * -r2 + 1.0 / 40320.0;
    c = c * -r2 + 1.0 / 720.0;
    c = c * -r2 + 1.0 / 24.0;
    c = c * -r2 + 0.5;
    c = c * -r2 + 1.0;
    return c;
}
void Reduce(double x, double& r, int& quadrant) {
    // k is x divided by pi/2, rounded to nearest, leaving r within about ±pi/4. k & 3 gives k mod
    // 4 even for negative k. Example: x = 3 gives k = 2, r = 3 - pi = -0.1416 and quadrant 2, so
    // Sin returns -SinPoly(-0.1416) = 0.1411.
    const double k = std::floor(x * (2.0 / kPi) + 0.5);
    r = (x - k * kHalfPiHi) - k * kHalfPiLo;
    quadrant = static_cast<int>(static_cast<long long>(k) & 3);
}
double AtanSmall(double x) {  // |x| <= 0.2
    // Horner form of atan x = x - x^3/3 + x^5/5 ... up to x^25/25, thirteen terms.
    const double x2 = x * x;
    double s = 0;
    for (int n = 25; n >= 1; n -= 2) s = s * -x2 + 1.0 / n;
    // The loop alternates signs from the top term; fix the sign of the leading term.
    return s * x;
}
}  // namespace

double Sin(double x) {
    double r;
    int q;
    Reduce(x, r, q);
    switch (q) {
        case 0:
            return SinPoly(r);
        case 1:
            return CosPoly(r);
        case 2:
            return -SinPoly(r);
        default:
            return -CosPoly(r);
    }
}

double Cos(double x) {
    double r;
    int q;
    Reduce(x, r, q);
    switch (q) {
        case 0:
            return CosPoly(r);
        case 1:
            return -SinPoly(r);
        case 2:
            return -CosPoly(r);
        default:
            return SinPoly(r);
    }
}

double Exp(double x) {
    // Inputs below -700 return 0 and those above 700 are clamped, which keeps 2^k within double
    // range.
    if (x < -700) return 0;
    if (x > 700) x = 700;
    // k is x/ln 2 rounded, r lies within about ±0.35, and the nested loop sums r^n/n! up to n = 16
    // before ldexp scales by 2^k. Example: x = 1 gives k = 1, r = 0.3069, e^r = 1.3591 and a
    // result of 2.718.
    const double k = std::floor(x * (1.0 / 0.69314718055994530942) + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double s = 1.0;
    for (int n = 16; n >= 1; --n) s = 1.0 + s * r / n;
    return std::ldexp(s, static_cast<int>(k));
}

double Log(double x) {
    // Zero, negative and NaN inputs return -1e300 instead of minus infinity.
    if (!(x > 0)) return -1e300;
    int e = 0;
    double m = std::frexp(x, &e);
    // frexp gives m in [0.5, 1); doubling the lower part moves m into [0.707, 1.414), so |f| stays
    // below about 0.17. Example: x = 8 gives m = 0.5 and e = 4, then m = 1, e = 3, f = 0, and the
    // result is 3 ln 2 = 2.079.
    if (m < 0.70710678118654752440) {
        m *= 2;
        --e;
    }
    const double f = (m - 1) / (m + 1), f2 = f * f;
    double s = 0;
    // ln m = 2 atanh f = 2(f + f^3/3 + ...) up to f^31/31, then e ln 2 is added in two parts.
    for (int n = 31; n >= 1; n -= 2) s = s * f2 + 1.0 / n;
    return 2 * f * s + e * kLn2Hi + e * kLn2Lo;
}

double Pow(double a, double b) {
    // Non-positive bases give 0 whatever the exponent, including 0^0.
    return a <= 0 ? 0 : Exp(b * Log(a));
}

double Sqrt(double x) {
    return x <= 0 ? 0 : std::sqrt(x);
}

double Atan2(double y, double x) {
    if (x == 0 && y == 0) return 0;
    const double ax = std::fabs(x), ay = std::fabs(y);
    // atan of the smaller ratio, halved twice: atan t = 2 atan(t / (1 + sqrt(1 + t^2))).
    double t = ay <= ax ? ay / ax : ax / ay;
    t = t / (1 + Sqrt(1 + t * t));
    t = t / (1 + Sqrt(1 + t * t));
    // Since t <= 1, atan t <= pi/4; the two halvings bring t to at most tan(pi/16) = 0.199, inside
    // AtanSmall's range, and the factor 4 undoes them.
    double a = 4 * AtanSmall(t);
    // Folds the first-octant angle back out. Example: y = 1, x = -1 gives t = 1 and a = pi/4; no
    // swap is needed, and negative x gives 3pi/4.
    if (ay > ax) a = kPi / 2 - a;
    if (x < 0) a = kPi - a;
    return y < 0 ? -a : a;
}

double SmoothStep(double e0, double e1, double x) {
    // With e0 > e1 the ramp falls from 1 to 0, which MakeStroke uses for the tail taper. Example:
    // SmoothStep(0, 0.2, 0.1) gives t = 0.5 and returns 0.5.
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

int FloorInt(double v) {
    return static_cast<int>(std::floor(v));
}

int Wrap(int v, int period) {
    // C++ % keeps the sign of v, so negative remainders are shifted up: Wrap(-1, 256) = 255.
    const int m = v % period;
    return m < 0 ? m + period : m;
}

double WrapD(double v, double period) {
    // Floor-based, so negative v also lands in [0, period): WrapD(-0.5, 2) = 1.5.
    return v - std::floor(v / period) * period;
}

// ---- randomness -------------------------------------------------------------------------

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Starts from the FNV offset basis and mixes each word in turn with two multiply-xorshift
    // rounds, so argument order changes the result.
    uint32_t h = 0x811C9DC5u;
    for (uint32_t v : {a, b, c, d}) {
        h ^= v;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        h *= 0x846CA68Bu;
        h ^= h >> 16;
    }
    return h;
}

uint64_t Rng::Next() {
    // The state moves only by the fixed increment; the finaliser scrambles a copy of it.
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Unit() {
    // The top 53 bits times 2^-53 give a value in [0, 1) that is never 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Int(int n) {
    // Uses the top 31 bits modulo n. An n of zero or less returns 0 without advancing the state.
    return n <= 0 ? 0 : static_cast<int>((Next() >> 33) % static_cast<uint64_t>(n));
}

double Rng::Gauss() {
    double s = 0;
    // Six uniforms have mean 3 and variance 0.5, so centring and scaling by sqrt 2 gives unit
    // variance; results stay within ±4.24.
    for (int i = 0; i < 6; ++i) s += Unit();
    return (s - 3.0) * 1.41421356237309504880;
}

// ---- noise ---------------------------------------------------------------------------------

namespace {
struct GradTable {
    double gx[256], gy[256];
    GradTable() {
        for (int i = 0; i < 256; ++i) {
            gx[i] = Cos(2 * kPi * i / 256.0);
            gy[i] = Sin(2 * kPi * i / 256.0);
        }
    }
};
const GradTable& Grads() {
    // Built on the first Noise call and shared by all later calls.
    static const GradTable table;
    return table;
}
double Fade(double t) {
    // 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at 0 and 1, so blends are smooth
    // across cell borders.
    return t * t * t * (t * (t * 6 - 15) + 10);
}
}  // namespace

double Noise(double x, double y, uint32_t seed, int periodX, int periodY) {
    const GradTable& g = Grads();
    const int ix = FloorInt(x), iy = FloorInt(y);
    const double fx = x - ix, fy = y - iy;
    auto corner = [&](int cx, int cy, double dx, double dy) {
        // Corner indices are wrapped before hashing, so with periodX = 4 the corner at x = 4 gets
        // the same gradient as x = 0. The offsets stay unwrapped.
        const int hx = periodX > 0 ? Wrap(cx, periodX) : cx;
        const int hy = periodY > 0 ? Wrap(cy, periodY) : cy;
        // The low 8 bits pick one of 256 gradients. Each corner contributes its gradient dotted
        // with the offset to the sample.
        const uint32_t h = Hash(static_cast<uint32_t>(hx), static_cast<uint32_t>(hy), seed) & 255u;
        return g.gx[h] * dx + g.gy[h] * dy;
    };
    const double n00 = corner(ix, iy, fx, fy);
    const double n10 = corner(ix + 1, iy, fx - 1, fy);
    const double n01 = corner(ix, iy + 1, fx, fy - 1);
    const double n11 = corner(ix + 1, iy + 1, fx - 1, fy - 1);
    const double u = Fade(fx), v = Fade(fy);
    return 1.41421356 * Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

double Fbm(double x, double y, int octaves, uint32_t seed, int periodX, int periodY, double gain) {
    double sum = 0, amp = 1, norm = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        // Octave o samples at frequency 2^o with its own seed. Periods scale with f, so every
        // octave tiles over the same span.
        sum += amp * Noise(x * f, y * f, seed + 7919u * static_cast<uint32_t>(o),
                           periodX > 0 ? periodX * static_cast<int>(f) : 0,
                           periodY > 0 ? periodY * static_cast<int>(f) : 0);
        norm += amp;
        amp *= gain;
        f *= 2;
    }
    // Dividing by the summed amplitudes keeps the range of one octave; gain 0.5 over three octaves
    // gives norm 1.75.
    return sum / norm;
}

Cells Worley(double x, double y, uint32_t seed, int periodX, int periodY) {
    const int ix = FloorInt(x), iy = FloorInt(y);
    Cells r{1e9, 1e9, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            const int hx = periodX > 0 ? Wrap(cx, periodX) : cx;
            const int hy = periodY > 0 ? Wrap(cy, periodY) : cy;
            const uint32_t h = Hash(static_cast<uint32_t>(hx), static_cast<uint32_t>(hy), seed);
            // The feature point sits at a hashed offset in [0, 1) within its cell. Positions use
            // unwrapped indices, so distances stay continuous across a period seam.
            const double px = cx + HashUnit(h, 1), py = cy + HashUnit(h, 2);
            const double d = Sqrt((px - x) * (px - x) + (py - y) * (py - y));
            // A new nearest point pushes the old one into f2; id records the nearest point's hash.
            if (d < r.f1) {
                r.f2 = r.f1;
                r.f1 = d;
                r.id = h;
            } else if (d < r.f2) {
                r.f2 = d;
            }
        }
    return r;
}

// ---- images ----------------------------------------------------------------------------------

double Grey::Mean() const {
    double s = 0;
    for (float f : v) s += f;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

Colour Rgb8(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

Rgb::Rgb(int width, int height, Colour fill)
    : w(width), h(height), v(static_cast<size_t>(width) * height * 3) {
    for (size_t i = 0; i < v.size(); i += 3) {
        v[i] = static_cast<float>(fill.r);
        v[i + 1] = static_cast<float>(fill.g);
        v[i + 2] = static_cast<float>(fill.b);
    }
}

uint8_t ToByte(double v01) {
    // Clamps, then rounds half up: 0.5 gives floor(128.0) = 128.
    const double v = std::floor(Clamp01(v01) * 255.0 + 0.5);
    return static_cast<uint8_t>(v);
}

Picture ToPicture(const Grey& g) {
    Picture p{g.w, g.h, 1, std::vector<uint8_t>(g.v.size()), {}};
    for (size_t i = 0; i < g.v.size(); ++i) p.px[i] = ToByte(g.v[i]);
    return p;
}

Picture ToPicture(const Rgb& c) {
    Picture p{c.w, c.h, 3, std::vector<uint8_t>(c.v.size()), {}};
    for (size_t i = 0; i < c.v.size(); ++i) p.px[i] = ToByte(c.v[i]);
    return p;
}

// ---- strokes ---------------------------------------------------------------------------------

Stroke MakeStroke(Pt a, Pt b, double radius, double bend, double taperIn, double taperOut,
                  double opacity, Rng* wobble, double wobbleAmount) {
    Stroke s;
    const double len = Sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    // Places a point about every 3 pixels, with at least 3 points: a length of 30 gives n = 12 and
    // 13 points.
    const int n = static_cast<int>(len / 3) + 2;
    // A zero-length stroke gets a zero normal, so bend and wobble cannot move its points.
    const double nx = len > 0 ? -(b.y - a.y) / len : 0, ny = len > 0 ? (b.x - a.x) / len : 0;
    double drift = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        // 4t(1-t) peaks at 1 at t = 0.5, so the midpoint sits exactly bend pixels off the chord.
        double off = bend * 4 * t * (1 - t);
        if (wobble) {
            // A damped random walk that draws n + 1 values from wobble, which shifts that Rng's
            // later draws.
            drift += wobble->Gauss() * wobbleAmount;
            drift *= 0.85;
            off += drift;
        }
        s.path.push_back({Lerp(a.x, b.x, t) + nx * off, Lerp(a.y, b.y, t) + ny * off});
        double k = 1;
        // k drops to 0.2 at tapered ends; overlapping tapers multiply. At t = 0 the radius is 0.48
        // of full and the opacity 0.44.
        if (taperIn > 0 && t < taperIn) k = SmoothStep(0, taperIn, t) * 0.8 + 0.2;
        if (taperOut > 0 && t > 1 - taperOut) k *= SmoothStep(1, 1 - taperOut, t) * 0.8 + 0.2;
        s.radius.push_back(radius * (0.35 + 0.65 * k));
        s.opacity.push_back(opacity * (0.3 + 0.7 * k));
    }
    return s;
}

void DarkenStroke(Grey& g, const Stroke& s, double darkness, const Grey* grain, bool wrap) {
    RasteriseStroke(s, g.w, g.h, wrap, [&](int x, int y, double c) {
        // Grain is sampled with wrapping, so a small tile repeats under a larger canvas.
        const double k = grain ? grain->At(Wrap(x, grain->w), Wrap(y, grain->h)) : 1.0;
        // Multiplying makes overlapping strokes compound: two full-coverage strokes of darkness
        // 0.5 leave 0.25.
        g.At(x, y) = static_cast<float>(g.At(x, y) * (1.0 - darkness * c * k));
    });
}

// ---- relief ----------------------------------------------------------------------------------

Grey ShadeRelief(const Grey& height, double strength, bool wrap) {
    Grey out(height.w, height.h);
    const double lx = -0.57735026919, ly = -0.57735026919, lz = 0.57735026919;
    auto H = [&](int x, int y) {
        if (wrap) return static_cast<double>(height.At(Wrap(x, height.w), Wrap(y, height.h)));
        x = x < 0 ? 0 : (x >= height.w ? height.w - 1 : x);
        y = y < 0 ? 0 : (y >= height.h ? height.h - 1 : y);
        return static_cast<double>(height.At(x, y));
    };
    for (int y = 0; y < height.h; ++y)
        for (int x = 0; x < height.w; ++x) {
            const double hx = (H(x + 1, y) - H(x - 1, y)) * 0.5 * strength;
            const double hy = (H(x, y + 1) - H(x, y - 1)) * 0.5 * strength;
            const double len = Sqrt(hx * hx + hy * hy + 1);
            // Lambert term of the normal (-hx, -hy, 1)/len, divided by lz so flat ground gives
            // exactly 1. Slopes facing the light reach about 1.73, and steep back-facing slopes go
            // below 0.
            const double d = (-hx * lx - hy * ly + lz) / len;
            out.At(x, y) = static_cast<float>(d / lz);
        }
    return out;
}

void BoxBlur(Grey& g, int radius, int passes, bool wrap) {
    if (radius <= 0) return;
    std::vector<float> line;
    for (int p = 0; p < passes; ++p) {
        for (int dir = 0; dir < 2; ++dir) {
            const int n = dir == 0 ? g.w : g.h, m = dir == 0 ? g.h : g.w;
            line.resize(n);
            for (int j = 0; j < m; ++j) {
                auto at = [&](int i) -> float& { return dir == 0 ? g.At(i, j) : g.At(j, i); };
                auto get = [&](int i) {
                    if (wrap) return static_cast<double>(at(Wrap(i, n)));
                    i = i < 0 ? 0 : (i >= n ? n - 1 : i);
                    return static_cast<double>(at(i));
                };
                double sum = 0;
                // A running window of 2 radius + 1 samples: each output adds the sample entering
                // and drops the one leaving, so cost does not grow with radius.
                for (int i = -radius; i <= radius; ++i) sum += get(i);
                for (int i = 0; i < n; ++i) {
                    // Results are staged in line because writing in place would feed
                    // already-blurred values into the window.
                    line[i] = static_cast<float>(sum / (2 * radius + 1));
                    sum += get(i + radius + 1) - get(i - radius);
                }
                for (int i = 0; i < n; ++i) at(i) = line[i];
            }
        }
    }
}

// ---- files -------------------------------------------------------------------------------------

void WritePng(const std::string& path, const Picture& p) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on error; the structs and the file are released before throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("libpng failed writing " + path);
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    // Any channel count other than 1 is written as 8-bit RGB, and alpha is not written.
    const int type = p.channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.w), static_cast<png_uint_32>(p.h), 8, type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(p.w) * p.channels;
    for (int y = 0; y < p.h; ++y)
        png_write_row(png, const_cast<png_bytep>(p.px.data() + stride * static_cast<size_t>(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

Picture ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    Picture p;
    p.w = static_cast<int>(image.width);
    p.h = static_cast<int>(image.height);
    p.channels = (image.format & PNG_FORMAT_FLAG_COLOR) ? 3 : 1;
    // Asks libpng to convert to 8-bit grey or RGB with no alpha channel; p.alpha stays empty.
    image.format = p.channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    p.px.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.px.data(), 0, nullptr))
        throw std::runtime_error("cannot decode " + path + ": " + image.message);
    return p;
}

}  // namespace stockgen
