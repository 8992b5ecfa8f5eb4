// Throughput of batch conversion: 20 pictures of 1788 x 1118 (2 megapixels) drawn with
// the pencil sketch by RunBatch with 1 and 2 workers, reading and writing real JPEG
// files in a temporary folder. Wall time is what counts here (UseRealTime); the photo
// version with /usr/bin/time is bench/batch_throughput.sh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/BenchPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/BatchCommand.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 20;

// The input files, made once and removed when the program ends.
struct InputFiles {
    InputFiles() {
        dir = fs::temp_directory_path() / ("vellumaire-batch-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "in");
        const Bitmap24 scene = bench::MakeScene(1788, 1118);
        for (int i = 0; i < kPictures; ++i)
            SaveJpegFile((dir / "in" / ("photo" + std::to_string(i) + ".jpg")).string(), scene,
                         300);
    }
    ~InputFiles() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

const fs::path& InputFolder() {
    static const InputFiles files;
    return files.dir;
}

void BM_BatchPencilSketch(benchmark::State& state) {
    const fs::path dir = InputFolder();
    BatchSettings settings;
    settings.Drawing.StyleNumber = 1;
    settings.Jobs = static_cast<int>(state.range(0));
    settings.Seed = 1;
    settings.Overwrite = true;
    settings.OutputFolder = (dir / "out").string();
    fs::create_directories(settings.OutputFolder);
    for (int i = 0; i < kPictures; ++i)
        settings.Inputs.push_back((dir / "in" / ("photo" + std::to_string(i) + ".jpg")).string());
    HeadlessResources resources = DefaultHeadlessResources();
    for (auto _ : state) {
        const std::vector<BatchFileReport> reports = RunBatch(settings, resources);
        for (const BatchFileReport& report : reports)
            if (report.Outcome != BatchFileOutcome::Written)
                state.SkipWithError(report.Message.c_str());
    }
    state.counters["pictures/s"] = benchmark::Counter(
        kPictures * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchPencilSketch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vm
