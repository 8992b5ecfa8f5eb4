#pragma once
// Watercolour and oil painting by region growing: the picture becomes a
// patchwork of flat colour regions, each grown from a random seed across
// neighbours of similar colour, filled with its mean colour and given the grain
// of a paint texture; then a lightening grain (watercolour only), darkened
// source edges and a saturation change over the whole picture.
#include <string_view>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// The texture names the two styles pass. Any other name selects the impasto
// table and no lightening grain.
inline constexpr std::string_view kWatercolourTextureName = "Watercolor";
inline constexpr std::string_view kImpastoTextureName = "Impasto";

// Paints source into output (resized to the source and cleared to white first),
// reading the five slots, the paint textures and the generator of the context.
// The generator is not reseeded, so two runs on one picture differ. When the
// user stops, the output keeps the regions painted so far on white and the
// closing passes are skipped; otherwise the busy flag is cleared at the end.
void RegionGrowingPaint(const Bitmap24& source, Bitmap24& output, std::string_view textureName,
                        EffectContext& context);

}  // namespace vm
