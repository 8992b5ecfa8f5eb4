#pragma once
// Helpers the decoders share; not part of the codec interface.
#include <cstdint>
#include <string>

#include "core/Errors.h"

namespace vm::codec {

std::string PixelBudgetMessage(int64_t width, int64_t height, int64_t maxPixels);

// Refuses a declared size before any pixel memory is taken: no pixels at all, or more
// than the budget.
void RequireDecodableSize(int64_t width, int64_t height, int64_t maxPixels);

}  // namespace vm::codec
