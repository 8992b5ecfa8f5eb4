/*
 * Stores the history's picture states as bytes and reads them back. The lossless form is an 8-byte
 * header holding width and height, then the picture's raw bytes. The JPEG form is an in-memory
 * JPEG file, and an empty picture becomes no bytes at all.
 */
#include "engine/StateCodec.h"

#include <cstring>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// Writes v as four bytes, low byte first.
void PutInt(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads four little-endian bytes starting at `at`; the caller must already have checked that they
// exist.
uint32_t GetInt(std::span<const uint8_t> in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return v;
}

}  // namespace

std::vector<uint8_t> LosslessStateCodec::Encode(const Bitmap24& image) const {
    std::vector<uint8_t> out;
    out.reserve(8 + image.ByteCount());
    PutInt(out, static_cast<uint32_t>(image.Width()));
    PutInt(out, static_cast<uint32_t>(image.Height()));
    out.insert(out.end(), image.Data(), image.Data() + image.ByteCount());
    return out;
}

Bitmap24 LosslessStateCodec::Decode(std::span<const uint8_t> bytes) const {
    if (bytes.size() < 8) throw FileError("A stored picture state is damaged");
    const uint32_t w = GetInt(bytes, 0), h = GetInt(bytes, 4);
    // The size is computed in 64 bits so it cannot overflow. Width 2 and height 3 need exactly 18
    // bytes after the header: 26 in all.
    if (w > static_cast<uint32_t>(kMaxRowPixels) ||
        static_cast<uint64_t>(w) * h * 3 != bytes.size() - 8)
        throw FileError("A stored picture state is damaged");
    Bitmap24 image(static_cast<int>(w), static_cast<int>(h));
    // Nothing is copied for a picture with no bytes.
    if (image.ByteCount() > 0) std::memcpy(image.Data(), bytes.data() + 8, image.ByteCount());
    return image;
}

// An empty picture (nothing loaded yet) has no JPEG form; it is kept as no bytes.
std::vector<uint8_t> JpegStateCodec::Encode(const Bitmap24& image) const {
    if (image.Empty()) return {};
    return EncodeJpeg(image, kQuality, 0);
}

Bitmap24 JpegStateCodec::Decode(std::span<const uint8_t> bytes) const {
    // Mirrors Encode: no bytes means the empty picture.
    if (bytes.empty()) return Bitmap24();
    return DecodeJpeg(bytes);
}

std::unique_ptr<StateCodec> MakeDefaultStateCodec() {
    return std::make_unique<JpegStateCodec>();
}

}  // namespace vm
