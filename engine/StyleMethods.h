#pragma once
// The style methods of the drawing run, one per StyleCode, each between the
// common preamble and Finalize. A method prepares its working images from the
// source, calls its effect routine with run.MakeEffectContext() and leaves the
// finished picture in the result. StyleTable.cpp maps codes to methods.
#include <string_view>

#include "engine/DrawingRun.h"

namespace vm {

// StyleCode 1, "Pencil sketch 2 (b&w)": SobelSketch from the source into the result.
void ProcessSobelFilter(DrawingRun& run);
// StyleCode 2, "Pencil sketch 3 (color)": ColourSobelSketch from the source into the result.
void ProcessColourSobel(DrawingRun& run);
// StyleCode 3, "Pen & Ink sketch 1": PenAndInkFilter on a copy of the source.
void ProcessPenandInkSketch(DrawingRun& run);
// StyleCode 14, "Frame, texture and text only": the source, finished.
void ProcessNoFilter(DrawingRun& run);
// StyleCode 18, "Cartoon 2": ColourInk on a copy of the source; the drawing-parameters
// window is asked back unless the batch window is visible.
void ProcessColourInk(DrawingRun& run);

// The live-preview computations of these styles: the region R (changed where the
// effect prepares its source in place) into the preview result P.
void PreviewSobelFilter(Bitmap24& region, Bitmap24& preview, EffectContext& context);
void PreviewColourSobel(Bitmap24& region, Bitmap24& preview, EffectContext& context);
void PreviewPenandInkSketch(Bitmap24& region, Bitmap24& preview, EffectContext& context);
// Sets Busy for the computation (the preview clears it afterwards), then finishes P.
void PreviewColourInk(Bitmap24& region, Bitmap24& preview, EffectContext& context);

// StyleCode 8 "Painting 5 (watercolor)" and 9 "Painting 6 (oil painting)": the
// region-growing painter with the watercolour texture for 8, the impasto one for 9.
inline constexpr int kWatercolourStyleCode = 8;
inline constexpr int kOilPaintingStyleCode = 9;
void ProcessRegionGrowing(DrawingRun& run);
// The texture name the painter receives for the style.
std::string_view RegionGrowingTextureFor(int styleCode);
// Their rows of the live preview: the region painted into the preview picture,
// then finished.
void PreviewRegionGrowing(const Bitmap24& region, Bitmap24& preview, int styleCode,
                          EffectContext& context);

}  // namespace vm
