#pragma once
// Bitmap24: a 24-bit raster image. Rows of blue, green, red bytes addressed from
// the top left; new and enlarged areas are white; copies are independent.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vm {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Pixel storage. Large pictures go on memory aligned to 2 MB that the kernel may back
// with transparent huge pages: a fresh picture then takes a few hundred page faults
// instead of tens of thousands, and walks along slanted lines (the turns) miss the
// address cache far less. Smaller buffers come from the ordinary heap.
void* AllocatePixels(size_t bytes);
void FreePixels(void* pixels, size_t bytes) noexcept;

template <typename T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FreePixels(p, n * sizeof(T)); }
    // Elements made without a value are left as they come (default initialisation):
    // a picture about to be overwritten is not filled first.
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// Limits of the raster model shared by every pixel routine.
inline constexpr int kMaxRowPixels = 32768;  // a pixel index within a row stays below this
inline constexpr int kMaxRowTable = 15001;   // row tables hold rows 0..15000

class Bitmap24 {
  public:
    Bitmap24() = default;
    // A white image; negative sizes and sizes whose byte count overflows are refused.
    Bitmap24(int width, int height);
    // An image of that size whose pixels are undefined, for a routine that writes
    // every byte before anything reads it.
    static Bitmap24 ForOverwrite(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Row accessor: the first byte (blue of pixel 0) of row y counted from the top.
    uint8_t* Row(int y) { return data_.data() + static_cast<size_t>(y) * Stride(); }
    const uint8_t* Row(int y) const { return data_.data() + static_cast<size_t>(y) * Stride(); }
    size_t Stride() const { return static_cast<size_t>(width_) * 3; }

    uint8_t* Data() { return data_.data(); }
    const uint8_t* Data() const { return data_.data(); }
    size_t ByteCount() const { return data_.size(); }

    Rgb Pixel(int x, int y) const {
        const uint8_t* p = Row(y) + 3 * static_cast<size_t>(x);
        return Rgb{p[2], p[1], p[0]};
    }
    void SetPixel(int x, int y, Rgb c) {
        uint8_t* p = Row(y) + 3 * static_cast<size_t>(x);
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // New size; the top-left content is kept and new area is white.
    void SetSize(int width, int height);
    void Fill(Rgb c);

    friend bool operator==(const Bitmap24& a, const Bitmap24& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.data_ == b.data_;
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t, PixelAllocator<uint8_t>> data_;
};

// Refuse an image whose rows a pixel routine cannot address (32,768 pixels or wider).
void RequireRowWidth(const Bitmap24& image);
// Refuse an image taller than a row table holds (more than 15,001 rows).
void RequireRowTable(const Bitmap24& image);
// Both limits at once: what a routine with a row table checks first.
inline void RequirePixelLimits(const Bitmap24& image) {
    RequireRowWidth(image);
    RequireRowTable(image);
}

}  // namespace vm
