/*
 * Holds an editable script as a grid of kScriptColumns text columns, stored column by column, and
 * reads and writes it as a file of lines. The file holds the column count, then the row count,
 * then every cell column by column. Row 0 is a header; each later row is one step, with a caption
 * in column 0, numbers in columns 1 to 5 and a command code in kScriptCodeColumn. The Add methods
 * fill the row at currentRow_, and InsertLine, DeleteLine, Resize and Clear reshape the grid.
 * LoadScriptFile replaces the caller's grid only after ParseScriptText has read the whole file.
 */
#include "engine/Script.h"

#include <algorithm>
#include <utility>

#include "core/codecs/ImageCodecs.h"
#include "engine/Conversion.h"
#include "engine/DrawingParameters.h"
#include "engine/StyleCatalogue.h"
#include "engine/TextEncoding.h"

namespace vm {

namespace {

// "Action" and the five number columns' captions.
constexpr int kActionHeaderLine = 226;

// Lines ended by CR LF, LF or CR; a last line without an ending counts too.
std::vector<std::string_view> SplitScriptLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // A CR followed by LF is one ending, so CR LF text gives no blank lines between lines,
            // while a lone CR still ends a line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Text that ends with a line ending adds no empty last line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A count line: decimal digits only (an optional sign), read without truncation.
std::optional<int64_t> CountValue(std::string_view text) {
    try {
        return ParseDecimalInteger(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

bool IsPositiveInteger(std::string_view text) {
    try {
        // Zero, negative numbers and text that is not a number all give false.
        return ParseDecimalInteger(text) > 0;
    } catch (const ConversionError&) {
        return false;
    }
}

}  // namespace

// Maps a command code to the StringTable line holding its caption; -1 marks codes with no caption,
// which AddOperation refuses.
int ScriptOperationCaptionLine(int code) {
    switch (code) {
        case kScriptResizeLeft:
            return 219;
        case kScriptAutoContrast:
            return 17;
        case kScriptRotateLeft:
            return 11;
        case kScriptRotateRight:
            return 10;
        case kScriptStoreLeft:
            return 213;
        case kScriptStoreRight:
            return 214;
        case kScriptRetrieveLeft:
            return 215;
        case kScriptRetrieveRight:
            return 216;
        case kScriptResizeRight:
            return 220;
        case kScriptSwap:
            return 217;
        case kScriptRestoreSource:
            return 218;
        case kScriptInvert:
            return 236;
        default:
            return -1;
    }
}

ScriptGrid::ScriptGrid() : cells_(static_cast<size_t>(kScriptColumns) * kScriptStartRows) {
    SetHeader(EnglishTable());
}

const std::string& ScriptGrid::Cell(int column, int row) const {
    if (column < 0 || column >= kScriptColumns || row < 0 || row >= rowCount_)
        throw IndexError("Grid index out of range");
    // Cell (column, row) sits at column * rowCount_ + row, so any change to the row count means
    // rebuilding the vector, as InsertLine and Resize do.
    return cells_[static_cast<size_t>(column) * static_cast<size_t>(rowCount_) +
                  static_cast<size_t>(row)];
}

std::string& ScriptGrid::At(int column, int row) {
    // Writes go through the checked const lookup, so At throws IndexError exactly as Cell does.
    return const_cast<std::string&>(std::as_const(*this).Cell(column, row));
}

void ScriptGrid::SetCell(int column, int row, std::string text) {
    At(column, row) = std::move(text);
}

void ScriptGrid::SetHeader(const StringTable& table) {
    At(0, 0) = table.Line(kActionHeaderLine);
    // The number columns are headed 1 to 5, and the code column's header is left empty.
    for (int column = 1; column <= 5; ++column) At(column, 0) = std::to_string(column);
    At(kScriptCodeColumn, 0).clear();
}

void ScriptGrid::SetCurrentRow(int row) {
    if (row < 0 || row >= rowCount_) throw IndexError("Grid index out of range");
    currentRow_ = row;
}

void ScriptGrid::AddCurrentEffect(const DrawingParameters& parameters) {
    const int row = currentRow_;
    const int code = parameters.StyleCode();
    // A style code outside the catalogue leaves all number cells empty.
    const bool hasStyle = code >= 0 && code < kStyleCount;
    At(0, row) = parameters.StyleBoxText();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool shown = hasStyle && StyleFactsFor(code).Slots[slot].Visible;
        At(slot + 1, row) = shown ? std::to_string(parameters.Slot(slot)) : std::string();
    }
    At(kScriptCodeColumn, row) = std::to_string(code);
    // Only rows up to 48 move the current row on, and it is held on the grid's last row: in a
    // 10-row grid, a step on row 9 stays on row 9.
    if (row <= 48) currentRow_ = std::min(row + 1, rowCount_ - 1);
}

bool ScriptGrid::AddOperation(int code, const StringTable& table) {
    // Resize codes need their two sizes and must go through AddResize; codes without a caption are
    // refused too. Unlike AddCurrentEffect, neither this nor AddResize moves the current row.
    if (code == kScriptResizeLeft || code == kScriptResizeRight ||
        ScriptOperationCaptionLine(code) < 0)
        return false;
    const int row = currentRow_;
    At(0, row) = table.Line(ScriptOperationCaptionLine(code));
    for (int column = 1; column <= 5; ++column) At(column, row).clear();
    At(kScriptCodeColumn, row) = std::to_string(code);
    return true;
}

bool ScriptGrid::AddResize(int code, std::string_view x, std::string_view y,
                           const StringTable& table) {
    if (code != kScriptResizeLeft && code != kScriptResizeRight) return false;
    if (!IsPositiveInteger(x) || !IsPositiveInteger(y)) return false;
    const int row = currentRow_;
    At(0, row) = table.Line(ScriptOperationCaptionLine(code));
    // The sizes are stored as their parsed values, so "0100" is written as "100".
    At(1, row) = std::to_string(ParseDecimalInteger(x));
    At(2, row) = std::to_string(ParseDecimalInteger(y));
    for (int column = 3; column <= 5; ++column) At(column, row).clear();
    At(kScriptCodeColumn, row) = std::to_string(code);
    return true;
}

void ScriptGrid::InsertLine() {
    if (rowCount_ >= kScriptMaxRows) return;  // a file of more rows could not be read back
    const int oldRows = rowCount_;
    std::vector<std::string> cells(static_cast<size_t>(kScriptColumns) * (oldRows + 1));
    for (int column = 0; column < kScriptColumns; ++column) {
        for (int row = 0; row < oldRows; ++row) {
            // Rows before the current row keep their place and the rest move down one, which
            // leaves an empty row at the current row.
            const int to = row < currentRow_ ? row : row + 1;
            cells[static_cast<size_t>(column) * (oldRows + 1) + static_cast<size_t>(to)] =
                std::move(At(column, row));
        }
    }
    cells_ = std::move(cells);
    rowCount_ = oldRows + 1;
}

void ScriptGrid::Resize(int rows) {
    if (rows < 1 || rows > kScriptMaxRows) throw IndexError("Grid row count out of range");
    std::vector<std::string> cells(static_cast<size_t>(kScriptColumns) * rows);
    for (int column = 0; column < kScriptColumns; ++column)
        for (int row = 0; row < std::min(rows, rowCount_); ++row)
            cells[static_cast<size_t>(column) * rows + static_cast<size_t>(row)] =
                std::move(At(column, row));
    cells_ = std::move(cells);
    rowCount_ = rows;
    // When the grid shrinks past the current row, the current row moves onto the new last row.
    currentRow_ = std::min(currentRow_, rows - 1);
}

void ScriptGrid::DeleteLine() {
    for (int column = 0; column < kScriptColumns; ++column) {
        // Rows below the current one move up one and the last row is emptied; the row count stays
        // the same.
        for (int row = currentRow_; row + 1 < rowCount_; ++row)
            At(column, row) = std::move(At(column, row + 1));
        At(column, rowCount_ - 1).clear();
    }
}

void ScriptGrid::Clear() {
    for (int column = 0; column < kScriptColumns; ++column)
        for (int row = 1; row < rowCount_; ++row) At(column, row).clear();
    currentRow_ = 1;
}

std::optional<int32_t> ScriptGrid::StepCode(int row) const {
    if (row == 0) return std::nullopt;  // the header row is never a step
    const std::string& text = Cell(kScriptCodeColumn, row);
    if (text.empty()) return std::nullopt;
    try {
        return ParseDecimalInteger(text);
    } catch (const ConversionError& e) {
        // A code that is not a decimal integer makes the step unreadable, so the error names its
        // row.
        throw ScriptFileError("row " + std::to_string(row) + ", the command code: " + e.what());
    }
}

std::string FormatScriptFile(const ScriptGrid& grid) {
    std::string text;
    // This is the layout ParseScriptText reads back: the column count, the row count, then the
    // cells column by column, each ended by CR LF.
    text.append(std::to_string(grid.ColumnCount())).append("\r\n");
    text.append(std::to_string(grid.RowCount())).append("\r\n");
    for (int column = 0; column < grid.ColumnCount(); ++column)
        for (int row = 0; row < grid.RowCount(); ++row)
            text.append(grid.Cell(column, row)).append("\r\n");
    return text;
}

ScriptGrid ParseScriptText(std::string_view bytes) {
    const auto fail = [](size_t line, const std::string& problem) -> ScriptFileError {
        return ScriptFileError("line " + std::to_string(line) + ": " + problem);
    };
    const std::vector<std::string_view> lines = SplitScriptLines(bytes);
    // A NUL byte on any line marks binary data; this check covers every line before any count is
    // read.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find('\0') != std::string_view::npos)
            throw fail(i + 1, "a NUL byte; this is not a script file");
    if (lines.empty()) throw ScriptFileError("the file is empty; a script file starts with 7");

    const auto columns = CountValue(lines[0]);
    if (!columns || *columns != kScriptColumns)
        throw fail(1, QuotedForMessage(lines[0]) + " is not the column count 7");
    if (lines.size() < 2) throw fail(2, "the row count is missing");
    const auto rows = CountValue(lines[1]);
    if (!rows || *rows < kScriptMinRows || *rows > kScriptMaxRows)
        throw fail(2, QuotedForMessage(lines[1]) + " is not a row count from " +
                          std::to_string(kScriptMinRows) + " to " + std::to_string(kScriptMaxRows));

    ScriptGrid grid;
    grid.Resize(static_cast<int>(*rows));
    size_t line = 2;
    for (int column = 0; column < kScriptColumns; ++column) {
        for (int row = 0; row < grid.RowCount(); ++row, ++line) {
            // A file that stops early still loads. Cells past its end keep what the fresh grid
            // held: the English header in row 0 and empty text elsewhere. Lines beyond the last
            // cell are ignored.
            if (line >= lines.size()) return grid;  // the rest stays empty
            const std::string_view text = lines[line];
            grid.SetCell(column, row, AsUtf8(text));
        }
    }
    return grid;
}

}  // namespace vm

namespace vm {

void LoadScriptFile(const std::string& path, ScriptGrid& grid) {
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const FileError& e) {
        // Read failures become ScriptFileError, so callers catch a single kind of error.
        throw ScriptFileError(e.what());
    }
    try {
        ScriptGrid loaded =
            ParseScriptText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        // The current row carries over from the old grid, held within the new one's rows. The grid
        // is assigned only after parsing succeeds, so a bad file leaves it untouched.
        loaded.SetCurrentRow(std::min(grid.CurrentRow(), loaded.RowCount() - 1));
        grid = std::move(loaded);
    } catch (const ScriptFileError& e) {
        throw ScriptFileError(path + ", " + e.what() + "; nothing was loaded");
    }
}

void SaveScriptFile(const std::string& path, const ScriptGrid& grid) {
    const std::string text = FormatScriptFile(grid);
    WriteFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace vm
