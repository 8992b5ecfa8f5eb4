#pragma once
// Text to number the way the program's files and command line need it.
#include <cstdint>
#include <string_view>

#include "core/Errors.h"

namespace vm {

// A text that should have been a decimal integer; the message names the text.
class ConversionError : public Error {
  public:
    using Error::Error;
};

// An optional sign and decimal digits, within the signed 32-bit range; anything else
// (empty, spaces, letters, out of range) is a ConversionError naming the text.
int32_t ParseDecimalInteger(std::string_view text);

}  // namespace vm
