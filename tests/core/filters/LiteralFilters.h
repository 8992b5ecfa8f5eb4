#pragma once
// Plain, step-by-step versions of the filters, written straight from their
// definitions with no attention to speed. The fast routines must give exactly
// the same bytes; the comparison tests run both on random pictures.
#include <random>

#include "core/Bitmap24.h"
#include "core/ColourTone.h"
#include "core/EffectContext.h"

namespace vm::literal {

// A picture of random bytes (seeded, so a failure can be repeated).
Bitmap24 RandomImage(int w, int h, uint32_t seed);
// A picture with large flat areas and few levels, where ties and margins matter.
Bitmap24 BlockyImage(int w, int h, uint32_t seed);

void ChangeBrightness(Bitmap24& image, int p);
void ChangeContrastAround(Bitmap24& image, int q, int p);
void ChangeSaturation(Bitmap24& image, int p);
void EnhanceLocalContrast(Bitmap24& image, int a, const MeanColour& mean);
void SelectiveContrast(Bitmap24& image, int a, const MeanColour& mean);
void EqualiseChannels(Bitmap24& image, float x);
void LocalContrast5(const Bitmap24& source, Bitmap24& destination, int a);
void BoostColours(const Bitmap24& source, Bitmap24& destination);
Hls RgbToHls(Rgb c);
Rgb HlsToRgb(Hls v);

void SoftenImage(Bitmap24& image);
void BoxBlur3(Bitmap24& image);
void Sharpen(Bitmap24& image);
void MedianFilter(const Bitmap24& source, Bitmap24& destination, int s);
void DrawEdgeStrokes(const Bitmap24& source, Bitmap24& destination, int a, int b, int c);

void StretchBilinear(const Bitmap24& source, Bitmap24& destination);
void StretchBilinearFast(const Bitmap24& source, Bitmap24& destination);
void RotateByAngle(const Bitmap24& source, Bitmap24& destination, int a);
void RotateQuarter(int d, const Bitmap24& source, Bitmap24& destination);
void RotateQuarterInPlace(Bitmap24& image, int angle);

}  // namespace vm::literal
