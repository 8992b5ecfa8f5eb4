#include "engine/Conversion.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace vm {

namespace {

constexpr size_t kShownCharacters = 80;

// The length of the valid UTF-8 sequence at the start of text, 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

std::string QuotedForMessage(std::string_view text) {
    std::string out = "\"";
    size_t characters = 0;
    size_t i = 0;
    while (i < text.size() && characters < kShownCharacters) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t letter = byte >= 0x80 ? Utf8SequenceLength(text.substr(i)) : 0;
        if (letter > 0) {
            out.append(text.substr(i, letter));
            i += letter;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Control bytes and bytes of no letter would garble the message.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
            ++i;
        } else {
            out += text[i++];
        }
        ++characters;
    }
    if (i < text.size()) out += "...";
    out += '"';
    return out;
}

int32_t ParseDecimalInteger(std::string_view text) {
    const auto notANumber = [&] {
        return ConversionError(QuotedForMessage(text) + " is not a decimal integer");
    };
    const size_t signLength = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == signLength) throw notANumber();
    for (size_t i = signLength; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') throw notANumber();
    // from_chars reads a minus sign itself but no plus sign.
    const std::string_view number = text[0] == '+' ? text.substr(1) : text;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Only signs and digits are left, so the number is shown as it is (80 at most).
        std::string shown(text.substr(0, kShownCharacters));
        if (text.size() > kShownCharacters) shown += "...";
        throw ConversionError(shown + " is out of range");
    }
    if (error != std::errc() || end != number.data() + number.size()) throw notANumber();
    return value;
}

}  // namespace vm
