/*
 * Two paint filters and a brush loader share this file, each running on the context's generator,
 * which it reseeds with a fixed value so that equal inputs give equal pictures. Painting9 whitens
 * the output, then grows many blobs: a seed pixel is chosen, 150 rays reach outward until a
 * colour-difference budget is spent, the outline is filled in the seed colour with a watercolour
 * grain, and the result is blended in with random per-pixel weights; then a cached HLS lightening
 * and an optional edge darkening run over the whole picture. Painting10 resaturates the source,
 * loads a scaled brush and, level by level from about 1800 downwards, stamps strokes oriented by
 * the local Scharr gradient. Both filters check their limits before running.
 */
#include "effects/paint/PaintShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

// Run reseeds the context generator with these, so repeated runs on the same picture and slots
// paint the same result.
constexpr uint32_t kPainting9Seed = 1969;
constexpr uint32_t kPainting10Seed = 69006;

// Painting9 fills its output with white first, so a white output pixel counts as not yet painted
// when looking for a seed.
inline bool IsWhite(const uint8_t* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// |dR| + |dG| + |dB| of two pixels stored blue, green, red.
inline int ColourDifference(const uint8_t* p, const uint8_t* q) {
    // Ranges from 0 for equal pixels to 765 for black against white.
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

// Tells the preview or the main window how far the painting has got, as the two
// paintings do at their checkpoints.
void ShowProgressPicture(EffectContext& context, const Bitmap24& picture) {
    // Nothing is shown while the manual brush is active; otherwise the visible preview wins, then
    // the busy result, then a plain repaint.
    if (context.ManualBrushActive) return;
    Host& host = context.HostRef();
    if (host.PreviewVisible())
        host.ShowInPreview(picture);
    else if (context.State().Busy)
        host.DrawIntoResult(picture);  // which repaints the result
    else
        host.RepaintResult();
}

// The start of both paintings in the preview picture: a white area when the
// drawing-parameters window is visible.
void ClearPreview(EffectContext& context) {
    Host& host = context.HostRef();
    // With the preview hidden nothing is shown; ProcessEvents lets the host display the picture
    // before the long painting loop starts.
    if (!host.PreviewVisible()) return;
    host.ShowInPreview(Bitmap24(2, 2));
    host.ProcessEvents();
}

// ---- Painting 9 ------------------------------------------------------------------------

constexpr int kRays = 150;

// Floor(r x cos q) with the product in single precision.
inline int RayOffset(int r, float f) {
    // Floor rounds negative products downwards, e.g. r = 3 and f = -0.5 give -1.5 and so -2, not
    // -1.
    return static_cast<int>(std::floor(static_cast<float>(r) * f));
}

// The offsets (Floor(r x cos q), Floor(r x sin q)) of every ray for r = 0 .. the
// longest ray a picture allows (a ray ends where it leaves the picture, and the
// smoothed lengths never exceed the longest ray): the same for every blob.
class RayOffsets {
  public:
    RayOffsets(int w, int h) {
        // The limit is the whole diagonal plus 3, e.g. 100 x 100 gives 141 + 3 = 144, so the table
        // holds 150 x 145 points.
        limit_ =
            static_cast<int>(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h)) +
            3;
        offsets_.resize(static_cast<size_t>(kRays) * static_cast<size_t>(limit_ + 1));
        for (int q = 0; q < kRays; ++q) {
            // 150 steps of 0.0419 radians span 6.285 radians, slightly more than a full turn.
            const float c = static_cast<float>(std::cos(q * 0.0419));
            const float sn = static_cast<float>(std::sin(q * 0.0419));
            Point* row = &offsets_[static_cast<size_t>(q) * static_cast<size_t>(limit_ + 1)];
            for (int r = 0; r <= limit_; ++r) row[r] = {RayOffset(r, c), RayOffset(r, sn)};
        }
    }
    // The offsets of ray q, indexed by r.
    const Point* Ray(int q) const {
        // Valid r runs from 0 to Limit(); entry 0 is the seed itself.
        return &offsets_[static_cast<size_t>(q) * static_cast<size_t>(limit_ + 1)];
    }
    int Limit() const { return limit_; }

  private:
    int limit_ = 0;
    std::vector<Point> offsets_;
};

// The filled polygon of the canvas (even-odd rule, pixel centres, the same crossing
// arithmetic edge by edge), with the edges sorted by their first row so that each row
// looks only at the edges that cross it.
void FillPolygon(Bitmap24& image, const std::array<Point, kRays>& points, const uint8_t colour[3]) {
    struct Edge {
        Point a, b;
        int first, last;  // rows crossed
    };
    std::array<Edge, kRays> edges;
    int count = 0;
    int minY = points[0].y, maxY = points[0].y;
    for (int k = 0; k < kRays; ++k) {
        const Point& a = points[static_cast<size_t>(k)];
        const Point& b = points[static_cast<size_t>((k + 1) % kRays)];
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y);
        // Horizontal edges give no crossings at pixel centres and are left out; their vertices
        // still widen the row range.
        if (a.y == b.y) continue;
        // Rows are half-open: an edge covers rows where its lower end is at or above the centre j
        // + 0.5 and its upper end below it, so a vertex shared by two edges is crossed once.
        edges[static_cast<size_t>(count++)] = {a, b, std::min(a.y, b.y), std::max(a.y, b.y) - 1};
    }
    std::sort(edges.begin(), edges.begin() + count,
              [](const Edge& p, const Edge& q) { return p.first < q.first; });
    // Rows outside the image are never scanned.
    minY = std::max(minY, 0);
    maxY = std::min(maxY, image.Height() - 1);
    std::array<const Edge*, kRays> active;
    int activeCount = 0, next = 0;
    std::array<double, kRays> xs;
    const int w = image.Width();
    for (int j = minY; j <= maxY; ++j) {
        // Edges sorted by first row join the active list once the scan reaches that row.
        while (next < count && edges[static_cast<size_t>(next)].first <= j)
            active[static_cast<size_t>(activeCount++)] = &edges[static_cast<size_t>(next++)];
        int n = 0;
        for (int k = 0; k < activeCount;) {
            const Edge& e = *active[static_cast<size_t>(k)];
            // An expired edge is replaced by the last active one and k is not advanced, so the
            // moved edge is still examined in this row.
            if (e.last < j) {
                active[static_cast<size_t>(k)] = active[static_cast<size_t>(--activeCount)];
                continue;
            }
            ++k;
            const double py = j + 0.5;
            // The crossing at the pixel centre row, e.g. edge (0,0)-(10,10) at j = 4 gives x =
            // 4.5.
            xs[static_cast<size_t>(n++)] = e.a.x + (py - e.a.y) * (e.b.x - e.a.x) / (e.b.y - e.a.y);
        }
        std::sort(xs.begin(), xs.begin() + n);
        uint8_t* row = image.Row(j);
        // Sorted crossings pair up into inside spans by the even-odd rule.
        for (int k = 0; k + 1 < n; k += 2) {
            // A pixel is inside when its centre i + 0.5 lies between the crossings, e.g. crossings
            // 2.3 and 5.7 fill pixels 2 to 5.
            const int from =
                std::max(static_cast<int>(std::ceil(xs[static_cast<size_t>(k)] - 0.5)), 0);
            const int to = std::min(
                static_cast<int>(std::ceil(xs[static_cast<size_t>(k + 1)] - 0.5)) - 1, w - 1);
            for (int i = from; i <= to; ++i) std::memcpy(row + 3 * i, colour, 3);
        }
    }
}

// The colours of the lightening pass, remembered: a painting repeats its colours.
class LightenCache {
  public:
    // For example s4 = 100 gives a lift of 20 on every channel and a divisor of 2482.
    explicit LightenCache(int s4) : s4_(s4), lift_(s4 / 5), divisor_((255 - s4) * 16 + 2) {
        // A key has only 24 bits, so kEmpty can never match and empty slots always miss.
        keys_.fill(kEmpty);
    }
    void Apply(uint8_t* p) {
        const uint32_t key = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
        // Multiplicative hash: the top 16 bits of the product pick one of 65536 slots.
        const size_t slot = (key * 2654435761u) >> (32 - kBits);
        // A colliding colour simply overwrites the slot, so the cache only saves work and never
        // changes a result.
        if (keys_[slot] != key) {
            keys_[slot] = key;
            // Compute takes red, green, blue, while pixels are stored blue, green, red.
            values_[slot] = Compute(Rgb{p[2], p[1], p[0]});
        }
        const Rgb c = values_[slot];
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }

  private:
    static constexpr int kBits = 16;
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    Rgb Compute(Rgb in) const {
        Hls hls = RgbToHls(in);
        if (s4_ > 0) {
            // L rises more for light, greyish colours, e.g. L = 180, S = 40 and s4 = 100 give (17
            // + 400) x 255 / 2482 = 42, so L becomes 222; 240 is the cap.
            int d = ((hls.L - 128) / 3 + (240 - hls.S) * 2) * 255 / divisor_;
            if (d < 0) d = 0;
            hls.L = static_cast<uint16_t>(std::min(hls.L + d, 240));
        }
        const Rgb c = HlsToRgb(hls);
        return Rgb{static_cast<uint8_t>(std::min(c.r + lift_, 255)),
                   static_cast<uint8_t>(std::min(c.g + lift_, 255)),
                   static_cast<uint8_t>(std::min(c.b + lift_, 255))};
    }
    const int s4_, lift_, divisor_;
    std::array<uint32_t, size_t{1} << kBits> keys_;
    std::array<Rgb, size_t{1} << kBits> values_;
};

// The generator's jumps over 0 .. n draws, so that a blob's blend can skip the draws of
// the pixels it leaves as they are.
class JumpTable {
  public:
    // Entry n advances the generator by n draws; each new entry composes the previous one with a
    // single step, and the table only grows.
    void Reserve(int n) {
        if (static_cast<int>(jumps_.size()) > n) return;
        if (jumps_.empty()) jumps_.push_back(LcgJump{});
        while (static_cast<int>(jumps_.size()) <= n)
            jumps_.push_back(jumps_.back().Then({Random::kMultiplier, 1u}));
    }
    const LcgJump& operator[](int n) const { return jumps_[static_cast<size_t>(n)]; }

  private:
    std::vector<LcgJump> jumps_;
};

class Painting9 {
  public:
    // rr_ scales each ray step's cost, from 13 for slot 1 at 0 down to 1 at 255, so a higher slot
    // 1 gives longer rays; precision_ sets the seed threshold.
    Painting9(const Bitmap24& source, Bitmap24& output, EffectContext& context)
        : s_(source),
          d_(output),
          context_(context),
          textures_(*context.Textures),
          w_(source.Width()),
          h_(source.Height()),
          s0_(context.Slots[0]),
          rr_((255 - context.Slots[1]) / 20 + 1),
          precision_(105 - context.Slots[2]),
          s3_(context.Slots[3]),
          s4_(context.Slots[4]),
          rays_(source.Width(), source.Height()) {}

    void Run();

  private:
    bool Blob(int k);  // false when the user stopped
    void Lighten();
    void Edges(const Bitmap24& e);

    const uint8_t* S(int x, int y) const { return s_.Row(y) + 3 * static_cast<size_t>(x); }
    uint8_t* D(int x, int y) { return d_.Row(y) + 3 * static_cast<size_t>(x); }

    const Bitmap24& s_;
    Bitmap24& d_;
    EffectContext& context_;
    const PaintTextures& textures_;
    const int w_, h_;
    const int s0_, rr_, precision_, s3_, s4_;
    Bitmap24 t_;  // the blob's bounding box of T
    const RayOffsets rays_;
    std::array<Point, kRays> outline_{};
    JumpTable jumps_;
};

void Painting9::Run() {
    Random& rng = context_.Rng;
    ProgressSink& progress = context_.Progress;
    // The whitened output is what later seed searches test for unpainted pixels.
    d_.Fill(kWhite);
    ClearPreview(context_);
    rng.SetSeed(kPainting9Seed);
    progress.ReportProgress(0, 100, 1, 2);
    Bitmap24 e(w_, h_);
    // Without edge strokes s3_ is 0, and Edges then leaves every pixel as it is, since the edge
    // term is weighted by s3_.
    if (s3_ > 0) DrawEdgeStrokes(s_, e, 50 - s3_ / 8, 15, 210, context_);
    progress.ProcessEvents();
    // One blob per 40000 pixels, kept between 1 and 100, and the loop below runs one more, e.g.
    // 640 x 480 gives 7 and so 8 blobs per round.
    const int blobs = static_cast<int>(std::clamp<int64_t>(int64_t{w_} * h_ / 40000, 1, 100));
    // A column of a blob's box has at most h_ pixels, so no jump exceeds h_ draws.
    jumps_.Reserve(h_);

    for (int k = 0; k <= s0_ * 75; ++k)
        for (int b = 0; b <= blobs; ++b) {
            // A stop ends the painting at once, without lightening or edges, keeping the blobs
            // drawn so far.
            if (!Blob(k)) {
                progress.ReportProgress(101, 100, 2, 2);
                return;
            }
        }
    // Frees the blob buffer before the whole-picture passes.
    t_ = Bitmap24();
    Lighten();
    Edges(e);
    progress.ReportProgress(101, 100, 2, 2);
    context_.HostRef().RepaintResult();
}

bool Painting9::Blob(int k) {
    Random& rng = context_.Rng;
    ProgressSink& progress = context_.Progress;

    // 1. The seed.
    const int theta = rng.Draw(precision_ * 6) + precision_ * 2;
    int e = 0, tries = 0, x = 0, y = 0;
    bool taken = false;
    // In the first s0_ x 12 rounds a position may be redrawn up to four times to land on an
    // unpainted pixel.
    const bool redraw = k < s0_ * 12;
    for (;;) {
        x = rng.Draw(w_ - 1);
        y = rng.Draw(h_ - 1);
        for (int n = 0; redraw && n < 4 && !IsWhite(D(x, y)); ++n) {
            x = rng.Draw(w_ - 1);
            y = rng.Draw(h_ - 1);
        }
        const uint8_t* c = S(x, y);
        const uint8_t* dp = D(x, y);
        e = ColourDifference(dp, c);
        // A white output pixel is taken unless the source there is nearly white (sum 700 or more);
        // otherwise a painted pixel must differ by more than theta.
        if (IsWhite(dp) && c[0] + c[1] + c[2] < 700) {
            taken = true;
            break;
        }
        // The tenth candidate can only be taken by the white rule; after it no blob is drawn,
        // though the blend's base draw still happens.
        if (++tries == 10) break;
        if (e > theta) {
            taken = true;
            break;
        }
    }

    if (taken) {
        const uint8_t* cp = S(x, y);
        const uint8_t c[3] = {cp[0], cp[1], cp[2]};
        // 3. The rays.
        const int budget0 = (185000 - 2 * k) / 100;
        int minX = w_, minY = h_, maxX = 0, maxY = 0;
        int prev = 0;
        for (int q = 0; q < kRays; ++q) {
            const Point* ray = rays_.Ray(q);
            int r = 1;
            int64_t budget = budget0;
            // Each step costs the source's difference from the seed colour minus a nineteenth of
            // the output's; large differences cost double or quadruple, and a negative cost
            // lengthens the ray.
            while (budget > 0) {
                const int px = ray[r].x + x, py = ray[r].y + y;
                if (px < 0 || py < 0 || px >= w_ || py >= h_) break;
                minX = std::min(minX, px);
                minY = std::min(minY, py);
                maxX = std::max(maxX, px);
                maxY = std::max(maxY, py);
                int cost = ColourDifference(S(px, py), c) - ColourDifference(D(px, py), c) / 19;
                if (cost > 300)
                    cost *= 4;
                else if (cost > 120)
                    cost *= 2;
                budget -= int64_t{cost} * rr_;
                ++r;
            }
            // Each ray after the first is smoothed towards the previous length, 4 to 7, e.g. r =
            // 30 and prev = 19 give 23, then shortened by a few random percent.
            if (prev > 0) r = (4 * r + 7 * prev) / 11;
            r = r * (100 - rng.Draw(6)) / 100;
            prev = r;
            outline_[static_cast<size_t>(q)] = {ray[r].x + x, ray[r].y + y};
        }

        // The box is empty only when no ray reached a pixel inside the picture; then nothing is
        // filled or blended.
        if (minX <= maxX) {
            // 4. The fill, on the bounding box of T: D's pixels, the polygon in the seed's
            // colour, the grain on every pixel of exactly that colour.
            const int bw = maxX - minX + 1, bh = maxY - minY + 1;
            // T starts as a copy of the output, so pixels outside the polygon equal D and are
            // skipped by the blend.
            t_ = Bitmap24(bw, bh);
            for (int py = 0; py < bh; ++py)
                std::memcpy(t_.Row(py), D(minX, minY + py), 3 * static_cast<size_t>(bw));
            std::array<Point, kRays> local;
            for (int q = 0; q < kRays; ++q)
                local[static_cast<size_t>(q)] = {outline_[static_cast<size_t>(q)].x - minX,
                                                 outline_[static_cast<size_t>(q)].y - minY};
            FillPolygon(t_, local, c);
            // The one-pixel outline in the same colour, as the canvas draws it.
            Canvas canvas(t_);
            canvas.PenColor = Rgb{c[2], c[1], c[0]};
            canvas.MoveTo(local[0].x, local[0].y);
            for (int q = 1; q < kRays; ++q)
                canvas.LineTo(local[static_cast<size_t>(q)].x, local[static_cast<size_t>(q)].y);
            canvas.LineTo(local[0].x, local[0].y);
            // Blobs whose box spans sum to 20 or less get no grain.
            if (maxX - minX + maxY - minY > 19) {
                const int mean = textures_.WatercolourMean;
                for (int py = 0; py < bh; ++py) {
                    uint8_t* row = t_.Row(py);
                    // The texture repeats every 1023 x 767 pixels; the seed's red value shifts the
                    // column, so different colours sample different parts.
                    const int ty = (minY + py) % 767;
                    for (int px = 0; px < bw; ++px) {
                        uint8_t* p = row + 3 * px;
                        if (p[0] != c[0] || p[1] != c[1] || p[2] != c[2]) continue;
                        const int t = textures_.WatercolourAt((minX + px + c[2]) % 1023, ty);
                        // The grain is the texture's deviation from its mean scaled by 64/255,
                        // e.g. mean 128 and t = 200 give -18 on every channel.
                        const int g = (mean - t) * 64 / 255;
                        for (int ch = 0; ch < 3; ++ch)
                            p[ch] = static_cast<uint8_t>(Clamp255(g + c[ch]));
                    }
                }
            }
        }
        // 5. The blend, columns outer, one draw per pixel of the box; pixels where T
        // and D agree keep their colour, so only their draws are counted.
        const int base = rng.Draw(30 - 30 * e / 765) + 5;
        if (minX <= maxX) {
            const int bw = maxX - minX + 1, bh = maxY - minY + 1;
            // The state is advanced on a local copy, jumping over the draws of unchanged pixels,
            // so the sequence matches one draw per box pixel taken column by column.
            uint32_t state = rng.Seed();
            for (int px = 0; px < bw; ++px) {
                const int64_t dx = minX + px - x;
                int skipped = 0;
                for (int py = 0; py < bh; ++py) {
                    uint8_t* dp = D(minX + px, minY + py);
                    const uint8_t* tp = t_.Row(py) + 3 * px;
                    if (dp[0] == tp[0] && dp[1] == tp[1] && dp[2] == tp[2]) {
                        ++skipped;
                        continue;
                    }
                    // Advances past the skipped pixels' draws and one more for this pixel, which
                    // DrawFromState reads from the new state.
                    state = jumps_[skipped + 1](state);
                    skipped = 0;
                    const int64_t dy = minY + py - y;
                    const int dist = static_cast<int>(
                        std::floor(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
                    // a is the output's share in percent, capped at 90 so the blob always adds at
                    // least 10%, e.g. dist 120, base 20 and a draw of 3 keep 43% of the output.
                    const int a = std::clamp(dist / 6 + base + DrawFromState(state, 5), 0, 90);
                    for (int ch = 0; ch < 3; ++ch)
                        dp[ch] = static_cast<uint8_t>((dp[ch] * a + tp[ch] * (100 - a)) / 100);
                }
                // Accounts for the draws of the column's trailing unchanged pixels.
                state = jumps_[skipped](state);
            }
            // Writes the advanced state back so later draws continue from it.
            rng.SetSeed(state);
        }
    }

    // 6. Progress and the picture so far; 7. the stop.
    if (k % 25 == 0) {
        // k only reaches s0_ x 75, so this progress part stops at three quarters.
        progress.ReportProgress(k, s0_ * 100, 2, 2);
        progress.ProcessEvents();
        if (k % 50 == 0) ShowProgressPicture(context_, d_);
    }
    return !progress.StopRequested();
}

void Painting9::Lighten() {
    // The two tables hold 65536 entries each, several hundred kilobytes, so the cache lives on the
    // heap.
    auto cache = std::make_unique<LightenCache>(s4_);
    for (int y = 0; y < h_; ++y) {
        uint8_t* p = d_.Row(y);
        for (int x = 0; x < w_; ++x, p += 3) cache->Apply(p);
    }
}

void Painting9::Edges(const Bitmap24& e) {
    // The last row and column stay as they are.
    for (int y = 0; y + 1 < h_; ++y) {
        uint8_t* p = d_.Row(y);
        const uint8_t* q = e.Row(y);
        for (int x = 0; x + 1 < w_; ++x, p += 3, q += 3) {
            // Each edge channel counts as at least 20, so a black edge line scales a pixel to
            // about 20/255 rather than to 0.
            const int g =
                (std::max<int>(q[0], 20) + std::max<int>(q[1], 20) + std::max<int>(q[2], 20)) / 3;
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<uint8_t>(((p[ch] * g / 255) * s3_ + p[ch] * (255 - s3_)) / 255);
        }
    }
}

// ---- Painting 10 -----------------------------------------------------------------------

constexpr int kFirstLevel = 1800;
constexpr int kHighLevel = 1700;

class Painting10 {
  public:
    // m0_ is the lowest level, sw_ scales the brush alpha from 128 upwards, and a2_ is the edge
    // strength a stroke usually needs.
    Painting10(Bitmap24& source, Bitmap24& output, EffectContext& context)
        : s_(source),
          d_(output),
          context_(context),
          w_(source.Width()),
          h_(source.Height()),
          s0_(context.Slots[0]),
          s1_(context.Slots[1]),
          s2_(context.Slots[2]),
          s3_(context.Slots[3]),
          s4_(context.Slots[4]),
          m0_(4 * s0_),
          sw_(s3_ / 2 + 128),
          a2_(10 * s2_) {}

    void Run();

  private:
    // One stroke at level s: false when it was aborted for its badly matching pixels.
    bool Stroke(int s);
    void ShowLevel(int s);

    const uint8_t* S(int x, int y) const { return s_.Row(y) + 3 * static_cast<size_t>(x); }
    uint8_t* D(int x, int y) { return d_.Row(y) + 3 * static_cast<size_t>(x); }

    Bitmap24& s_;
    Bitmap24& d_;
    EffectContext& context_;
    const int w_, h_;
    const int s0_, s1_, s2_, s3_, s4_;
    const int m0_, sw_, a2_;
    PaintBrush brush_;
    int bx_ = 0, by_ = 0;
    // A dab's painting pixels and the end of each of its rows in that list.
    struct DabPixel {
        int Dx, Weight, Opacity;
        int Tint[3];
    };
    std::vector<DabPixel> dab_;
    std::vector<int> rowEnds_;
    int length_ = 0, width_ = 0;  // of the previous stroke
};

void Painting10::Run() {
    Random& rng = context_.Rng;
    ProgressSink& progress = context_.Progress;
    rng.SetSeed(kPainting10Seed);
    // The output is replaced with a new bitmap of the source's size.
    d_ = Bitmap24(w_, h_);
    ClearPreview(context_);
    progress.ReportProgress(0, 100, 1, 1);
    // Changes the saturation of the source in place, so later strokes take the adjusted colours.
    ChangeSaturation(s_, (s4_ - 128) * 100 / 128, progress);
    brush_ = ScaledPaintBrush(context_, sw_);
    bx_ = brush_.Width / 2;
    by_ = brush_.Height / 2;

    // Stroke reads the neighbours of positions 1 to w-2 and 1 to h-2, so smaller pictures get no
    // strokes.
    const bool strokes = w_ >= 3 && h_ >= 3;
    // One repetition per hundred 20-pixel cells, at least one, e.g. 640 x 480 gives 768 / 100 = 7.
    const int reps = std::max((w_ / 20) * (h_ / 20) / 100, 1);
    int16_t cnt = 0;
    int i = 0;  // the stroke counter, read by the progress checkpoint
    // Above level 1570 cnt stays 0, so each even level paints one stroke; below it cnt = (1600 -
    // s) / 40, e.g. 15 at s = 1000, tripled within 500 of the lowest level.
    for (int s = kFirstLevel + std::min(s1_ / 2, 50); s >= m0_; --s) {
        if (s <= 1570) {
            cnt = static_cast<int16_t>((1600 - s) / 40);
            if (s <= m0_ + 500) cnt = static_cast<int16_t>(3 * cnt);
        }
        for (int rep = 0; rep < reps; ++rep) {
            // Strokes and the stop check happen only on even levels; odd levels can only show the
            // picture.
            if (s % 2 == 0) {
                if (progress.StopRequested()) {
                    progress.ReportProgress(101, 100, 1, 1);
                    return;
                }
                // The stroke count scales with slot 1, e.g. cnt = 15 and s1_ = 80 give last = 30,
                // so 31 strokes.
                const int last = std::max(cnt * s1_ / 40, 0);
                for (i = 0; i <= last; ++i)
                    if (strokes && !Stroke(s)) break;
                // After a full loop i is one past last; clamping keeps the display rule the same
                // whether or not a stroke aborted.
                if (i > last) i = last;
            }
            // The divisor shrinks from 35 as the level rises, e.g. 25 at s = 1200.
            if ((s + i) % (35 - s / 120) == 0) ShowLevel(s);
        }
    }
    // Three sharpening passes finish the painting.
    for (int k = 0; k < 3; ++k) Sharpen(d_);
    progress.ReportProgress(101, 100, 1, 1);
}

void Painting10::ShowLevel(int s) {
    Host& host = context_.HostRef();
    if (host.PreviewVisible()) {
        host.ShowInPreview(d_);
        // The progress line runs from 0 towards 200 as the level falls from 1850.
        if (!context_.State().Quiet) host.PreviewProgressLine((1850 - s) * 200 / 1850);
    } else {
        host.RepaintResult();
        context_.Progress.ProcessEvents();
        context_.Progress.ReportProgress(1850 - s, 1850 - m0_, 1, 1);
    }
}

bool Painting10::Stroke(int s) {
    Random& rng = context_.Rng;
    ProgressSink& progress = context_.Progress;
    // 1. Position.
    int x = rng.Draw(w_ - 2) + 1, y = rng.Draw(h_ - 2) + 1;
    // At levels 1500 and above up to 249 redraws look for an unpainted output pixel.
    if (s >= 1500)
        for (int n = 1; n < 250 && !IsWhite(D(x, y)); ++n) {
            x = rng.Draw(w_ - 2) + 1;
            y = rng.Draw(h_ - 2) + 1;
        }
    // 2. Edge strength, Scharr weights, the largest signed value of the three channels.
    int gv = 0, gh = 0;
    {
        // The three pointers start at column x - 1, so offsets 0, 3 and 6 are columns x - 1, x and
        // x + 1.
        const uint8_t* up = S(x - 1, y - 1);
        const uint8_t* mid = S(x - 1, y);
        const uint8_t* down = S(x - 1, y + 1);
        for (int ch = 0; ch < 3; ++ch) {
            const int v = 3 * up[ch] + 10 * up[3 + ch] + 3 * up[6 + ch] - 3 * down[ch] -
                          10 * down[3 + ch] - 3 * down[6 + ch];
            const int hz = 3 * up[ch] + 10 * mid[ch] + 3 * down[ch] - 3 * up[6 + ch] -
                           10 * mid[6 + ch] - 3 * down[6 + ch];
            // The largest signed value across channels is kept, not the largest magnitude.
            if (ch == 0 || v > gv) gv = v;
            if (ch == 0 || hz > gh) gh = hz;
        }
    }
    const int m = std::abs(gh) + std::abs(gv);
    // 3. Too weak an edge below the high levels: no stroke.
    if (a2_ - rng.Draw(s2_) > m && s < kHighLevel) {
        progress.ProcessEvents();
        return true;
    }
    // 4..7. Opacity divisor, colour, angle, size.
    const int mq = (m >> 7) + 1;
    // The divisor ranges from 1 to 5 and depends on the previous stroke's length and width.
    const int dd = std::min(rng.Draw(std::max((width_ + length_) / 6 - mq / 4, 0)) + 1, 5);
    const uint8_t* cp = S(x, y);
    const int c[3] = {cp[0], cp[1], cp[2]};
    // Weak edges (m below 128) get a random angle in radians; otherwise the stroke runs across the
    // gradient, along the edge.
    const double angle = mq <= 1 ? rng.Draw(628) / 100.0 : std::atan2(gv, gh) + 1.5707;
    int len = rng.Draw(s / 80 + mq / 2) + 2;
    int wd = rng.Draw(s / 65) + 1;
    if (s >= kHighLevel) {
        // At high levels strokes are enlarged and at least 20 pixels, limited by the brush size
        // only while that exceeds 20.
        len = std::max(std::min(brush_.Width, len * 180 / 100), 20);
        wd = std::max(std::min(brush_.Height, wd * 220 / 100), 20);
    }
    // Kept for the next stroke's opacity divisor.
    length_ = len;
    width_ = wd;
    // 8. Ends.
    const double ca = std::cos(angle), sa = std::sin(angle);
    // The ends lie len pixels either side of the centre along the angle.
    const int ex = static_cast<int>(std::floor(ca * len)),
              ey = static_cast<int>(std::floor(sa * len));
    const int p1x = x - ex, p1y = y - ey, p2x = x + ex, p2y = y + ey;
    // 9..11.
    if (brush_.Height <= wd) wd = brush_.Height - 1;
    width_ = wd;
    const int hw = std::min(bx_, wd * 143 / 100), hh = std::min(by_, wd * 143 / 100);
    // cb is the doubled colour; the tint runs from cb at low alpha to the source colour at full
    // alpha.
    const int cb[3] = {std::min(2 * c[0], 255), std::min(2 * c[1], 255), std::min(2 * c[2], 255)};
    int bad = 0;
    // The allowance for badly matching pixels; above level 1700 it is tripled.
    const int area = s > kHighLevel ? 3 * wd * len : wd * len;
    // 12..13. The dabs.
    const int64_t ddx = p2x - p1x, ddy = p2y - p1y;
    // When both ends coincide n is 0 and no dab is drawn.
    const int n =
        static_cast<int>(std::floor(std::sqrt(static_cast<double>(ddy * ddy + ddx * ddx))));
    const int swThird = sw_ / 3;
    // The fine rule lowers opacity the most per unit of error (10/22); otherwise errors beyond
    // sw_/3 under the wide rule lower it by 10/12, smaller ones by 10/18.
    const bool fineRule = s <= swThird + m0_ + 50 && wd <= 25 && len <= 25 && mq >= 10;
    const bool wideRule = wd >= 5 || len >= 5 || mq <= 16;
    // The dab's pixels that can paint, the same for every dab of the stroke: inside the
    // circle of radius Wd, brush alpha of 15 or more; with their weight, opacity before
    // the error, and tint, row by row.
    const int wd2 = wd * wd;
    dab_.clear();
    rowEnds_.clear();
    // Built once per stroke; hh and hw never exceed the brush's half size, so every index stays
    // inside the brush, and row r's pixels are those from the previous row end to rowEnds_[r].
    for (int dy = -hh; dy <= hh - 1; ++dy) {
        const size_t brushRow = static_cast<size_t>(by_ + dy) * static_cast<size_t>(brush_.Width);
        for (int dx = -hw; dx <= hw - 1; ++dx) {
            if (dx * dx + dy * dy > wd2) continue;
            const size_t bi = brushRow + static_cast<size_t>(bx_ + dx);
            const int a = brush_.Alpha[bi];
            if (a < 15) continue;
            DabPixel e;
            e.Dx = dx;
            e.Weight = 255 - brush_.Red[bi];
            // Above level 1700 opacity is two thirds of alpha; otherwise alpha divided by the
            // stroke's divisor.
            e.Opacity = s > kHighLevel ? a * 10 / 15 : a / dd;
            for (int ch = 0; ch < 3; ++ch) e.Tint[ch] = ((256 - a) * cb[ch] + a * c[ch]) >> 8;
            dab_.push_back(e);
        }
        rowEnds_.push_back(static_cast<int>(dab_.size()));
    }
    const int farFrom = wideRule ? swThird + 1 : std::numeric_limits<int>::max();
    // Below level 1700 the bad count is checked after each pixel, otherwise only after each row.
    const bool abortInRow = s < kHighLevel;
    for (int t = 1; t <= n; ++t) {
        // Dab centres step evenly from just past p1 (t = 1) to p2 (t = n).
        const int cx = (p2x * t + (n - t) * p1x) / n, cy = (p2y * t + (n - t) * p1y) / n;
        const int yTop = std::max(cy - hh, 0), yEnd = std::min(h_ - 1, cy + hh - 1);
        for (int py = yTop; py <= yEnd; ++py) {
            const int rowIndex = py - cy + hh;
            const int first = rowIndex == 0 ? 0 : rowEnds_[static_cast<size_t>(rowIndex - 1)];
            const int last = rowEnds_[static_cast<size_t>(rowIndex)];
            const uint8_t* srow = s_.Row(py);
            uint8_t* drow = d_.Row(py);
            for (int k = first; k < last; ++k) {
                const DabPixel& e = dab_[static_cast<size_t>(k)];
                const int px = cx + e.Dx;
                if (px < 0 || px >= w_) continue;
                const uint8_t* sp = srow + 3 * px;
                // err runs from 1 to 766; 500 or more counts as a bad pixel.
                const int err = std::abs(sp[0] - e.Tint[0]) + std::abs(sp[1] - e.Tint[1]) +
                                std::abs(sp[2] - e.Tint[2]) + 1;
                if (err >= 500) ++bad;
                // An aborted stroke keeps the dabs already painted, and the caller ends the
                // level's strokes.
                if (abortInRow && bad > area) return false;
                const int o =
                    e.Opacity -
                    (fineRule ? err * 10 / 22 : (err >= farFrom ? err * 10 / 12 : err * 10 / 18));
                if (o < 5) continue;
                uint8_t* dp = drow + 3 * px;
                for (int ch = 0; ch < 3; ++ch)
                    dp[ch] = static_cast<uint8_t>(
                        (dp[ch] * (256 - o) + ((e.Weight * o * e.Tint[ch]) >> 8)) >> 8);
            }
            if (bad > area) return false;
        }
    }
    progress.ProcessEvents();
    return true;
}

}  // namespace

PaintBrush ScaledPaintBrush(const EffectContext& context, int sw) {
    // Falls back to the shared stock pictures when the context carries none.
    const StockPictures& stock = context.Stock ? *context.Stock : StockPictures::Shared();
    const Bitmap24& picture = stock.Get(StockPicture::PaintBrush3D);
    const std::vector<uint8_t>& alpha = stock.Alpha(StockPicture::PaintBrush3D);
    PaintBrush brush;
    brush.Width = picture.Width();
    brush.Height = picture.Height();
    const size_t count = static_cast<size_t>(brush.Width) * static_cast<size_t>(brush.Height);
    // An empty brush picture, or an alpha list of a different size, raises Error.
    if (count == 0 || alpha.size() != count) throw Error("The paint brush picture is missing");
    brush.Red.resize(count);
    brush.Alpha.resize(count);
    for (int y = 0; y < brush.Height; ++y)
        for (int x = 0; x < brush.Width; ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(brush.Width) + static_cast<size_t>(x);
            // Only the red channel is kept; Painting10 uses 255 minus it as a dab pixel's weight.
            brush.Red[i] = picture.Pixel(x, y).r;
            // sw scales the alpha, e.g. sw = 200 turns 255 into 200; results stay within 255.
            brush.Alpha[i] = static_cast<uint8_t>(std::min(alpha[i] * sw / 255, 255));
        }
    return brush;
}

void Painting9Filter(const Bitmap24& source, Bitmap24& output, EffectContext& context) {
    RequirePixelLimits(source);
    RequireModestSlots(context.Slots);
    if (output.Width() != source.Width() || output.Height() != source.Height())
        throw ImageLimitError("The painting needs an output of the source's size");
    if (!context.Textures) throw Error("The paint textures are not loaded");
    // An empty source returns after the checks, leaving the output as it was.
    if (source.Empty()) return;
    Painting9(source, output, context).Run();
}

void Painting10Filter(Bitmap24& source, Bitmap24& output, EffectContext& context) {
    RequirePixelLimits(source);
    RequireModestSlots(context.Slots);
    Bitmap24 sourceCopy;
    // Run replaces the output and changes the source, so a shared bitmap is first copied; a
    // distinct source is changed in place.
    Bitmap24& s = &source == &output ? (sourceCopy = source) : source;
    Painting10(s, output, context).Run();
}

}  // namespace vm
