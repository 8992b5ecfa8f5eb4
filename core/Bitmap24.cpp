/*
 * Provides pixel storage and the Bitmap24 members that size, resize and fill an image, plus the
 * row width and row table checks. Buffers of 4 MB or more go on memory aligned to 2 MB and advised
 * for huge pages; smaller ones use the ordinary heap. Every size passes through CheckedByteCount,
 * which refuses negative sizes and oversized byte counts before any buffer exists.
 */
#include "core/Bitmap24.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/Errors.h"

namespace vm {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kLargePicture = size_t{4} << 20;
}  // namespace

void* AllocatePixels(size_t bytes) {
    if (bytes < kLargePicture) return ::operator new(bytes);
    // aligned_alloc needs a size that is a multiple of the alignment. For example, 4000 x 3000 x 3
    // = 36,000,000 bytes rounds up to 18 pages of 2,097,152 bytes, which is 37,748,736 bytes.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* pixels = std::aligned_alloc(kHugePage, rounded);
    if (!pixels) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(pixels, rounded, MADV_HUGEPAGE);  // only advice: it may fail harmlessly
#endif
    return pixels;
}

void FreePixels(void* pixels, size_t bytes) noexcept {
    // The allocator passes the same count it allocated with, so this test picks the release that
    // matches AllocatePixels.
    if (bytes < kLargePicture)
        ::operator delete(pixels);
    else
        std::free(pixels);
}

namespace {
size_t CheckedByteCount(int width, int height) {
    if (width < 0 || height < 0)
        throw ImageLimitError("Invalid image size " + std::to_string(width) + " x " +
                              std::to_string(height));
    // Both factors are below 2^31, so the product of three fits in 64 bits.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3u;
    // The limit keeps the byte count addressable by pointer differences.
    if (bytes > static_cast<uint64_t>(PTRDIFF_MAX))
        throw ImageLimitError("Image too large: " + std::to_string(width) + " x " +
                              std::to_string(height));
    return static_cast<size_t>(bytes);
}
}  // namespace

Bitmap24::Bitmap24(int width, int height)
    : width_(width), height_(height), data_(CheckedByteCount(width, height), 255) {}

// resize goes through the allocator's construct with no value, which leaves the bytes
// uninitialised instead of filling them.
Bitmap24 Bitmap24::ForOverwrite(int width, int height) {
    Bitmap24 image;
    image.data_.resize(CheckedByteCount(width, height));
    image.width_ = width;
    image.height_ = height;
    return image;
}

void Bitmap24::SetSize(int width, int height) {
    // An unchanged size returns early and keeps the buffer and its content.
    if (width == width_ && height == height_) return;
    std::vector<uint8_t, PixelAllocator<uint8_t>> next(CheckedByteCount(width, height), 255);
    const int keepW = std::min(width, width_);
    int keepH = std::min(height, height_);
    const size_t newStride = static_cast<size_t>(width) * 3;
    // An empty picture has no buffer to copy from (and memcpy takes no null pointer).
    if (keepW <= 0) keepH = 0;
    for (int y = 0; y < keepH; ++y)
        std::memcpy(next.data() + y * newStride, Row(y), static_cast<size_t>(keepW) * 3);
    data_.swap(next);
    width_ = width;
    height_ = height;
}

void Bitmap24::Fill(Rgb c) {
    // When all three channels are equal, the byte order does not matter: grey (128, 128, 128) is a
    // plain fill with 128.
    if (c.r == c.g && c.g == c.b) {
        std::fill(data_.begin(), data_.end(), c.r);
        return;
    }
    // The i + 2 test keeps the loop from writing a partial pixel past the end of the buffer.
    for (size_t i = 0; i + 2 < data_.size(); i += 3) {
        data_[i] = c.b;
        data_[i + 1] = c.g;
        data_[i + 2] = c.r;
    }
}

void RequireRowWidth(const Bitmap24& image) {
    // A width of 32767 passes, and 32768 or more is refused.
    if (image.Width() >= kMaxRowPixels)
        throw ImageLimitError("Image too wide: " + std::to_string(image.Width()) +
                              " pixels (the limit is 32767)");
}

void RequireRowTable(const Bitmap24& image) {
    // A height of 15001 passes, and 15002 rows are refused.
    if (image.Height() > kMaxRowTable)
        throw IndexError("Image too tall: " + std::to_string(image.Height()) +
                         " rows (the limit is 15001)");
}

}  // namespace vm
