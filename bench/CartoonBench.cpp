// Cartoon 1 (StyleCode 17): Cartoonify on the 4000 x 3000 scene (or the photograph
// named by VELLUMAIRE_BENCH_PHOTO) with the factory values, as a drawing run calls it
// (busy set, parameters window hidden), generator seeded with 1969; the literal
// version of tests/effects for comparison. One iteration each: a run takes seconds.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/KernelDispatch.h"
#include "effects/sketch/Cartoon.h"
#include "tests/effects/LiteralCartoon.h"

namespace vm {
namespace {

constexpr std::array<int, 5> kFactory{225, 70, 55, 220, 127};

template <typename Routine>
void RunCartoon(benchmark::State& bench, Routine routine) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    Bitmap24 output;
    for (auto _ : bench) {
        Random rng(1969);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = kFactory};
        routine(scene, output, context);
        benchmark::DoNotOptimize(output.Data());
    }
}

// Argument 1 forces the baseline build of the dispatched loops.
void BM_Cartoonify(benchmark::State& bench) {
    ForceBaselineKernels(bench.range(0) == 1);
    RunCartoon(bench,
               [](const Bitmap24& s, Bitmap24& d, EffectContext& c) { Cartoonify(s, d, c); });
    ForceBaselineKernels(false);
}

void BM_CartoonifyLiteral(benchmark::State& bench) {
    RunCartoon(bench, [](const Bitmap24& s, Bitmap24& d, EffectContext& c) {
        literal::Cartoonify(s, d, c);
    });
}

BENCHMARK(BM_Cartoonify)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CartoonifyLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm
