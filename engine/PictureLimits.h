#pragma once
// Whether a picture is within what a style can draw: the style's working pictures add
// margins, or turn the picture, and must stay within the raster limits (rows below
// 32,768 pixels, row tables of 15,001 rows). The check is made once, before a run,
// from the style's row in the registry, and says in the user's words what fits.
#include <string>

#include "engine/StyleCatalogue.h"

namespace vm {

// "" when the style can draw a picture of this size with these slots; otherwise the
// message to show, such as "This style can draw pictures up to 32,749 pixels wide; this
// one is 32,767 pixels wide."
std::string PictureLimitMessage(const StyleFacts& style, int width, int height,
                                const ParameterSet& slots);

// Throws ImageLimitError with that message when the picture does not fit.
void RequirePictureFitsStyle(int styleCode, int width, int height, const ParameterSet& slots);

// The registry's rules for the styles whose needs are not a fixed margin.
int MedianPaintingMargin(const ParameterSet& slots);
bool PencilSketchFits(int width, int height, const ParameterSet& slots);
bool HalftoneLinesFit(int width, int height, const ParameterSet& slots);

// 32700 as "32,700".
std::string WithThousands(int64_t value);

}  // namespace vm
