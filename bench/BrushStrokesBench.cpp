// The brushstroke paintings as a drawing run calls them, on the 4000 x 3000 scene (or
// the photograph of VELLUMAIRE_BENCH_PHOTO), factory values, busy flag set, one
// iteration per case, the source copied outside the timing:
// - Painting7Factory: RandomStrokes (10, 200, 50, 30, 190) with the painting's ground
//   and opening phase; 24 tip sizes from 206 down to 15, each with a stroke area of
//   600,000,000 pixels;
// - Painting8Style: the whole ExpressivePainting (50, 25, 70, 85, 215): both contrast
//   steps, both engine passes and the sharpening between them;
// - ImageMagickPaint4: for comparison, `convert in.png -paint 4 out.png` on the same
//   picture when ImageMagick is installed, its processor time (user + system of the
//   child) in the counter child_cpu_s; reading and writing the PNG files included.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchPictures.h"
#include "core/EffectContext.h"
#include "core/Host.h"
#include "core/codecs/ImageCodecs.h"
#include "effects/paint/BrushStrokes.h"

namespace vm {
namespace {

EffectContext MakeContext(Random& rng, ProgressSink& sink, const std::array<int, 5>& slots) {
    return EffectContext{.Rng = rng, .Progress = sink, .Slots = slots};
}

void BM_Painting7Factory(benchmark::State& bench) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    Bitmap24 source, output;
    for (auto _ : bench) {
        bench.PauseTiming();
        source = scene;
        output = Bitmap24(scene.Width(), scene.Height());
        bench.ResumeTiming();
        Random rng(1);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context = MakeContext(rng, sink, {10, 200, 50, 30, 190});
        RandomStrokes(source, output, 10, 200, 50, 30, 190, context,
                      {.FirstPhase = true, .Ground = kBrushstrokeGround});
        benchmark::DoNotOptimize(output.Data());
    }
}

void BM_Painting8Style(benchmark::State& bench) {
    const Bitmap24& scene = bench::SceneOrPhoto();
    Bitmap24 source, output;
    for (auto _ : bench) {
        bench.PauseTiming();
        source = scene;
        output = scene;
        bench.ResumeTiming();
        Random rng(1);
        RunState state{.Busy = true};
        HeadlessHost host;
        ProgressSink sink(state, host);
        EffectContext context = MakeContext(rng, sink, {50, 25, 70, 85, 215});
        ExpressivePainting(source, output, context);
        benchmark::DoNotOptimize(output.Data());
    }
}

double ChildProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_ImageMagickPaint4(benchmark::State& bench) {
    if (std::system("command -v convert > /dev/null 2>&1") != 0) {
        bench.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("vellumaire-bench-paint-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SavePngFile((dir / "in.png").string(), bench::SceneOrPhoto());
    const std::string command =
        "convert '" + (dir / "in.png").string() + "' -paint 4 '" + (dir / "out.png").string() + "'";
    double cpu = 0;
    for (auto _ : bench) {
        const double before = ChildProcessorSeconds();
        if (std::system(command.c_str()) != 0) bench.SkipWithError("convert failed");
        cpu += ChildProcessorSeconds() - before;
    }
    bench.counters["child_cpu_s"] = cpu / static_cast<double>(bench.iterations());
    fs::remove_all(dir);
}

BENCHMARK(BM_Painting7Factory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Painting8Style)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImageMagickPaint4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm
