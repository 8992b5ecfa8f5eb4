#pragma once
// Small picture files made for the codec tests and the fuzzing seeds: written with the
// libraries' own encoders (JPEG, PNG, GIF) or by hand (BMP), never with the code under
// test, so a fault in our decoder cannot hide behind the same fault in our encoder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Bitmap24.h"

namespace vm::fixtures {

using Bytes = std::vector<uint8_t>;

// A small photograph-like test picture: gradients and a few hard edges.
Bitmap24 TestPicture(int width, int height);
// Gradients only: what lossy codecs keep best, for comparisons with a tolerance.
Bitmap24 SmoothPicture(int width, int height);

enum class JpegKind { Baseline, Progressive, Grey, Cmyk, Ycck, Exif };
// Grey writes the green channel as the one grey component; Cmyk and Ycck write Adobe's
// inverted CMYK (c = r * 255 / max(r, g, b), ..., k = max(r, g, b)); Exif writes an APP1
// segment in place of the JFIF header.
Bytes MakeJpeg(const Bitmap24& picture, JpegKind kind, int quality = 90);

// The JPEG with one more segment (marker 0xE1 for APP1, ...) right after its start.
Bytes WithSegment(const Bytes& jpeg, uint8_t marker, const Bytes& content);
// An EXIF block as a camera writes it into APP1: "Exif", 0, 0, a TIFF header of either
// byte order and one directory holding the maker's name (when not empty) and the
// orientation tag (when orientation >= 0).
Bytes ExifBlock(int orientation, bool bigEndian = true, const std::string& make = {});
// An APP2 segment's content carrying a whole ICC profile in one chunk.
Bytes IccSegment(const Bytes& profile);
// A made-up ICC profile of the given colour space ("RGB ", "CMYK", "GRAY"); only its
// header is meaningful.
Bytes FakeIccProfile(const char colourSpace[4]);

// A PNG of the given colour type (libpng's PNG_COLOR_TYPE_*) and bit depth, whose sample
// for channel c of pixel (x, y) is sample(x, y, c) (the palette index for palette
// pictures). The optional palette holds RGB triples; trns is the tRNS chunk's content
// (alphas per palette entry, or one grey / RGB value at the file's depth).
struct PngSpec {
    int width = 5;
    int height = 4;
    int colorType = 0;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<Rgb> palette;
    std::vector<uint16_t> trns;
    std::function<int(int x, int y, int channel)> sample;
};
Bytes MakePng(const PngSpec& layout);

// A GIF file. Frames are written in order; each has its own pixels (indexes), optional
// local colour table and transparent index.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<Rgb> localColors;  // empty: the global table
    int transparent = -1;
    std::vector<uint8_t> indexes;  // width x height, rows from the top
};
Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<Rgb>& globalColors,
              const std::vector<GifFrame>& frames);

// A BMP file written field by field.
struct BmpLayout {
    int width = 0, height = 0;
    int bits = 24;
    int headerSize = 40;            // 12 (OS/2 core), 40, 108 or 124
    int compression = 0;            // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown = false;           // negative height
    std::vector<Rgb> palette;       // for 1, 4 and 8 bits
    std::vector<uint8_t> indexes;   // width x height, for 1, 4 and 8 bits
    std::vector<Rgb> pixels;        // width x height, for 16, 24 and 32 bits
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue for bit fields
};
Bytes MakeBmp(const BmpLayout& layout);

}  // namespace vm::fixtures
