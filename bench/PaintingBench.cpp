// "Painting 1" on a 4000 x 3000 picture with the style's factory values, as a
// drawing run calls it (busy set): whole, and the walk alone (edge intensity 10
// builds no edge layer). One iteration each: a run takes seconds.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/PaperTexture.h"
#include "core/StockPictures.h"
#include "effects/paint/PaintingFilter.h"

namespace vm {
namespace {

void RunPainting(benchmark::State& bench, std::array<int, 5> slots) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    const PaintTextures& textures = StockPaintTextures();
    Bitmap24 output(scene.Width(), scene.Height());
    for (auto _ : bench) {
        Random rng(1969);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = slots, .Textures = &textures};
        PaintingFilter(scene, output, context);
        benchmark::DoNotOptimize(output.Data());
    }
}

void BM_Painting1(benchmark::State& bench) {
    RunPainting(bench, {90, 110, 25, 140, 50});
}
void BM_Painting1WalkOnly(benchmark::State& bench) {
    RunPainting(bench, {90, 10, 25, 140, 50});
}

BENCHMARK(BM_Painting1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Painting1WalkOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm
