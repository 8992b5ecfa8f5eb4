#include "engine/Conversion.h"

#include <charconv>
#include <string>

namespace vm {

int32_t ParseDecimalInteger(std::string_view text) {
    const auto fail = [&] {
        std::string message = "\"";
        message.append(text).append("\" is not a decimal integer");
        return ConversionError(message);
    };
    const size_t signLength = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == signLength) throw fail();
    for (size_t i = signLength; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') throw fail();
    // from_chars reads a minus sign itself but no plus sign.
    const std::string_view number = text[0] == '+' ? text.substr(1) : text;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) throw fail();
    return value;
}

}  // namespace vm
