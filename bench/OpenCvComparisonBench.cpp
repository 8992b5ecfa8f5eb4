// Our routines beside their nearest OpenCV counterparts on the same 4000 x 3000
// scene in the same run, one thread. Built only when OpenCV's development files
// are found (see CMakeLists.txt); nothing else in the project needs OpenCV.
// Each case reports ours_ms, opencv_ms and ratio (ours divided by OpenCV's).
#ifdef VELLUMAIRE_HAVE_OPENCV

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/BenchPictures.h"
#include "core/ColourTone.h"
#include "core/Host.h"
#include "core/Neighbourhood.h"
#include "core/Resample.h"

namespace vm {
namespace {

// Built once, on the first call. Our side works on a copy of it, and OpenCV's side reads it
// through a wrapper, so both start from the same pixels.
const Bitmap24& ComparisonScene() {
    static const Bitmap24 scene = bench::MakeScene();
    return scene;
}

cv::Mat Wrap(const Bitmap24& img) {
    // The Mat shares the bitmap's pixel memory instead of copying it. With no step given, rows are
    // read Width x 3 bytes apart. The const_cast is needed because this cv::Mat constructor takes
    // a non-const pointer; the OpenCV lambdas write only to their own outputs.
    return cv::Mat(img.Height(), img.Width(), CV_8UC3, const_cast<uint8_t*>(img.Data()));
}

// CPU time of this thread: both sides run on one thread, and a busy machine then
// delays the wall clock without changing what is compared.
double Milliseconds(const std::function<void()>& fn) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    fn();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    // The nanosecond difference can be negative when the second rolls over, and the sum still
    // comes out right: 1 s and -999,000,000 ns give 1000 - 999 = 1 ms.
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// ours(copy of the scene) against theirs(scene as a cv::Mat); the copy is not timed.
void Compare(benchmark::State& state, const std::function<void(Bitmap24&)>& ours,
             const std::function<void(const cv::Mat&)>& theirs) {
    // The clock reads only this thread's CPU time, so OpenCV must not spread its work over other
    // threads where it would go uncounted.
    cv::setNumThreads(1);
    double oursTotal = 0, theirsTotal = 0;
    int64_t runs = 0;
    Bitmap24 img;
    for (auto _ : state) {
        // The copy sits outside Milliseconds, so it is not in ours_ms, but it still falls inside
        // the framework's own time for the iteration.
        img = ComparisonScene();
        oursTotal += Milliseconds([&] { ours(img); });
        // Wrap is called inside the timed lambda, but it only builds a header over the existing
        // pixels.
        theirsTotal += Milliseconds([&] { theirs(Wrap(ComparisonScene())); });
        ++runs;
    }
    // Both averages divide by the same run count, so ratio equals ours_ms over opencv_ms. For
    // example, 30 ms against 20 ms gives 1.5, meaning ours is slower.
    state.counters["ours_ms"] = oursTotal / runs;
    state.counters["opencv_ms"] = theirsTotal / runs;
    state.counters["ratio"] = oursTotal / theirsTotal;
}

// state and host are declared before sink, so they are constructed before sink binds to them.
struct Sink {
    RunState state;
    HeadlessHost host;
    ProgressSink sink{state, host};
};

void BM_VsOpenCv_Median(benchmark::State& state) {
    const int s = static_cast<int>(state.range(0));
    Compare(
        state,
        [s](Bitmap24& img) {
            Sink sink;
            Bitmap24 out;  // made by the filter, as medianBlur makes its own
            MedianFilter(img, out, s, 1, 1, sink.sink);
        },
        [s](const cv::Mat& m) {
            cv::Mat out;
            cv::medianBlur(m, out, s);
        });
}
// Only odd window sizes are registered, matching the odd apertures cv::medianBlur takes.
BENCHMARK(BM_VsOpenCv_Median)->Arg(3)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);

// A 3 x 3 box average, used as the OpenCV side for SoftenImage, BoxBlur3 and Sharpen, so those
// three ratios share one counterpart.
void Blur3(const cv::Mat& m) {
    cv::Mat out;
    cv::blur(m, out, cv::Size(3, 3));
}
void BM_VsOpenCv_SoftenImage(benchmark::State& state) {
    Compare(
        state, [](Bitmap24& img) { SoftenImage(img); }, Blur3);
}
void BM_VsOpenCv_BoxBlur3(benchmark::State& state) {
    Compare(
        state, [](Bitmap24& img) { BoxBlur3(img); }, Blur3);
}
void BM_VsOpenCv_Sharpen(benchmark::State& state) {
    Compare(
        state, [](Bitmap24& img) { Sharpen(img); }, Blur3);
}
BENCHMARK(BM_VsOpenCv_SoftenImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VsOpenCv_BoxBlur3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VsOpenCv_Sharpen)->Unit(benchmark::kMillisecond);

void BM_VsOpenCv_EnhanceLocalContrast(benchmark::State& state) {
    Compare(
        state,
        [](Bitmap24& img) {
            Sink sink;
            EnhanceLocalContrast(img, 40, MeanColour{}, sink.sink);
        },
        [](const cv::Mat& m) {
            cv::Mat out;
            // The counterpart here is a single 9 x 9 box blur.
            cv::blur(m, out, cv::Size(9, 9));
        });
}
BENCHMARK(BM_VsOpenCv_EnhanceLocalContrast)->Unit(benchmark::kMillisecond);

void BM_VsOpenCv_StretchBilinear(benchmark::State& state) {
    Compare(
        state,
        [](Bitmap24& img) {
            Bitmap24 out(2000, 1500);
            StretchBilinear(img, out);
        },
        [](const cv::Mat& m) {
            cv::Mat out;
            cv::resize(m, out, cv::Size(2000, 1500), 0, 0, cv::INTER_LINEAR);
        });
}
BENCHMARK(BM_VsOpenCv_StretchBilinear)->Unit(benchmark::kMillisecond);

void BM_VsOpenCv_RotateByAngle(benchmark::State& state) {
    // Worked out once, outside the timing, and captured by the OpenCV lambda.
    const RotatedSize size = RotatedSizeFor(4000, 3000, 40);
    Compare(
        state,
        [](Bitmap24& img) {
            Sink sink;
            Bitmap24 out;
            RotateByAngle(img, out, 40, sink.sink);
        },
        [size](const cv::Mat& m) {
            // Turns about the centre of the 4000 x 3000 picture. The next two lines shift the
            // result by half the growth so it sits centred in the larger canvas: if the width grew
            // to 5000, x shifts by 500.
            cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(2000, 1500), 40, 1.0);
            turn.at<double>(0, 2) += (size.Width - 4000) / 2.0;
            turn.at<double>(1, 2) += (size.Height - 3000) / 2.0;
            cv::Mat out;
            // Nearest-neighbour sampling, with white filling the area outside the turned picture.
            cv::warpAffine(m, out, turn, cv::Size(size.Width, size.Height), cv::INTER_NEAREST,
                           cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
        });
}
BENCHMARK(BM_VsOpenCv_RotateByAngle)->Unit(benchmark::kMillisecond);

void BM_VsOpenCv_DrawEdgeStrokes(benchmark::State& state) {
    Compare(
        state,
        [](Bitmap24& img) {
            Sink sink;
            Random rng;
            EffectContext context{rng, sink.sink};
            Bitmap24 out;
            DrawEdgeStrokes(img, out, 4, 20, 180, context);
        },
        [](const cv::Mat& m) {
            // The counterpart is a grey conversion and two Sobel gradients only; no strokes are
            // drawn.
            cv::Mat grey, gx, gy;
            cv::cvtColor(m, grey, cv::COLOR_BGR2GRAY);
            cv::Sobel(grey, gx, CV_16S, 1, 0);
            cv::Sobel(grey, gy, CV_16S, 0, 1);
        });
}
BENCHMARK(BM_VsOpenCv_DrawEdgeStrokes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm

#endif  // VELLUMAIRE_HAVE_OPENCV
