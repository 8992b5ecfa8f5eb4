/*
 * Builds string tables from line vectors. The two-argument constructor refuses a short table with
 * an IndexError. The fallback constructor pads the table and fills its empty lines from another
 * table, recording their numbers. Line checks the range before indexing.
 */
#include "i18n/StringTable.h"

#include <utility>

#include "core/Errors.h"

namespace vm {

StringTable::StringTable(std::string name, std::vector<std::string> lines)
    : name_(std::move(name)), lines_(std::move(lines)) {
    if (Count() < kStringTableLines)
        throw IndexError("The string table \"" + name_ + "\" has " + std::to_string(Count()) +
                         " lines; " + std::to_string(kStringTableLines) + " are needed");
}

StringTable::StringTable(std::string name, std::vector<std::string> lines,
                         const StringTable& fallback)
    : name_(std::move(name)), lines_(std::move(lines)) {
    if (Count() < kStringTableLines) lines_.resize(kStringTableLines);
    for (int n = 0; n < kStringTableLines; ++n) {
        std::string& line = lines_[static_cast<size_t>(n)];
        // A line holding only spaces counts as present; only a zero-length string is replaced.
        if (!line.empty()) continue;
        line = fallback.Line(n);
        fallbackLines_.push_back(n);
    }
}

const std::string& StringTable::Line(int n) const {
    if (n < 0 || n >= kStringTableLines)
        throw IndexError("String table line " + std::to_string(n) + " does not exist");
    return lines_[static_cast<size_t>(n)];
}

}  // namespace vm
