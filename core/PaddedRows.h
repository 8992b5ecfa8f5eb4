#pragma once
// Rows of a padded working picture, built one at a time instead of as a whole.
//
// Several filters draw their image onto a white picture enlarged by a margin m on
// every side, at (0, 0), (m, 0), (0, m) and (m, m) (in either order of the middle
// two). The later draws win where they overlap, so a padded pixel (u, v) is the
// image pixel (X(u), Y(v)) with the same mapping in both directions: u - m from
// column m on, u itself before it, and white where that falls outside the image.
#include <algorithm>
#include <cstring>

#include "core/Bitmap24.h"

namespace vm {

class PaddedRows {
  public:
    static constexpr size_t kSlack = 64;  // vector loads may run past a row's end

    PaddedRows(const Bitmap24& image, int margin)
        : image_(image), margin_(margin), width_(image.Width() + 2 * margin) {}

    int Width() const { return width_; }
    // Bytes to allocate for one row, slack included.
    size_t RowBytes() const { return 3 * static_cast<size_t>(width_) + kSlack; }

    // The image row that padded row v shows, or -1 for a white row.
    int SourceRow(int v) const {
        const int m = margin_, h = image_.Height();
        if (v >= m) return v - m < h ? v - m : -1;
        return v < h ? v : -1;
    }

    void BuildRow(int v, uint8_t* row) const {
        const int m = margin_, w = image_.Width();
        const int sy = SourceRow(v);
        if (sy < 0) {
            std::memset(row, 255, 3 * static_cast<size_t>(width_));
            return;
        }
        const uint8_t* in = image_.Row(sy);
        const int left = std::min(m, w);
        std::memcpy(row, in, 3 * static_cast<size_t>(left));
        std::memset(row + 3 * left, 255, 3 * static_cast<size_t>(m - left));
        std::memcpy(row + 3 * m, in, 3 * static_cast<size_t>(w));
        std::memset(row + 3 * (m + w), 255, 3 * static_cast<size_t>(m));
    }

  private:
    const Bitmap24& image_;
    int margin_;
    int width_;
};

// Refuses a working image that a routine could not address (the same limits as
// for the images themselves).
void RequireWorkingImage(int64_t width, int64_t height);

}  // namespace vm
