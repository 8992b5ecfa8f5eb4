// Finalize on a 4000 x 3000 result: without a frame (the canvas copy every run makes)
// and with each frame style at the frame window's start values, and the text step.
// What a frame adds is the difference to the "no frame" case.
#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "engine/Document.h"
#include "engine/FrameFinishing.h"
#include "engine/TextOverlay.h"

namespace vm {
namespace {

void BM_FinalizeFrame(benchmark::State& st) {
    const int style = static_cast<int>(st.range(0));  // -1: no frame
    LosslessStateCodec codec;
    Document document(codec);
    document.Resources = DefaultHeadlessResources();
    const Bitmap24& scene = bench::SceneOrPhoto();
    document.Images.StartWith(scene, scene);
    FinishingSettings& f = document.Parameters.Finishing();
    f.AddFrame = style >= 0;
    f.Frame.FrameStyle = std::max(style, 0);
    HeadlessHost host;
    HeadlessWindowSide window;
    DrawingRun run(document.MakeDrawingSession(host, window));
    for (auto _ : st) {
        st.PauseTiming();
        document.Images.Result = scene;
        st.ResumeTiming();
        run.Finalize();
        benchmark::DoNotOptimize(document.Images.Result.Data());
    }
}
BENCHMARK(BM_FinalizeFrame)
    ->ArgName("style")
    ->DenseRange(-1, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Solid glyph boxes stand in for the desktop's glyphs (Qt is not linked here); the
// supersampling, the shadow and the copies are what is timed.
class BoxGlyphs : public TextRasteriser {
  public:
    TextExtent Measure(const TextFont& font, std::string_view text) const override {
        return {static_cast<int>(text.size()) * font.Size * 2 / 3, font.Size * 4 / 3};
    }
    void Draw(Bitmap24& image, const TextFont& font, int x, int y, std::string_view text,
              Rgb colour) const override {
        const int advance = font.Size * 2 / 3;
        for (size_t i = 0; i < text.size(); ++i)
            for (int v = y + 2; v < y + font.Size; ++v)
                for (int u = 0; u < advance - 2; ++u) {
                    const int px = x + static_cast<int>(i) * advance + u;
                    if (image.Contains(px, v)) image.SetPixel(px, v, colour);
                }
    }
};

void BM_TextStep(benchmark::State& st) {
    const BoxGlyphs glyphs;
    TextSettings settings;
    settings.TextSize = static_cast<int>(st.range(0));
    Bitmap24 result = bench::SceneOrPhoto();
    for (auto _ : st) {
        const TextLayout layout = MeasureLayout(settings, result, 4000, 3000, false, glyphs);
        const TextPlacement place = PlaceText(settings, layout, {});
        WriteTextAt(result, settings, place.TextLeft, place.TextTop, glyphs);
        benchmark::DoNotOptimize(result.Data());
    }
}
BENCHMARK(BM_TextStep)->ArgName("points")->Arg(12)->Arg(96)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm
