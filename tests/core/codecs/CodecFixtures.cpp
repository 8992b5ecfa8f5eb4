/*
 * Builds small test pictures and encodes them to JPEG, PNG and GIF bytes through libjpeg, libpng
 * and giflib, and to BMP bytes by writing each header field and pixel row directly. TestPicture
 * and SmoothPicture fill a Bitmap24 with gradients, and MakeJpeg converts such a picture into the
 * component layout its JpegKind asks for before compressing. MakePng, MakeGif and MakeBmp take
 * their samples or palette indexes from a spec struct instead of a Bitmap24. Each encoder collects
 * its output in a byte vector, through jpeg_mem_dest or a write callback, and libpng and giflib
 * errors surface as std::runtime_error.
 */
#include "tests/core/codecs/CodecFixtures.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace vm::fixtures {

Bitmap24 TestPicture(int width, int height) {
    Bitmap24 img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alternates 4x4 blocks: (5, 2) gives 1 + 0 = 1, odd, so green 40, while (0, 0) gives
            // green 200.
            const bool block = (x / 4 + y / 4) % 2 == 0;
            // Red runs 0 to 255 across and blue 0 to 255 down; std::max(1, ...) keeps a
            // one-pixel-wide or one-pixel-tall picture from dividing by zero.
            img.SetPixel(x, y,
                         Rgb{static_cast<uint8_t>(x * 255 / std::max(1, width - 1)),
                             static_cast<uint8_t>(block ? 200 : 40),
                             static_cast<uint8_t>(y * 255 / std::max(1, height - 1))});
        }
    return img;
}

Bitmap24 SmoothPicture(int width, int height) {
    Bitmap24 img(width, height);
    // Red rises 40 to 220 across, green falls 200 to 50 down and blue rises 60 to 180 along the
    // diagonal; a 1x1 picture gets denominators of 1 and the start values.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.SetPixel(
                x, y,
                Rgb{static_cast<uint8_t>(40 + x * 180 / std::max(1, width - 1)),
                    static_cast<uint8_t>(200 - y * 150 / std::max(1, height - 1)),
                    static_cast<uint8_t>(60 + (x + y) * 120 / std::max(1, width + height - 2))});
    return img;
}

Bytes MakeJpeg(const Bitmap24& picture, JpegKind kind, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets out and size; size only holds the full length
    // once jpeg_finish_compress has run.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
    const bool cmyk = kind == JpegKind::Cmyk || kind == JpegKind::Ycck;
    const bool grey = kind == JpegKind::Grey;
    // Component count and input colour space must both be set before jpeg_set_defaults, which
    // chooses its defaults from in_color_space.
    cinfo.input_components = cmyk ? 4 : grey ? 1 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Called after jpeg_set_defaults so the stored colour space becomes YCCK while the input stays
    // CMYK.
    if (kind == JpegKind::Ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
    // Must be cleared before jpeg_start_compress, which writes the headers.
    if (kind == JpegKind::Exif) cinfo.write_JFIF_header = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_marker is only allowed after jpeg_start_compress and before the first scanline,
    // so the segment lands right after the start of the file.
    if (kind == JpegKind::Exif) {
        static const uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, kExif, sizeof kExif);
    }
    // Sized for the widest layout, four bytes a pixel; grey rows use only the first width bytes
    // and RGB rows the first 3 * width.
    std::vector<uint8_t> row(static_cast<size_t>(picture.Width()) * 4);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = picture.Pixel(x, y);
            if (cmyk) {
                // Worked case: (100, 50, 0) gives m = 100, so 255, 128, 0 and k = 100; (50 * 255 +
                // 50) / 100 = 128 rounds to nearest. Black gives m = 0, and the lambda returns 0
                // rather than dividing.
                const int m = std::max({c.r, c.g, c.b});
                auto inked = [m](int v) { return m == 0 ? 0 : (v * 255 + m / 2) / m; };
                row[4 * x] = static_cast<uint8_t>(inked(c.r));
                row[4 * x + 1] = static_cast<uint8_t>(inked(c.g));
                row[4 * x + 2] = static_cast<uint8_t>(inked(c.b));
                row[4 * x + 3] = static_cast<uint8_t>(m);
            } else if (grey) {
                row[x] = c.g;
            } else {
                row[3 * x] = c.r;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.b;
            }
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copies the compressed bytes before the compressor and its buffer are released.
    Bytes bytes(out, out + size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

namespace {

// Write callback: the io pointer is the Bytes that MakePng passed to png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}
void NoFlush(png_structp) {}
// Error callback that turns a libpng error into a std::runtime_error carrying libpng's message.
[[noreturn]] void ThrowPngError(png_structp, png_const_charp message) {
    throw std::runtime_error(message);
}

int ChannelCount(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            // A palette pixel is one index sample.
            return 1;  // palette
    }
}

}  // namespace

Bytes MakePng(const PngSpec& layout) {
    Bytes out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
                 static_cast<png_uint_32>(layout.height), layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const Rgb& c : layout.palette) palette.push_back(png_color{c.r, c.g, c.b});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    std::vector<png_byte> alphas;
    png_color_16 trnsColor{};
    // For palette pictures each entry is one alpha, narrowed to a byte; grey uses trns[0]; any
    // other colour type reads trns[0] to trns[2], so it needs at least three values.
    if (!layout.trns.empty()) {
        if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
            for (uint16_t a : layout.trns) alphas.push_back(static_cast<png_byte>(a));
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        } else if (layout.colorType == PNG_COLOR_TYPE_GRAY) {
            trnsColor.gray = layout.trns[0];
            png_set_tRNS(png, info, nullptr, 0, &trnsColor);
        } else {
            trnsColor.red = layout.trns[0];
            trnsColor.green = layout.trns[1];
            trnsColor.blue = layout.trns[2];
            png_set_tRNS(png, info, nullptr, 0, &trnsColor);
        }
    }
    png_write_info(png, info);

    // Samples per pixel, used both for the row size and for how many times sample() is called per
    // pixel.
    const int channels = ChannelCount(layout.colorType);
    const size_t rowBytes =
        (static_cast<size_t>(layout.width) * channels * layout.bitDepth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(layout.height),
                                            std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < layout.height; ++y) {
        size_t bit = 0;
        for (int x = 0; x < layout.width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Nothing masks v, so sample must return a value below 2^bitDepth.
                const int v = layout.sample(x, y, c);
                if (layout.bitDepth == 16) {
                    // 16-bit samples are stored high byte first.
                    rows[y][bit / 8] = static_cast<png_byte>(v >> 8);
                    rows[y][bit / 8 + 1] = static_cast<png_byte>(v & 255);
                } else if (layout.bitDepth == 8) {
                    rows[y][bit / 8] = static_cast<png_byte>(v);
                } else {  // packed, leftmost pixel in the high bits
                    // At depth 4 the first sample of a byte gets shift 4 and the second shift 0;
                    // at depth 1, shifts run 7 down to 0.
                    const int shift = 8 - layout.bitDepth - static_cast<int>(bit % 8);
                    rows[y][bit / 8] |= static_cast<png_byte>(v << shift);
                }
                bit += static_cast<size_t>(layout.bitDepth);
            }
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    // png_write_image runs the Adam7 passes itself, so full top-down rows are passed whether or
    // not the picture is interlaced.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

// giflib output callback: UserData is the Bytes handed to EGifOpen, and returning count reports a
// complete write.
int WriteToVector(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

ColorMapObject* MakeMap(const std::vector<Rgb>& colors) {
    if (colors.empty()) return nullptr;
    // The table length is a power of two, at least 2: 1 colour gives 2 entries, 4 give 4, 5 give
    // 8; the extra entries are black.
    int size = 2;
    while (size < static_cast<int>(colors.size())) size *= 2;
    std::vector<GifColorType> table(static_cast<size_t>(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < colors.size(); ++i)
        table[i] = GifColorType{colors[i].r, colors[i].g, colors[i].b};
    return GifMakeMapObject(size, table.data());
}

void Check(int result) {
    // Turns giflib's GIF_ERROR result into an exception so a rejected frame fails the test.
    if (result == GIF_ERROR) throw std::runtime_error("giflib refused the test GIF");
}

}  // namespace

Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<Rgb>& globalColors,
              const std::vector<GifFrame>& frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    // Asks giflib for GIF89, which the graphics control extensions below belong to.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(globalColors);
    // Colour resolution 8 and background index 0; a null map means the file has no global table.
    Check(EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, global));
    GifFreeMapObject(global);
    for (const GifFrame& f : frames) {
        // A graphics control block is written only for frames with a transparent index; negative
        // means none.
        if (f.transparent >= 0) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
            gcb.TransparentColor = f.transparent;
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext));
        }
        ColorMapObject* local = MakeMap(f.localColors);
        Check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local));
        GifFreeMapObject(local);
        std::vector<int> order;
        if (f.interlaced) {
            // Lines must be sent in file order; for height 10 that is 0, 8, then 4, then 2, 6,
            // then 1, 3, 5, 7, 9.
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < f.height; y += step[pass]) order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            // Indexes are stored top-down, so row y is the slice [y * width, (y + 1) * width).
            std::vector<GifPixelType> line(f.indexes.begin() + y * f.width,
                                           f.indexes.begin() + (y + 1) * f.width);
            Check(EGifPutLine(gif, line.data(), f.width));
        }
    }
    // Writes the trailer and releases the GifFileType; its result is not checked.
    EGifCloseFile(gif, &error);
    return out;
}

namespace {

// Little-endian: Put32 with 0x12345678 stores 78 56 34 12.
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

uint32_t PackMasked(Rgb c, const uint32_t masks[3]) {
    const uint8_t values[3] = {c.r, c.g, c.b};
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        if (masks[i] == 0) continue;
        int shift = 0, bits = 0;
        while (((masks[i] >> shift) & 1u) == 0) ++shift;
        while (shift + bits < 32 && ((masks[i] >> (shift + bits)) & 1u) != 0) ++bits;
        const uint32_t scaled =
            bits >= 8 ? static_cast<uint32_t>(values[i]) << (bits - 8) : values[i] >> (8 - bits);
        v |= scaled << shift;
    }
    return v;
}

// Run-length encodes one row of indexes as runs of equal values.
void EncodeRleRow(Bytes& out, const uint8_t* row, int width, bool rle4) {
    for (int x = 0; x < width;) {
        int n = 1;
        while (x + n < width && n < 255 && row[x + n] == row[x]) ++n;
        out.push_back(static_cast<uint8_t>(n));
        // For RLE4 the index fills both nibbles, so the run repeats one index; row 1 1 1 2 becomes
        // (3, 1), (1, 2), then the 0, 0 end of line.
        out.push_back(rle4 ? static_cast<uint8_t>(row[x] << 4 | row[x]) : row[x]);
        x += n;
    }
    out.push_back(0);
    out.push_back(0);
}

}  // namespace

Bytes MakeBmp(const BmpLayout& s) {
    const bool core = s.headerSize == 12;
    // With a 40-byte header, bit-field masks follow it as 12 extra bytes; the larger headers hold
    // them inside.
    const bool masksAfterHeader = s.compression == 3 && s.headerSize == 40;
    const size_t entry = core ? 3 : 4;
    const size_t paletteBytes = s.palette.size() * entry;
    // Example: 8 bits, 40-byte header, 256-entry palette gives 14 + 40 + 1024 = 1078.
    const size_t dataOffset = 14 + s.headerSize + (masksAfterHeader ? 12 : 0) + paletteBytes;

    Bytes pixels;
    // Rows are padded to four bytes: width 11 at 24 bits is 33 bytes, stored as 36.
    const size_t stride = (static_cast<size_t>(s.width) * s.bits + 31) / 32 * 4;
    const bool rle = s.compression == 1 || s.compression == 2;
    for (int r = 0; r < s.height; ++r) {
        // Without topDown the file starts with the bottom row.
        const int y = s.topDown ? r : s.height - 1 - r;
        if (rle) {
            EncodeRleRow(pixels, s.indexes.data() + static_cast<size_t>(y) * s.width, s.width,
                         s.compression == 2);
            // RLE rows take their own length, not the padded stride.
            continue;
        }
        Bytes row(stride, 0);
        for (int x = 0; x < s.width; ++x) {
            const size_t i = static_cast<size_t>(y) * s.width + x;
            switch (s.bits) {
                case 1:
                case 4:
                case 8: {
                    const size_t bit = static_cast<size_t>(x) * s.bits;
                    row[bit / 8] |= static_cast<uint8_t>(s.indexes[i] << (8 - s.bits - bit % 8));
                    break;
                }
                case 16: {
                    const uint32_t m5[3] = {0x7C00, 0x03E0, 0x001F};
                    // Without compression 3, 16-bit pixels use 5-5-5 masks.
                    Put16(row, 2 * x, PackMasked(s.pixels[i], s.compression == 3 ? s.masks : m5));
                    break;
                }
                case 24:
                    row[3 * x] = s.pixels[i].b;
                    row[3 * x + 1] = s.pixels[i].g;
                    row[3 * x + 2] = s.pixels[i].r;
                    break;
                case 32: {
                    const uint32_t m8[3] = {0xFF0000, 0xFF00, 0xFF};
                    // Without compression 3, 32-bit pixels use 8-8-8 masks with the top byte left
                    // zero.
                    Put32(row, 4 * x, PackMasked(s.pixels[i], s.compression == 3 ? s.masks : m8));
                    break;
                }
            }
        }
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    if (rle) {
        // End-of-bitmap marker after the last row's end of line.
        pixels.push_back(0);
        pixels.push_back(1);
    }

    Bytes out(dataOffset, 0);
    out[0] = 'B';
    out[1] = 'M';
    // File size at offset 2 and pixel data offset at 10, both counted from the start of the file.
    Put32(out, 2, static_cast<uint32_t>(dataOffset + pixels.size()));
    Put32(out, 10, static_cast<uint32_t>(dataOffset));
    Put32(out, 14, static_cast<uint32_t>(s.headerSize));
    if (core) {
        // The 12-byte core header holds width, height, planes and bit count as 16-bit fields.
        Put16(out, 18, static_cast<uint32_t>(s.width));
        Put16(out, 20, static_cast<uint32_t>(s.height));
        Put16(out, 22, 1);
        Put16(out, 24, static_cast<uint32_t>(s.bits));
    } else {
        Put32(out, 18, static_cast<uint32_t>(s.width));
        // A negative height marks top-down rows.
        Put32(out, 22, static_cast<uint32_t>(s.topDown ? -s.height : s.height));
        Put16(out, 26, 1);
        Put16(out, 28, static_cast<uint32_t>(s.bits));
        Put32(out, 30, static_cast<uint32_t>(s.compression));
        Put32(out, 34, static_cast<uint32_t>(pixels.size()));
        Put32(out, 38, 2835);  // 72 dpi
        Put32(out, 42, 2835);
        Put32(out, 46, static_cast<uint32_t>(s.palette.size()));
        // At file offset 54 the masks sit right after a 40-byte header, or in the mask fields of a
        // 108- or 124-byte header; later fields stay zero.
        if (s.compression == 3)
            for (int i = 0; i < 3; ++i) Put32(out, 54 + 4 * i, s.masks[i]);
    }
    // Palette entries are stored blue, green, red; in 4-byte entries the fourth byte stays zero.
    const size_t paletteStart = 14 + s.headerSize + (masksAfterHeader ? 12 : 0);
    for (size_t i = 0; i < s.palette.size(); ++i) {
        out[paletteStart + i * entry] = s.palette[i].b;
        out[paletteStart + i * entry + 1] = s.palette[i].g;
        out[paletteStart + i * entry + 2] = s.palette[i].r;
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

}  // namespace vm::fixtures
