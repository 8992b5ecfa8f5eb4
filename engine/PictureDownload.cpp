/*
 * Checks whether an address can be downloaded from and decodes a downloaded body, choosing the
 * decoder by the format sniffed from its first bytes.
 */
#include "engine/PictureDownload.h"

#include <cctype>

namespace vm {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsDownloadAddress(std::string_view address) {
    for (const std::string_view scheme :
         {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

LoadedImage DecodeDownloadedPicture(std::span<const uint8_t> body) {
    const ImageFormat format = SniffImageFormat(body);
    LoadedImage loaded;
    // Only the JPEG path fills Metadata; other formats return the image alone.
    if (format == ImageFormat::Jpeg) {
        DecodedJpeg jpeg = DecodeJpegWithMetadata(body);
        loaded.Image = std::move(jpeg.Image);
        loaded.Metadata = std::move(jpeg.Metadata);
    } else {
        loaded.Image = DecodeImage(body, format);
    }
    return loaded;
}

}  // namespace vm
