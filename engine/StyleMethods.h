#pragma once
// The style methods of the drawing run, one per StyleCode, each between the
// common preamble and Finalize. A method prepares its working images from the
// source, calls its effect routine with run.MakeEffectContext() and leaves the
// finished picture in the result. StyleTable.cpp maps codes to methods.
#include <string_view>

#include "engine/DrawingRun.h"

namespace vm {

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
