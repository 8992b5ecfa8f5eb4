// The brush stroke engine on 4000 x 3000 pictures, one iteration per case (a call
// takes from a fraction of a second to seconds):
// - EdgeLayer: the call "Painting 1" makes, on the edge sketch it builds from the
//   scene (DrawEdgeStrokes 15, 20, 185 and EnhanceLocalContrast 35), painted onto a
//   white layer with brush 10, 100 cell strokes, stroke chance 100, pass 2;
// - LargeBrush: the first pass of "Painting 8" with brush 40 straight on the scene,
//   cell strokes 70 x 40 x 40 div 256 = 437, stroke chance 110;
// - Painting8Factory: both passes of "Painting 8" with its factory slots (50, 25, 70,
//   85, 215) on the scene: brush 27, 199 cell strokes, chance 104, then brush 14
//   (27 x 100 div 185), chance 96 (the local-contrast steps between them left out).
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchPictures.h"
#include "core/ColourTone.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/Neighbourhood.h"
#include "effects/paint/ExpressiveStrokes.h"

namespace vm {
namespace {

constexpr std::array<int, 5> kPainting1Slots{90, 110, 25, 140, 50};
constexpr std::array<int, 5> kPainting8Slots{100, 48, 70, 85, 215};
constexpr std::array<int, 5> kPainting8Factory{50, 25, 70, 85, 215};

const Bitmap24& Scene() {
    static const Bitmap24 scene = bench::MakeScene();
    return scene;
}

const Bitmap24& EdgeSketch() {
    static const Bitmap24 sketch = [] {
        Random rng(1969);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = kPainting1Slots};
        Bitmap24 scratch;
        DrawEdgeStrokes(Scene(), scratch, 15, 20, 185, context);
        EnhanceLocalContrast(scratch, 35, context.SourceMeanColour, sink);
        return scratch;
    }();
    return sketch;
}

void RunEngine(benchmark::State& bench, const Bitmap24& source, const Bitmap24& start, int size,
               int cellStrokes, int chance, int pass, std::array<int, 5> slots,
               const StrokeReports& reports) {
    Bitmap24 layer;
    for (auto _ : bench) {
        bench.PauseTiming();
        layer = start;
        bench.ResumeTiming();
        Random rng(1);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = slots};
        ExpressiveStrokes(source, layer, size, cellStrokes, chance, pass, context, reports);
        benchmark::DoNotOptimize(layer.Data());
    }
}

void BM_ExpressiveStrokesEdgeLayer(benchmark::State& bench) {
    const Bitmap24& sketch = EdgeSketch();
    Bitmap24 white(sketch.Width(), sketch.Height());
    RunEngine(bench, sketch, white, 10, 100, 100, 2, kPainting1Slots,
              StrokeReports{.GridPart = 3, .Parts = 4});
}

void BM_ExpressiveStrokesLargeBrush(benchmark::State& bench) {
    RunEngine(bench, Scene(), Scene(), 40, 70 * 40 * 40 / 256, 110, 1, kPainting8Slots,
              StrokeReports{.SweepPart = 1, .GridPart = 2, .Parts = 4, .ShowStages = true});
}

void BM_ExpressiveStrokesPainting8Factory(benchmark::State& bench) {
    Bitmap24 layer;
    for (auto _ : bench) {
        bench.PauseTiming();
        layer = Scene();
        bench.ResumeTiming();
        Random rng(1);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context{.Rng = rng, .Progress = sink, .Slots = kPainting8Factory};
        const int p = 50 / 4 + 15, cells = 70 * p * p / 256;
        ExpressiveStrokes(Scene(), layer, p, cells, 25 / 4 + 98, 1, context,
                          {.SweepPart = 1, .GridPart = 2, .Parts = 4, .ShowStages = true});
        ExpressiveStrokes(Scene(), layer, p * 100 / 185, cells, 215 / 3 + 25, 2, context,
                          {.SweepPart = 3, .GridPart = 4, .Parts = 4, .ShowStages = true});
        benchmark::DoNotOptimize(layer.Data());
    }
}

BENCHMARK(BM_ExpressiveStrokesEdgeLayer)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExpressiveStrokesLargeBrush)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExpressiveStrokesPainting8Factory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm
