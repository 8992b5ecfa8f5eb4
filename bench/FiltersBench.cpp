// Every colour, neighbourhood and geometry routine on the 4000 x 3000 scene.
// Each iteration starts from a fresh copy of the scene, made outside the timing.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/BenchPictures.h"
#include "core/ColourTone.h"
#include "core/Host.h"
#include "core/KernelDispatch.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"

namespace vm {
namespace {

// Fresh pages are expensive on the development machine (a 36 MB image costs about
// 140 ms of page faults the first time it is touched, 2 ms when its memory is
// reused). Keeping freed memory in the heap makes the cases measure the routines
// rather than the kernel's page faults; see README.md.
const bool g_keepFreedMemory = [] {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

const Bitmap24& Scene() {
    static const Bitmap24 scene = bench::MakeScene();
    return scene;
}
// Built before the first case runs, so that no case times its construction.
const Bitmap24& g_scene = Scene();

struct Sink {
    RunState state;
    HeadlessHost host;
    ProgressSink sink{state, host};
};

// Runs fn on a fresh copy of the scene each iteration; range(0) = 1 asks for the
// baseline kernels instead of the processor's choice.
template <typename Fn>
void OnScene(benchmark::State& state, Fn fn) {
    ForceBaselineKernels(state.range(0) == 1);
    Bitmap24 img;
    for (auto _ : state) {
        state.PauseTiming();
        img = g_scene;
        state.ResumeTiming();
        fn(img);
        benchmark::DoNotOptimize(img.Data());
    }
    ForceBaselineKernels(false);
}

#define VM_SCENE_BENCH(NAME, ...)             \
    void BM_##NAME(benchmark::State& state) { \
        OnScene(state, __VA_ARGS__);          \
    }                                         \
    BENCHMARK(BM_##NAME)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)

VM_SCENE_BENCH(InvertImage, [](Bitmap24& img) { InvertImage(img); });
VM_SCENE_BENCH(ChangeBrightness, [](Bitmap24& img) { ChangeBrightness(img, 30); });
VM_SCENE_BENCH(ChangeContrastAround, [](Bitmap24& img) { ChangeContrastAround(img, 127, -30); });
VM_SCENE_BENCH(EnhanceLocalContrast, [](Bitmap24& img) {
    Sink s;
    EnhanceLocalContrast(img, 40, MeanColour{}, s.sink);
});
VM_SCENE_BENCH(SelectiveContrast, [](Bitmap24& img) { SelectiveContrast(img, 40, MeanColour{}); });
VM_SCENE_BENCH(ChangeSaturation, [](Bitmap24& img) {
    Sink s;
    ChangeSaturation(img, 40, s.sink);
});
VM_SCENE_BENCH(EqualiseChannels, [](Bitmap24& img) { EqualiseChannels(img, 0.2f); });
VM_SCENE_BENCH(LocalContrast5, [](Bitmap24& img) { LocalContrast5(img, img, 20); });
VM_SCENE_BENCH(BoostColours, [](Bitmap24& img) { BoostColours(img, img); });
VM_SCENE_BENCH(Soften, [](Bitmap24& img) { SoftenImage(img); });
VM_SCENE_BENCH(BoxBlur3, [](Bitmap24& img) { BoxBlur3(img); });
VM_SCENE_BENCH(Sharpen, [](Bitmap24& img) { Sharpen(img); });
VM_SCENE_BENCH(CopyAndFinishSoften, [](Bitmap24& img) {
    FinishingOptions f;
    f.SoftenEdges = true;
    CopyAndFinish(img, img, f);
});
VM_SCENE_BENCH(DrawEdgeStrokes, [](Bitmap24& img) {
    Sink s;
    Random rng;
    EffectContext context{rng, s.sink};
    Bitmap24 out;
    DrawEdgeStrokes(img, out, 4, 20, 180, context);
    benchmark::DoNotOptimize(out.Data());
});
VM_SCENE_BENCH(StretchBilinearHalf, [](Bitmap24& img) {
    Bitmap24 out(2000, 1500);
    StretchBilinear(img, out);
    benchmark::DoNotOptimize(out.Data());
});
VM_SCENE_BENCH(StretchBilinearUp, [](Bitmap24& img) {
    Bitmap24 out(6000, 4500);
    StretchBilinear(img, out);
    benchmark::DoNotOptimize(out.Data());
});
VM_SCENE_BENCH(StretchBilinearFastHalf, [](Bitmap24& img) {
    Bitmap24 out(2000, 1500);
    StretchBilinearFast(img, out);
    benchmark::DoNotOptimize(out.Data());
});
VM_SCENE_BENCH(RotateByAngle40, [](Bitmap24& img) {
    Sink s;
    Bitmap24 out;
    RotateByAngle(img, out, 40, s.sink);
    benchmark::DoNotOptimize(out.Data());
});
VM_SCENE_BENCH(RotateByAngleQuiet40, [](Bitmap24& img) {
    Sink s;
    Bitmap24 out;
    RotateByAngleQuiet(img, out, 40, s.sink);
    benchmark::DoNotOptimize(out.Data());
});
VM_SCENE_BENCH(RotateQuarter, [](Bitmap24& img) {
    Bitmap24 out;
    RotateQuarter(1, img, out);
    benchmark::DoNotOptimize(out.Data());
});
VM_SCENE_BENCH(RotateQuarterInPlace, [](Bitmap24& img) { RotateQuarterInPlace(img, 90); });

void BM_MedianFilter(benchmark::State& state) {
    ForceBaselineKernels(state.range(1) == 1);
    const int s = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Sink sink;
        Bitmap24 out(g_scene.Width(), g_scene.Height());
        MedianFilter(g_scene, out, s, 1, 1, sink.sink);
        benchmark::DoNotOptimize(out.Data());
    }
    ForceBaselineKernels(false);
}
BENCHMARK(BM_MedianFilter)
    ->ArgsProduct({{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm
