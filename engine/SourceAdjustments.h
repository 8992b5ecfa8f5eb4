#pragma once
// The modify-source window's adjustments of the source picture (simplification by a
// recursive median, luminosity, contrast, saturation, blur or sharpen) and its 150 x 150
// live sample: where it lies in the source, how it is cut out and outlined.
#include "core/Bitmap24.h"
#include "core/ColourTone.h"
#include "core/Progress.h"

namespace vm {

struct SourceAdjustments {
    int Luminosity = 0;      // TrackBar1, -100 .. 100
    int Contrast = 0;        // TrackBar2, -100 .. 100
    int Saturation = 0;      // TrackBar3, -100 .. 100
    int BlurSharpen = 0;     // TrackBar4, -5 .. 5
    int Simplification = 0;  // TrackBar5, 0 .. 9
    bool None() const {
        return Luminosity == 0 && Contrast == 0 && Saturation == 0 && BlurSharpen == 0 &&
               Simplification == 0;
    }
};

// The adjustments in their order on picture x: RecursiveMedian (simplification + 2) when
// simplification > 0; ChangeBrightness; ChangeContrastAround (127) for a negative
// contrast, EnhanceLocalContrast (2 x contrast) otherwise; ChangeSaturation; Sharpen b
// times for b > 0, or for i = b .. -1 BoxBlur3 while i < -3 and SoftenImage after.
void ApplySourceAdjustments(Bitmap24& x, const SourceAdjustments& adjustments,
                            const MeanColour& sourceMeanColour, ProgressSink& progress);

inline constexpr int kSampleSide = 150;

struct SampleOrigin {
    int X = 110, Y = 0;
    friend bool operator==(const SampleOrigin&, const SampleOrigin&) = default;
};

// The origin held inside 0 .. size - 150 in each direction (0 where the source is
// smaller than the sample).
SampleOrigin ClampSampleOrigin(SampleOrigin origin, int sourceWidth, int sourceHeight);

// The 150 x 150 part of the source at the origin, white where the source ends.
Bitmap24 CutSample(const Bitmap24& source, SampleOrigin origin);

// Two black rectangles just inside the sample's edge: (0, 0) .. (149, 149) and
// (1, 1) .. (148, 148).
void OutlineSample(Bitmap24& sample);

}  // namespace vm
