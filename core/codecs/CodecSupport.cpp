/*
 * Shared size checks for the decoders. RequireDecodableSize throws FileError when a declared size
 * has no pixels or exceeds the pixel budget, and it builds the over-budget text with
 * PixelBudgetMessage.
 */
#include "core/codecs/CodecSupport.h"

namespace vm::codec {

std::string PixelBudgetMessage(int64_t width, int64_t height, int64_t maxPixels) {
    // A budget of whole millions reads as megapixels, so 250,000,000 gives "250 megapixels" and
    // 1,500,000 gives "1500000 pixels". DecodeFailure looks for "megapixels" in this text.
    const std::string limit = maxPixels % 1'000'000 == 0
                                  ? std::to_string(maxPixels / 1'000'000) + " megapixels"
                                  : std::to_string(maxPixels) + " pixels";
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the " + limit + " this program opens";
}

void RequireDecodableSize(int64_t width, int64_t height, int64_t maxPixels) {
    if (width <= 0 || height <= 0)
        throw FileError("the picture has no pixels (" + std::to_string(width) + " x " +
                        std::to_string(height) + ")");
    // Both sides are below 2^32 wherever they come from, so the product fits.
    if (width * height > maxPixels) throw FileError(PixelBudgetMessage(width, height, maxPixels));
}

}  // namespace vm::codec
