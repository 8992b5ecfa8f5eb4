#pragma once
// The style methods of the drawing run, one per StyleCode, each between the
// common preamble and Finalize. A method prepares its working images from the
// source, calls its effect routine with run.MakeEffectContext() and leaves the
// finished picture in the result. StyleTable.cpp maps codes to methods.
#include <string_view>

#include "engine/DrawingRun.h"

namespace vm {

// StyleCode 5, "Painting 2 (bilateral filter)": BilateralPainting with its dots.
void ProcessPainting2(DrawingRun& run);
// StyleCode 6, "Painting 3 (median + bilateral filter)".
void ProcessPainting3(DrawingRun& run);
// StyleCode 7, "Painting 4 (recursive median filter)".
void ProcessPainting4(DrawingRun& run);
// Their rows of the live preview: the region (which they change) drawn into the
// preview's result, with the context of the preview.
void PreviewPainting2(Bitmap24& region, Bitmap24& result, EffectContext& context);
void PreviewPainting3(Bitmap24& region, Bitmap24& result, EffectContext& context);
void PreviewPainting4(Bitmap24& region, Bitmap24& result, EffectContext& context);

// StyleCode 14, "Frame, texture and text only": the source, finished.
void ProcessNoFilter(DrawingRun& run);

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
