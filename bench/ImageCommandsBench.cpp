// The main window's picture commands on a 4000 x 3000 picture (the quarter turn and the
// inversion are timed in FiltersBench.cpp): the automatic contrast and sharpening, and
// the resize of both working pictures to 8000 x 6000.
#include <benchmark/benchmark.h>

#include "bench/BenchPictures.h"
#include "engine/ImageCommands.h"

namespace vm::bench {
namespace {

void BM_AutoContrastCommand(benchmark::State& state) {
    const Bitmap24 scene = MakeScene();
    for (auto _ : state) {
        state.PauseTiming();
        Bitmap24 picture = scene;
        state.ResumeTiming();
        AutoContrastPicture(picture);
        benchmark::DoNotOptimize(picture.Data());
    }
}
BENCHMARK(BM_AutoContrastCommand)->Unit(benchmark::kMillisecond);

void BM_ResizeCommandTo8000x6000(benchmark::State& state) {
    const LosslessStateCodec codec;
    WorkingImages images(codec);
    const Bitmap24 scene = MakeScene();
    for (auto _ : state) {
        state.PauseTiming();
        images.Source = scene;
        images.Result = scene;
        state.ResumeTiming();
        ResizeSource(images, 8000, 6000);
        benchmark::DoNotOptimize(images.Result.Data());
    }
}
BENCHMARK(BM_ResizeCommandTo8000x6000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm::bench
