// The photo effects on the 4000 x 3000 scene (or the photograph named by
// VELLUMAIRE_BENCH_PHOTO) with their factory values, as a drawing run calls them
// (busy set, parameters window hidden): Vivify (StyleCode 12), the vintage photo (19)
// and the merge of source and result (13), each with its literal version of
// tests/effects for comparison. The source copy each run changes is made outside the
// timed part.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/StockPictures.h"
#include "effects/paint/PhotoEffects.h"
#include "tests/effects/LiteralPhotoEffects.h"

namespace vm {
namespace {

constexpr std::array<int, 5> kVivify{35, 100, 55, 128, 20};
constexpr std::array<int, 5> kVintage{255, 127, 50, 220, 140};
constexpr std::array<int, 5> kMerge{127, 0, 50, 0, 0};

template <typename Routine>
void RunEffect(benchmark::State& bench, std::array<int, 5> slots, Routine routine) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    StockPictures::Shared().Get(StockPicture::OldPaper);  // decoded before the clock runs
    Bitmap24 output;
    for (auto _ : bench) {
        bench.PauseTiming();
        Bitmap24 source = scene;
        output = Bitmap24(scene.Width(), scene.Height());
        bench.ResumeTiming();
        Random rng(1);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = slots};
        routine(source, output, context);
        benchmark::DoNotOptimize(output.Data());
    }
}

void BM_Vivify(benchmark::State& bench) {
    RunEffect(bench, kVivify, [](Bitmap24& s, Bitmap24& d, EffectContext& c) { Vivify(s, d, c); });
}
void BM_VivifyLiteral(benchmark::State& bench) {
    RunEffect(bench, kVivify,
              [](Bitmap24& s, Bitmap24& d, EffectContext& c) { literal::Vivify(s, d, c); });
}
void BM_VintagePhoto(benchmark::State& bench) {
    RunEffect(bench, kVintage,
              [](Bitmap24& s, Bitmap24& d, EffectContext& c) { VintagePhoto(s, d, c); });
}
void BM_VintagePhotoLiteral(benchmark::State& bench) {
    RunEffect(bench, kVintage,
              [](Bitmap24& s, Bitmap24& d, EffectContext& c) { literal::VintagePhoto(s, d, c); });
}
// The result to merge with is the scene itself, as after loading a picture.
void BM_AlphaBlendImages(benchmark::State& bench) {
    RunEffect(bench, kMerge, [](Bitmap24& s, Bitmap24& d, EffectContext& c) {
        d = s;
        AlphaBlendImages(s, d, c);
    });
}
void BM_AlphaBlendImagesLiteral(benchmark::State& bench) {
    RunEffect(bench, kMerge, [](Bitmap24& s, Bitmap24& d, EffectContext& c) {
        d = s;
        literal::AlphaBlendImages(s, d, c);
    });
}

BENCHMARK(BM_Vivify)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VivifyLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_VintagePhoto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VintagePhotoLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AlphaBlendImages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AlphaBlendImagesLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm
