#pragma once
// Colour and tone adjustments: inversion, brightness, two kinds of contrast, a
// contrast against the local neighbourhood, saturation, automatic contrast by
// channel equalisation and a colour boost through the HLS model.
//
// Integer arithmetic truncates toward zero and results are clamped to 0 .. 255.
// Parameters whose products could overflow the 32-bit arithmetic are refused
// with OverflowError before any pixel changes.
#include <array>
#include <cstdint>

#include "core/Bitmap24.h"
#include "core/Progress.h"

namespace vm {

// The mean red, green and blue of the source picture, kept by the image history;
// (116, 149, 69) before any picture has been stored.
struct MeanColour {
    int64_t Red = 116, Green = 149, Blue = 69;
    friend bool operator==(const MeanColour&, const MeanColour&) = default;
};

// Every byte v becomes 255 - v.
void InvertImage(Bitmap24& image);

// Each channel v moves toward white by p percent of 255 - v (p > 0) or toward
// black by -p percent of v (p <= 0).
void ChangeBrightness(Bitmap24& image, int percent);

// Each channel v becomes v + p x (v - pivot) div 100.
void ChangeContrastAround(Bitmap24& image, int pivot, int percent);

// Each channel c becomes c + a x (c - k) div 100, where k = (M + 2 m) div 3 mixes the
// source's mean colour M with the mean m of the pixel's 80 neighbours in a 9 x 9
// block of a working picture padded with copies of the image and a white margin on
// the right and bottom. Processes pending events every 25th row while busy.
void EnhanceLocalContrast(Bitmap24& image, int percent, const MeanColour& sourceMeanColour,
                          ProgressSink& progress);

// With d = c - m per channel (m as in EnhanceLocalContrast): where some channel's
// |d| exceeds half that channel of the source's mean colour, every channel becomes
// c + a x d div 100 (detail enhanced), otherwise c - a x d div 100 (smoothed).
void SelectiveContrast(Bitmap24& image, int percent, const MeanColour& sourceMeanColour);

// Each channel v moves away from the pixel's grey mean g by p percent of v - g.
// Processes events after each row while the drawing-parameters window is hidden and
// stops when asked; the rows done so far keep their new values.
void ChangeSaturation(Bitmap24& image, int percent, ProgressSink& progress);

// Counts of the red, green and blue values of every pixel.
struct ChannelCounts {
    std::array<int32_t, 256> Red{}, Green{}, Blue{};
};
ChannelCounts ChannelHistograms(const Bitmap24& image);

// Replaces each value by the single-precision sum of itself and all before it.
void PrefixSums(std::array<float, 256>& values);

// Automatic contrast: per channel, the histogram raised to the power `exponent`
// (single precision; empty bins stay 0) is accumulated, and each value v becomes
// Trunc(255 / T x C[v]) with C the running sums and T their total. Exponent 1 is a
// full histogram equalisation; smaller exponents damp the dominant tones.
void EqualiseChannels(Bitmap24& image, float exponent);

// For rows and columns 2 .. size-3, each pixel is pushed away from the mean m (sum
// div 24) of 16 pixels around it by t x (v - m) div (256 - strength), where t is a
// third of the summed channel differences. Source and destination are normally the
// same image, so the neighbourhood sees the new values above and to the left. A
// distinct destination takes the source's size and only its interior changes.
void LocalContrast5(const Bitmap24& source, Bitmap24& destination, int strength);

// Hue, lightness and saturation on the platform's 0 .. 240 scale.
struct Hls {
    uint16_t H = 0, L = 0, S = 0;
    friend bool operator==(const Hls&, const Hls&) = default;
};
Hls RgbToHls(Rgb colour);
Rgb HlsToRgb(Hls hls);

// Raises saturation and lightness above 10 through the HLS model. The destination
// takes the source's size; the two may be the same image.
void BoostColours(const Bitmap24& source, Bitmap24& destination);

}  // namespace vm
