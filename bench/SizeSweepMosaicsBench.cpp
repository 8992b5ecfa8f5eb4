// The size-sweep mosaics as a drawing run calls them, on the 4000 x 3000 scene (or
// the photograph of VELLUMAIRE_BENCH_PHOTO), factory values, busy flag set, one
// iteration per case: "Pixelation" (ColouredSquares) and "Colored dots"
// (ColouredCircles), 65, 100, 55, 15, 180: sizes 39 down to 5, most of them capped at
// 100,001 stamps.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "effects/paint/SizeSweepMosaics.h"

namespace vm {
namespace {

constexpr std::array<int, 5> kFactory{65, 100, 55, 15, 180};

template <void (*Mosaic)(const Bitmap24&, Bitmap24&, EffectContext&)>
void BM_Mosaic(benchmark::State& bench) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    Bitmap24 output(scene.Width(), scene.Height());
    for (auto _ : bench) {
        Random rng(1969);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = kFactory};
        Mosaic(scene, output, context);
        benchmark::DoNotOptimize(output.Data());
    }
}

BENCHMARK(BM_Mosaic<ColouredSquares>)
    ->Name("BM_Pixelation")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_Mosaic<ColouredCircles>)
    ->Name("BM_ColouredDots")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace vm
