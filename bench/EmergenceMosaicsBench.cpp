// The emergence mosaics as a drawing run calls them, on the 4000 x 3000 scene (or the
// photograph of VELLUMAIRE_BENCH_PHOTO), factory values, busy flag set, window hidden,
// one iteration per case: "Emergence" (RandomPolygons, 100, 80, 30, 25, 130: 14,241
// steps) and "Emergence 2" (ShadedTriangles, 130, 100, 10, 15, 180: 17,801 steps). The
// counter "attempts" is the number of shape attempts the steps make on this size
// ("gave_up" is 1 when 800 rejections in a row ended the mosaic before them); the
// literal versions kept in the tests run under the names ending in "Literal".
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "effects/paint/EmergenceMosaics.h"
#include "tests/effects/LiteralEmergenceMosaics.h"

namespace vm {
namespace {

constexpr std::array<int, 5> kPolygonFactory{100, 80, 30, 25, 130};
constexpr std::array<int, 5> kTriangleFactory{130, 100, 10, 15, 180};

using Mosaic = EmergenceOutcome (*)(Bitmap24&, Bitmap24&, EffectContext&, const EmergenceOptions&);

// The attempts of all steps: one per step, plus per x k1 once the step is below 7000.
double Attempts(int w, int h, int iterations, int base) {
    const int k1 = ((w / 102) + (h / 77)) / 20 + 2;
    double attempts = 0;
    for (int s = iterations * 128 + base; s >= 0; --s)
        attempts += 1 + (s < 7000 ? (7000 - s) / (1315 - 5 * iterations) : 0) * k1;
    return attempts;
}

void Run(benchmark::State& bench, Mosaic mosaic, std::array<int, 5> slots, int base) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    Bitmap24 output;
    bool gaveUp = false;
    for (auto _ : bench) {
        Bitmap24 source = scene;
        Random rng(1);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = slots};
        gaveUp = mosaic(source, output, context, {}).GaveUp;
        benchmark::DoNotOptimize(output.Data());
    }
    bench.counters["attempts"] = Attempts(scene.Width(), scene.Height(), slots[1], base);
    bench.counters["gave_up"] = gaveUp ? 1 : 0;  // 800 rejections in a row ended it early
}

void BM_Emergence(benchmark::State& bench) {
    Run(bench, &RandomPolygons, kPolygonFactory, kPolygonBase);
}
void BM_Emergence2(benchmark::State& bench) {
    Run(bench, &ShadedTriangles, kTriangleFactory, kTriangleBase);
}
void BM_EmergenceLiteral(benchmark::State& bench) {
    Run(bench, &literal::RandomPolygons, kPolygonFactory, kPolygonBase);
}
void BM_Emergence2Literal(benchmark::State& bench) {
    Run(bench, &literal::ShadedTriangles, kTriangleFactory, kTriangleBase);
}

BENCHMARK(BM_Emergence)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Emergence2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EmergenceLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Emergence2Literal)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm
