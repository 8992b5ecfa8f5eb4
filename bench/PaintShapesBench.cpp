// Paintings 9 and 10 (StyleCodes 27, 28) on the 4000 x 3000 scene (or the photograph
// named by VELLUMAIRE_BENCH_PHOTO) with their factory values, as a drawing run calls
// them (busy set, parameters window hidden); the literal versions of tests/effects for
// comparison. One iteration each: a run takes seconds.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/StockPictures.h"
#include "effects/paint/PaintShapes.h"
#include "tests/effects/LiteralPaintShapes.h"

namespace vm {
namespace {

// Handed to the routine through EffectContext::Slots.
constexpr std::array<int, 5> kPainting9{7, 170, 90, 127, 10};
constexpr std::array<int, 5> kPainting10{50, 50, 50, 130, 130};

template <typename Routine>
void RunPainting(benchmark::State& bench, std::array<int, 5> slots, Routine routine) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    // The textures and the brush picture are requested before the loop, so any first-use loading
    // falls outside the timing; the Get result is discarded.
    const PaintTextures& textures = StockPaintTextures();
    StockPictures::Shared().Get(StockPicture::PaintBrush3D);
    for (auto _ : bench) {
        bench.PauseTiming();
        // Both pictures are fresh copies each iteration, made with timing paused, because the
        // routine receives both by non-const reference.
        Bitmap24 source = scene, output = scene;
        bench.ResumeTiming();
        // A fixed seed, renewed each iteration, gives the fast and literal versions the same
        // random sequence.
        Random rng(1);
        // Busy set, so progress is reported as during a drawing run.
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = slots, .Textures = &textures};
        routine(source, output, context);
        benchmark::DoNotOptimize(output.Data());
    }
}

void BM_Painting9Filter(benchmark::State& bench) {
    // The lambda gives the template one callable type for each routine, whether fast or from
    // namespace literal.
    RunPainting(bench, kPainting9,
                [](Bitmap24& s, Bitmap24& d, EffectContext& c) { Painting9Filter(s, d, c); });
}
void BM_Painting9FilterLiteral(benchmark::State& bench) {
    RunPainting(bench, kPainting9, [](Bitmap24& s, Bitmap24& d, EffectContext& c) {
        literal::Painting9Filter(s, d, c);
    });
}
void BM_Painting10Filter(benchmark::State& bench) {
    RunPainting(bench, kPainting10,
                [](Bitmap24& s, Bitmap24& d, EffectContext& c) { Painting10Filter(s, d, c); });
}
void BM_Painting10FilterLiteral(benchmark::State& bench) {
    RunPainting(bench, kPainting10, [](Bitmap24& s, Bitmap24& d, EffectContext& c) {
        literal::Painting10Filter(s, d, c);
    });
}

// One iteration per case, since a single run takes seconds.
BENCHMARK(BM_Painting9Filter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Painting9FilterLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Painting10Filter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Painting10FilterLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm
