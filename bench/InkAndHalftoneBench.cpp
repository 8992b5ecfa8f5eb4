// Pen and ink 2 (StyleCode 21) and the linear halftoning (StyleCode 26) on the
// 4000 x 3000 scene with their factory values, finishing off: the style methods as a
// drawing run calls them (Busy set, so progress is computed), their stages, and the
// literal versions of tests/effects that the fast ones are compared with.
#include <benchmark/benchmark.h>

#include "bench/BenchPictures.h"
#include "core/Host.h"
#include "core/KernelDispatch.h"
#include "core/Resample.h"
#include "core/StockPictures.h"
#include "effects/sketch/HalftoneLines.h"
#include "effects/sketch/PenAndInk2.h"
#include "engine/DrawingRun.h"
#include "engine/StyleMethods.h"
#include "tests/effects/LiteralHalftoneLines.h"
#include "tests/effects/LiteralPenAndInk2.h"

namespace vm {
namespace {

constexpr int kPenAndInk2 = 21;
constexpr int kHalftone = 26;

const Bitmap24& Scene() {
    static const Bitmap24 scene = bench::SceneOrPhoto();
    return scene;
}

// A drawing run's surroundings over the scene with the style's factory values.
struct Program {
    explicit Program(int styleCode) {
        images.StartWith(Scene(), Scene());
        parameters.SelectStyleCode(styleCode);
        state.Busy = true;
    }
    DrawingRun Run() {
        DrawingSession session{images, parameters, state, host, window, rng};
        session.Stock = &StockPictures::Shared();
        return DrawingRun(session);
    }
    EffectContext Context() { return run.MakeEffectContext(); }

    LosslessStateCodec codec;
    WorkingImages images{codec};
    DrawingParameters parameters;
    RunState state;
    HeadlessHost host;
    HeadlessWindowSide window;
    Random rng{1};
    DrawingRun run = Run();
};

// The style method alone, between the run's preamble and Finalize; argument 1 forces
// the baseline builds of the row loops.
void StyleCase(benchmark::State& state, int styleCode, StyleMethod method) {
    ForceBaselineKernels(state.range(0) == 1);
    Program program(styleCode);
    for (auto _ : state) {
        method(program.run);
        benchmark::DoNotOptimize(program.images.Result.Data());
    }
    ForceBaselineKernels(false);
}

void BM_PenAndInk2Style(benchmark::State& state) {
    StyleCase(state, kPenAndInk2, &ProcessPenandInkSketch2);
}
BENCHMARK(BM_PenAndInk2Style)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HalftoneStyle(benchmark::State& state) {
    StyleCase(state, kHalftone, &ProcessHalfToneLines);
}
BENCHMARK(BM_HalftoneStyle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The two passes of pen and ink 2, each on a fresh copy made outside the timing.
void BM_PenAndInk2Strokes(benchmark::State& state) {
    Program program(kPenAndInk2);
    EffectContext context = program.Context();
    Bitmap24 work;
    for (auto _ : state) {
        state.PauseTiming();
        work = Scene();
        state.ResumeTiming();
        PenAndInk2Strokes(work, kPenAndInk2StrokeArgument, context);
        benchmark::DoNotOptimize(work.Data());
    }
}
BENCHMARK(BM_PenAndInk2Strokes)->Unit(benchmark::kMillisecond);

void BM_PenAndInk2Lines(benchmark::State& state) {
    Program program(kPenAndInk2);
    EffectContext context = program.Context();
    Bitmap24 strokes = Scene();
    PenAndInk2Strokes(strokes, kPenAndInk2StrokeArgument, context);
    Bitmap24 work;
    for (auto _ : state) {
        state.PauseTiming();
        work = strokes;
        state.ResumeTiming();
        PenAndInk2Lines(work, context);
        benchmark::DoNotOptimize(work.Data());
    }
}
BENCHMARK(BM_PenAndInk2Lines)->Unit(benchmark::kMillisecond);

// HalftoneLines on the padded scene turned by 45 degrees (5018 x 5018).
void BM_HalftoneLinesOnly(benchmark::State& state) {
    Program program(kHalftone);
    EffectContext context = program.Context();
    Bitmap24 turned;
    RotateByAngle(PadForHalftone(Scene()), turned, 45, context.Progress);
    Bitmap24 drawn(turned.Width(), turned.Height());
    for (auto _ : state) {
        state.PauseTiming();
        drawn.Fill(kWhite);
        state.ResumeTiming();
        HalftoneLines(turned, drawn, context);
        benchmark::DoNotOptimize(drawn.Data());
    }
    state.counters["width"] = turned.Width();
    state.counters["height"] = turned.Height();
}
BENCHMARK(BM_HalftoneLinesOnly)->Unit(benchmark::kMillisecond);

// The literal versions: every block and every vote summed pixel by pixel, lines
// through the canvas, the whole turned-back picture made and cut. One round each.
void BM_PenAndInk2Literal(benchmark::State& state) {
    Program program(kPenAndInk2);
    EffectContext context = program.Context();
    for (auto _ : state) {
        Bitmap24 work = Scene();
        literal::PenAndInk2Strokes(work, kPenAndInk2StrokeArgument, context);
        literal::PenAndInk2Lines(work, context);
        benchmark::DoNotOptimize(work.Data());
    }
}
BENCHMARK(BM_PenAndInk2Literal)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HalftoneLiteral(benchmark::State& state) {
    Program program(kHalftone);
    EffectContext context = program.Context();
    for (auto _ : state) {
        Bitmap24 result;
        literal::TurnedHalftoneLines(Scene(), result, context);
        benchmark::DoNotOptimize(result.Data());
    }
}
BENCHMARK(BM_HalftoneLiteral)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm
