// The region-growing painter (watercolour and oil painting) on the 4000 x 3000
// scene with the styles' factory values, as a drawing run calls it (busy set).
// One iteration each: a run takes seconds.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/PaperTexture.h"
#include "core/StockPictures.h"
#include "effects/paint/RegionGrowing.h"

namespace vm {
namespace {

void RunPainter(benchmark::State& bench, std::string_view texture, std::array<int, 5> slots) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    const PaintTextures& textures = StockPaintTextures();
    Bitmap24 output;
    for (auto _ : bench) {
        Random rng(1969);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = slots, .Textures = &textures};
        RegionGrowingPaint(scene, output, texture, context);
        benchmark::DoNotOptimize(output.Data());
    }
}

void BM_RegionGrowingWatercolour(benchmark::State& bench) {
    RunPainter(bench, kWatercolourTextureName, {200, 10, 60, 160, 70});
}
void BM_RegionGrowingOilPainting(benchmark::State& bench) {
    RunPainter(bench, kImpastoTextureName, {200, 10, 60, 140, 50});
}

BENCHMARK(BM_RegionGrowingWatercolour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RegionGrowingOilPainting)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm
