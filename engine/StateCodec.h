#pragma once
// How the history turns a picture into a stored state and back. The program
// stores JPEG files of quality 95; tests may use the lossless codec.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/Bitmap24.h"

namespace vm {

class StateCodec {
  public:
    virtual ~StateCodec() = default;
    virtual std::vector<uint8_t> Encode(const Bitmap24& image) const = 0;
    // Errors of a damaged state are the project's FileError.
    virtual Bitmap24 Decode(std::span<const uint8_t> bytes) const = 0;
};

// Width, height and the raw rows: every state comes back bit for bit.
class LosslessStateCodec final : public StateCodec {
  public:
    std::vector<uint8_t> Encode(const Bitmap24& image) const override;
    Bitmap24 Decode(std::span<const uint8_t> bytes) const override;
};

// The program's codec: in-memory JPEG files of quality 95, no density.
class JpegStateCodec final : public StateCodec {
  public:
    static constexpr int kQuality = 95;
    std::vector<uint8_t> Encode(const Bitmap24& image) const override;
    Bitmap24 Decode(std::span<const uint8_t> bytes) const override;
};

// The codec the program uses by default.
std::unique_ptr<StateCodec> MakeDefaultStateCodec();

}  // namespace vm
