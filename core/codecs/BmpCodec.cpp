// BMP, read and written by hand: the format is a header, an optional colour table and
// rows of pixels, and every field is checked against the buffer before it is used.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/Errors.h"
#include "core/codecs/CodecSupport.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// Values of the info header's compression field that the decoder distinguishes.
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

[[noreturn]] void Truncated() {
    throw FileError("the file ends before the picture is complete");
}

// Bounds-checked little-endian reads over the whole file; any read past the end throws through
// Truncated.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t Size() const { return bytes_.size(); }
    // Written as two comparisons so that offset + count is never formed and cannot overflow, even
    // for offsets taken from 32-bit header fields.
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    uint8_t U8(uint64_t at) const {
        if (!Has(at, 1)) Truncated();
        return bytes_[at];
    }
    uint16_t U16(uint64_t at) const {
        if (!Has(at, 2)) Truncated();
        return static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    uint32_t U32(uint64_t at) const {
        if (!Has(at, 4)) Truncated();
        return static_cast<uint32_t>(bytes_[at]) | static_cast<uint32_t>(bytes_[at + 1]) << 8 |
               static_cast<uint32_t>(bytes_[at + 2]) << 16 |
               static_cast<uint32_t>(bytes_[at + 3]) << 24;
    }
    // Unchecked; every caller first proves the range with Has.
    const uint8_t* At(uint64_t at) const { return bytes_.data() + at; }

  private:
    std::span<const uint8_t> bytes_;
};

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // For example, mask 0x03E0 gives shift 5 and bits 5. A mask with gaps such as 0x0F0F keeps
    // only its lowest run: shift 0, bits 4, mask 0x000F.
    explicit Channel(uint32_t m) : mask(m) {
        if (m == 0) return;
        while (((m >> shift) & 1u) == 0) ++shift;
        // Only the contiguous run of ones from the lowest set bit counts.
        while (bits < 32 - shift && ((m >> (shift + bits)) & 1u) != 0) ++bits;
        // The 32-bit case is spelled out because 1u << 32 is undefined.
        mask = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u) << shift;
    }
    // Wider channels keep their top 8 bits. Narrower ones are scaled with rounding: with 5 bits,
    // raw 31 gives 255 and raw 16 gives (4080 + 15) / 31 = 132.
    uint8_t Extract(uint32_t v) const {
        if (bits == 0) return 0;
        const uint32_t raw = (v & mask) >> shift;
        if (bits >= 8) return static_cast<uint8_t>(raw >> (bits - 8));
        const uint32_t top = (1u << bits) - 1u;
        return static_cast<uint8_t>((raw * 255u + top / 2) / top);
    }
};

struct BmpInfo {
    int64_t width = 0;
    int64_t height = 0;  // always positive; topDown tells the order
    bool topDown = false;
    int bits = 0;
    uint32_t compression = kBiRgb;
    std::array<uint32_t, 3> masks{};  // red, green, blue
    std::array<Rgb, 256> palette{};
    uint64_t pixelOffset = 0;
};

// Parses the 14-byte file header and the info header that starts at byte 14. It returns the size,
// row order, bit depth, compression, masks, colour table and the offset of the first pixel byte.
BmpInfo ReadBmpHeader(const ByteReader& in) {
    if (in.Size() < 2 || in.U8(0) != 'B' || in.U8(1) != 'M') throw FileError("not a BMP file");
    BmpInfo info;
    const uint32_t dataOffset = in.U32(10);
    const uint32_t headerSize = in.U32(14);
    const uint64_t headerEnd = 14 + static_cast<uint64_t>(headerSize);
    bool core = false;
    uint32_t colorsUsed = 0;
    if (headerSize == 12) {
        core = true;
        // The 12-byte core header has 16-bit, unsigned width and height at 18 and 20, and its bit
        // count at 24.
        info.width = in.U16(18);
        info.height = in.U16(20);
        info.bits = in.U16(24);
    } else if ((headerSize >= 16 && headerSize <= 64) || headerSize == 108 || headerSize == 124) {
        // Windows headers (40, 52, 56, 108, 124 bytes) and OS/2 2.x headers (16 to 64),
        // whose missing trailing fields count as zero. Other sizes are no header that
        // exists: the field lies, and what follows it cannot be trusted.
        if (!in.Has(14, headerSize)) Truncated();
        // Fields lying beyond the declared header read as zero. For example, a 16-byte header ends
        // at byte 30, so its compression reads as 0.
        auto field = [&](uint64_t at) { return at + 4 <= headerEnd ? in.U32(at) : 0u; };
        const auto w = static_cast<int32_t>(in.U32(18));
        const auto h = static_cast<int32_t>(in.U32(22));
        info.width = w;
        info.topDown = h < 0;
        // A negative height marks top-down rows. int64_t lets the negation of INT32_MIN be
        // represented.
        info.height = h < 0 ? -static_cast<int64_t>(h) : h;
        info.bits = in.U16(28);
        info.compression = field(30);
        colorsUsed = field(46);
        if (headerSize == 64 && info.compression >= kBiBitfields)
            throw FileError("unsupported OS/2 BMP compression " + std::to_string(info.compression));
    } else {
        throw FileError("unsupported BMP header of " + std::to_string(headerSize) + " bytes");
    }
    switch (info.bits) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            throw FileError("unsupported BMP with " + std::to_string(info.bits) +
                            " bits per pixel");
    }
    const bool bitfields =
        info.compression == kBiBitfields || info.compression == kBiAlphaBitfields;
    // Run-length coding is accepted only at its matching depth, and masks only at 16 or 32 bits.
    // Any other pairing is rejected here, before any pixel is read.
    const bool valid = info.compression == kBiRgb ||
                       (info.compression == kBiRle8 && info.bits == 8) ||
                       (info.compression == kBiRle4 && info.bits == 4) ||
                       (bitfields && (info.bits == 16 || info.bits == 32));
    if (!valid)
        throw FileError("unsupported BMP compression " + std::to_string(info.compression) +
                        " with " + std::to_string(info.bits) + " bits per pixel");

    uint64_t paletteStart = headerEnd;
    if (bitfields) {
        // A 40-byte header is followed by the masks; longer headers hold them.
        const uint64_t at = 14 + 40;
        info.masks = {in.U32(at), in.U32(at + 4), in.U32(at + 8)};
        // Only a 40-byte header has the masks outside it, so only then does the colour table move
        // past them: 12 bytes, or 16 with an alpha mask.
        if (headerSize == 40) paletteStart += info.compression == kBiAlphaBitfields ? 16 : 12;
    } else if (info.bits == 16) {
        info.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (info.bits == 32) {
        info.masks = {0xFF0000, 0xFF00, 0xFF};
    }

    // Pixels that start inside the header would be read from the header's own bytes.
    if (dataOffset != 0 && dataOffset < paletteStart)
        throw FileError("the BMP's pixels start at byte " + std::to_string(dataOffset) +
                        ", inside its " + std::to_string(paletteStart) + "-byte header");

    if (info.bits <= 8) {
        const uint32_t entrySize = core ? 3 : 4;
        // The largest table the depth can index, for example 256 for 8 bits.
        uint64_t count = 1u << info.bits;
        if (!core && colorsUsed > count)
            throw FileError("the BMP declares " + std::to_string(colorsUsed) +
                            " colours, more than " + std::to_string(info.bits) +
                            "-bit pixels can use");
        if (!core && colorsUsed != 0) {
            // A declared table must be there in full: one that runs into the pixels or
            // past the end would give colours made of other bytes, or black.
            const uint64_t limit = dataOffset != 0 ? dataOffset : in.Size();
            if (paletteStart + uint64_t{colorsUsed} * entrySize > limit)
                throw FileError("the BMP's colour table of " + std::to_string(colorsUsed) +
                                " colours does not fit before its pixels");
            count = colorsUsed;
        }
        // The table may not reach into the pixels or beyond the file; missing entries
        // stay black.
        uint64_t end = in.Size();
        // The readable table ends at the pixel offset when that offset lies after the table start
        // and inside the file, otherwise at the end of the file.
        if (dataOffset > paletteStart && dataOffset < end) end = dataOffset;
        // For example, with the table at 54, pixels at 118 and 4-byte entries, at most 16 entries
        // are read, whatever the depth allows.
        count =
            std::min<uint64_t>(count, end > paletteStart ? (end - paletteStart) / entrySize : 0);
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t* e = in.At(paletteStart + i * entrySize);
            info.palette[i] = Rgb{e[2], e[1], e[0]};
        }
        // The table start advances by the declared size even when fewer entries were read. This
        // only matters when dataOffset is 0 and the pixels follow the table.
        if (!core)
            paletteStart += static_cast<uint64_t>(colorsUsed ? colorsUsed : count) * 4;
        else
            paletteStart += count * 3;
    }
    info.pixelOffset = dataOffset != 0 ? dataOffset : paletteStart;
    if (info.pixelOffset > in.Size()) Truncated();
    return info;
}

// Uncompressed rows: each row of stored data starts at a 4-byte boundary. For example, width 5 at
// 4 bits gives rowBytes 3 and stride 4, and width 3 at 24 bits gives 9 and 12.
void DecodeRows(const ByteReader& in, const BmpInfo& info, Bitmap24& image) {
    const int width = image.Width();
    const int height = image.Height();
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * info.bits + 7) / 8;
    const uint64_t stride = (static_cast<uint64_t>(width) * info.bits + 31) / 32 * 4;
    // The last row's padding may be missing; its pixels may not.
    if (!in.Has(info.pixelOffset, stride * (height - 1) + rowBytes)) Truncated();
    const Channel red(info.masks[0]), green(info.masks[1]), blue(info.masks[2]);

    for (int r = 0; r < height; ++r) {
        const uint8_t* src = in.At(info.pixelOffset + stride * r);
        // Bottom-up files store the last image row first, so file row 0 lands in row height - 1.
        uint8_t* dst = image.Row(info.topDown ? r : height - 1 - r);
        switch (info.bits) {
            case 24:
                // File and image rows both hold blue, green, red per pixel, so 24-bit rows copy
                // directly.
                std::memcpy(dst, src, static_cast<size_t>(width) * 3);
                break;
            case 32:
                // Plain 32-bit pixels are blue, green, red plus a fourth byte that is dropped.
                if (info.compression == kBiRgb) {
                    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                        dst[0] = src[0];
                        dst[1] = src[1];
                        dst[2] = src[2];
                    }
                    break;
                }
                for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                    // The four bytes are assembled little-endian so the masks apply as declared.
                    const uint32_t v = static_cast<uint32_t>(src[0]) | src[1] << 8 | src[2] << 16 |
                                       static_cast<uint32_t>(src[3]) << 24;
                    dst[0] = blue.Extract(v);
                    dst[1] = green.Extract(v);
                    dst[2] = red.Extract(v);
                }
                break;
            case 16:
                for (int x = 0; x < width; ++x, src += 2, dst += 3) {
                    const uint32_t v = static_cast<uint32_t>(src[0] | src[1] << 8);
                    dst[0] = blue.Extract(v);
                    dst[1] = green.Extract(v);
                    dst[2] = red.Extract(v);
                }
                break;
            default: {  // 1, 4 or 8 bits: indexes into the colour table, high bits first
                const int perByte = 8 / info.bits;
                const int mask = (1 << info.bits) - 1;
                for (int x = 0; x < width; ++x, dst += 3) {
                    // High bits come first. For example, at 4 bits and x = 3, perByte is 2 and
                    // shift is 0, so the low nibble of byte 1 is used.
                    const int shift = 8 - info.bits * (x % perByte + 1);
                    // The index is at most mask, so it stays within the 256-entry palette. Entries
                    // the file did not supply are black.
                    const Rgb c = info.palette[(src[x / perByte] >> shift) & mask];
                    dst[0] = c.b;
                    dst[1] = c.g;
                    dst[2] = c.r;
                }
            }
        }
    }
}

// Run-length data: pairs (count, colour), escapes for end of line (0, 0), end of the
// picture (0, 1), a jump (0, 2, dx, dy) and literal runs (0, n >= 3). Pixels never
// written stay white; runs past the right edge are cut off.
void DecodeRle(const ByteReader& in, const BmpInfo& info, Bitmap24& image) {
    const int64_t width = image.Width();
    const int64_t height = image.Height();
    const bool rle4 = info.compression == kBiRle4;
    uint64_t pos = info.pixelOffset;
    int64_t x = 0, y = 0;  // y counts rows in file order
    auto put = [&](int index) {
        // Pixels outside the picture are dropped, but x still advances, so later codes keep their
        // positions.
        if (x < width && y < height) {
            const Rgb c = info.palette[index];
            uint8_t* p = image.Row(static_cast<int>(info.topDown ? y : height - 1 - y)) + 3 * x;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
        ++x;
    };
    while (y < height) {
        if (!in.Has(pos, 2)) {
            // Some writers leave out the final escape; the picture is whole when its rows are.
            if (y == height - 1 && x >= width) return;
            Truncated();
        }
        const int count = in.U8(pos), value = in.U8(pos + 1);
        pos += 2;
        if (count > 0) {
            // Runs are clipped at the right edge. For example, width 10, x 8, count 5 paints 2
            // pixels and leaves x at 13.
            const int64_t n = std::min<int64_t>(count, std::max<int64_t>(width - x, 0));
            if (rle4) {
                // In 4-bit data the two nibbles of the byte alternate, high first.
                for (int64_t i = 0; i < n; ++i) put(i % 2 == 0 ? value >> 4 : value & 15);
            } else {
                for (int64_t i = 0; i < n; ++i) put(value);
            }
            x += count - n;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // Jump bytes are read through U8, so a jump cut off by the end of the file throws.
            x += in.U8(pos);
            y += in.U8(pos + 1);
            pos += 2;
        } else {
            // A literal of n 4-bit pixels takes (n + 1) / 2 bytes. For example, 5 pixels take 3
            // bytes, padded to 4.
            const uint64_t bytes = rle4 ? (value + 1) / 2 : value;
            if (!in.Has(pos, bytes)) Truncated();
            for (int i = 0; i < value; ++i) {
                const int b = in.At(pos)[rle4 ? i / 2 : i];
                put(rle4 ? (i % 2 == 0 ? b >> 4 : b & 15) : b);
            }
            pos += (bytes + 1) & ~uint64_t{1};  // literal runs end on an even byte
        }
    }
}

// Little-endian store; the caller has sized out so the bytes exist.
void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}

}  // namespace

// Header first, then the size limit, then pixels. Compressed data goes to DecodeRle, and
// everything else goes to DecodeRows.
Bitmap24 DecodeBmp(std::span<const uint8_t> bytes, int64_t maxPixels) {
    if (bytes.empty()) throw FileError("the file is empty");
    const ByteReader in(bytes);
    const BmpInfo info = ReadBmpHeader(in);
    // Checked before the Bitmap24 is allocated, so a header declaring huge dimensions fails
    // without allocating.
    codec::RequireDecodableSize(info.width, info.height, maxPixels);
    Bitmap24 image(static_cast<int>(info.width), static_cast<int>(info.height));
    if (info.compression == kBiRle8 || info.compression == kBiRle4)
        DecodeRle(in, info, image);
    else
        DecodeRows(in, info, image);
    return image;
}

std::vector<uint8_t> EncodeBmp(const Bitmap24& image) {
    if (image.Empty()) throw FileError("cannot write an empty picture");
    // Rounds image.Stride() up to a multiple of four, for example 15 to 16, as BMP rows require.
    const uint64_t stride = (image.Stride() + 3) & ~uint64_t{3};
    const uint64_t pixelBytes = stride * static_cast<uint64_t>(image.Height());
    // 54 is the 14-byte file header plus the 40-byte info header, with no colour table.
    const uint64_t fileSize = 54 + pixelBytes;
    if (fileSize > 0xFFFFFFFFu) throw FileError("the picture is too large for a BMP file");
    // Zero-filled, so row padding and every header field not written below, compression included,
    // are zero.
    std::vector<uint8_t> out(static_cast<size_t>(fileSize), 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, static_cast<uint32_t>(fileSize));
    PutU32(out, 10, 54);
    PutU32(out, 14, 40);
    PutU32(out, 18, static_cast<uint32_t>(image.Width()));
    PutU32(out, 22, static_cast<uint32_t>(image.Height()));  // positive: bottom-up
    PutU16(out, 26, 1);
    PutU16(out, 28, 24);
    PutU32(out, 34, static_cast<uint32_t>(pixelBytes));
    // Image row y goes to file row height - 1 - y, matching the positive height written above.
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(out.data() + 54 + stride * (image.Height() - 1 - y), image.Row(y),
                    image.Stride());
    return out;
}

}  // namespace vm
