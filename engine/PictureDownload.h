#pragma once
// A picture fetched from a web address: the bounds every download keeps, and the body
// turned into a picture by the format its first bytes show.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/codecs/ImageCodecs.h"

namespace vm {

// A body larger than this is refused (declared or counted); the decoded picture is held to
// the decoders' pixel budget (kMaxDecodePixels), refused from its header.
inline constexpr int64_t kDownloadMaxBytes = 100LL * 1024 * 1024;
inline constexpr int kDownloadMaxRedirects = 5;
// A download that receives nothing for this long ends.
inline constexpr int kDownloadStallMs = 30'000;

// Whether an address is one the program downloads from: "http://" or "https://" in any mix
// of capitals, followed by something.
bool IsDownloadAddress(std::string_view address);

// The body decoded by the format its first bytes show (BMP, GIF, PNG or JPEG; a JPEG keeps
// its EXIF block and colour profile). FileError "Unrecognized file
// format!" for any other start, an empty body included; the decoders' errors otherwise.
LoadedImage DecodeDownloadedPicture(std::span<const uint8_t> body);

}  // namespace vm
