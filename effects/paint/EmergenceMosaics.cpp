/*
 * Builds emergence mosaics. The output starts as a black picture of the source's size. Over a
 * countdown of steps, Mosaic repeatedly picks a seed pixel where the picture still differs from
 * the contrast-boosted source by more than a threshold. It then lays either a random four-cornered
 * polygon in the mean colour of its corners or a triangle shaded between source colours at its
 * vertices. A shape is kept only if it lowers the summed colour difference near the seed. Shapes
 * shrink and the threshold rises as the count falls, and a Mosaic's detail plane, tile, mask, span
 * list and rejection counter are shared by its shape methods. Stop and progress checks are
 * interleaved throughout, and ShadeTriangle exposes the same shading rasterizer.
 */
#include "effects/paint/EmergenceMosaics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Errors.h"

namespace vm {

namespace {

// Run restarts the generator with this, so the draws of a run repeat from one run to the next.
constexpr uint32_t kEmergenceSeed = 1969;
// A seed is looked for at most this many times plus one; one found on the last two
// draws is not used.
constexpr int kSeedTries = 75;
// The shape side used in the opening steps and the starting tile size; shapes wider than 500 are
// laid without the keep test.
constexpr int kLargestShape = 1000;

// |dR| + |dG| + |dB| of two pixels.
inline int Difference(const uint8_t* p, const uint8_t* q) {
    // Ranges from 0 to 765.
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

// Byte address of pixel (x, y), three bytes per pixel; callers keep x and y inside the image.
inline const uint8_t* At(const Bitmap24& image, int x, int y) {
    return image.Row(y) + 3 * static_cast<size_t>(x);
}
inline uint8_t* At(Bitmap24& image, int x, int y) {
    return image.Row(y) + 3 * static_cast<size_t>(x);
}

// The slot values as the mosaics name them, checked against the sliders' ranges.
struct Values {
    // Named in slot order 0 to 4; contrast may reach 100, the others 255.
    int abstraction, iterations, contrast, minRadius, maxRadius;
};

// Throws OverflowError before any drawing when a slot leaves its range. For example, slots 3 and 4
// of 40 and 30 read as minRadius 40 and maxRadius 40.
Values ReadValues(const std::array<int, 5>& slots) {
    static constexpr int kHighest[5] = {255, 255, 100, 255, 255};
    for (size_t i = 0; i < 5; ++i)
        if (slots[i] < 0 || slots[i] > kHighest[i])
            throw OverflowError("Emergence mosaic: slot " + std::to_string(i) + " value " +
                                std::to_string(slots[i]) + " lies outside 0.." +
                                std::to_string(kHighest[i]));
    // The maximum radius is never below the minimum one (the caller moves its slider).
    return Values{slots[0], slots[1], slots[2], slots[3], std::max(slots[4], slots[3])};
}

// How far each pixel stands out from its eight neighbours: the mean over the channels
// of |v - (sum of the neighbours) div 8|; the border keeps 0.
std::vector<uint8_t> DetailPlane(const Bitmap24& s) {
    // Example: a channel of 100 whose eight neighbours are all 80 gives |100 - 640 div 8| = 20;
    // three such channels give 60 div 3 = 20. Pictures under three pixels wide or high keep an
    // all-zero plane.
    const int w = s.Width(), h = s.Height();
    std::vector<uint8_t> detail(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 1; y <= h - 2; ++y) {
        const uint8_t* up = s.Row(y - 1);
        const uint8_t* mid = s.Row(y);
        const uint8_t* down = s.Row(y + 1);
        uint8_t* out = detail.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 1; x <= w - 2; ++x) {
            int dev = 0;
            for (int c = 0; c < 3; ++c) {
                const int i = 3 * x + c;
                const int sum = up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i + 3] +
                                down[i - 3] + down[i] + down[i + 3];
                dev += std::abs(mid[i] - sum / 8);
            }
            out[x] = static_cast<uint8_t>(dev / 3);
        }
    }
    return detail;
}

// The filled part of the four-cornered polygon (even-odd rule at pixel centres, the
// crossing arithmetic of the raster canvas), row by row within width x height.
template <typename SpanFn>
void PolygonSpans(const Point (&c)[4], int width, int height, SpanFn&& span) {
    // Rows are clipped to 0..height-1, so off-picture parts of the polygon cost nothing.
    int minY = c[0].y, maxY = c[0].y;
    for (const Point& p : c) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minY = std::max(minY, 0);
    maxY = std::min(maxY, height - 1);
    for (int j = minY; j <= maxY; ++j) {
        const double py = j + 0.5;
        double xs[4];
        int n = 0;
        for (int k = 0; k < 4; ++k) {
            const Point& a = c[k];
            const Point& b = c[(k + 1) % 4];
            // Horizontal edges cross no pixel-centre row; skipping them also keeps the division
            // below from reaching zero.
            if (a.y == b.y) continue;
            const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            // The half-open test counts a corner shared by two edges once, so each row gets an
            // even number of crossings.
            if (py < lo || py >= hi) continue;
            xs[n++] = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
        }
        for (int a = 1; a < n; ++a)  // at most four crossings: an insertion sort
            for (int b = a; b > 0 && xs[b] < xs[b - 1]; --b) std::swap(xs[b], xs[b - 1]);
        // Crossings pair up as enter and leave. A pixel i is filled when xs[k] <= i + 0.5 < xs[k +
        // 1]; for example, crossings 1.5 and 4.2 fill columns 1 to 3.
        for (int k = 0; k + 1 < n; k += 2) {
            const int from = std::max(static_cast<int>(std::ceil(xs[k] - 0.5)), 0);
            const int to = std::min(static_cast<int>(std::ceil(xs[k + 1] - 0.5)) - 1, width - 1);
            if (from <= to) span(j, from, to);
        }
    }
}

// The one-pixel outline: the lines from each corner to the next and from the last back
// to the first, each without its end point (every corner starts some line).
template <typename PlotFn>
void PolygonOutline(const Point (&c)[4], PlotFn&& plot) {
    // Bresenham steps; two equal corners give an edge that plots nothing.
    for (int k = 0; k < 4; ++k) {
        int x = c[k].x, y = c[k].y;
        const int x1 = c[(k + 1) % 4].x, y1 = c[(k + 1) % 4].y;
        const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
        const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
        int err = dx + dy;
        while (!(x == x1 && y == y1)) {
            plot(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x += sx;
            if (e2 <= dx) err += dx, y += sy;
        }
    }
}

// ---- ShadeTriangle ---------------------------------------------------------------------

struct Side {
    // An edge walker: x and colour on the current row, plus their change per row.
    float x = 0, dx = 0;
    float c[3] = {0, 0, 0}, dc[3] = {0, 0, 0};
    void Advance() {
        x += dx;
        c[0] += dc[0], c[1] += dc[1], c[2] += dc[2];
    }
};

inline uint8_t ChannelByte(float v) {
    // Truncates toward zero, then clamps to a byte.
    return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
}

// One row: columns from Round(left x) (or 0, the colour carried on) to Round(right x) - 1
// (or the last column), the colour built up by one addition per pixel.
template <typename SpanFn>
void ShadeSpan(Bitmap24& target, int y, const Side& left, const Side& right, SpanFn& span) {
    const int wt = target.Width();
    // The colour steps spread over the span width plus one. When the right edge lies exactly one
    // unit left of the left edge, the width would be zero, so it becomes 0.001 to keep the
    // division finite.
    float w = right.x - left.x + 1.0f;
    if (w == 0.0f) w = 0.001f;
    const float step0 = (right.c[0] - left.c[0]) / w;
    const float step1 = (right.c[1] - left.c[1]) / w;
    const float step2 = (right.c[2] - left.c[2]) / w;
    float r = left.c[0], g = left.c[1], b = left.c[2];
    long long start;
    // A left edge off the picture starts at column 0 with its colour moved on by the skipped
    // distance, so the gradient stays aligned.
    if (left.x < 0.0f) {
        start = 0;
        const float skip = -left.x;
        r = r + skip * step0, g = g + skip * step1, b = b + skip * step2;
    } else {
        start = static_cast<long long>(std::nearbyint(left.x));
    }
    // The right end is clipped to the last column; otherwise it ends one column before the rounded
    // right edge.
    const long long end = right.x - 1.0f > static_cast<float>(wt - 1)
                              ? wt - 1
                              : static_cast<long long>(std::nearbyint(right.x)) - 1;
    if (start > end) return;
    uint8_t* p = target.Row(y) + 3 * start;
    for (long long col = start; col <= end; ++col, p += 3) {
        // Stored blue, green, red.
        p[0] = ChannelByte(b);
        p[1] = ChannelByte(g);
        p[2] = ChannelByte(r);
        r += step0, g += step1, b += step2;
    }
    // The callback receives only spans that were actually written, in target coordinates.
    span(y, static_cast<int>(start), static_cast<int>(end));
}

template <typename SpanFn>
void ShadeRows(Bitmap24& target, int first, int last, Side& left, Side& right, SpanFn& span) {
    // Draws rows first..last-1, clipped to the target height; when first is not below that limit,
    // neither side is advanced.
    const int lastRow = std::min(last, target.Height());
    int y = first;
    // Rows above the target only move the boundaries.
    for (; y < lastRow && y < 0; ++y) left.Advance(), right.Advance();
    for (; y < lastRow; ++y) {
        ShadeSpan(target, y, left, right, span);
        left.Advance(), right.Advance();
    }
}

template <typename SpanFn>
void Shade(Bitmap24& target, const ShadedTriangle& triangle, SpanFn&& span) {
    // The vertices are reordered so that v2 is lowest (largest y) and v0 lies above v1. The top
    // half is drawn from v0 down to v1 and the bottom half from v1 to v2; row v2.y itself is never
    // drawn.
    ShadeVertex v0 = triangle[0], v1 = triangle[1], v2 = triangle[2];
    // If v2 is not strictly below both others, it is swapped with whichever of v0 and v1 is lower.
    if (!(std::max(v0.y, v1.y) < v2.y)) {
        if (v0.y < v1.y)
            std::swap(v2, v1);
        else
            std::swap(v2, v0);
    }
    if (v0.y >= v1.y) std::swap(v0, v1);
    float hl = static_cast<float>(v2.y - v0.y), hs = static_cast<float>(v1.y - v0.y);
    // Zero heights become 0.001 so the per-row steps stay finite for flat halves.
    if (hl == 0.0f) hl = 0.001f;
    if (hs == 0.0f) hs = 0.001f;
    // Compares v1.x with the long edge's x at v1's height. For example, v0 (0,0), v1 (10,5) and v2
    // (0,10) give a long-edge x of 0 at height 5, so v1 lies right and the short edge is the right
    // side.
    const bool v1Left = static_cast<float>(v1.x) <=
                        static_cast<float>(v2.x - v0.x) * hs / hl + static_cast<float>(v0.x);
    const float c0[3] = {v0.r, v0.g, v0.b}, c1[3] = {v1.r, v1.g, v1.b}, c2[3] = {v2.r, v2.g, v2.b};
    Side short01, long02;
    short01.x = long02.x = static_cast<float>(v0.x);
    short01.dx = static_cast<float>(v1.x - v0.x) / hs;
    long02.dx = static_cast<float>(v2.x - v0.x) / hl;
    for (int k = 0; k < 3; ++k) {
        short01.c[k] = long02.c[k] = c0[k];
        short01.dc[k] = (c1[k] - c0[k]) / hs;
        long02.dc[k] = (c2[k] - c0[k]) / hl;
    }
    // These references stay bound for both halves, because v1's side does not change.
    Side& left = v1Left ? short01 : long02;
    Side& right = v1Left ? long02 : short01;
    ShadeRows(target, v0.y, v1.y, left, right, span);
    float hb = static_cast<float>(v2.y - v1.y);
    if (hb == 0.0f) hb = 0.001f;
    // Only the short side restarts at v1; the long side continues its walk from where the top half
    // left it.
    short01.x = static_cast<float>(v1.x);
    short01.dx = static_cast<float>(v2.x - v1.x) / hb;
    for (int k = 0; k < 3; ++k) {
        short01.c[k] = c1[k];
        short01.dc[k] = (c2[k] - c1[k]) / hb;
    }
    ShadeRows(target, v1.y, v2.y, left, right, span);
}

// ---- the mosaic ------------------------------------------------------------------------

enum class Shape { Polygon, Triangle };

struct RowSpan {
    // One shaded row, from..to, in tile coordinates.
    int y, from, to;
};

class Mosaic {
  public:
    // ReadValues can throw here, before Run replaces the output. MaxAttempts triples the attempts
    // made per step.
    Mosaic(Bitmap24& s, Bitmap24& d, EffectContext& context, const EmergenceOptions& options,
           Shape shape)
        : s_(s),
          d_(d),
          context_(context),
          progress_(context.Progress),
          state_(context.State()),
          host_(context.HostRef()),
          rng_(context.Rng),
          v_(ReadValues(context.Slots)),
          shape_(shape),
          mult_(options.MaxAttempts ? 3 : 1),
          w_(s.Width()),
          h_(s.Height()) {}

    EmergenceOutcome Run();

  private:
    // Frees the scratch buffers, reports the final progress call and returns the outcome so far;
    // the shapes laid until now stay in the output.
    EmergenceOutcome Stop() {
        tile_ = Bitmap24();
        detail_ = {};
        progress_.ReportProgress(110, 100, 1, 1);
        return outcome_;
    }
    bool FindSeed(int theta, int& x, int& y);
    void Polygon(int p, int x, int y);
    void Triangle(int p, int x, int y);
    // fails_ counts consecutive rejections and returns to 0 at each kept shape.
    void Keep(bool kept) { fails_ = kept ? 0 : fails_ + 1; }
    void ShowProgress(int st, int total);

    Bitmap24& s_;
    Bitmap24& d_;
    EffectContext& context_;
    ProgressSink& progress_;
    RunState& state_;
    Host& host_;
    Random& rng_;
    const Values v_;
    const Shape shape_;
    const int mult_;
    const int w_, h_;
    std::vector<uint8_t> detail_;
    Bitmap24 tile_;
    std::vector<uint8_t> mask_;
    std::vector<RowSpan> spans_;
    int fails_ = 0;
    EmergenceOutcome outcome_;
};

EmergenceOutcome Mosaic::Run() {
    const int base = shape_ == Shape::Polygon ? kPolygonBase : kTriangleBase;
    // The output is replaced by a black picture of the source's size, even when the source is
    // empty.
    d_ = Bitmap24(w_, h_);
    d_.Fill(kBlack);
    rng_.SetSeed(kEmergenceSeed);
    if (w_ == 0 || h_ == 0) return outcome_;  // no pixel to seed a shape at
    detail_ = DetailPlane(s_);
    // The tile is dropped every 300th step and resized by Triangle when its width differs from p.
    tile_ = Bitmap24(kLargestShape, kLargestShape);
    // The source itself is changed: local contrast is boosted by twice slot 2, then brightness is
    // raised by an eighth of it.
    EnhanceLocalContrast(s_, 2 * v_.contrast, context_.SourceMeanColour, progress_);
    ChangeBrightness(s_, v_.contrast / 8);
    // With the preview visible k1 is 0, so each step makes a single attempt. Otherwise it grows
    // with size: 1024 x 768 gives (10 + 9) div 20 + 2 = 2.
    const int k1 = context_.PreviewVisible() ? 0 : ((w_ / 102) + (h_ / 77)) / 20 + 2;
    int per = 0;
    const int total = v_.iterations * 128 + base;
    progress_.ReportProgress(0, total, 1, 1);

    // Counts down from total to 0, which makes total + 1 steps.
    for (int st = total; st >= 0; --st) {
        // Attempts start only in the last 7000 steps. The divisor is at least 40, since iterations
        // is at most 255. Example: iterations 100 gives 815, and per reaches 7000 div 815 = 8 at
        // step 0.
        if (st < 7000) per = (7000 - st) / (1315 - 5 * v_.iterations);
        if (st % 300 == 0) {
            tile_ = Bitmap24();
            progress_.ProcessEvents();
        }
        if (st % 100 == 0) {
            if (st % 500 == 0) progress_.ReportProgress(total - st, total, 1, 1);
            if (progress_.ProcessEventsAndCheckStop()) return Stop();
        }
        // Steps above iterations*128+2000 use the largest shape. The rest shrink with st within
        // 2*minRadius+20 .. 2*maxRadius+20. Example: radii 10 and 30 at st 3000 give min(23 + 40,
        // 80) = 63. A maxRadius above 240 allows sides above 500, which are laid untested.
        const int p = st > v_.iterations * 128 + 2000
                          ? kLargestShape
                          : std::min(st / 128 + 2 * v_.minRadius + 20, 2 * v_.maxRadius + 20);
        // The threshold rises as the count falls. Early it is negative, and any drawn position
        // then qualifies, since differences are never negative.
        const int theta = v_.abstraction - st / 256;
        // Example: mult_ 1, per 8 and k1 2 give 16, so the inner loop makes 17 attempts.
        const int attempts = mult_ * per * k1;
        for (int n = 0; n <= attempts; ++n) {
            int x = 0, y = 0;
            if (!FindSeed(theta, x, y)) {
                if (n % 50 == 0 && progress_.ProcessEventsAndCheckStop()) return Stop();
                continue;
            }
            if (shape_ == Shape::Polygon)
                Polygon(p, x, y);
            else
                Triangle(p, x, y);
            // After kMaxRejections rejections in a row, the shared stop request is raised and the
            // outcome records that the run gave up.
            if (fails_ >= kMaxRejections) {
                state_.StopRequested = true;
                outcome_.GaveUp = true;
            }
            if (n % 50 == 0) {
                if (st % 250 == 0) ShowProgress(st, total);
                if (progress_.ProcessEventsAndCheckStop()) return Stop();
            }
        }
    }
    // A normal end frees the scratch buffers without the final progress report that Stop makes.
    tile_ = Bitmap24();
    detail_ = {};
    return outcome_;
}

// The seed: positions drawn until one misses the source by more than theta (its detail
// counted in). The positions depend on the generator alone, so those still to come are
// fetched from memory while the current one is tested.
bool Mosaic::FindSeed(int theta, int& x, int& y) {
    // Up to kSeedTries + 1 draws are made. Positions are computed kAhead ahead from a copy of the
    // generator state with the same step as the generator, each draw using two steps for x and y.
    constexpr int kMaxDraws = kSeedTries + 1;
    constexpr int kAhead = 6;
    int xs[kMaxDraws], ys[kMaxDraws];
    uint32_t states[kMaxDraws];
    uint32_t ahead = rng_.Seed();
    int drawn = 0;
    auto drawUpTo = [&](int count) {
        count = std::min(count, kMaxDraws);
        for (; drawn < count; ++drawn) {
            ahead = ahead * Random::kMultiplier + 1u;
            const int px = DrawFromState(ahead, w_);
            ahead = ahead * Random::kMultiplier + 1u;
            const int py = DrawFromState(ahead, h_);
            // The state after each pair is kept, so the generator can later be set to just after
            // the last position actually used.
            xs[drawn] = px, ys[drawn] = py, states[drawn] = ahead;
            __builtin_prefetch(At(s_, px, py));
            __builtin_prefetch(At(d_, px, py));
            __builtin_prefetch(detail_.data() + static_cast<size_t>(py) * static_cast<size_t>(w_) +
                               px);
        }
    };
    int tries = 0;
    int e = -100000;
    // A seed must differ from the picture by strictly more than theta, its detail value included.
    while (e <= theta && tries <= kSeedTries) {
        drawUpTo(tries + 1 + kAhead);
        x = xs[tries], y = ys[tries];
        e = Difference(At(s_, x, y), At(d_, x, y)) +
            detail_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
        ++tries;
    }
    // The generator continues from the used draws only; states computed ahead but not used are
    // discarded.
    rng_.SetSeed(states[tries - 1]);
    // tries runs from 1 to 76. A seed found on draw 75 or 76 is reported as failure, as is running
    // out of draws.
    return tries < kSeedTries;
}

void Mosaic::Polygon(int p, int x, int y) {
    const int half = p / 2;
    // Corner 0 is the seed itself. The other three are offset around it by half the side and
    // clamped into the picture.
    const int a1 = rng_.Draw(p), a2 = rng_.Draw(p), a3 = rng_.Draw(p);
    const int b1 = rng_.Draw(p - 7), b2 = rng_.Draw(p), b3 = rng_.Draw(p);
    auto corner = [&](int a, int b) {
        return Point{std::clamp(x + a - half, 0, w_ - 1), std::clamp(y + b - half, 0, h_ - 1)};
    };
    const Point c[4] = {{x, y}, corner(a1, b1), corner(a2, b2), corner(a3, b3)};
    int sum[3] = {0, 0, 0};
    for (const Point& q : c) {
        const uint8_t* v = At(s_, q.x, q.y);
        sum[0] += v[0], sum[1] += v[1], sum[2] += v[2];
    }
    // The mean of the source at the four corners, by integer division per channel.
    const uint8_t k[3] = {static_cast<uint8_t>(sum[0] / 4), static_cast<uint8_t>(sum[1] / 4),
                          static_cast<uint8_t>(sum[2] / 4)};  // blue, green, red
    auto paint = [&](uint8_t* q) { q[0] = k[0], q[1] = k[1], q[2] = k[2]; };

    // Neither the keep test nor Keep runs here, so the rejection count is left unchanged.
    if (p > 500) {  // laid untested
        PolygonSpans(c, w_, h_, [&](int j, int from, int to) {
            uint8_t* q = At(d_, from, j);
            for (int i = from; i <= to; ++i, q += 3) paint(q);
        });
        PolygonOutline(c, [&](int px, int py) { paint(At(d_, px, py)); });
        return;
    }

    // Only the pixels the polygon covers can change the sums over its box (elsewhere the
    // tile holds the picture's own pixels, compared with themselves), and only they change
    // when it is kept. They lie in the corners' bounding box, inside the picture.
    int minX = x, maxX = x, minY = y, maxY = y;
    for (const Point& q : c) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    const int bw = maxX - minX + 1, bh = maxY - minY + 1;
    // The mask marks the polygon's pixels within the bounding box of its corners.
    mask_.assign(static_cast<size_t>(bw) * static_cast<size_t>(bh), 0);
    auto cell = [&](int px, int py) {
        return mask_.data() + static_cast<size_t>(py - minY) * static_cast<size_t>(bw) +
               (px - minX);
    };
    // Passing maxX + 1 and maxY + 1 as the size clips spans to the box's right and bottom edges;
    // the left edge is clipped just below.
    PolygonSpans(c, maxX + 1, maxY + 1, [&](int j, int from, int to) {
        from = std::max(from, minX);
        if (from <= to) std::memset(cell(from, j), 1, static_cast<size_t>(to - from + 1));
    });
    // The outline marks edge pixels the centre test leaves out, matching what the untested branch
    // draws.
    PolygonOutline(c, [&](int px, int py) { *cell(px, py) = 1; });

    // The test window is [x-half, x+half) by [y-half, y+half), clipped to the picture. Only masked
    // pixels inside it are summed.
    const int l = std::max(x - half, 0), t = std::max(y - half, 0);
    const int r = std::min(x + half, w_), b = std::min(y + half, h_);
    const int x0 = std::max(l, minX), x1 = std::min(r - 1, maxX);
    const int y0 = std::max(t, minY), y1 = std::min(b - 1, maxY);
    long long change = 0;
    for (int py = y0; py <= y1; ++py) {
        const uint8_t* m = cell(x0, py);
        const uint8_t* sp = At(s_, x0, py);
        const uint8_t* dp = At(d_, x0, py);
        for (int px = x0; px <= x1; ++px, ++m, sp += 3, dp += 3)
            if (*m) change += Difference(sp, k) - Difference(sp, dp);
    }
    // Kept only when the total difference strictly falls. It is then painted over every masked
    // pixel, including any that lie outside the test window.
    const bool kept = change < 0;
    if (kept)
        for (int py = minY; py <= maxY; ++py) {
            const uint8_t* m = cell(minX, py);
            uint8_t* q = At(d_, minX, py);
            for (int px = minX; px <= maxX; ++px, ++m, q += 3)
                if (*m) paint(q);
        }
    Keep(kept);
}

void Mosaic::Triangle(int p, int x, int y) {
    const int half = p / 2, q = p / 16;
    // Offsets are drawn below p - q and shifted by q - half, so the two other vertices land in the
    // box after clamping.
    const int a1 = rng_.Draw(p - q), a2 = rng_.Draw(p - q);
    const int b1 = rng_.Draw(p - q), b2 = rng_.Draw(p - q);
    auto vertex = [&](int px, int py) {
        const uint8_t* v = At(s_, px, py);
        // Red, green and blue are taken from the source's blue, green, red bytes.
        return ShadeVertex{px, py, static_cast<float>(v[2]), static_cast<float>(v[1]),
                           static_cast<float>(v[0])};
    };
    const ShadedTriangle tri = {
        vertex(x, y),
        vertex(std::clamp(x + q + a1 - half, 0, w_ - 1), std::clamp(y + q + b1 - half, 0, h_ - 1)),
        vertex(std::clamp(x + q + a2 - half, 0, w_ - 1), std::clamp(y + q + b2 - half, 0, h_ - 1))};
    if (p > 500) {  // laid untested
        Shade(d_, tri, [](int, int, int) {});
        return;
    }

    // The triangle is shaded into the tile; only its own pixels can differ from the
    // picture, so only they enter the sums and only they are drawn back.
    const int l = std::max(x - half, 0), t = std::max(y - half, 0);
    const int r = std::min(x + half, w_), b = std::min(y + half, h_);
    if (tile_.Width() != p) tile_.SetSize(p, p);
    ShadedTriangle shifted = tri;
    // Vertices are shifted into tile coordinates relative to the clipped window corner (l, t).
    for (ShadeVertex& v : shifted) v.x -= l, v.y -= t;
    spans_.clear();
    // The tile keeps pixels from earlier triangles; only the recorded spans hold this triangle's
    // shading.
    Shade(tile_, shifted, [&](int row, int from, int to) { spans_.push_back({row, from, to}); });
    long long change = 0;
    for (const RowSpan& sp : spans_) {
        const int py = sp.y + t;
        // Rows and columns beyond the window are left out of the sum.
        if (py >= b) continue;
        const int from = sp.from + l, to = std::min(sp.to + l, r - 1);
        const uint8_t* tp = tile_.Row(sp.y) + 3 * static_cast<size_t>(sp.from);
        const uint8_t* spx = At(s_, from, py);
        const uint8_t* dp = At(d_, from, py);
        for (int px = from; px <= to; ++px, tp += 3, spx += 3, dp += 3)
            change += Difference(spx, tp) - Difference(spx, dp);
    }
    // The fall must exceed p times abstraction div 8. Example: p 64 and abstraction 40 require a
    // change below -320; an abstraction under 8 just requires a fall.
    const bool kept = change < -static_cast<long long>(p) * (v_.abstraction / 8);
    if (kept)
        for (const RowSpan& sp : spans_) {
            const int py = sp.y + t;
            // Copying back is clipped to the picture, not the window, so shaded pixels beyond the
            // window are drawn as well.
            if (py >= h_) continue;
            const int to = std::min(sp.to + l, w_ - 1);
            if (to < sp.from + l) continue;
            std::memcpy(At(d_, sp.from + l, py), tile_.Row(sp.y) + 3 * static_cast<size_t>(sp.from),
                        3 * static_cast<size_t>(to - sp.from - l + 1));
        }
    Keep(kept);
}

// Every 250th step: the progress, and the growing picture in the main window (or now and
// then in the preview).
void Mosaic::ShowProgress(int st, int total) {
    // The progress is reported on every call; the picture is shown only in the cases below.
    progress_.ReportProgress(total - st, total, 1, 1);
    const bool visible = context_.PreviewVisible();
    // When the preview is hidden and no manual brush is active, the growing picture goes into the
    // main result.
    if (!visible && !context_.ManualBrushActive) {
        // The triangles are shown only while the result picture has their size (the
        // result of a run is a copy of the source).
        if (shape_ == Shape::Polygon || (w_ == context_.SourceWidth && h_ == context_.SourceHeight))
            host_.DrawIntoResult(d_);
    } else if (st % 1000 == 0 && !context_.ManualBrushActive && visible) {
        // Only every 1000th step, and only with the preview visible and no manual brush active.
        host_.ShowInPreview(d_);
        if (!state_.Quiet) host_.PreviewProgressLine((total - st) * 200 / total);
    }
}

}  // namespace

// RequireRowWidth runs before the slots are read or the output is replaced.
EmergenceOutcome RandomPolygons(Bitmap24& source, Bitmap24& output, EffectContext& context,
                                const EmergenceOptions& options) {
    RequireRowWidth(source);
    return Mosaic(source, output, context, options, Shape::Polygon).Run();
}

EmergenceOutcome ShadedTriangles(Bitmap24& source, Bitmap24& output, EffectContext& context,
                                 const EmergenceOptions& options) {
    RequireRowWidth(source);
    return Mosaic(source, output, context, options, Shape::Triangle).Run();
}

// Shades rows v0.y to v2.y-1 of the triangle into target, clipped to it, with no spans recorded.
void ShadeTriangle(Bitmap24& target, const ShadedTriangle& triangle) {
    Shade(target, triangle, [](int, int, int) {});
}

}  // namespace vm
