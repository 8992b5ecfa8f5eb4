#pragma once
// Text to number the way the program's files and command line need it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Errors.h"

namespace vm {

// A text that should have been a decimal integer; the message names the text.
class ConversionError : public Error {
  public:
    using Error::Error;
};

// An optional sign and decimal digits, within the signed 32-bit range; anything else is
// a ConversionError naming the text: "\"12.5\" is not a decimal integer" for text that
// is no number, "999999999999 is out of range" for digits beyond the 32-bit range.
int32_t ParseDecimalInteger(std::string_view text);

// A text from a file or the command line made fit for a message: in double quotes, at
// most 80 characters of it (then "..."), bytes that do not print shown as \xNN.
std::string QuotedForMessage(std::string_view text);

}  // namespace vm
