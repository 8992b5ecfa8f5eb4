// The live preview of every style code as the drawing-parameters window computes it
// when its timer fires: the region copied from the 4000 x 3000 scene (or the
// photograph named by VELLUMAIRE_BENCH_PHOTO) and shown as feedback, a fresh result,
// the stroke-size rule, the style's preview method, and the result shown in the
// 200 x 200 picture. Factory values, soften edges and texture off, the window's first
// region (the middle of the top edge) at zoom 100 % and the same centre at 25 %.
//
// BM_Preview times the computation. BM_PreviewEventGaps runs each preview once with a
// host that records, in thread CPU time, the longest stretch between two chances for
// the window to handle its events (the start and end of the computation count as such
// chances): a slider moved during a preview waits that long at worst. It also counts
// the intermediate pictures the effect shows in the preview (each one a repaint of the
// preview picture in the window).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>

#include "bench/BenchPictures.h"
#include "core/Host.h"
#include "core/StockPictures.h"
#include "engine/Document.h"
#include "engine/Preview.h"
#include "engine/PreviewPicture.h"
#include "engine/PreviewRegion.h"
#include "engine/StyleCatalogue.h"

namespace vm {
namespace {

// The window's host without a window: the preview is visible, intermediate pictures
// and the progress line go into the preview picture, events cost nothing.
class PreviewHost : public Host {
  public:
    explicit PreviewHost(Bitmap24& picture) : picture_(picture) {}
    bool PreviewVisible() const override { return true; }
    void ShowInPreview(const Bitmap24& image) override {
        StretchIntoPreview(picture_, image);
        ++shows_;
    }
    long Shows() const { return shows_; }
    void ResetShows() { shows_ = 0; }
    void PreviewProgressLine(int x) override { DrawPreviewProgressLine(picture_, x); }

  private:
    Bitmap24& picture_;
    long shows_ = 0;
};

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Counts the chances to handle events and the longest CPU time between two of them.
class GapHost final : public PreviewHost {
  public:
    using PreviewHost::PreviewHost;
    void Start() {
        last_ = ThreadCpuMs();
        longest_ = 0;
        calls_ = 0;
    }
    void ProcessEvents() override {
        const double now = ThreadCpuMs();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
        ++calls_;
    }
    double Finish() {
        ProcessEvents();
        --calls_;
        return longest_;
    }
    long Calls() const { return calls_; }

  private:
    double last_ = 0, longest_ = 0;
    long calls_ = 0;
};

// The document as after opening the photograph: source and result both the scene,
// the program's stock pictures and paint textures, factory values.
struct PreviewDocument {
    Document document;
    PreviewRegion region;

    PreviewDocument(int styleCode, int zoom) {
        LoadStartupPictures(document);
        document.Resources.Textures = &StockPaintTextures();
        document.Images.Source = bench::SceneOrPhoto();
        document.Images.Result = bench::SceneOrPhoto();
        document.Parameters.SelectStyleCode(styleCode);
        const int w = document.Images.Source.Width(), h = document.Images.Source.Height();
        region.FirstActivation(w);
        region.SetZoom(zoom, w, h);
        for (int i = 0; i < kStockPictureCount; ++i)  // decoded before the clock runs
            StockPictures::Shared().Get(static_cast<StockPicture>(i));
    }

    // One preview run of the window, steps 2 to 9, with the picture it shows into.
    void Run(Host& host, Bitmap24& picture) {
        RunState& state = document.State;
        DrawingParameters& parameters = document.Parameters;
        state.PreviewBusyCode = parameters.StyleCode();
        const int side = region.Side();
        Bitmap24 area = CopyPreviewRegion(document.Images.Source, region.X(), region.Y(), side);
        ShowRegionInPicture(picture, area);
        Bitmap24 result(side, side);
        parameters.ApplyStrokeSizeRule();
        PreviewComputation computation(document.MakePreviewSession(host), region.X(), region.Y(),
                                       side);
        computation.Compute(area, result);
        state.Busy = false;
        state.PreviewBusyCode = 0;
        ShowPreviewResult(picture, result, region.Zoom(),
                          StyleFactsFor(parameters.StyleCode()).SoftensPreview);
        benchmark::DoNotOptimize(picture.Data());
    }
};

void BM_Preview(benchmark::State& bench) {
    PreviewDocument preview(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    Bitmap24 picture(200, 200);
    PreviewHost host(picture);
    for (auto _ : bench) preview.Run(host, picture);
    bench.counters["side"] = preview.region.Side();
}

void BM_PreviewEventGaps(benchmark::State& bench) {
    PreviewDocument preview(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    Bitmap24 picture(200, 200);
    GapHost host(picture);
    double longest = 0;
    preview.Run(host, picture);  // first-use tables are built outside the measure
    host.ResetShows();
    for (auto _ : bench) {
        host.Start();
        preview.Run(host, picture);
        longest = host.Finish();
    }
    bench.counters["events"] = static_cast<double>(host.Calls());
    bench.counters["shows"] = static_cast<double>(host.Shows());
    bench.counters["longest_gap_ms"] = longest;
}

void PreviewCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"style", "zoom"});
    for (int zoom : {100, 25})
        for (int code = 0; code < kStyleCount; ++code) b->Args({code, zoom});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Preview)->Apply(PreviewCases);
BENCHMARK(BM_PreviewEventGaps)->Apply(PreviewCases)->Iterations(1);

}  // namespace
}  // namespace vm
