/*
 * Times SoftenImage on the generated scene. The scene is copied inside the timed loop, so each
 * measured iteration includes that copy.
 */
#include <benchmark/benchmark.h>

#include "bench/BenchPictures.h"
#include "core/Neighbourhood.h"

namespace vm {
namespace {

void BM_SoftenImage(benchmark::State& state) {
    const Bitmap24 scene = bench::MakeScene();
    for (auto _ : state) {
        Bitmap24 img = scene;
        SoftenImage(img);
        benchmark::DoNotOptimize(img.Data());
    }
}
BENCHMARK(BM_SoftenImage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm
