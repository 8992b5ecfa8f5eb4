#pragma once
// The bilateral and median paintings: repeated edge-preserving smoothing that
// flattens a photograph into patches of paint while its edges survive.
//
//   "Painting 2"  BilateralPainting with a layer of small coloured dots
//   "Painting 3"  median filter, sharpening, then BilateralPainting
//   "Painting 4"  colour set-up, then RecursiveMedian again and again
#include <cstdint>
#include <memory>
#include <span>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"
#include "core/Progress.h"
#include "core/Random.h"

namespace vm {

// Whether BilateralPainting scatters its dots; only "Painting 2" does, since the
// other style gives slot 1 another meaning.
enum class PaintDots { Off, On };

// A pass number and pass count for progress reports.
struct PassNumbers {
    int Pass = 1;
    int Passes = 1;
};

// Softens, saturates and contrasts the source in place, copies it into the
// destination (which takes the source's size) and then merges each 2 x 2 block of
// close colours into their mean, slot 2 + 1 times over on block grids that shift
// by one pixel every pass. Slots: 0 the merge threshold, 1 the dots' precision,
// 2 the passes less one, 3 darken/lighten. Applies the soften-edges and texture
// options itself. While the drawing-parameters window is hidden it reports
// progress and polls for a stop before every pass; a stopped painting keeps what
// it holds and gets no finishing.
void BilateralPainting(Bitmap24& source, Bitmap24& destination, int pass, int passes,
                       EffectContext& context, PaintDots dots);

// The dots of "Painting 2": (W div 30) x (H div 30) x (255 - precision) small filled
// ellipses, each in the colour under its centre, lightened by twice the amount its
// height exceeds its width. Their size limit grows with the size of the picture
// the user opened (sourceWidth x sourceHeight), whatever part of it is painted.
void PaintDotLayer(Bitmap24& image, int precision, int sourceWidth, int sourceHeight, Random& rng);

// One merge pass of BilateralPainting on the block grid of the given parity.
void MergeBlocks(Bitmap24& image, int parity, int threshold);

// A picture split by channel and column parity, on which many merge passes run
// without going back to interleaved pixels in between.
class MergePlanes {
  public:
    explicit MergePlanes(const Bitmap24& image);
    ~MergePlanes();
    MergePlanes(const MergePlanes&) = delete;
    MergePlanes& operator=(const MergePlanes&) = delete;
    // One pass as MergeBlocks makes it, over the first blockRows rows of blocks
    // (all of them when negative), so a pass stopped part-way can be kept.
    void Merge(int parity, int threshold, int blockRows = -1);
    // The passes of parities firstParity, firstParity + 1, ... (mod 2), all of them
    // whole but the last, which stops after lastPassRows rows of blocks when that is
    // not negative: the same as calling Merge for each, and kinder to the cache.
    void MergeSeveral(int firstParity, int passes, int threshold, int lastPassRows = -1);
    // Writes the merged picture back (the picture the planes were made from).
    void StoreInto(Bitmap24& image) const;

  private:
    struct Planes;
    std::unique_ptr<Planes> planes_;
};

// A square median of side 2 (n div 2) + 1, cut at the picture's edges. With an odd
// count c a pixel takes the middle sample; with an even count each channel is the
// truncated mean of the samples at c div 2 and c div 2 + 1 (the last sample when
// there is none past c div 2). Works column by column: pending events are
// processed before every column, and a stop leaves the remaining columns white.
Bitmap24 RecursiveMedian(const Bitmap24& source, int n, ProgressSink& progress);

// The same into a picture the caller keeps, so repeated passes reuse one image
// (the destination may also be the source, at the cost of a new image).
void RecursiveMedianInto(const Bitmap24& source, int n, ProgressSink& progress,
                         Bitmap24& destination);

// Sorts the bytes in place by counting each value 0..255: ascending when
// ascending is 1, descending otherwise.
void CountingSortBytes(std::span<uint8_t> values, int ascending);

// "Painting 3" on a copy of the source: a working copy is box-blurred and replaced
// by the median of the copy (window slot 1 + 1), sharpened and painted back into
// the copy by BilateralPainting without dots.
void MedianBilateralPainting(Bitmap24& picture, PassNumbers median, PassNumbers painting,
                             EffectContext& context);

// "Painting 4": the copy of the source in `work` gets its colour and brightness
// set-up, then slot 0 rounds of RecursiveMedian (window 5 in the sixth, 3 in the
// others) and two sharpenings each, then the selective contrast of slot 1. The
// finished picture lands in `result`; `work` is changed.
void RecursiveMedianPainting(Bitmap24& work, Bitmap24& result, EffectContext& context);

}  // namespace vm
