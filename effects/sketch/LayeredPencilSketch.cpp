/*
 * PencilSketch5 builds a pencil drawing on a fresh sheet in phases: random hatching strokes whose
 * darkness follows the untouched source, strokes along the source's edges, a tone layer mixed from
 * stock shading tiles picked by grey, the source's colours screened in, finer edge strokes, then
 * colour, contrast, softening and texture. Sheet offers a clamped darkening step for strokes near
 * the border, while interior pixels use byte offsets precomputed from HatchTable. Draws holds the
 * generator state during hatching and writes it back to context.Rng at each poll, on stop and at
 * the end, so the shared seed stays in step. The tone layer must run after the strokes, since its
 * per-pixel weight reads the sheet as drawn so far.
 */
#include "effects/sketch/LayeredPencilSketch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/Host.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/Neighbourhood.h"
#include "core/StockPictures.h"
#include "effects/sketch/PencilSketch.h"

namespace vm {

namespace {

// The fields follow slot positions 0 to 4, so Blending (T5) is slots[2] and Lighten (T3) is
// slots[3].
struct LayerSlots {
    int EdgeThreshold, EdgeIntensity, Blending, Lighten, ColourIntensity;  // T1, T2, T5, T3, T4
};

LayerSlots ReadSlots(const std::array<int, 5>& slots) {
    RequireModestSlots(slots);
    return LayerSlots{slots[0], slots[1], slots[2], slots[3], slots[4]};
}

// The rows of the sheet, and darken (x, y, d): the position clamped to the sheet, every
// channel lowered by d, not below 0.
class Sheet {
  public:
    // Row pointers are gathered once when the sheet is built, so a sheet belongs to one phase and
    // must not span a resize of its image.
    explicit Sheet(Bitmap24& image)
        : rows_(static_cast<size_t>(image.Height())), w_(image.Width()), h_(image.Height()) {
        for (int y = 0; y < h_; ++y) rows_[y] = image.Row(y);
    }
    void Darken(int x, int y, int d) {
        // A stroke point off the sheet lands on the nearest border pixel instead of being dropped;
        // for example x = -3 becomes 0, so border pixels can collect extra darkening.
        x = x < 0 ? 0 : (x >= w_ ? w_ - 1 : x);
        y = y < 0 ? 0 : (y >= h_ ? h_ - 1 : y);
        uint8_t* p = rows_[y] + 3 * static_cast<size_t>(x);
        // The subtraction runs in int after promotion, so a large d floors the byte at 0 rather
        // than wrapping.
        p[0] = static_cast<uint8_t>(std::max(0, p[0] - d));
        p[1] = static_cast<uint8_t>(std::max(0, p[1] - d));
        p[2] = static_cast<uint8_t>(std::max(0, p[2] - d));
    }

  private:
    std::vector<uint8_t*> rows_;
    int w_, h_;
};

// ---- phase 1: random hatching --------------------------------------------------------

// The hatching angles: -(o + 700) / 1000 for o = 0 .. 99, the same plus 1.8, and -0.65.
// A stroke has at most Draw(255 div 35) + 1 = 7 points.
constexpr int kHatchAngles = 201;
constexpr int kHatchPoints = 7;

struct HatchOffsets {
    // Floor(sin angle x h) and Floor(cos angle x h) for h = 0 .. 6.
    std::array<std::array<int8_t, kHatchPoints>, kHatchAngles> Sin{}, Cos{};
};

const HatchOffsets& HatchTable() {
    // Built once, on first use, as a function-local static. Index a picks the angle: 0 to 99 run
    // from -0.7 to -0.799 radians, 100 to 199 are those plus 1.8 (a = 150 gives 1.05), and 200 is
    // fixed at -0.65.
    static const HatchOffsets table = [] {
        HatchOffsets t;
        for (int a = 0; a < kHatchAngles; ++a) {
            double theta;
            if (a < 100)
                theta = -(a + 700) / 1000.0;
            else if (a < 200)
                theta = -(a - 100 + 700) / 1000.0 + 1.8;
            else
                theta = -0.65;
            for (int h = 0; h < kHatchPoints; ++h) {
                // Floor rather than truncation makes negative sines round downward, e.g. sin(-0.7)
                // x 3 is about -1.93, which gives -2. With h at most 6 every value lies in -6 .. 6
                // and fits int8_t.
                t.Sin[a][h] = static_cast<int8_t>(std::floor(std::sin(theta) * h));
                t.Cos[a][h] = static_cast<int8_t>(std::floor(std::cos(theta) * h));
            }
        }
        return t;
    }();
    return table;
}

// The generator of core/Random.h, kept in a register while a row is drawn.
class Draws {
  public:
    explicit Draws(uint32_t seed) : seed_(seed) {}
    // The seed advances one step before each draw, so Seed() is the state after the last draw, and
    // storing it into context.Rng continues the same sequence.
    int operator()(int n) {
        seed_ = kStep(seed_);
        return DrawFromState(seed_, n);
    }
    uint32_t Seed() const { return seed_; }

  private:
    static constexpr LcgJump kStep = LcgJump::Steps(1);
    uint32_t seed_;
};

// The unclamped form of Sheet::Darken, used only where every stroke point is known to lie on the
// sheet.
inline void DarkenBytes(uint8_t* p, int d) {
    p[0] = static_cast<uint8_t>(std::max(0, p[0] - d));
    p[1] = static_cast<uint8_t>(std::max(0, p[1] - d));
    p[2] = static_cast<uint8_t>(std::max(0, p[2] - d));
}

// A hatching stroke. Pixels at least kMargin from every border reach all their points
// directly through byte offsets; the others clamp each point to the sheet.
constexpr int kMargin = kHatchPoints;

template <bool Interior>
inline void HatchStroke(Sheet& sheet, uint8_t* centre, const int32_t* offsets, Draws& draw,
                        const HatchOffsets& table, int x, int y, int f, int angle, int lighten) {
    // The starting darkness drops with a random draw and with the lighten slot. Because of
    // short-circuiting, the skip draw happens only when j > 0, so the number of draws per pixel
    // depends on the image. Adding or reordering draws shifts every later stroke.
    int j = f / 6 - draw(10) - lighten / 8;
    // The skip draw's bound 256 - f/2 shrinks as the pixel darkens, so fewer outcomes exceed 150
    // and dark pixels skip less often.
    if (j <= 0 || draw(256 - f / 2) > 150) return;
    const int n = draw(f / 35) + 1;
    for (int h = 0; h < n; ++h) {
        // Darkness falls by one per point but never below 1; a start of j = 4 with n = 5 gives 3,
        // 2, 1, 1, 1.
        j = j - 1 <= 0 ? 1 : j - 1;
        if constexpr (Interior) {
            // Each point and its mirror are darkened, so the stroke is symmetric about the pixel.
            // At h = 0 the offset is 0, which darkens the centre twice.
            const int32_t off = offsets[angle * kHatchPoints + h];
            DarkenBytes(centre + off, j);
            DarkenBytes(centre - off, j);
        } else {
            const int sx = table.Sin[angle][h], cy = table.Cos[angle][h];
            sheet.Darken(x + sx, y + cy, j);
            sheet.Darken(x - sx, y - cy, j);
        }
    }
}

// The byte offsets of every hatching point in a sheet of the given row length.
std::vector<int32_t> HatchByteOffsets(size_t stride) {
    // Each offset is row step times the stride plus three bytes per column step. For example, a
    // point 2 rows down and 2 columns left in a 3000-byte row gives 2 x 3000 - 6 = 5994.
    const HatchOffsets& table = HatchTable();
    std::vector<int32_t> offsets(static_cast<size_t>(kHatchAngles) * kHatchPoints);
    for (int a = 0; a < kHatchAngles; ++a)
        for (int h = 0; h < kHatchPoints; ++h)
            offsets[a * kHatchPoints + h] = static_cast<int32_t>(
                table.Cos[a][h] * static_cast<int64_t>(stride) + 3 * table.Sin[a][h]);
    return offsets;
}

// Strokes read their darkness from C but darken D around the pixel, so rows drawn earlier can be
// darkened again by later rows' strokes.
void HatchRow(const Bitmap24& c, Bitmap24& d, Sheet& sheet, const std::vector<int32_t>& offsets,
              Draws& draw, int y, int lighten) {
    const HatchOffsets& table = HatchTable();
    const uint8_t* row = c.Row(y);
    uint8_t* out = d.Row(y);
    const int w = c.Width();
    // A margin of 7 covers the largest point offset of 6, so interior strokes never leave the
    // sheet.
    const bool interiorRow = y >= kMargin && y < d.Height() - kMargin;
    for (int x = 0; x < w; ++x) {
        const uint8_t* p = row + 3 * static_cast<size_t>(x);
        uint8_t* centre = out + 3 * static_cast<size_t>(x);
        const int f = 255 - (p[0] + p[1] + p[2]) / 3;
        // The first stroke takes an angle from the first family and moves to the second family
        // when a draw reaches 95. The draw's bound f/20 + 100 grows with darkness, so dark pixels
        // switch more often.
        int angle = draw(100);
        if (draw(f / 20 + 100) >= 95) angle += 100;
        const bool interior = interiorRow && x >= kMargin && x < w - kMargin;
        if (interior)
            HatchStroke<true>(sheet, centre, offsets.data(), draw, table, x, y, f, angle, lighten);
        else
            HatchStroke<false>(sheet, centre, offsets.data(), draw, table, x, y, f, angle, lighten);
        // The second stroke reuses the first stroke's angle unless a further draw reaches 99,
        // which picks the fixed angle 200.
        if (draw(f / 20 + 100) >= 99) angle = 200;
        if (interior)
            HatchStroke<true>(sheet, centre, offsets.data(), draw, table, x, y, f, angle, lighten);
        else
            HatchStroke<false>(sheet, centre, offsets.data(), draw, table, x, y, f, angle, lighten);
    }
}

// ---- phases 2 and 4: edge strokes ----------------------------------------------------

// For every byte i of the interior of a row (i = 3 .. 3 (w - 1) - 1): the channel's
// vertical and horizontal gradients of the 3 x 3 block.
VM_KERNEL_BODY void ChannelGradientsBody(const uint8_t* __restrict t, const uint8_t* __restrict m,
                                         const uint8_t* __restrict u, int32_t* __restrict gy,
                                         int32_t* __restrict gx, size_t n) {
    // Bytes three apart are the same channel of neighbouring pixels. gy is the top row minus the
    // bottom row and gx the left column minus the right column, each weighted 3, 10, 3.
    for (size_t i = 3; i < n + 3; ++i) {
        gy[i] =
            (3 * t[i - 3] + 10 * t[i] + 3 * t[i + 3]) - (3 * u[i - 3] + 10 * u[i] + 3 * u[i + 3]);
        gx[i] = (3 * t[i - 3] + 10 * m[i - 3] + 3 * u[i - 3]) -
                (3 * t[i + 3] + 10 * m[i + 3] + 3 * u[i + 3]);
    }
}
VM_DISPATCHED_KERNEL(ChannelGradients,
                     (const uint8_t* t, const uint8_t* m, const uint8_t* u, int32_t* gy,
                      int32_t* gx, size_t n),
                     (t, m, u, gy, gx, n))

struct EdgePass {
    // Phase 2 uses 5 and 12 and phase 4 uses 8 and 14, so the later pass lays shorter, sparser
    // strokes.
    int LengthDivisor;  // l := (|X| + |Y|) div this
    int PointDivisor;   // n := l div this
    int Pass;           // of 3
};

// One row of edge strokes; the gradients read C, the strokes darken the sheet.
void EdgeStrokeRow(const Bitmap24& c, Sheet& sheet, int y, const LayerSlots& t, const EdgePass& e,
                   std::vector<int32_t>& gy, std::vector<int32_t>& gx) {
    const int w = c.Width();
    const uint8_t* mid = c.Row(y);
    // y runs 1 .. h-2, so both neighbour rows exist. n = 3(w-2) keeps reads within byte 3w-1 of
    // each row.
    ChannelGradients(c.Row(y - 1), mid, c.Row(y + 1), gy.data(), gx.data(),
                     3 * static_cast<size_t>(w - 2));
    const int lift = (135 - t.EdgeIntensity) / 8;
    for (int x = 1; x <= w - 2; ++x) {
        const size_t i = 3 * static_cast<size_t>(x);
        // Each component is the largest signed value among the three channels, not the largest
        // magnitude; channels -80, 20 and 10 give Y = 20 / 4 = 5.
        const int Y = std::max({gy[i], gy[i + 1], gy[i + 2]}) / 4;
        const int X = std::max({gx[i], gx[i + 1], gx[i + 2]}) / 4;
        // Stroke length grows with gradient strength; with X = 40, Y = -30 and divisor 5, l = 14,
        // drawn only when it reaches threshold T1.
        const int l = (std::abs(X) + std::abs(Y)) / e.LengthDivisor;
        if (l < t.EdgeThreshold) continue;
        // Adding about a quarter turn to the gradient direction lays the stroke along the edge
        // instead of across it.
        const double theta = std::atan2(static_cast<double>(Y), static_cast<double>(X)) + 1.5707;
        const double cosT = std::cos(theta), sinT = std::sin(theta);
        const int f = 255 - (mid[i] + mid[i + 1] + mid[i + 2]) / 3;
        const int n = l / e.PointDivisor;
        for (int h = 0; h <= n; ++h) {
            // Darkness comes from the pixel's darkness plus a part that fades along the stroke,
            // less the intensity lift. With f = 200, n = 16, h = 0 and T2 = 55: k = 10 + 2 = 12,
            // lift = 10, d = 2.
            const int k = std::min(255, f / 20 + (n - h) / 8);
            const int d = std::max(1, k - lift);
            const int dx = static_cast<int>(std::floor(cosT * h));
            const int dy = static_cast<int>(std::floor(sinT * h));
            sheet.Darken(x + dx, y + dy, d);
            sheet.Darken(x - dx, y - dy, d);
        }
    }
}

// The polls after a row of phases 2 and 4: on every 200th row events, the sheet into
// the result and progress. False when the user stopped the drawing.
bool AfterEdgeRow(const Bitmap24& d, EffectContext& context, int y, int h, int pass) {
    // Events and preview are handled every 200th row, from row 200 on, but a stop request is
    // checked after every row.
    if (y % 200 == 0) {
        context.Progress.ProcessEvents();
        if (!context.PreviewVisible() && !context.ManualBrushActive)
            context.HostRef().DrawIntoResult(d);
        context.Progress.ReportProgress(y, h - 1, pass, 3);
    }
    return !context.Progress.StopRequested();
}

bool DrawEdgeStrokeRows(const Bitmap24& c, Bitmap24& d, EffectContext& context, const LayerSlots& t,
                        const EdgePass& e) {
    const int w = c.Width(), h = c.Height();
    Sheet sheet(d);
    // The buffers hold 3w + 3 entries, enough for kernel writes up to index 3w-4. max(w, 1) keeps
    // them non-empty when w is 0.
    std::vector<int32_t> gy(3 * static_cast<size_t>(std::max(w, 1)) + 3),
        gx(3 * static_cast<size_t>(std::max(w, 1)) + 3);
    for (int y = 1; y <= h - 2; ++y) {
        // Pictures narrower than 3 pixels have no interior column, but their rows are still
        // polled.
        if (w >= 3) EdgeStrokeRow(c, sheet, y, t, e, gy, gx);
        if (!AfterEdgeRow(d, context, y, h, e.Pass)) return false;
    }
    return true;
}

// ---- phase 5: the colour screen ------------------------------------------------------

VM_KERNEL_BODY void ColourScreenBody(const uint8_t* __restrict c, uint8_t* __restrict v, int t4,
                                     size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int a = v[i];
        // The screen of the source byte over the sheet byte. With c = 100, a = 200: 255 - 155 x 55
        // / 256 = 222; at t4 = 128 the mix is (200 x 127 + 222 x 128) / 255 = 211.
        const int screen = 255 - ((255 - c[i]) * (255 - a)) / 256;
        v[i] = static_cast<uint8_t>((a * (255 - t4) + screen * t4) / 255);
    }
}
VM_DISPATCHED_KERNEL(ColourScreen, (const uint8_t* c, uint8_t* v, int t4, size_t n), (c, v, t4, n))

// ---- the tone layer ------------------------------------------------------------------

struct ToneTiles {
    std::array<Bitmap24, kShadingTileCount> Tile;
};

ToneTiles CutToneTiles(const Bitmap24& atlas) {
    // The size is checked before any tile is cut, so a small atlas draws nothing.
    if (atlas.Width() < 5 * kShadingTileWidth || atlas.Height() < 2 * kShadingTileHeight)
        throw ImageLimitError("The shading atlas must be at least 1280 x 410 pixels");
    ToneTiles tiles;
    for (int k = 0; k < kShadingTileCount; ++k) {
        tiles.Tile[k] = CutTile(atlas, kShadingTileWidth * (k % 5), kShadingTileHeight * (k / 5),
                                kShadingTileWidth, kShadingTileHeight);
        // Only tiles 2 to 7 are sharpened; the outer tiles are used as cut.
        if (k >= 2 && k <= 7) Sharpen(tiles.Tile[k]);
    }
    return tiles;
}

}  // namespace

int PencilSketch5TextureStrength(int finishingStrength) {
    // 64 or below gives 128, up to 128 gives 200, and anything larger gives 400.
    return finishingStrength <= 64 ? 128 : (finishingStrength <= 128 ? 200 : 400);
}

void PencilSketch5Hatching(const Bitmap24& source, Bitmap24& destination, EffectContext& context,
                           const Bitmap24& atlas) {
    const LayerSlots t = ReadSlots(context.Slots);
    context.Rng.SetSeed(Random::kEffectSeed);
    const int w = source.Width(), h = source.Height();
    if (destination.Width() != w || destination.Height() != h) {
        if (destination.Empty() || w == 0 || h == 0)
            destination = Bitmap24(w, h);
        else
            destination.SetSize(w, h);
    }
    const ToneTiles tiles = CutToneTiles(atlas);
    // The tone layer's final share over 255; T5 = 127 gives 254, almost the whole tone layer.
    const int u = 2 * t.Blending;
    const int lift = t.Lighten / 2 - 120;
    // share[k][P] = (P x k) div 24: the two parts of the mix of neighbouring tiles.
    static const auto share = [] {
        std::array<std::array<uint8_t, 256>, 25> table{};
        for (int k = 0; k <= 24; ++k)
            for (int p = 0; p < 256; ++p) table[k][p] = static_cast<uint8_t>(p * k / 24);
        return table;
    }();
    // Tile 10 and beyond are white paper.
    std::array<uint8_t, 3 * kShadingTileWidth> white;
    white.fill(255);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = source.Row(y);
        uint8_t* v = destination.Row(y);
        const int ty = y % kShadingTileHeight;
        // tone / 24 reaches 10 at tone 255, and k + 1 then needs entry 11, so two extra entries
        // point to the white row.
        const uint8_t* tileRows[kShadingTileCount + 2];
        for (int k = 0; k < kShadingTileCount; ++k) tileRows[k] = tiles.Tile[k].Row(ty);
        tileRows[kShadingTileCount] = tileRows[kShadingTileCount + 1] = white.data();
        for (int x = 0; x < w; ++x) {
            const size_t i = 3 * static_cast<size_t>(x);
            // Blue, the first byte, counts twice, so the sum reaches 340 and is capped at 255.
            // White sheet pixels take the whole tile and black ones keep the sheet.
            const int weight = std::min(255, (v[i + 2] + v[i + 1] + 2 * v[i]) / 3);
            const int r = s[i + 2], g = s[i + 1], b = s[i];
            int tone = (r + g + b) / 3 + lift;
            // Pixels where blue leads are darkened by a third of blue's lead over the other two
            // channels.
            if (b >= r && b >= g) tone -= ((b - r) + (b - g)) / 3;
            tone = Clamp(tone, 0, 255);
            // tone 100 gives k = 4 and phi = 4, so each channel is 4/24 of tile 5 plus 20/24 of
            // tile 4, each part rounded down.
            const int k = tone / 24, phi = tone - 24 * k;
            const size_t tx = 3 * static_cast<size_t>(x % kShadingTileWidth);
            const uint8_t* p0 = tileRows[k] + tx;
            const uint8_t* p1 = tileRows[k + 1] + tx;
            for (int ch = 0; ch < 3; ++ch) {
                const int p = share[phi][p1[ch]] + share[24 - phi][p0[ch]];
                const int m = (v[i + ch] * (255 - weight) + p * weight) / 255;
                v[i + ch] = static_cast<uint8_t>(Clamp255((v[i + ch] * (255 - u) + m * u) / 255));
            }
        }
    }
}

void PencilSketch5Hatching(const Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    if (!context.Stock) throw Error("No stock pictures are loaded");
    PencilSketch5Hatching(source, destination, context,
                          context.Stock->Get(StockPicture::RepositoryPencilImageList));
}

void PencilSketch5(const Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    if (&source == &destination) {
        // The destination is replaced below, so an aliased call works on a copy.
        const Bitmap24 copy = source;
        PencilSketch5(copy, destination, context);
        return;
    }
    RequirePixelLimits(source);
    if (!context.Stock) throw Error("No stock pictures are loaded");
    const FinishingOptions& finishing = context.Finishing;
    if (finishing.Texture && !finishing.PaperTexture) throw Error("No paper texture is loaded");
    const LayerSlots t = ReadSlots(context.Slots);
    // The strokes read C, the untouched source.
    const Bitmap24& c = source;
    const int w = source.Width(), h = source.Height();
    ProgressSink& progress = context.Progress;

    // 1.
    destination = Bitmap24(w, h);
    progress.ReportProgress(0, h - 1, 1, 3);
    // 2.
    {
        Sheet sheet(destination);
        const std::vector<int32_t> offsets = HatchByteOffsets(destination.Stride());
        // Hatching continues the context's current sequence; the state is written back every 200th
        // row, on stop and after the last row.
        Draws draw(context.Rng.Seed());
        for (int y = 0; y < h; ++y) {
            HatchRow(c, destination, sheet, offsets, draw, y, t.Lighten);
            if (y % 200 == 0) {
                context.Rng.SetSeed(draw.Seed());
                progress.ProcessEvents();
                if (!context.PreviewVisible() && !context.ManualBrushActive)
                    context.HostRef().DrawIntoResult(destination);
            }
            progress.ReportProgress(y, h - 1, 1, 3);
            if (progress.StopRequested()) {
                context.Rng.SetSeed(draw.Seed());
                // Stopping here skips every later phase and leaves the hatching drawn so far.
                return;
            }
        }
        context.Rng.SetSeed(draw.Seed());
    }
    // 3.
    if (!DrawEdgeStrokeRows(c, destination, context, t, EdgePass{5, 12, 2})) return;
    // 4.
    context.HostRef().RepaintResult();
    // The edge pass before this returned early on a stop. The tone layer now weighs each tile by
    // the current sheet.
    PencilSketch5Hatching(source, destination, context);
    // 5.
    for (int y = 0; y < h; ++y)
        ColourScreen(c.Row(y), destination.Row(y), t.ColourIntensity, destination.Stride());
    // 6.
    if (!DrawEdgeStrokeRows(c, destination, context, t, EdgePass{8, 14, 3})) return;
    // 7.
    if (t.ColourIntensity > 50) ChangeSaturation(destination, t.ColourIntensity / 2, progress);
    // Runs in place after the optional saturation change, and before the optional channel
    // equalisation.
    LocalContrast5(destination, destination, 15);
    if (t.ColourIntensity > 50) EqualiseChannels(destination, 0.2f);
    // 8.
    if (finishing.SoftenEdges) SoftenImage(destination);
    // 9.
    if (finishing.Texture)
        ApplyPencilTexture(destination, *finishing.PaperTexture,
                           PencilSketch5TextureStrength(finishing.TextureStrength));
    // 10.
    progress.ReportProgress(101, 100, 3, 3);
}

}  // namespace vm
