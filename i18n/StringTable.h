#pragma once
// A language's string table: every visible text of the program is one line of
// it, addressed by its line number. All tables share the English line order.
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// Lines 0..236 of every table.
inline constexpr int kStringTableLines = 237;

class StringTable {
  public:
    // A complete table of the given lines; a table with fewer than kStringTableLines lines is
    // refused, extra lines are kept but never read.
    StringTable(std::string name, std::vector<std::string> lines);

    // A translated table: a line missing at the end or left empty reads as the fallback's line
    // of that number, so no label is ever blank. Extra lines are kept but never read.
    StringTable(std::string name, std::vector<std::string> lines, const StringTable& fallback);

    // The LanguageName of the table ("English", ...).
    const std::string& Name() const { return name_; }
    int Count() const { return static_cast<int>(lines_.size()); }
    // Line n (UTF-8); an IndexError outside 0..kStringTableLines-1.
    const std::string& Line(int n) const;
    // The numbers of the lines read from the fallback, ascending; empty for a complete table.
    const std::vector<int>& FallbackLines() const { return fallbackLines_; }

  private:
    std::string name_;
    std::vector<std::string> lines_;
    std::vector<int> fallbackLines_;
};

// The English table, built once.
const StringTable& EnglishTable();

}  // namespace vm
