/*
 * Answers questions about the list rows and the style registry. It maps rows to StyleCodes and
 * back and builds row and slider captions from a string table. It also clamps slot values and
 * applies the rule for the merge row. Every lookup checks its index first and throws an IndexError
 * outside the range.
 */
#include "engine/StyleCatalogue.h"

#include <algorithm>

#include "core/Errors.h"

namespace vm {

namespace {

void RequireStyleCode(int styleCode) {
    if (styleCode < 0 || styleCode >= kStyleCount)
        throw IndexError("Style code " + std::to_string(styleCode) + " is outside 0..28");
}

void RequireRow(int row) {
    if (row < 0 || row >= kRowCount)
        throw IndexError("List row " + std::to_string(row) + " is outside 0..34");
}

void RequireSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        throw IndexError("Slot " + std::to_string(slot) + " is outside 0..4");
}

// The text without its last character; a character of several UTF-8 bytes goes whole.
std::string DropLastCharacter(const std::string& text) {
    if (text.empty()) return text;
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string ReplaceEvery(std::string text, std::string_view what, std::string_view with) {
    // An empty `what` would match at every position, so the text is returned as it is.
    if (what.empty()) return text;
    // The search resumes after the inserted text, so a replacement that contains `what` is not
    // replaced again. Row 20 turns every "7" into "10".
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

const RowFacts& RowFactsFor(int row) {
    RequireRow(row);
    return kRowTable[static_cast<size_t>(row)];
}

int StyleCodeForRow(int row) {
    return RowFactsFor(row).StyleCode;
}

bool IsHeadingRow(int row) {
    return RowFactsFor(row).Heading;
}

int RowForStyleCode(int styleCode) {
    RequireStyleCode(styleCode);
    // Heading rows are skipped, so a heading never answers for code 14.
    for (int row = 0; row < kRowCount; ++row)
        if (!kRowTable[row].Heading && kRowTable[row].StyleCode == styleCode) return row;
    return kNoEffectRow;  // every code has a row; kept for the compiler
}

std::string RowCaption(int row, const StringTable& table) {
    const RowFacts& facts = RowFactsFor(row);
    const std::string& line = table.Line(facts.Line);
    switch (facts.Rule) {
        case CaptionRule::Line:
            return line;
        case CaptionRule::DropLastThenAppend:
            return DropLastCharacter(line) + std::string(facts.Text);
        case CaptionRule::ReplaceEvery:
            return ReplaceEvery(line, facts.Text, facts.Other);
        case CaptionRule::Append:
            return line + std::string(facts.Text);
    }
    // Reached only for a CaptionRule value outside the four named ones.
    return line;
}

std::string SlotCaption(int styleCode, int slot, const StringTable& table) {
    // The slot is checked here; StyleFactsFor checks the code.
    RequireSlot(slot);
    const int line = StyleFactsFor(styleCode).Slots[slot].CaptionLine;
    if (line == kCaptionEmpty) return {};
    if (line == kCaptionEightSpaces) return std::string(8, ' ');
    return table.Line(line);
}

ParameterSet FactoryParameters(int styleCode) {
    const StyleFacts& facts = StyleFactsFor(styleCode);
    ParameterSet values{};
    for (int k = 0; k < kSlotCount; ++k) values[k] = facts.Slots[k].Factory;
    return values;
}

int32_t ClampToSlot(int styleCode, int slot, int32_t value) {
    RequireSlot(slot);
    const SlotFacts& facts = StyleFactsFor(styleCode).Slots[slot];
    // The bounds come from the style's registry row. For style 6, slot 1 is 1..10, so 0 becomes 1
    // and 20 becomes 10.
    return std::clamp<int32_t>(value, facts.Minimum, facts.Maximum);
}

SliderCaptionTable BuildSliderCaptions(const StringTable& table) {
    SliderCaptionTable captions;
    // All 29 × 5 captions, so a change of table means one rebuild.
    for (int code = 0; code < kStyleCount; ++code)
        for (int slot = 0; slot < kSlotCount; ++slot)
            captions[code][slot] = SlotCaption(code, slot, table);
    return captions;
}

bool MergeRowAvailable(int sourceWidth, int sourceHeight, int resultWidth, int resultHeight) {
    return sourceWidth == resultWidth && sourceHeight == resultHeight;
}

int ApplyMergeRowRule(int row, bool mergeAvailable, RowChoice how) {
    // Every other row, and row 32 while merging is possible, stays as chosen. Row 32 reached by
    // the Up key while unavailable gives row 31; reached any other way it gives row 34.
    if (row != kMergeRow || mergeAvailable) return row;
    return how == RowChoice::UpKey ? kMergeRow - 1 : kNoEffectRow;
}

}  // namespace vm
