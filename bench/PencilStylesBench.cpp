// The stamped, layered and stroke-painted pencil styles (codes 23, 24 and 16) on the
// 4000 x 3000 scene or photograph (VELLUMAIRE_BENCH_PHOTO), factory values, finishing
// off, one core. The stamp cache of the new pencil sketch is built before the timing,
// as it is once per program.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/Resample.h"
#include "core/StockPictures.h"
#include "effects/sketch/LayeredPencilSketch.h"
#include "effects/sketch/PencilStrokePainting.h"
#include "effects/sketch/StampedPencilSketch.h"
#include "tests/effects/LiteralLayeredPencilSketch.h"
#include "tests/effects/LiteralPencilStrokePainting.h"
#include "tests/effects/LiteralStampedPencilSketch.h"

namespace vm {
namespace {

// Members are built in declaration order, and the sink is bound to the state and host above it, so
// those two must stay declared first. The generator starts at seed 1 once per benchmark, not once
// per iteration.
struct PencilRun {
    RunState state;
    HeadlessHost host;
    ProgressSink sink{state, host};
    Random rng{1};
    // Each call makes a fresh context with the given five slots, the shared stock pictures and a
    // fixed mean colour, so every iteration starts from the same settings.
    EffectContext Context(std::array<int, 5> slots) {
        return EffectContext{.Rng = rng,
                             .Progress = sink,
                             .Slots = slots,
                             .Stock = &StockPictures::Shared(),
                             .SourceMeanColour = MeanColour{120, 110, 90}};
    }
};

void BM_NewPencilSketch(benchmark::State& state) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    // The returned stamps are not used here: the call only builds the cache, so the first timed
    // iteration does not pay for it.
    PencilStrokeStamps(StockPictures::Shared());
    PencilRun run;
    Bitmap24 result;
    for (auto _ : state) {
        EffectContext context = run.Context({20, 100, 25, 10, 140});
        // Turning the slots into the style's values is part of each timed iteration.
        NewPencilSketch(scene, result, NewPencilSketchValuesFromSlots(context.Slots), context);
        benchmark::DoNotOptimize(result.Data());
    }
}
BENCHMARK(BM_NewPencilSketch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PencilSketch5(benchmark::State& state) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    PencilRun run;
    Bitmap24 result;
    // The generator is never reseeded, so each iteration continues the random sequence where the
    // previous one stopped.
    for (auto _ : state) {
        EffectContext context = run.Context({50, 150, 25, 128, 200});
        PencilSketch5(scene, result, context);
        benchmark::DoNotOptimize(result.Data());
    }
}
BENCHMARK(BM_PencilSketch5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The source is changed by the painter, so each iteration starts from a fresh copy
// (made outside the timing).
void BM_PencilStrokes(benchmark::State& state) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    PencilRun run;
    Bitmap24 source, result;
    for (auto _ : state) {
        state.PauseTiming();
        // The assignment restores the scene before each run, because the painter changes its
        // source.
        source = scene;
        state.ResumeTiming();
        EffectContext context = run.Context({0, 200, 20, 100, 200});
        PencilStrokes(source, result, context);
        benchmark::DoNotOptimize(result.Data());
    }
}
BENCHMARK(BM_PencilStrokes)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- fast against literal on a 1000 x 750 reduction (argument 0 fast, 1 literal) -------

const Bitmap24& SmallScene() {
    // The static is built on the first call only. It keeps the 4:3 shape of the 4000 x 3000 scene
    // at a quarter of each side.
    static const Bitmap24 small = [] {
        Bitmap24 out(1000, 750);
        StretchBilinear(bench::SceneOrPhoto(), out);
        return out;
    }();
    return small;
}

void BM_NewPencilSketchSmall(benchmark::State& state) {
    // The literal version takes the stamps as an argument, while the fast version looks them up
    // itself; both get the same cached stamps.
    const std::vector<Bitmap24>& stamps = PencilStrokeStamps(StockPictures::Shared());
    PencilRun run;
    Bitmap24 result;
    for (auto _ : state) {
        EffectContext context = run.Context({20, 100, 25, 10, 140});
        const NewPencilSketchValues v = NewPencilSketchValuesFromSlots(context.Slots);
        // Both branches get the same values and context, so the two timings compare the
        // implementations alone.
        if (state.range(0) == 0)
            NewPencilSketch(SmallScene(), result, v, context);
        else
            literal::NewPencilSketch(SmallScene(), result, v, context, stamps);
        benchmark::DoNotOptimize(result.Data());
    }
}
BENCHMARK(BM_NewPencilSketchSmall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PencilSketch5Small(benchmark::State& state) {
    PencilRun run;
    Bitmap24 result;
    for (auto _ : state) {
        EffectContext context = run.Context({50, 150, 25, 128, 200});
        if (state.range(0) == 0)
            PencilSketch5(SmallScene(), result, context);
        else
            literal::PencilSketch5(SmallScene(), result, context);
        benchmark::DoNotOptimize(result.Data());
    }
}
BENCHMARK(BM_PencilSketch5Small)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PencilStrokesSmall(benchmark::State& state) {
    PencilRun run;
    Bitmap24 source, result;
    // The brush is fetched once, outside the loop, and the same picture is passed to both
    // versions.
    const Bitmap24& brush = StockPictures::Shared().Get(StockPicture::PencilBrush);
    for (auto _ : state) {
        state.PauseTiming();
        source = SmallScene();
        // Unlike the other small cases, the generator is reset to seed 1 here, so every iteration
        // of either version draws the same random sequence.
        run.rng.SetSeed(1);
        state.ResumeTiming();
        EffectContext context = run.Context({0, 200, 20, 100, 200});
        if (state.range(0) == 0)
            PencilStrokes(source, result, context, brush);
        else
            literal::PencilStrokes(source, result, context, brush);
        benchmark::DoNotOptimize(result.Data());
    }
}
BENCHMARK(BM_PencilStrokesSmall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vm
