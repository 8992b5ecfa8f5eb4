// The edge-filter sketches, pen and ink and colour ink on the 4000 x 3000 scene,
// factory values, finishing off, as a drawing run calls them. Each iteration
// starts from a fresh copy of the scene, made outside the timing.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/ColourTone.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/StockPictures.h"
#include "effects/sketch/EdgeSketches.h"
#include "effects/sketch/PenAndInk.h"

namespace vm {
namespace {

const Bitmap24& SketchScene() {
    static const Bitmap24 scene = bench::MakeScene();
    return scene;
}
const Bitmap24& g_sketchScene = SketchScene();

struct Run {
    RunState state;
    HeadlessHost host;
    ProgressSink sink{state, host};
    Random rng{1};
    EffectContext Context(std::array<int, 5> slots) {
        return EffectContext{
            .Rng = rng, .Progress = sink, .Slots = slots, .Stock = &StockPictures::Shared()};
    }
};

template <typename Fn>
void OnSketchScene(benchmark::State& state, Fn fn) {
    Bitmap24 source, result;
    Run run;
    StockPictures::Shared().Get(StockPicture::PenInkAtlas);  // decoded outside the timing
    for (auto _ : state) {
        state.PauseTiming();
        source = g_sketchScene;
        state.ResumeTiming();
        fn(run, source, result);
        benchmark::DoNotOptimize(result.Data());
    }
}

void BM_SobelSketch(benchmark::State& state) {
    OnSketchScene(state, [](Run& run, Bitmap24& source, Bitmap24& result) {
        EffectContext context = run.Context({7, 127, 30, 127, 0});
        SobelSketch(source, result, context);
    });
}
BENCHMARK(BM_SobelSketch)->Unit(benchmark::kMillisecond);

void BM_ColourSobelSketch(benchmark::State& state) {
    OnSketchScene(state, [](Run& run, Bitmap24& source, Bitmap24& result) {
        EffectContext context = run.Context({10, 200, 20, 50, 50});
        ColourSobelSketch(source, result, context);
    });
}
BENCHMARK(BM_ColourSobelSketch)->Unit(benchmark::kMillisecond);

void BM_PenAndInkFilter(benchmark::State& state) {
    OnSketchScene(state, [](Run& run, Bitmap24& source, Bitmap24& result) {
        EffectContext context = run.Context({50, 50, 90, 110, 0});
        PenAndInkFilter(source, result, context);
    });
}
BENCHMARK(BM_PenAndInkFilter)->Unit(benchmark::kMillisecond);

// range(0): the smoothing passes minus one (slot 2); 10 is the factory value.
void BM_ColourInk(benchmark::State& state) {
    const int passes = static_cast<int>(state.range(0));
    OnSketchScene(state, [passes](Run& run, Bitmap24& source, Bitmap24& result) {
        EffectContext context = run.Context({30, 30, passes, 127, 0});
        ColourInk(source, result, context);
    });
}
BENCHMARK(BM_ColourInk)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm
