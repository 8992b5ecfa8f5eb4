// The three bilateral and median paintings with their factory values on the
// 4000 x 3000 scene, as the drawing run calls them, and their main parts.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/Neighbourhood.h"
#include "effects/paint/BilateralPaintings.h"

namespace vm {
namespace {

// Bundles the run state, host, progress sink and generator that the painting functions reach
// through an EffectContext. The sink is built from state and host, so those two members must stay
// declared before it.
struct BenchRig {
    RunState state;
    HeadlessHost host;
    ProgressSink progress{state, host};
    Random rng{1};

    // Gives a fresh context on each iteration from the five slot values and the source size; the
    // slot values choose each painting's settings.
    EffectContext Context(std::array<int, 5> slots, const Bitmap24& source) {
        EffectContext context{.Rng = rng, .Progress = progress};
        context.Slots = slots;
        context.SourceWidth = source.Width();
        context.SourceHeight = source.Height();
        return context;
    }
};

void BM_Painting2Factory(benchmark::State& state) {
    const Bitmap24 scene = bench::MakeScene();
    BenchRig rig;
    for (auto _ : state) {
        EffectContext context = rig.Context({35, 255, 30, 140, 0}, scene);
        // The painting works on a copy, so each iteration starts from the unchanged scene; the
        // copy is made inside the timed loop and counted in the time.
        Bitmap24 a = scene;
        Bitmap24 c;
        BilateralPainting(a, c, 1, 1, context, PaintDots::On);
        // Keeps the result alive, so the painting call cannot be optimised away.
        benchmark::DoNotOptimize(c.Data());
    }
}
BENCHMARK(BM_Painting2Factory)->Unit(benchmark::kMillisecond);

// The dot layer at its densest (precision 0): about 3.4 million dots.
void BM_Painting2AllDots(benchmark::State& state) {
    const Bitmap24 scene = bench::MakeScene();
    BenchRig rig;
    for (auto _ : state) {
        // The second slot is 0 here, against 255 in the factory case, which is the densest setting
        // named above.
        EffectContext context = rig.Context({35, 0, 30, 140, 0}, scene);
        Bitmap24 a = scene;
        Bitmap24 c;
        BilateralPainting(a, c, 1, 1, context, PaintDots::On);
        benchmark::DoNotOptimize(c.Data());
    }
}
BENCHMARK(BM_Painting2AllDots)->Unit(benchmark::kMillisecond);

void BM_Painting3Factory(benchmark::State& state) {
    const Bitmap24 scene = bench::MakeScene();
    BenchRig rig;
    for (auto _ : state) {
        EffectContext context = rig.Context({35, 5, 30, 140, 0}, scene);
        Bitmap24 a = scene;
        MedianBilateralPainting(a, PassNumbers{1, 2}, PassNumbers{2, 2}, context);
        benchmark::DoNotOptimize(a.Data());
    }
}
BENCHMARK(BM_Painting3Factory)->Unit(benchmark::kMillisecond);

void BM_Painting4Factory(benchmark::State& state) {
    const Bitmap24 scene = bench::MakeScene();
    BenchRig rig;
    for (auto _ : state) {
        EffectContext context = rig.Context({5, 30, 60, 140, 0}, scene);
        Bitmap24 a = scene;
        // The second image starts as a copy of the first, and both go to the painting.
        Bitmap24 c = a;
        RecursiveMedianPainting(a, c, context);
        benchmark::DoNotOptimize(c.Data());
    }
}
BENCHMARK(BM_Painting4Factory)->Unit(benchmark::kMillisecond);

// The slowest setting of style 7: ten rounds, the sixth with window 5.
void BM_Painting4TenRounds(benchmark::State& state) {
    const Bitmap24 scene = bench::MakeScene();
    BenchRig rig;
    for (auto _ : state) {
        // The first slot is 10 here, against 5 in the factory case, which gives the ten rounds
        // named above.
        EffectContext context = rig.Context({10, 30, 60, 140, 0}, scene);
        Bitmap24 a = scene;
        Bitmap24 c = a;
        RecursiveMedianPainting(a, c, context);
        benchmark::DoNotOptimize(c.Data());
    }
}
BENCHMARK(BM_Painting4TenRounds)->Unit(benchmark::kMillisecond);

void BM_MergeBlocksPass(benchmark::State& state) {
    Bitmap24 image = bench::MakeScene();
    int parity = 0;
    for (auto _ : state) {
        // The same image is reused, so each pass works on the previous pass's result; parity
        // alternates between 0 and 1.
        MergeBlocks(image, parity, 35);
        parity ^= 1;
        benchmark::DoNotOptimize(image.Data());
    }
}
BENCHMARK(BM_MergeBlocksPass)->Unit(benchmark::kMillisecond);

void BM_RecursiveMedian(benchmark::State& state) {
    const Bitmap24 scene = bench::MakeScene();
    BenchRig rig;
    Bitmap24 out;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // out is reused across iterations; the window sizes 3, 5 and 9 come from the registration
        // below.
        RecursiveMedianInto(scene, n, rig.progress, out);
        benchmark::DoNotOptimize(out.Data());
    }
}
BENCHMARK(BM_RecursiveMedian)->Arg(3)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm
