/*
 * Checks an enlarged working picture's width and height against the row limits, throwing before
 * any padded row is built.
 */
#include "core/PaddedRows.h"

#include <string>

#include "core/Errors.h"

namespace vm {

void RequireWorkingImage(int64_t width, int64_t height) {
    // A width equal to kMaxRowPixels is refused, while a height equal to kMaxRowTable still
    // passes.
    if (width >= kMaxRowPixels)
        throw ImageLimitError("Working image too wide: " + std::to_string(width) + " pixels");
    if (height > kMaxRowTable)
        throw IndexError("Working image too tall: " + std::to_string(height) + " rows");
}

}  // namespace vm
