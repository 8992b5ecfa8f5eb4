// The pencil sketch on the 4000 x 3000 scene: the whole style as the drawing run
// calls it (both turns, the filter, the cut, the column copy and SoftenImage), the
// run around it (Finalize and the history push), and its stages.
#include <benchmark/benchmark.h>

#include "bench/BenchPictures.h"
#include "core/Host.h"
#include "core/KernelDispatch.h"
#include "core/Resample.h"
#include "core/StockPictures.h"
#include "effects/sketch/PencilSketch.h"
#include "engine/DrawingRun.h"
#include "engine/StyleMethods.h"

namespace vm {
namespace {

const Bitmap24& Scene() {
    static const Bitmap24 scene = bench::MakeScene();
    return scene;
}

// The scene turned by 40 degrees (4990 x 4867), what the filter draws in the style.
const Bitmap24& TurnedScene() {
    static const Bitmap24 turned = [] {
        RunState state;
        HeadlessHost host;
        ProgressSink sink(state, host);
        Bitmap24 out;
        RotateByAngle(Scene(), out, kPencilSketchAngle, sink);
        return out;
    }();
    return turned;
}

// A drawing run over the scene with the style's factory values; Busy is set by the
// run as in the program, so progress is computed (and shown nowhere).
struct Program {
    Program() {
        images.StartWith(Scene(), Scene());
        parameters.SelectStyleCode(0);
    }
    DrawingRun Run() {
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Stock = &StockPictures::Shared();
        return DrawingRun(session);
    }
    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    HeadlessWindowSide window;
    Random rng{1};
};

// ProcessPencilSketch: the style itself, between the run's preamble and Finalize.
void BM_PencilSketchStyle(benchmark::State& state) {
    ForceBaselineKernels(state.range(0) == 1);
    Program program;
    DrawingRun run = program.Run();
    program.state.Busy = true;
    for (auto _ : state) {
        ProcessPencilSketch(run);
        benchmark::DoNotOptimize(program.images.Result.Data());
    }
    ForceBaselineKernels(false);
}
BENCHMARK(BM_PencilSketchStyle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Timer1Timer: the style with the run's preamble, Finalize and the history push.
void BM_PencilSketchRun(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        DrawingRun run = program.Run();
        run.Timer1Timer();
        state.PauseTiming();
        program.images.ClearHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PencilSketchRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// PencilSketchFilter on the turned scene (pass 2 alone, 24 million pixels).
void BM_PencilSketchFilter(benchmark::State& state) {
    RunState runState;
    HeadlessHost host;
    ProgressSink sink(runState, host);
    Random rng;
    EffectContext context{.Rng = rng,
                          .Progress = sink,
                          .Slots = {25, 100, 80, 160, 25},
                          .Stock = &StockPictures::Shared()};
    const Bitmap24& turned = TurnedScene();
    Bitmap24 out;
    for (auto _ : state) {
        PencilSketchFilter(turned, out, context);
        benchmark::DoNotOptimize(out.Data());
    }
}
BENCHMARK(BM_PencilSketchFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vm
