#include "effects/sketch/PencilSketch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/Host.h"
#include "core/IntMath.h"
#include "core/KernelDispatch.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/RunState.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

// The generator of core/Random.h, kept in a register while a row is drawn: the
// rows make several draws per pixel, and some of them only to keep the sequence.
constexpr LcgJump kAdvance = LcgJump::Steps(1);

// The five slot values.
struct PencilSlots {
    int Threshold, Intensity, ColourShare, ToneOffset, ToneContrast;
};

PencilSlots ReadSlots(const std::array<int, 5>& slots) {
    RequireModestSlots(slots);
    return PencilSlots{slots[0], slots[1], slots[2], slots[3], slots[4]};
}

void RequireGrain(const Bitmap24& grain) {
    if (grain.Width() < kPencilGrainMinWidth || grain.Height() < kPencilGrainMinHeight)
        throw ImageLimitError("The pencil grain picture must be at least 511 x 3 pixels");
}

// The tables of one call: everything of the grain rule that depends on a single byte
// is looked up instead of computed per pixel.
struct FlatTables {
    std::vector<uint8_t> GrainTone;  // grey mean of grain pixel (2 q, row), at row x 256 + q
    std::array<int, 256> Base{};     // q + 2 (T3 - 127) + (T4 q) div 64 - T4
    std::array<int, 256> Lift{};     // q div 2 inside a light patch, 0 with soften edges on
};

FlatTables MakeFlatTables(const PencilSlots& t, const Bitmap24& grain, bool softenEdges) {
    FlatTables tables;
    const int rows = grain.Height();
    tables.GrainTone.resize(static_cast<size_t>(rows) * 256);
    for (int row = 0; row < rows; ++row) {
        const uint8_t* g = grain.Row(row);
        for (int q = 0; q < 256; ++q) {
            const uint8_t* p = g + 6 * q;
            tables.GrainTone[static_cast<size_t>(row) * 256 + q] =
                static_cast<uint8_t>((p[0] + p[2] + p[1]) / 3);
        }
    }
    for (int q = 0; q < 256; ++q) {
        tables.Base[q] = q + 2 * (t.ToneOffset - 127) + t.ToneContrast * q / 64 - t.ToneContrast;
        tables.Lift[q] = softenEdges ? 0 : q / 2;
    }
    return tables;
}

// ---- the rows ------------------------------------------------------------------------
// Each row is drawn in three steps: the edge measures of every pixel (no generator,
// so it runs on whole vectors), the generator's walk along the row, which is where the
// draws happen in their order, and the output of every pixel (vectors again).

inline int AbsDiff(int a, int b) {
    return a > b ? a - b : b - a;
}

// For pixels x = 1 .. n of a row (k = x - 1): dA + dB, whether the pixel is an edge
// pixel, and its tone Q.
VM_KERNEL_BODY void PencilMeasuresBody(const uint8_t* __restrict above,
                                       const uint8_t* __restrict row,
                                       const uint8_t* __restrict below, int threshold,
                                       int16_t* __restrict sumAB, uint8_t* __restrict edge,
                                       uint8_t* __restrict tone, size_t n) {
    for (size_t k = 0; k < n; ++k) {
        const size_t i = 3 * k + 3;
        const int c0 = row[i], c1 = row[i + 1], c2 = row[i + 2];  // blue, green, red
        const int dA =
            (AbsDiff(c0, row[i - 3]) + AbsDiff(c1, row[i - 2]) + AbsDiff(c2, row[i - 1]) +
             AbsDiff(c0, above[i - 3]) + AbsDiff(c1, above[i - 2]) + AbsDiff(c2, above[i - 1])) >>
            2;
        const int dB =
            (AbsDiff(c0, above[i]) + AbsDiff(c1, above[i + 1]) + AbsDiff(c2, above[i + 2]) +
             AbsDiff(c0, below[i - 3]) + AbsDiff(c1, below[i - 2]) + AbsDiff(c2, below[i - 1])) >>
            2;
        edge[k] = static_cast<uint8_t>((dA >= threshold) | (dB >= threshold));
        sumAB[k] = static_cast<int16_t>(dA + dB);
        tone[k] = static_cast<uint8_t>((3 * c2 + 6 * c1 + c0) / 10);
    }
}
VM_DISPATCHED_KERNEL(PencilMeasures,
                     (const uint8_t* above, const uint8_t* row, const uint8_t* below, int threshold,
                      int16_t* sumAB, uint8_t* edge, uint8_t* tone, size_t n),
                     (above, row, below, threshold, sumAB, edge, tone, n))

// The output of pixels k = 0 .. n - 1, whose left neighbours start at `left`: the stroke
// rule on edge pixels, the grain rule with the value V on the others. Both rules are
// computed for every pixel and one is kept, so that the loop has no branches.
VM_KERNEL_BODY void PencilOutputBody(const uint8_t* __restrict left, const uint8_t* __restrict edge,
                                     const int16_t* __restrict sumAB,
                                     const int32_t* __restrict flatV, int edgeLift, int t5,
                                     uint8_t* __restrict out, size_t n) {
    const int rest = 100 - t5;
    for (size_t k = 0; k < n; ++k) {
        const int l0 = left[3 * k], l1 = left[3 * k + 1], l2 = left[3 * k + 2];
        // Stroke: the left neighbour darkened, then mixed with its grey by the colour share.
        const int lift = edgeLift - sumAB[k];
        const int e0 = Clamp255(l0 + lift), e1 = Clamp255(l1 + lift), e2 = Clamp255(l2 + lift);
        const int grey = rest * (e0 + e1 + e2) / 3;
        // Grain: the left neighbour in tens plus V, mixed with its grey plus V.
        const int q0 = l0 / 10 * 10, q1 = l1 / 10 * 10, q2 = l2 / 10 * 10;
        const int v = flatV[k];
        const int flatGrey = rest * Clamp255(v + (q0 + q1 + q2) / 3);
        const int f0 = Clamp255((t5 * Clamp255(v + q0) + flatGrey) / 100);
        const int f1 = Clamp255((t5 * Clamp255(v + q1) + flatGrey) / 100);
        const int f2 = Clamp255((t5 * Clamp255(v + q2) + flatGrey) / 100);
        const int g0 = Clamp255((grey + t5 * e0) / 100);
        const int g1 = Clamp255((grey + t5 * e1) / 100);
        const int g2 = Clamp255((grey + t5 * e2) / 100);
        const int m = -static_cast<int>(edge[k]);  // all ones on an edge pixel
        out[3 * k] = static_cast<uint8_t>((g0 & m) | (f0 & ~m));
        out[3 * k + 1] = static_cast<uint8_t>((g1 & m) | (f1 & ~m));
        out[3 * k + 2] = static_cast<uint8_t>((g2 & m) | (f2 & ~m));
    }
}
VM_DISPATCHED_KERNEL(PencilOutput,
                     (const uint8_t* left, const uint8_t* edge, const int16_t* sumAB,
                      const int32_t* flatV, int edgeLift, int t5, uint8_t* out, size_t n),
                     (left, edge, sumAB, flatV, edgeLift, t5, out, n))

// The rows of a picture held whole.
class PictureRows {
  public:
    explicit PictureRows(const Bitmap24& picture) : picture_(picture) {}
    int Width() const { return picture_.Width(); }
    int Height() const { return picture_.Height(); }
    // Rows y - 1, y and y + 1 are wanted next.
    void Prepare(int /*y*/) {}
    const uint8_t* Row(int y) const { return picture_.Row(y); }

  private:
    const Bitmap24& picture_;
};

// The rows of the source turned by 40 degrees, computed a band at a time as the rows
// are drawn, so that the turned picture never exists whole. Rows from `firstRow` on
// are turned; rows above it are white, as a stopped turn leaves them.
class TurnedRows {
  public:
    static constexpr int kBandRows = 32;

    TurnedRows(const Bitmap24& source, int angle, int firstRow)
        : source_(source), angle_(angle), firstRow_(firstRow) {
        const RotatedSize size = RotatedSizeFor(source.Width(), source.Height(), angle);
        width_ = size.Width;
        height_ = size.Height;
        band_ = Bitmap24(width_, std::min(kBandRows, height_));
        Fill(0, 0);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Prepare(int y) {
        if (y + 1 < top_ + band_.Height()) return;
        // Rows y - 1 and y move to the top of the band; the rest is turned anew.
        const int kept = top_ + band_.Height() - (y - 1);
        std::memmove(band_.Row(0), band_.Row(y - 1 - top_), kept * band_.Stride());
        top_ = y - 1;
        Fill(top_, kept);
    }
    const uint8_t* Row(int y) const { return band_.Row(y - top_); }

  private:
    // Band rows from `from` on, for turned rows top .. top + band height - 1.
    void Fill(int top, int from) {
        top_ = top;
        const int bottom = std::min(height_, top + band_.Height());
        const int turnedFrom = std::max(top + from, firstRow_);
        for (int y = top + from; y < std::min(turnedFrom, bottom); ++y)
            std::memset(band_.Row(y - top), 255, band_.Stride());
        RotateRectByAngle(source_, angle_, 0, turnedFrom, width_, bottom, band_, 0,
                          turnedFrom - top);
    }

    const Bitmap24& source_;
    int angle_;
    int firstRow_;
    int width_ = 0, height_ = 0;
    int top_ = 0;
    Bitmap24 band_;
};

// Steps 1 and 2 of the filter over a source of rows.
template <typename Rows>
bool DrawRows(Rows& source, Bitmap24& destination, EffectContext& context, const Bitmap24& grain) {
    RequireGrain(grain);
    const PencilSlots t = ReadSlots(context.Slots);
    const FlatTables tables = MakeFlatTables(t, grain, context.Finishing.SoftenEdges);
    const int w = source.Width(), h = source.Height();
    const int grainRows = grain.Height();
    constexpr LcgJump kOne = LcgJump::Steps(1), kTwo = LcgJump::Steps(2),
                      kThree = LcgJump::Steps(3);

    uint32_t seed = Random::kEffectSeed;
    context.Rng.SetSeed(seed);
    bool light = false;
    destination = Bitmap24(w, h);

    const size_t n = w > 2 ? static_cast<size_t>(w - 2) : 0;
    std::vector<int16_t> sumAB(n + 1);
    std::vector<uint8_t> edge(n + 1), tone(n + 1);
    std::vector<int32_t> flatV(n + 1);
    ProgressSink& progress = context.Progress;
    for (int y = 1; y <= h - 2; ++y) {
        progress.ReportProgress(y - 1, h - 3, 2, 3);
        if (progress.ProcessEventsAndCheckStop()) {
            context.Rng.SetSeed(seed);
            return false;
        }
        source.Prepare(y);
        const uint8_t* row = source.Row(y);
        PencilMeasures(source.Row(y - 1), row, source.Row(y + 1), t.Threshold, sumAB.data(),
                       edge.data(), tone.data(), n);

        // The generator along the row: Draw(100) for every pixel; on 92 or more a new
        // grain row and light-patch flag; then Draw(100) and a grain row for a stroke,
        // or three Draw(1) that only keep the sequence for a grain pixel.
        int g = 1 + y % (grainRows - 2);
        for (size_t k = 0; k < n; ++k) {
            seed = kOne(seed);
            if (DrawFromState(seed, 100) >= 92) {
                seed = kAdvance(seed);
                g = 1 + DrawFromState(seed, grainRows - 3);
                seed = kAdvance(seed);
                light = DrawFromState(seed, 100) >= 51;
            }
            const uint32_t strokeLight = kOne(seed);
            const uint32_t strokeGrain = kTwo(seed);
            const bool isEdge = edge[k] != 0;
            light = isEdge ? DrawFromState(strokeLight, 100) >= 51 : light;
            g = isEdge ? 1 + DrawFromState(strokeGrain, grainRows - 3) : g;
            seed = isEdge ? strokeGrain : kThree(seed);
            const int q = tone[k];
            flatV[k] = tables.Base[q] - tables.GrainTone[static_cast<size_t>(g) * 256 + q] +
                       (light ? tables.Lift[q] : 0);
        }
        // One pixel up and to the left: pixel x goes to column x - 1 of row y - 1.
        PencilOutput(row, edge.data(), sumAB.data(), flatV.data(), 255 - 2 * t.Intensity,
                     t.ColourShare, destination.Row(y - 1), n);
    }
    context.Rng.SetSeed(seed);
    return true;
}

}  // namespace

bool DrawPencilSketchRows(const Bitmap24& source, Bitmap24& destination, EffectContext& context,
                          const Bitmap24& grain) {
    RequireRowWidth(source);
    PictureRows rows(source);
    return DrawRows(rows, destination, context, grain);
}

void CleanPencilSpecks(Bitmap24& image) {
    const int w = image.Width(), h = image.Height();
    for (int y = 1; y <= h - 2; ++y) {
        const uint8_t* above = image.Row(y - 1);
        uint8_t* row = image.Row(y);
        const uint8_t* below = image.Row(y + 1);
        for (int x = 1; x <= w - 2; ++x) {
            const size_t i = 3 * static_cast<size_t>(x);
            const int mean = (row[i] + row[i + 1] + row[i + 2]) / 3;
            if (mean != 1 && mean <= 253) continue;
            for (size_t j = i; j < i + 3; ++j) {
                const int around = above[j - 3] + above[j] + above[j + 3] + row[j - 3] +
                                   row[j + 3] + below[j - 3] + below[j] + below[j + 3];
                row[j] = static_cast<uint8_t>((2 * row[j] + around) / 10);
            }
        }
    }
}

void ApplyPencilTexture(Bitmap24& image, const Bitmap24& texture, int strength) {
    if (texture.Empty()) throw ImageLimitError("The paper texture is empty");
    RequireRowWidth(image);
    const int g = CheckedMul(strength, 10) / 128;
    CheckedMul(255, g);
    // The per-channel offset strength - t g div 10 depends only on the texture byte.
    std::array<int, 256> offset{};
    for (int t = 0; t < 256; ++t) offset[t] = CheckedSub(strength, t * g / 10);
    const int tw = texture.Width(), th = texture.Height();
    for (int y = 1; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        const uint8_t* paper = texture.Row(y % th);
        int tx = 1 % tw;
        for (int x = 1; x < image.Width(); ++x) {
            uint8_t* p = row + 3 * static_cast<size_t>(x);
            const uint8_t* t = paper + 3 * static_cast<size_t>(tx);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(Clamp255(p[c] + offset[t[c]]));
            if (++tx == tw) tx = 0;
        }
    }
}

namespace {

void RequirePaper(const FinishingOptions& finishing) {
    if (finishing.Texture && !finishing.PaperTexture) throw Error("No paper texture is loaded");
}

// Steps 3 to 5 of the filter, after rows that were drawn to the end.
void FinishFilter(Bitmap24& drawing, EffectContext& context) {
    const FinishingOptions& finishing = context.Finishing;
    if (finishing.SoftenEdges) CleanPencilSpecks(drawing);
    Sharpen(drawing);
    EnhanceLocalContrast(drawing, 25, context.SourceMeanColour, context.Progress);
    if (finishing.Texture)
        ApplyPencilTexture(drawing, *finishing.PaperTexture, finishing.TextureStrength);
}

// The polls of a turn's rows from the bottom up; the first row not turned when the
// user stopped it, or -1.
int PollTurn(ProgressSink& progress, int rows, int angle) {
    for (int r = rows - 1; r >= 0; --r)
        if (!PollRotationRow(progress, r, rows, angle)) return r;
    return -1;
}

}  // namespace

void PencilSketchFilter(const Bitmap24& source, Bitmap24& destination, EffectContext& context,
                        const Bitmap24& grain) {
    if (&source == &destination) {
        const Bitmap24 copy = source;
        PencilSketchFilter(copy, destination, context, grain);
        return;
    }
    RequirePaper(context.Finishing);
    RequireRowTable(source);  // Sharpen and EnhanceLocalContrast need it; refused before drawing
    if (DrawPencilSketchRows(source, destination, context, grain))
        FinishFilter(destination, context);
}

void PencilSketchFilter(const Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    PencilSketchFilter(source, destination, context, PencilGrain(context));
}

// The three passes as written turn the whole picture (A), draw it (B), turn B back
// into A and cut A's centre. The same pixels come from less memory: the first turn
// polls and reports its rows as RotateByAngle does, but its pixels are turned a band at
// a time while the filter draws them; the turn back polls and reports its rows, but
// turns only the part that the cut keeps.
void DrawTurnedPencilSketch(const Bitmap24& source, Bitmap24& result, EffectContext& context,
                            const Bitmap24& grain) {
    RequireRowWidth(source);
    RequireGrain(grain);
    RequirePaper(context.Finishing);
    ProgressSink& progress = context.Progress;
    const int w = source.Width(), h = source.Height();

    // Pass 1: rows below a stop are turned, the others stay white.
    const RotatedSize turned = RotatedSizeFor(w, h, kPencilSketchAngle);
    // The filter's Sharpen and EnhanceLocalContrast would refuse a turned picture this
    // tall only after all its rows were drawn; refuse it before.
    if (turned.Height > kMaxRowTable)
        throw IndexError("Image too tall: " + std::to_string(turned.Height) +
                         " rows once turned (the limit is 15001)");
    const int turnStop = PollTurn(progress, turned.Height, kPencilSketchAngle);
    // Pass 2.
    Bitmap24 drawn;
    TurnedRows rows(source, kPencilSketchAngle, turnStop + 1);
    if (DrawRows(rows, drawn, context, grain)) FinishFilter(drawn, context);

    // Pass 3. A stop during the first two passes still turns back what was drawn, so
    // that the partly drawn picture lands in place; a stop during the turn back leaves
    // its unturned rows white.
    const RotatedSize back = RotatedSizeFor(drawn.Width(), drawn.Height(), -kPencilSketchAngle);
    const int backStop =
        progress.StopRequested() ? -1 : PollTurn(progress, back.Height, -kPencilSketchAngle);

    // The cut: B at the source's size keeps its top-left, and the turned-back picture A
    // is drawn over it with its centre on B's centre.
    const int ox = (back.Width - w) / 2, oy = (back.Height - h) / 2;
    const int firstRow = std::max(oy, backStop + 1);
    const bool covered = ox >= 0 && oy >= 0 && back.Width - ox >= w && back.Height - oy >= h;
    if (covered && result.Width() == w && result.Height() == h) {
        // The result's own memory is reused (fresh pages are dear): every pixel of it is
        // written below, the rows that a stopped turn back did not reach in white.
        Canvas(result).FillRect({0, 0, w, firstRow - oy}, kWhite);
    } else {
        result = Bitmap24(w, h);
        if (!covered) {
            // Only tiny pictures: A does not cover the cut.
            Canvas canvas(result);
            canvas.CopyRect({0, 0, w, h}, drawn, {0, 0, w, h});
            canvas.FillRect({-ox, -oy, back.Width - ox, back.Height - oy}, kWhite);
        }
    }
    RotateRectByAngle(drawn, -kPencilSketchAngle, ox, firstRow, ox + w, oy + h, result, 0,
                      firstRow - oy);
}

void DrawTurnedPencilSketch(const Bitmap24& source, Bitmap24& result, EffectContext& context) {
    DrawTurnedPencilSketch(source, result, context, PencilGrain(context));
}

const Bitmap24& PencilGrain(const EffectContext& context) {
    if (!context.Stock) throw Error("No stock pictures are loaded");
    return context.Stock->Get(StockPicture::PencilGrain);
}

}  // namespace vm
