#include "effects/paint/RegionGrowth.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vm {

namespace {

// The working image holds one packed colour (red << 16 | green << 8 | blue) per
// pixel: white for free, a seed colour, or the flood colour of the current region.
constexpr uint32_t kFreeMark = 0xFFFFFF;
constexpr uint32_t kFloodMark = 0xFF7F00;  // red 255, green 127, blue 0
constexpr uint32_t kHoleGreen = 127;

// How far a ring side is first looked at beside the last ring's run.
constexpr int kProbeLength = 48;

// Beyond this many loose flood-coloured pixels every region is found by scanning its box.
constexpr size_t kStrayLimit = 4096;

inline uint32_t PackBgr(const uint8_t* p) {
    return (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
}

}  // namespace

RegionGrowth::RegionGrowth(const Bitmap24& source, Bitmap24& output, EffectContext& context,
                           const RegionGrowthSettings& settings)
    : ctx_(context),
      rng_(context.Rng),
      w_(source.Width()),
      h_(source.Height()),
      settings_(settings),
      src_(source.Data()),
      out_(output.Data()) {}

int RegionGrowth::Threshold(int r) const {
    const int t = settings_.Tolerance;
    const int64_t sum = static_cast<int64_t>(std::max(t - r, t / 8)) + 1 + drift_;
    return static_cast<int>(std::clamp<int64_t>(sum, -1, 766));
}

// Whether the ring scan wrote the seed colour at (x, y): a free pixel of a
// scanned ring whose colour is near enough the seed's for that ring.
inline bool RegionGrowth::ScanWrote(int x, int y) const {
    const int d = Distance(x, y);
    if (d < 1 || d > scanned_) return false;
    const size_t i = Index(x, y);
    return Unpainted(i) && Similar(i, thresholds_[static_cast<size_t>(d)]);
}

// The longest run of similar free pixels from..to along a row or column, painted
// ones skipped. Returns early, with `where` at the first pixel of the run, once the
// run reaches `enough`: that is all the stop test needs to know. Also ends at the
// first dissimilar pixel from endAfter on.
template <bool kRow>
int RegionGrowth::RunsIn(int line, int from, int to, int threshold, int enough, int& where,
                         int endAfter) const {
    const uint64_t* words = kRow ? rowBits_.data() + static_cast<size_t>(line) * rowWords_
                                 : colBits_.data() + static_cast<size_t>(line) * colWords_;
    int run = 0, longest = 0, runStart = from;
    for (int wi = from >> 6; wi <= to >> 6; ++wi) {
        uint64_t bits = words[wi];
        if (wi == from >> 6) bits &= ~uint64_t{0} << (from & 63);
        if (wi == to >> 6 && (to & 63) != 63) bits &= (uint64_t{2} << (to & 63)) - 1;
        while (bits) {
            const int pos = wi * 64 + __builtin_ctzll(bits);
            bits &= bits - 1;
            const uint8_t* pixel =
                kRow ? src_ + 3 * Index(pos, line)
                     : columns_.data() + 3 * (static_cast<size_t>(line) * h_ + pos);
            if (SimilarAt(pixel, threshold)) {
                if (run == 0) runStart = pos;
                if (++run > longest) {
                    longest = run;
                    if (longest >= enough) {
                        where = runStart;
                        return longest;
                    }
                }
            } else {
                run = 0;
                if (pos >= endAfter) return longest;
            }
        }
    }
    return longest;
}

// One side of a ring. The similar pixels of the last ring's side are usually
// beside those of this one, so the scan starts there; a run found from there is
// part of a run of the whole side. Only when none is long enough is the whole
// side scanned, which gives its exact longest run.
template <bool kRow>
int RegionGrowth::SideLongest(int line, int from, int to, int threshold, int enough,
                              int& hint) const {
    const int start = std::clamp(hint - 2, from, to);
    int where = 0;
    int longest = RunsIn<kRow>(line, start, to, threshold, enough, where, to + 1);
    // The runs that begin before the start: the scan from the side's beginning may
    // end at the first break after the start, the rest having been seen.
    if (longest < enough && start > from)
        longest = std::max(longest, RunsIn<kRow>(line, from, to, threshold, enough, where, start));
    if (longest >= enough) hint = where;
    return longest;
}

void RegionGrowth::Prefetch(int r, const int hints[4]) const {
    const int rows[2] = {y0_ - r, y0_ + r}, columns[2] = {x0_ - r, x0_ + r};
    for (int i = 0; i < 2; ++i) {
        const int y = rows[i];
        if (y < 0 || y >= h_) continue;
        const int x = std::clamp(hints[i], 0, w_ - 1);
        __builtin_prefetch(rowBits_.data() + static_cast<size_t>(y) * rowWords_ + (x >> 6));
        __builtin_prefetch(src_ + 3 * Index(x, y));
    }
    for (int i = 0; i < 2; ++i) {
        const int x = columns[i];
        if (x < 0 || x >= w_) continue;
        const int y = std::clamp(hints[2 + i], 0, h_ - 1);
        __builtin_prefetch(colBits_.data() + static_cast<size_t>(x) * colWords_ + (y >> 6));
        __builtin_prefetch(columns_.data() + 3 * (static_cast<size_t>(x) * h_ + y));
    }
}

// Grows rings around the seed until too few similar pixels line up; returns the
// ring it stopped at (the largest ring plus one when every ring was scanned).
// The seed colour the scan writes is not stored here: ScanWrote tells it later.
int RegionGrowth::GrowFrom(int k, bool busy) {
    const int rmax = std::max(std::max(w_ - x0_, x0_), std::max(h_ - y0_, y0_));
    const int64_t product = (static_cast<int64_t>(settings_.Tolerance) + 1) * k;
    const int shift = busy ? 9 : 5;
    drift_ = settings_.DriftTruncates ? product / (int64_t{1} << shift) : product >> shift;
    thresholds_.resize(static_cast<size_t>(rmax) + 1);
    // Without stored writes or flood colour in sight, the fill runs with the rings;
    // once the region is closed inside the rings scanned and no larger ring would
    // clear anything but the region, the remaining rings can change nothing.
    DropStaleStrays();
    const bool together = seedMark_ != kFloodMark && strays_.empty();
    const int leftovers = together ? LeftoverReach() : 0;
    filling_ = false;
    int hints[4] = {x0_, x0_, y0_, y0_};
    int first = 0;
    int r = 1;
    for (; r <= rmax; ++r) {
        const int threshold = thresholds_[static_cast<size_t>(r)] = Threshold(r);
        const int need = r < 20 ? 4 : 11;
        const int left = std::max(x0_ - r, 0), right = std::min(x0_ + r, w_ - 1);
        const int top = std::max(y0_ - r, 0), bottom = std::min(y0_ + r, h_ - 1);
        // The sides as row or column, line and extent; a side outside the picture
        // has no line. Their order does not change the test.
        struct Side {
            bool row;
            int line, from, to;
        };
        const Side sides[4] = {{true, y0_ - r >= 0 ? y0_ - r : -1, left, right},
                               {true, y0_ + r <= h_ - 1 ? y0_ + r : -1, left, right},
                               {false, x0_ - r >= 0 ? x0_ - r : -1, top, bottom},
                               {false, x0_ + r <= w_ - 1 ? x0_ + r : -1, top, bottom}};
        // The next ring's sides lie in memory far from these: ask for the words
        // and pixels beside their runs now, so they arrive while this ring is tested.
        if (r < rmax) Prefetch(r + 1, hints);
        // First a short look at each side where its run was in the last ring,
        // beginning with the side that passed the last ring: the runs found are
        // parts of the sides' longest runs, and usually enough.
        int lower[4] = {0, 0, 0, 0};
        int sum = 0;
        for (int n = 0; n < 4 && sum < need; ++n) {
            const int i = (first + n) & 3;
            const Side& side = sides[i];
            if (side.line < 0) continue;
            const int start = std::clamp(hints[i] - 2, side.from, side.to);
            const int end = std::min(side.to, start + kProbeLength);
            int where = 0;
            lower[i] =
                side.row
                    ? RunsIn<true>(side.line, start, end, threshold, need - sum, where, end + 1)
                    : RunsIn<false>(side.line, start, end, threshold, need - sum, where, end + 1);
            if (lower[i] >= need - sum) hints[i] = where;
            sum += lower[i];
            if (sum >= need) first = i;
        }
        if (sum < need) {
            // Then the whole sides, each at least what the look found.
            int exact = 0, pending = sum;
            for (int n = 0; n < 4 && exact + pending < need; ++n) {
                const int i = (first + n) & 3;
                const Side& side = sides[i];
                if (side.line < 0) continue;
                pending -= lower[i];
                const int enough = need - exact - pending;
                const int got = side.row ? SideLongest<true>(side.line, side.from, side.to,
                                                             threshold, enough, hints[i])
                                         : SideLongest<false>(side.line, side.from, side.to,
                                                              threshold, enough, hints[i]);
                exact += std::max(got, lower[i]);
                if (exact + pending >= need) first = i;
            }
            sum = exact + pending;
        }
        if (sum < need) break;
        if (!together || r < 3) continue;
        // Ring 3 passed: the seed grows at least to ring 4.
        if (r == 3) {
            scanned_ = 3;
            StartFill();
        } else {
            AdvanceFill(r);
        }
        // Growth would go on to some ring beyond r: all that depends on which is the
        // squares of the region and of the clearing, which now hold the same pixels.
        if (deferred_.empty() && reach_ <= r && leftovers <= r + 1) return r + 1;
    }
    scanned_ = std::min(r, rmax);
    if (filling_) {
        AdvanceFill(scanned_);
        deferred_.clear();  // beyond every scanned ring: never written
    }
    return r;
}

void RegionGrowth::StartFill() {
    filling_ = true;
    reach_ = 0;
    component_.clear();
    deferred_.clear();
    mask_[Index(x0_, y0_)] = kFloodMark;
    component_.push_back({x0_, y0_});
    fillHead_ = 0;
    Fill();
}

// The fill takes a neighbour that bears the seed colour, or that the scan wrote;
// one beyond the rings scanned so far waits.
__attribute__((always_inline)) inline void RegionGrowth::Visit(int x, int y) {
    const size_t i = Index(x, y);
    uint32_t& m = mask_[i];
    if (m == kFloodMark) return;
    const int d = Distance(x, y);
    if (m != seedMark_) {
        if (d > scanned_) {
            deferred_.push_back({x, y});
            return;
        }
        if (!Unpainted(i) || !Similar(i, thresholds_[static_cast<size_t>(d)])) return;
    }
    m = kFloodMark;
    component_.push_back({x, y});
    reach_ = std::max(reach_, d);
}

void RegionGrowth::Fill() {
    for (; fillHead_ < component_.size(); ++fillHead_) {
        const Point p = component_[fillHead_];
        if (p.x + 1 < w_) Visit(p.x + 1, p.y);
        if (p.x > 0) Visit(p.x - 1, p.y);
        if (p.y + 1 < h_) Visit(p.x, p.y + 1);
        if (p.y > 0) Visit(p.x, p.y - 1);
    }
}

// The rings up to `scanned` are known now.
void RegionGrowth::AdvanceFill(int scanned) {
    scanned_ = scanned;
    if (deferred_.empty()) return;
    waiting_.swap(deferred_);
    deferred_.clear();
    for (const Point& p : waiting_) Visit(p.x, p.y);
    Fill();
}

// Stores what the ring scan wrote, for the seeds whose square is kept as it is.
void RegionGrowth::WriteScannedRings() {
    const int left = std::max(x0_ - scanned_, 0), right = std::min(x0_ + scanned_, w_ - 1);
    const int top = std::max(y0_ - scanned_, 0), bottom = std::min(y0_ + scanned_, h_ - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (ScanWrote(x, y)) {
                mask_[Index(x, y)] = seedMark_;
                FlagTile(static_cast<size_t>(y >> kTileShift) * tileColumns_ + (x >> kTileShift));
            }
}

void RegionGrowth::FlagTile(size_t tile) {
    if (tiles_[tile]) return;
    tiles_[tile] = 1;
    flaggedTiles_.push_back(static_cast<uint32_t>(tile));
}

bool RegionGrowth::TileIsWhite(size_t tile) const {
    const int left = static_cast<int>(tile % tileColumns_) << kTileShift;
    const int top = static_cast<int>(tile / tileColumns_) << kTileShift;
    const int right = std::min(left + (1 << kTileShift), w_);
    const int bottom = std::min(top + (1 << kTileShift), h_);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (mask_[Index(x, y)] != kFreeMark) return false;
    return true;
}

// How large a ring the seed must reach for its clearing to take in every flagged
// tile: below that, which of their pixels are cleared depends on the ring.
int RegionGrowth::LeftoverReach() {
    int reach = 0;
    size_t kept = 0;
    for (const uint32_t tile : flaggedTiles_) {
        if (tiles_[tile] != 1) continue;  // cleared, or listed twice
        tiles_[tile] = 2;
        flaggedTiles_[kept++] = tile;
        const int left = static_cast<int>(tile % tileColumns_) << kTileShift;
        const int top = static_cast<int>(tile / tileColumns_) << kTileShift;
        const int right = std::min(left + (1 << kTileShift), w_) - 1;
        const int bottom = std::min(top + (1 << kTileShift), h_) - 1;
        // The clearing of ring r takes columns x0 - r - 1 .. x0 + r, rows likewise.
        reach = std::max({reach, x0_ - 1 - left, right - x0_, y0_ - 1 - top, bottom - y0_});
    }
    flaggedTiles_.resize(kept);
    for (const uint32_t tile : flaggedTiles_) tiles_[tile] = 1;
    return reach;
}

void RegionGrowth::DropStaleStrays() {
    if (strays_.size() > kStrayLimit) return;
    size_t kept = 0;
    for (const Point& p : strays_)
        if (mask_[Index(p.x, p.y)] == kFloodMark) strays_[kept++] = p;
    strays_.resize(kept);
}

// Whether a flood-coloured pixel from an earlier region lies in the box; drops
// the remembered ones that have been cleared or overwritten since.
bool RegionGrowth::StrayInBox(int left, int top, int right, int bottom) {
    if (strays_.size() > kStrayLimit) return true;
    bool inside = false;
    size_t kept = 0;
    for (const Point& p : strays_) {
        if (mask_[Index(p.x, p.y)] != kFloodMark) continue;
        strays_[kept++] = p;
        if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom) inside = true;
    }
    strays_.resize(kept);
    return inside;
}

// The surface fill of the seed colour with the flood colour, 4-connected, then
// the region: the flood-coloured pixels of the box. Unless the scan's writes were
// stored (materialised), a pixel bears the seed colour when the scan wrote it or
// it kept that colour from an earlier seed; the box then holds no other flood colour.
bool RegionGrowth::CollectRegion(int r) {
    const int left = std::max(x0_ - r, 0), right = std::min(w_ - 1, x0_ + r);
    const int top = std::max(y0_ - r, 0), bottom = std::min(h_ - 1, y0_ + r);
    // Rare cases work on the stored writes: a seed of the flood colour itself, or
    // flood colour left in the box by an earlier region.
    const bool materialised =
        !filling_ && (seedMark_ == kFloodMark || StrayInBox(left, top, right, bottom));
    if (materialised) WriteScannedRings();
    region_.clear();
    if (!filling_) {
        mask_[Index(x0_, y0_)] = seedMark_;
        component_.clear();
    }
    if (!filling_ && seedMark_ != kFloodMark) {
        mask_[Index(x0_, y0_)] = kFloodMark;
        component_.push_back({x0_, y0_});
        for (size_t head = 0; head < component_.size(); ++head) {
            const Point p = component_[head];
            auto visit = [&](int x, int y) {
                uint32_t& m = mask_[Index(x, y)];
                if (m == kFloodMark) return;
                if (m != seedMark_ && (materialised || !ScanWrote(x, y))) return;
                m = kFloodMark;
                component_.push_back({x, y});
            };
            if (p.x + 1 < w_) visit(p.x + 1, p.y);
            if (p.x > 0) visit(p.x - 1, p.y);
            if (p.y + 1 < h_) visit(p.x, p.y + 1);
            if (p.y > 0) visit(p.x, p.y - 1);
        }
    }
    if (materialised) {
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                if (mask_[Index(x, y)] == kFloodMark) region_.push_back({x, y});
    } else {
        for (const Point& p : component_)
            if (p.x >= left && p.x <= right && p.y >= top && p.y <= bottom) region_.push_back(p);
    }
    return materialised;
}

// A running 5 x 5 count of the green-127 pixels. Where the scan's writes were not
// stored, a pixel it wrote bears the seed colour; the scan is asked only where that
// changes the answer.
const std::vector<RegionGrowth::Point>& RegionGrowth::Holes(int minX, int minY, int maxX, int maxY,
                                                            bool materialised) {
    holes_.clear();
    const int bw = maxX - minX + 1, bh = maxY - minY + 1;
    if (bw < 5 || bh < 5) return holes_;
    const bool seedGreen = seedG_ == static_cast<int>(kHoleGreen);
    holeGreen_.resize(static_cast<size_t>(bw) * bh);
    for (int y = minY; y <= maxY; ++y) {
        const uint32_t* m = mask_.data() + Index(0, y);
        uint8_t* green = holeGreen_.data() + static_cast<size_t>(y - minY) * bw;
        int others = 0;  // green pixels other than the region's
        for (int x = minX; x <= maxX; ++x) {
            const uint32_t value = m[x];
            const bool isGreen = ((value >> 8) & 0xFF) == kHoleGreen;
            green[x - minX] = isGreen;
            others += isGreen && value != kFloodMark;
        }
        // Where the scan wrote, the pixel bears the seed colour: it matters only for
        // a pixel whose green differs from the seed's.
        if (materialised || (!seedGreen && others == 0)) continue;
        for (int x = minX; x <= maxX; ++x) {
            const uint32_t value = m[x];
            if (value != kFloodMark && (green[x - minX] != 0) != seedGreen && ScanWrote(x, y))
                green[x - minX] = seedGreen;
        }
    }
    columnSums_.assign(static_cast<size_t>(bw), 0);
    auto addRow = [&](int y, int delta) {
        const uint8_t* green = holeGreen_.data() + static_cast<size_t>(y - minY) * bw;
        for (int i = 0; i < bw; ++i) columnSums_[static_cast<size_t>(i)] += delta * green[i];
    };
    for (int y = minY; y < minY + 4; ++y) addRow(y, 1);
    for (int y = minY + 2; y <= maxY - 2; ++y) {
        addRow(y + 2, 1);
        const uint32_t* m = mask_.data() + Index(0, y);
        int count = columnSums_[0] + columnSums_[1] + columnSums_[2] + columnSums_[3];
        for (int x = minX + 2; x <= maxX - 2; ++x) {
            count += columnSums_[static_cast<size_t>(x + 2 - minX)];
            // White: white in the stored image and not written by the scan. Nothing
            // has painted this pixel since the scan (region pixels bear the flood
            // colour), so asking now gives the scan's answer.
            if (count >= 8 && m[x] == kFreeMark && (materialised || !ScanWrote(x, y)))
                holes_.push_back({x, y});
            count -= columnSums_[static_cast<size_t>(x - 2 - minX)];
        }
        addRow(y - 2, -1);
    }
    return holes_;
}

// Clears the square the region used, one more column and row to the left and top:
// the region, and whatever earlier seeds left in the tiles it covers.
void RegionGrowth::ClearSquare(int r) {
    const int left = std::max(x0_ - r - 1, 0), right = std::min(x0_ + r + 1, w_);
    const int top = std::max(y0_ - r - 1, 0), bottom = std::min(y0_ + r + 1, h_);
    for (const Point& p : component_) {
        if (p.x < left || p.x >= right || p.y < top || p.y >= bottom)
            strays_.push_back(p);  // beyond the square: a later box may hold it
        else
            mask_[Index(p.x, p.y)] = kFreeMark;
    }
    for (int ty = top >> kTileShift; ty <= (bottom - 1) >> kTileShift; ++ty)
        for (int tx = left >> kTileShift; tx <= (right - 1) >> kTileShift; ++tx) {
            uint8_t& flag = tiles_[static_cast<size_t>(ty) * tileColumns_ + tx];
            if (!flag) continue;
            const int tl = tx << kTileShift, tt = ty << kTileShift;
            const int tr = std::min(tl + (1 << kTileShift), w_),
                      tb = std::min(tt + (1 << kTileShift), h_);
            const int cl = std::max(tl, left), cr = std::min(tr, right);
            const int ct = std::max(tt, top), cb = std::min(tb, bottom);
            for (int y = ct; y < cb; ++y)
                std::fill_n(mask_.begin() + static_cast<ptrdiff_t>(Index(cl, y)), cr - cl,
                            kFreeMark);
            if ((cl == tl && cr == tr && ct == tt && cb == tb) ||
                TileIsWhite(static_cast<size_t>(ty) * tileColumns_ + tx))
                flag = 0;
        }
}

bool RegionGrowth::GrowRegions() {
    mask_.assign(static_cast<size_t>(w_) * h_, kFreeMark);
    rowWords_ = (w_ + 63) / 64;
    colWords_ = (h_ + 63) / 64;
    rowBits_.assign(static_cast<size_t>(h_) * rowWords_, ~uint64_t{0});
    colBits_.assign(static_cast<size_t>(w_) * colWords_, ~uint64_t{0});
    columns_.resize(static_cast<size_t>(w_) * h_ * 3);
    constexpr int kBlock = 32;
    for (int by = 0; by < h_; by += kBlock)
        for (int bx = 0; bx < w_; bx += kBlock)
            for (int x = bx; x < std::min(bx + kBlock, w_); ++x)
                for (int y = by; y < std::min(by + kBlock, h_); ++y) {
                    const uint8_t* from = src_ + 3 * Index(x, y);
                    uint8_t* to = columns_.data() + 3 * (static_cast<size_t>(x) * h_ + y);
                    to[0] = from[0];
                    to[1] = from[1];
                    to[2] = from[2];
                }
    tileColumns_ = ((w_ - 1) >> kTileShift) + 1;
    tiles_.assign(static_cast<size_t>(tileColumns_) * (((h_ - 1) >> kTileShift) + 1), 0);
    const int coverageLimit = settings_.Coverage / 2;
    const int64_t pixels = static_cast<int64_t>(w_) * h_;
    // Pictures too small for the divisor count as covered at once.
    const int64_t coverageDivisor = pixels / 140;
    const int seeds = (w_ + h_) * 100;
    for (int k = 0; k <= seeds; ++k) {
        int x0 = 0, y0 = 0;
        bool found = false;
        for (int attempt = 0; attempt <= 150 && !found; ++attempt) {
            x0 = rng_.Draw(w_ - 1);
            y0 = rng_.Draw(h_ - 1);
            const size_t i = Index(x0, y0);
            const uint8_t* s = src_ + 3 * i;
            found = Unpainted(i) && (s[0] < 250 || s[1] < 250 || s[2] < 250);
        }
        if (!found) break;
        if (coverageDivisor == 0 || painted_ / coverageDivisor > coverageLimit) break;

        const uint8_t* seed = src_ + 3 * Index(x0, y0);
        seedMark_ = PackBgr(seed);
        seedR_ = seed[2];
        seedG_ = seed[1];
        seedB_ = seed[0];
        x0_ = x0;
        y0_ = y0;
        const int r = GrowFrom(k, ctx_.State().Busy);

        if (!ctx_.PreviewVisible()) ctx_.Progress.ProcessEvents();
        if (ctx_.Progress.StopRequested()) return false;

        if (r >= 4) {
            PaintRegion(r);
        } else {
            // The seed colour stays where the scan wrote it; a later fill may take it in.
            WriteScannedRings();
            if (seedMark_ == kFloodMark) {
                for (int x = std::max(x0 - r, 0); x <= std::min(x0 + r, w_ - 1); ++x)
                    for (int y = std::max(y0 - r, 0); y <= std::min(y0 + r, h_ - 1); ++y)
                        if (mask_[Index(x, y)] == kFloodMark) strays_.push_back({x, y});
            }
        }
        AfterSeed(k);
    }
    return true;
}

}  // namespace vm
