#pragma once
// The seed-and-ring region growth that the region painter and the cartoon share:
// random seeds on unpainted pixels, square rings grown while enough similar
// pixels line up, a 4-connected flood fill of the working image that marks the
// region, a count of 5 x 5 neighbours that finds small holes, and the clearing of
// the square the region used. How a region is painted and what the loop shows
// after each seed is left to the user of the growth.
//
// The working image and the free pixels are kept in forms that make the rings
// fast (free pixels as bits by row and by column, the source also column by
// column, the scan's writes recomputed instead of stored where that is exact);
// every decision is the one the plain definition makes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Bitmap24.h"
#include "core/EffectContext.h"

namespace vm {

struct RegionGrowthSettings {
    // The growth ends once painted div ((W x H) div 140) exceeds Coverage div 2;
    // pictures of fewer than 140 pixels count as covered at the first seed.
    int Coverage = 0;
    // The colour tolerance T of ring i: max(T div 8, T - i) + 1, plus
    // ((T + 1) x k) over 512 while the busy flag is set, over 32 while it is clear.
    int Tolerance = 0;
    // Whether that quotient truncates toward zero (div) or rounds down (a shift);
    // the two differ only for a negative tolerance below -1.
    bool DriftTruncates = false;
};

class RegionGrowth {
  public:
    // The output's pixels are the painted state: white (blue byte 255) is free,
    // and whatever paints a region keeps every byte at or below 254.
    RegionGrowth(const Bitmap24& source, Bitmap24& output, EffectContext& context,
                 const RegionGrowthSettings& settings);
    virtual ~RegionGrowth() = default;
    RegionGrowth(const RegionGrowth&) = delete;
    RegionGrowth& operator=(const RegionGrowth&) = delete;

    // Seeds k = 0 .. (W + H) x 100 until no seed is found in 151 tries or the
    // coverage is reached. After each grown seed pending events run while the
    // drawing-parameters window is hidden; false when the user stopped it.
    bool GrowRegions();

  protected:
    struct Point {
        int x, y;
    };

    // The seed's region stopped growing at ring r >= 4: paint it (CollectRegion,
    // the output's bytes and MarkPainted, Holes, ClearSquare).
    virtual void PaintRegion(int r) = 0;
    // After seed k, grown or not: live refresh, progress.
    virtual void AfterSeed(int k) = 0;

    // Marks the seed, flood-fills its colour with the flood colour and lists the
    // flood-coloured pixels of the square of side 2 r + 1 around the seed (clipped
    // to the picture) in Region(). Returns whether the scan's writes were stored,
    // which Holes needs to know.
    bool CollectRegion(int r);
    const std::vector<Point>& Region() const { return region_; }
    // The output pixel (x, y) has been painted: no ring counts it from now on.
    void MarkPainted(int x, int y) {
        rowBits_[static_cast<size_t>(y) * rowWords_ + (x >> 6)] &= ~(uint64_t{1} << (x & 63));
        colBits_[static_cast<size_t>(x) * colWords_ + (y >> 6)] &= ~(uint64_t{1} << (y & 63));
    }
    // The pixels of columns minX + 2 .. maxX - 2 and rows minY + 2 .. maxY - 2 that
    // are white in the working image and have 8 or more pixels of green byte 127 in
    // their 5 x 5 neighbourhood. The bounds must lie inside the picture.
    const std::vector<Point>& Holes(int minX, int minY, int maxX, int maxY, bool materialised);
    // Whitens the working image's rectangle (x0 - r - 1, y0 - r - 1) .. (x0 + r, y0 + r).
    void ClearSquare(int r);

    int SeedX() const { return x0_; }
    int SeedY() const { return y0_; }
    const uint8_t* SourcePixel(int x, int y) const { return src_ + 3 * Index(x, y); }
    uint8_t* OutputPixel(int x, int y) { return out_ + 3 * Index(x, y); }

    EffectContext& ctx_;
    Random& rng_;
    const int w_, h_;
    // Pixels painted by regions (hole fills are not counted).
    uint32_t painted_ = 0;

  private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
    bool Unpainted(size_t i) const { return out_[3 * i] == 255; }  // painted bytes stay <= 254
    bool Similar(size_t i, int threshold) const { return SimilarAt(src_ + 3 * i, threshold); }
    bool SimilarAt(const uint8_t* s, int threshold) const {
        const int d0 = s[2] - seedR_, d1 = s[1] - seedG_, d2 = s[0] - seedB_;
        return (d0 < 0 ? -d0 : d0) + (d1 < 0 ? -d1 : d1) + (d2 < 0 ? -d2 : d2) < threshold;
    }
    int Threshold(int r) const;
    bool ScanWrote(int x, int y) const;

    template <bool kRow>
    int RunsIn(int line, int from, int to, int threshold, int enough, int& where,
               int endAfter) const;
    template <bool kRow>
    int SideLongest(int line, int from, int to, int threshold, int enough, int& hint) const;
    int GrowFrom(int k, bool busy);
    void Prefetch(int r, const int hints[4]) const;
    void WriteScannedRings();
    void FlagTile(size_t tile);
    bool TileIsWhite(size_t tile) const;
    int LeftoverReach();
    bool StrayInBox(int left, int top, int right, int bottom);
    void DropStaleStrays();
    int Distance(int x, int y) const { return std::max(std::abs(x - x0_), std::abs(y - y0_)); }
    void StartFill();
    void AdvanceFill(int scanned);
    void Visit(int x, int y);
    void Fill();

    const RegionGrowthSettings settings_;
    const uint8_t* src_;
    uint8_t* out_;
    std::vector<uint32_t> mask_;
    // The source column by column, so that the left and right sides of a ring
    // read memory in order.
    std::vector<uint8_t> columns_;

    // Free pixels as bits, row by row and column by column, so that ring scans
    // step over painted stretches 64 pixels at a time.
    int rowWords_ = 0, colWords_ = 0;
    std::vector<uint64_t> rowBits_, colBits_;
    // Tiles of the working image that may hold a seed colour left by a seed that
    // did not grow (or written out in full); all other pixels outside the current
    // region's box are white.
    // A flag is cleared once its tile is known to be white again; flaggedTiles_
    // lists the flagged ones (and some that have been cleared since).
    static constexpr int kTileShift = 5;
    int tileColumns_ = 0;
    std::vector<uint8_t> tiles_;
    std::vector<uint32_t> flaggedTiles_;

    // The seed being grown.
    int x0_ = 0, y0_ = 0, scanned_ = 0;
    uint32_t seedMark_ = 0;
    int seedR_ = 0, seedG_ = 0, seedB_ = 0;
    int64_t drift_ = 0;
    std::vector<int> thresholds_;  // by ring, for the rings scanned

    // The flood fill runs while the rings grow once the seed is known to grow
    // (ring 3 passed) and nothing is stored of the scan: pixels beyond the
    // rings scanned so far wait in deferred_ until their ring is scanned.
    bool filling_ = false;
    int reach_ = 0;  // the farthest ring the fill has reached
    size_t fillHead_ = 0;
    std::vector<Point> deferred_, waiting_;
    std::vector<Point> component_;  // the flood fill's pixels
    std::vector<Point> region_;     // the flood-coloured pixels of the box
    std::vector<Point> strays_;     // flood-coloured pixels left outside a cleared box
    std::vector<Point> holes_;
    std::vector<int> columnSums_;
    std::vector<uint8_t> holeGreen_;
};

}  // namespace vm
