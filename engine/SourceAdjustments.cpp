/*
 * Prepares the source picture before drawing and handles the square sample cut from it.
 * ApplySourceAdjustments changes the picture in place in a fixed order: median simplification,
 * brightness, contrast, saturation, then sharpening or blurring. The sample helpers clamp the
 * sample's origin, copy the sample onto a white square and frame it with a two-pixel border.
 */
#include "engine/SourceAdjustments.h"

#include <algorithm>

#include "core/Neighbourhood.h"
#include "effects/paint/BilateralPaintings.h"

namespace vm {

void ApplySourceAdjustments(Bitmap24& x, const SourceAdjustments& a,
                            const MeanColour& sourceMeanColour, ProgressSink& progress) {
    // The median size is Simplification + 2, so a level of 1 gives 3.
    if (a.Simplification > 0) x = RecursiveMedian(x, a.Simplification + 2, progress);
    // A zero luminosity, contrast or saturation leaves every byte as it is; those
    // passes are skipped (the local contrast of 0 would still cost a 9 x 9 mean).
    if (a.Luminosity != 0) ChangeBrightness(x, a.Luminosity);
    // Negative contrast scales around 127. Positive contrast uses local contrast at twice the
    // strength, measured against the source's mean colour.
    if (a.Contrast < 0)
        ChangeContrastAround(x, 127, a.Contrast);
    else if (a.Contrast > 0)
        EnhanceLocalContrast(x, 2 * a.Contrast, sourceMeanColour, progress);
    if (a.Saturation != 0) ChangeSaturation(x, a.Saturation, progress);
    if (a.BlurSharpen > 0) {
        for (int i = 0; i < a.BlurSharpen; ++i) Sharpen(x);
    } else {
        // At -5, steps -5 and -4 box-blur and steps -3 to -1 soften, so only steps beyond three
        // use BoxBlur3. At zero nothing runs.
        for (int i = a.BlurSharpen; i <= -1; ++i) {
            if (i < -3)
                BoxBlur3(x);
            else
                SoftenImage(x);
        }
    }
}

SampleOrigin ClampSampleOrigin(SampleOrigin origin, int sourceWidth, int sourceHeight) {
    // When the source is narrower than kSampleSide, the upper bound is 0 and the origin becomes 0.
    origin.X = std::clamp(origin.X, 0, std::max(sourceWidth - kSampleSide, 0));
    origin.Y = std::clamp(origin.Y, 0, std::max(sourceHeight - kSampleSide, 0));
    return origin;
}

Bitmap24 CutSample(const Bitmap24& source, SampleOrigin origin) {
    Bitmap24 sample(kSampleSide, kSampleSide);  // white
    // Pixels outside the source stay white. With origin.X = -10, copying starts at source column 0
    // and lands at sample column 10.
    const int x0 = std::max(origin.X, 0), y0 = std::max(origin.Y, 0);
    const int x1 = std::min(origin.X + kSampleSide, source.Width());
    const int y1 = std::min(origin.Y + kSampleSide, source.Height());
    for (int y = y0; y < y1; ++y)
        if (x1 > x0)
            std::copy_n(source.Row(y) + 3 * x0, 3 * (x1 - x0),
                        sample.Row(y - origin.Y) + 3 * (x0 - origin.X));
    return sample;
}

void OutlineSample(Bitmap24& sample) {
    const int last = kSampleSide - 1;
    // Ring 0 is the outermost edge and ring 1 lies just inside it, both painted with Rgb{}.
    for (int ring = 0; ring < 2; ++ring) {
        const int lo = ring, hi = last - ring;
        for (int i = lo; i <= hi; ++i) {
            sample.SetPixel(i, lo, Rgb{});
            sample.SetPixel(i, hi, Rgb{});
            sample.SetPixel(lo, i, Rgb{});
            sample.SetPixel(hi, i, Rgb{});
        }
    }
}

}  // namespace vm
