#include "effects/sketch/PencilSketch.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/Canvas.h"
#include "core/ColourTone.h"
#include "core/Errors.h"
#include "core/Host.h"
#include "core/IntMath.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"
#include "core/RunState.h"
#include "core/StockPictures.h"

namespace vm {

namespace {

// The generator of core/Random.h, kept in a register while a row is drawn: the
// rows make several draws per pixel, and some of them only to keep the sequence.
constexpr uint32_t kLcgMultiplier = 134775813u;

// The generator advanced `steps` times at once: seed x Multiplier + Increment.
struct LcgJump {
    uint32_t Multiplier = 1;
    uint32_t Increment = 0;
};

constexpr LcgJump JumpOf(int steps) {
    LcgJump jump;
    for (int i = 0; i < steps; ++i) {
        jump.Multiplier *= kLcgMultiplier;
        jump.Increment = jump.Increment * kLcgMultiplier + 1u;
    }
    return jump;
}

inline uint32_t Advance(uint32_t seed) {
    return seed * kLcgMultiplier + 1u;
}

// Draw(n) on an already advanced seed.
inline int DrawFrom(uint32_t seed, int n) {
    return static_cast<int>((static_cast<uint64_t>(seed) * static_cast<uint32_t>(n)) >> 32);
}

// The five slot values. Within +-1,000,000 no product or sum of the rows leaves 32
// bits; the sliders stay far inside that.
struct PencilSlots {
    int Threshold, Intensity, ColourShare, ToneOffset, ToneContrast;
};

PencilSlots ReadSlots(const std::array<int, 5>& slots) {
    for (int v : slots)
        if (v > 1'000'000 || v < -1'000'000) throw OverflowError("Integer overflow");
    return PencilSlots{slots[0], slots[1], slots[2], slots[3], slots[4]};
}

void RequireGrain(const Bitmap24& grain) {
    if (grain.Width() < kPencilGrainMinWidth || grain.Height() < kPencilGrainMinHeight)
        throw ImageLimitError("The pencil grain picture must be at least 511 x 3 pixels");
}

inline int SumOfDifferences(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The tables of one call: everything of the flat-pixel rule that depends on a single
// byte is looked up instead of computed per pixel.
struct FlatTables {
    std::vector<uint8_t> GrainTone;   // grey mean of grain pixel (2 q, row), at row x 256 + q
    std::array<int, 256> Base{};      // q + 2 (T3 - 127) + (T4 q) div 64 - T4
    std::array<int, 256> Lift{};      // q div 2 inside a light patch, 0 with soften edges on
    std::array<uint8_t, 256> Tens{};  // v div 10 x 10
};

FlatTables MakeFlatTables(const PencilSlots& t, const Bitmap24& grain, bool softenEdges) {
    FlatTables tables;
    const int gh = grain.Height();
    tables.GrainTone.resize(static_cast<size_t>(gh) * 256);
    for (int row = 0; row < gh; ++row) {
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
        tables.Tens[q] = static_cast<uint8_t>(q / 10 * 10);
    }
    return tables;
}

// The turn back of a stopped drawing: the same pixels as RotateByAngle, but without
// polls, events or reports, so that what was drawn still lands in place.
void TurnBackRegardless(const Bitmap24& drawn, Bitmap24& turned) {
    RunState notBusy;
    HeadlessHost host;
    ProgressSink sink(notBusy, host);
    RotateByAngle(drawn, turned, -kPencilSketchAngle, sink);
}

}  // namespace

bool DrawPencilSketchRows(const Bitmap24& source, Bitmap24& destination, EffectContext& context,
                          const Bitmap24& grain) {
    RequireRowWidth(source);
    RequireGrain(grain);
    const PencilSlots t = ReadSlots(context.Slots);
    const FlatTables tables = MakeFlatTables(t, grain, context.Finishing.SoftenEdges);
    const int w = source.Width(), h = source.Height();
    const int gh = grain.Height();
    const int t5 = t.ColourShare;
    const int edgeLift = 255 - 2 * t.Intensity;
    constexpr LcgJump kSkipThree = JumpOf(3);

    uint32_t seed = Random::kEffectSeed;
    context.Rng.SetSeed(seed);
    bool light = false;
    destination = Bitmap24(w, h);

    ProgressSink& progress = context.Progress;
    for (int y = 1; y <= h - 2; ++y) {
        progress.ReportProgress(y - 1, h - 3, 2, 3);
        if (progress.ProcessEventsAndCheckStop()) {
            context.Rng.SetSeed(seed);
            return false;
        }
        int g = 1 + y % (gh - 2);
        const uint8_t* above = source.Row(y - 1);
        const uint8_t* row = source.Row(y);
        const uint8_t* below = source.Row(y + 1);
        uint8_t* out = destination.Row(y - 1);  // one pixel up and to the left
        for (int x = 1; x <= w - 2; ++x) {
            const size_t i = 3 * static_cast<size_t>(x);
            const uint8_t* c = row + i;  // blue, green, red
            const uint8_t* left = c - 3;
            const int q = (3 * c[2] + 6 * c[1] + c[0]) / 10;

            seed = Advance(seed);
            if (DrawFrom(seed, 100) >= 92) {  // a new grain row, and maybe a light patch
                seed = Advance(seed);
                g = 1 + DrawFrom(seed, gh - 3);
                seed = Advance(seed);
                light = DrawFrom(seed, 100) >= 51;
            }
            const int dA = (SumOfDifferences(c, left) + SumOfDifferences(c, above + i - 3)) / 4;
            const int dB =
                (SumOfDifferences(c, above + i) + SumOfDifferences(c, below + i - 3)) / 4;

            uint8_t* o = out + i - 3;
            if (dA >= t.Threshold || dB >= t.Threshold) {
                // A stroke: the left neighbour darkened by the edge's strength.
                seed = Advance(seed);
                light = DrawFrom(seed, 100) >= 51;
                seed = Advance(seed);
                g = 1 + DrawFrom(seed, gh - 3);
                const int k = edgeLift - dA - dB;
                const int cb = Clamp255(left[0] + k);
                const int cg = Clamp255(left[1] + k);
                const int cr = Clamp255(left[2] + k);
                const int s = (100 - t5) * (cr + cg + cb) / 3;
                o[0] = static_cast<uint8_t>(Clamp255((s + t5 * cb) / 100));
                o[1] = static_cast<uint8_t>(Clamp255((s + t5 * cg) / 100));
                o[2] = static_cast<uint8_t>(Clamp255((s + t5 * cr) / 100));
            } else {
                // Grain: three draws of 1 only keep the sequence.
                seed = seed * kSkipThree.Multiplier + kSkipThree.Increment;
                const int v = tables.Base[q] - tables.GrainTone[static_cast<size_t>(g) * 256 + q] +
                              (light ? tables.Lift[q] : 0);
                const int lb = tables.Tens[left[0]];
                const int lg = tables.Tens[left[1]];
                const int lr = tables.Tens[left[2]];
                const int grey = (100 - t5) * Clamp255(v + (lr + lg + lb) / 3);
                o[0] = static_cast<uint8_t>(Clamp255((t5 * Clamp255(v + lb) + grey) / 100));
                o[1] = static_cast<uint8_t>(Clamp255((t5 * Clamp255(v + lg) + grey) / 100));
                o[2] = static_cast<uint8_t>(Clamp255((t5 * Clamp255(v + lr) + grey) / 100));
            }
        }
    }
    context.Rng.SetSeed(seed);
    return true;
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

void PencilSketchFilter(const Bitmap24& source, Bitmap24& destination, EffectContext& context,
                        const Bitmap24& grain) {
    if (&source == &destination) {
        const Bitmap24 copy = source;
        PencilSketchFilter(copy, destination, context, grain);
        return;
    }
    const FinishingOptions& finishing = context.Finishing;
    if (finishing.Texture && !finishing.PaperTexture) throw Error("No paper texture is loaded");
    if (!DrawPencilSketchRows(source, destination, context, grain)) return;
    if (finishing.SoftenEdges) CleanPencilSpecks(destination);
    Sharpen(destination);
    EnhanceLocalContrast(destination, 25, context.SourceMeanColour, context.Progress);
    if (finishing.Texture)
        ApplyPencilTexture(destination, *finishing.PaperTexture, finishing.TextureStrength);
}

void PencilSketchFilter(const Bitmap24& source, Bitmap24& destination, EffectContext& context) {
    PencilSketchFilter(source, destination, context, PencilGrain(context));
}

void DrawTurnedPencilSketch(const Bitmap24& source, Bitmap24& result, EffectContext& context,
                            const Bitmap24& grain) {
    ProgressSink& progress = context.Progress;
    const int w = source.Width(), h = source.Height();
    Bitmap24 turned;
    RotateByAngle(source, turned, kPencilSketchAngle, progress);
    Bitmap24 drawn;
    PencilSketchFilter(turned, drawn, context, grain);
    // The turned photograph has served: a turn back that is stopped leaves white
    // rows, never pieces of the photograph.
    turned = Bitmap24();
    if (progress.StopRequested())
        TurnBackRegardless(drawn, turned);
    else
        RotateByAngle(drawn, turned, -kPencilSketchAngle, progress);
    // The drawing keeps its top-left at the source's size, and the centre of the
    // turned-back picture covers it.
    drawn.SetSize(w, h);
    Canvas(drawn).Draw(-((turned.Width() - w) / 2), -((turned.Height() - h) / 2), turned);
    result = std::move(drawn);
}

void DrawTurnedPencilSketch(const Bitmap24& source, Bitmap24& result, EffectContext& context) {
    DrawTurnedPencilSketch(source, result, context, PencilGrain(context));
}

const Bitmap24& PencilGrain(const EffectContext& context) {
    if (!context.Stock) throw Error("No stock pictures are loaded");
    return context.Stock->Get(StockPicture::PencilGrain);
}

}  // namespace vm
