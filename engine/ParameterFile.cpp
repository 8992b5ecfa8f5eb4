/*
 * Turns DrawingParameters into the CR LF parameter-file text and back. For each style code,
 * FormatParameterFile writes a bracketed line followed by kSlotCount values, then the selected
 * row, and ReadParameterText walks the same layout through LineReader. Reading stores values as
 * they parse, so a failure part-way leaves the earlier values in place; the row is selected only
 * on success. LoadParameterFile and SaveParameterFile add the file around this and put the path
 * into error messages.
 */
#include "engine/ParameterFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/Conversion.h"
#include "engine/TextEncoding.h"

namespace vm {

namespace {

// Reading line by line; past the end the line read before comes again ("0" at first).
class LineReader {
  public:
    explicit LineReader(std::string_view text) : lines_(SplitLines(text)) {}
    // Past the end it returns last_ again and sets pastEnd_, so a short file repeats its final
    // line (or "0" when empty) instead of failing here; errors arise only from parsing.
    const std::string& Next() {
        if (next_ < lines_.size()) {
            last_ = lines_[next_++];
        } else {
            pastEnd_ = true;
        }
        return last_;
    }
    // Where the line last returned came from, for messages.
    std::string Where() const {
        if (!pastEnd_) return "line " + std::to_string(next_);
        if (lines_.empty()) return "the empty file";
        return "line " + std::to_string(lines_.size()) +
               " (read again past the end of the file, which is too short)";
    }

  private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    bool pastEnd_ = false;
    std::string last_ = "0";
};

}  // namespace

std::string FormatParameterFile(const DrawingParameters& parameters) {
    std::string text;
    for (int code = 0; code < kStyleCount; ++code) {
        text.append("[").append(std::to_string(code)).append("]\r\n");
        for (int32_t value : parameters.CurrentParameters()[code])
            text.append(std::to_string(value)).append("\r\n");
    }
    text.append(std::to_string(parameters.SelectedRow())).append("\r\n");
    return text;
}

void ReadParameterText(std::string_view text, DrawingParameters& parameters) {
    LineReader reader(text);
    int row = 0;
    // Set only once every style block is read, so the message can tell a bad value apart from a
    // bad selected row.
    bool valuesRead = false;
    try {
        for (int code = 0; code < kStyleCount; ++code) {
            reader.Next();  // the bracketed number line; its content does not matter
            for (int slot = 0; slot < kSlotCount; ++slot)
                parameters.CurrentParameters()[code][slot] = ParseDecimalInteger(reader.Next());
        }
        valuesRead = true;
        row = ParseDecimalInteger(reader.Next());
        if (row < 0 || row >= kRowCount)
            throw IndexError("the selected row " + std::to_string(row) + " is outside 0..34");
    } catch (const Error& e) {
        // What was read stays; the sliders follow the stored values of the unchanged row.
        parameters.ReselectStyle();
        const std::string kept = valuesRead
                                     ? "; the values were loaded, the selected style was kept"
                                     : "; the values before that line were loaded, the "
                                       "others and the selected style were kept";
        const std::string message = reader.Where() + ": " + e.what() + kept;
        // An IndexError stays an IndexError and every other Error becomes a ConversionError, now
        // carrying the line and what was kept.
        if (dynamic_cast<const IndexError*>(&e)) throw IndexError(message);
        throw ConversionError(message);
    }
    // Reached only when every value and the row parsed, so a failed read never changes the
    // selection.
    parameters.SelectRow(row);
}

void LoadParameterFile(const std::string& path, DrawingParameters& parameters) {
    std::ifstream file(path, std::ios::binary);
    // is_regular_file makes a directory or other non-file path give the same FileError as a
    // missing one.
    if (!std::filesystem::is_regular_file(path) || !file) throw FileError("File not found");
    std::ostringstream text;
    text << file.rdbuf();
    // The message names the file before the line.
    try {
        // Only these two kinds get the path prefix; any other exception passes through unchanged.
        ReadParameterText(text.str(), parameters);
    } catch (const IndexError& e) {
        throw IndexError(path + ", " + e.what());
    } catch (const ConversionError& e) {
        throw ConversionError(path + ", " + e.what());
    }
}

void SaveParameterFile(const std::string& path, const DrawingParameters& parameters) {
    const std::string text = FormatParameterFile(parameters);
    WriteFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::string ParameterFileSaveName(std::string_view chosen) {
    std::string name(chosen);
    // A name shorter than four characters always gets the suffix: "ab" becomes "ab.vmp".
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".vmp") != 0) name += ".vmp";
    return name;
}

}  // namespace vm
