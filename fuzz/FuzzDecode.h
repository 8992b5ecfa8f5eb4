#pragma once
// The body every decoder's fuzzing target runs, shared with the tests that replay the
// seed corpus and every crash input found: decoding may fail with FileError, and with
// nothing else.
#include <cstdint>
#include <span>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"

namespace vm::fuzz {

// Smaller than the program's budget so that inputs declaring big pictures stay quick
// (a fuzzer spends its time on the parsers, not on filling 750 MB with white).
inline constexpr int64_t kFuzzMaxPixels = 1'000'000;

inline void DecodeForFuzzing(ImageFormat format, std::span<const uint8_t> bytes) {
    try {
        const Bitmap24 image = DecodeImage(bytes, format, kFuzzMaxPixels);
        if (image.Empty() || image.ByteCount() != image.Stride() * image.Height())
            __builtin_trap();  // a decoder returned no picture without saying why
    } catch (const FileError&) {
    }
    if (format == ImageFormat::Jpeg) {
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        if (WriteJpegDensity(std::span<uint8_t>(copy), ReadJpegDensity(bytes)) &&
            ReadJpegDensity(copy) != ReadJpegDensity(bytes))
            __builtin_trap();  // writing the density read must give it back
    }
}

}  // namespace vm::fuzz
