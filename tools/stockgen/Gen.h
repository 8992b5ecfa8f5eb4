#pragma once
// Drawing toolkit of the stock-picture generator. Everything here is deterministic:
// integer hashing for randomness, our own sine, cosine and exponential (so a new C
// library cannot move a pixel), and doubles computed without fused multiply-add.
#include <cstdint>
#include <string>
#include <vector>

namespace stockgen {

inline constexpr double kPi = 3.14159265358979323846;

// ---- deterministic math -------------------------------------------------------------
double Sin(double x);
double Cos(double x);
double Exp(double x);
double Log(double x);  // natural logarithm of a positive value
double Pow(double a, double b);
double Sqrt(double x);  // IEEE square root, correctly rounded everywhere
double Atan2(double y, double x);

inline double Clamp(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline double Clamp01(double v) {
    return Clamp(v, 0.0, 1.0);
}
inline double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
double SmoothStep(double e0, double e1, double x);
int FloorInt(double v);
int Wrap(int v, int period);  // v mod period in 0..period-1
double WrapD(double v, double period);

// ---- randomness -----------------------------------------------------------------------
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
inline double HashUnit(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0) {
    return static_cast<double>(Hash(a, b, c, d) >> 8) * (1.0 / 16777216.0);
}

// A small sequential generator (splitmix-style) for placing strokes and blemishes.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next();
    double Unit();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Int(int n);  // 0..n-1
    double Gauss();  // about N(0, 1), sum of uniforms

  private:
    uint64_t state_;
};

// ---- noise ------------------------------------------------------------------------------
// Gradient noise in about [-1, 1] on a lattice of unit cells. With a period > 0 in a
// direction the noise repeats after that many cells, so pictures can be made to tile.
double Noise(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);
// Fractal sum of octaves; frequency doubles each octave, so periods double too.
double Fbm(double x, double y, int octaves, uint32_t seed, int periodX = 0, int periodY = 0,
           double gain = 0.5);
// Distance to the nearest and second nearest feature point (one per cell), in cells.
struct Cells {
    double f1, f2;
    uint32_t id;
};
Cells Worley(double x, double y, uint32_t seed, int periodX = 0, int periodY = 0);

// ---- images -----------------------------------------------------------------------------
// A grey image of doubles in 0..1 (1 = white).
struct Grey {
    int w = 0, h = 0;
    std::vector<float> v;
    Grey() = default;
    Grey(int width, int height, float fill = 1.0f)
        : w(width), h(height), v(static_cast<size_t>(width) * height, fill) {}
    float& At(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
    float At(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
    float& AtWrap(int x, int y) { return At(Wrap(x, w), Wrap(y, h)); }
    double Mean() const;
};

struct Colour {
    double r = 0, g = 0, b = 0;  // 0..1
};
inline Colour Mix(Colour a, Colour b, double t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)};
}
inline Colour Scale(Colour a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Colour Add(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour Rgb8(int r, int g, int b);

struct Rgb {
    int w = 0, h = 0;
    std::vector<float> v;  // r, g, b per pixel
    Rgb() = default;
    Rgb(int width, int height, Colour fill = {1, 1, 1});
    Colour At(int x, int y) const {
        const float* p = &v[(static_cast<size_t>(y) * w + x) * 3];
        return {p[0], p[1], p[2]};
    }
    void Set(int x, int y, Colour c) {
        float* p = &v[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = static_cast<float>(c.r);
        p[1] = static_cast<float>(c.g);
        p[2] = static_cast<float>(c.b);
    }
};

// 8-bit pictures as written to PNG: 1 (grey) or 3 (red, green, blue) channels.
struct Picture {
    int w = 0, h = 0, channels = 1;
    std::vector<uint8_t> px;
    std::vector<uint8_t> alpha;  // empty, or one byte per pixel
};
uint8_t ToByte(double v01);
Picture ToPicture(const Grey& g);
Picture ToPicture(const Rgb& c);

// ---- strokes ----------------------------------------------------------------------------
struct Pt {
    double x, y;
};

// One stroke: a polyline with a half-width and an opacity at every point. Its coverage is
// the largest coverage of the soft discs swept along it, so overlapping parts of one
// stroke do not darken twice.
struct Stroke {
    std::vector<Pt> path;
    std::vector<double> radius;
    std::vector<double> opacity;
};
// Builds a gently curved stroke from a to b with `bend` (pixels of sagitta), tapered ends.
Stroke MakeStroke(Pt a, Pt b, double radius, double bend, double taperIn, double taperOut,
                  double opacity, Rng* wobble = nullptr, double wobbleAmount = 0);
// Coverage 0..1 of the stroke, handed to `put` for every touched pixel (wrapped when
// wrap is set). `put(x, y, coverage)`.
template <class Put>
void RasteriseStroke(const Stroke& s, int w, int h, bool wrap, Put put);

// Multiplies the canvas by 1 - darkness x coverage x grain(x, y).
void DarkenStroke(Grey& g, const Stroke& s, double darkness, const Grey* grain, bool wrap);

// ---- relief ----------------------------------------------------------------------------
// Lambert shading of a height field (heights in pixels) lit from the upper left.
Grey ShadeRelief(const Grey& height, double strength, bool wrap);
// Box blur in both directions, `passes` times, wrapping at the edges when asked.
void BoxBlur(Grey& g, int radius, int passes, bool wrap);

// ---- files ------------------------------------------------------------------------------
void WritePng(const std::string& path, const Picture& p);
Picture ReadPng(const std::string& path);

}  // namespace stockgen

#include "tools/stockgen/GenStroke.inl"
