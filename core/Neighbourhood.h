#pragma once
// Filters that compute a pixel from its neighbourhood, the edge-stroke drawer
// several styles share, and the finishing step every style shares.
//
// Every routine here needs several rows at once and so refuses images beyond the
// row-width and row-table limits (ImageLimitError / IndexError) before writing.
#include <cstdint>
#include <span>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "core/Progress.h"

namespace vm {

// Softens in place: interior pixels move two thirds toward their 3 x 3 mean,
// border rows and columns toward their two neighbours along the border; the
// four corners keep their values. Every sum reads the unchanged input.
void SoftenImage(Bitmap24& image);

// Interior pixels become the mean (truncated) of their 3 x 3 block; the outer
// rows and columns keep their values. Reads the unchanged input.
void BoxBlur3(Bitmap24& image);

// Interior pixels: t = 5 c - (sum of the 8 neighbours) div 8, then 0 when t is
// negative, else min(255, t div 4). The outer rows and columns keep their values.
void Sharpen(Bitmap24& image);

// The destination becomes the source's size and each pixel the k-th smallest
// ((s x s - 1) div 2, counted from 1) of the s x s block that starts s div 2
// columns and rows before it, on the source padded with copies of itself and a
// white margin on the right and bottom. The window size is limited to 2 .. 11.
// Reports progress per window row (pass of passes); when the user stops, the
// destination is left untouched. Source and destination may be the same image.
void MedianFilter(const Bitmap24& source, Bitmap24& destination, int windowSize, int pass,
                  int passes, ProgressSink& progress);

// The first value, scanning up from minimum, at which the count of values up to
// and including it reaches k; 255 when no value does (k larger than the count).
int HistogramMedian(std::span<const uint8_t> values, int minimum, int k);

// Applies the two finishing options (soften edges, then paper texture) in place.
void ApplyFinishing(Bitmap24& image, const FinishingOptions& finishing);

// The destination becomes a copy of the source, then finished. Source and
// destination may be the same image.
void CopyAndFinish(const Bitmap24& source, Bitmap24& destination,
                   const FinishingOptions& finishing);

// The destination becomes a white sheet of the source's size with dark strokes
// along the source's edges (threshold on the edge strength, stroke length
// factor, darkness), then is finished with the context's options. Reports
// progress, processes events, repaints the result and polls for a stop every
// 20th row while the drawing-parameters window is hidden; a stopped run keeps
// the strokes drawn so far and skips the finishing.
void DrawEdgeStrokes(const Bitmap24& source, Bitmap24& destination, int threshold, int lengthFactor,
                     int darkness, EffectContext& context);

}  // namespace vm
