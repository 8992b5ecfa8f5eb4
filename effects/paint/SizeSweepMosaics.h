#pragma once
// Size-sweep mosaics: the picture is built from flat shapes stamped at random
// places, from the largest size down to the smallest. A stamp takes the mean
// source colour under it and is laid only where the picture drawn so far misses
// the source by more than the source's own variation there plus a tolerance, or
// where the picture is still white.
#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

// The stamp counts of one size are capped at this many (plus one).
inline constexpr int kMaxStampsPerSize = 100000;

// Flat squares of side 2j for j from slot 4 div 5 + 3 down to slot 3 div 5 + 2 (slot 3
// taken as slot 4 when above it); slot 0 is the tolerance, slot 1 the stamp count
// factor, slot 2 the final saturation change (slot 2 - 50) x 2 percent. The output is
// resized to the source and cleared to white first. The generator is not reseeded.
// While the busy flag is clear (the live preview) small stamp counts are tripled.
// A stop keeps the stamps laid so far (no saturation change, no final report).
// Pictures under 2 pixels wide or high are passed through unchanged. Slot values
// whose products leave 32 bits raise OverflowError, and so does a smallest size below
// 2, before anything is drawn. Clears the busy flag at its end.
void ColouredSquares(const Bitmap24& source, Bitmap24& output, EffectContext& context);

// As ColouredSquares with circles of radius j, filled with the mean colour and
// outlined one pixel wide in that colour darkened by 10 per channel.
void ColouredCircles(const Bitmap24& source, Bitmap24& output, EffectContext& context);

}  // namespace vm
