#pragma once
// Texts read from the program's own files: UTF-8, or Latin-1 from files written
// in an 8-bit code page.
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// Well-formed UTF-8: no overlong forms, surrogates or values beyond Unicode.
bool IsValidUtf8(std::string_view s);
// Each byte as the Latin-1 character of that number, in UTF-8.
std::string Latin1ToUtf8(std::string_view s);
// The text itself when it is UTF-8, otherwise read as Latin-1.
inline std::string AsUtf8(std::string_view s) {
    return IsValidUtf8(s) ? std::string(s) : Latin1ToUtf8(s);
}

// Lines split at LF, a CR before it removed, so files from any system read alike; a last
// line without an end still counts.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace vm
