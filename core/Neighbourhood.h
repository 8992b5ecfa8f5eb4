#pragma once
// Filters that compute a pixel from its neighbourhood, and the finishing step
// every style shares.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// Softens in place: interior pixels move two thirds toward their 3 x 3 mean,
// border rows and columns toward their two neighbours along the border.
void SoftenImage(Bitmap24& image);

// Applies the two finishing options (soften edges, then paper texture) in place.
void ApplyFinishing(Bitmap24& image, const FinishingOptions& finishing);

// The destination becomes a copy of the source, then finished. Source and
// destination may be the same image.
void CopyAndFinish(const Bitmap24& source, Bitmap24& destination,
                   const FinishingOptions& finishing);

}  // namespace vm
