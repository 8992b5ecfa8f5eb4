#pragma once
// Scripts: the grid of steps the script window edits and replays, its editing
// commands, and the script file (.vms) that stores it. A step row holds a caption,
// up to five numbers and, in its hidden last column, the command code: a StyleCode
// (below 100) drawn with the numbers as its slider values, or an image operation
// (101..112). The file is the column count, the row count, then every cell column
// by column, one per line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Errors.h"
#include "i18n/StringTable.h"

namespace vm {

class DrawingParameters;

inline constexpr int kScriptColumns = 7;
inline constexpr int kScriptStartRows = 50;
inline constexpr int kScriptCodeColumn = 6;
// The row counts a script file may give (header row included).
inline constexpr int kScriptMinRows = 2;
inline constexpr int kScriptMaxRows = 10'000;

// The command codes of the image operations.
enum ScriptCode : int {
    kScriptResizeLeft = 101,
    kScriptAutoContrast = 102,
    kScriptRotateLeft = 103,
    kScriptRotateRight = 104,
    kScriptStoreLeft = 105,
    kScriptStoreRight = 106,
    kScriptRetrieveLeft = 107,
    kScriptRetrieveRight = 108,
    kScriptResizeRight = 109,
    kScriptSwap = 110,
    kScriptRestoreSource = 111,
    kScriptInvert = 112,
};

// The string-table line of an operation's menu item (its caption in the grid); -1 for
// a code that is no operation. Codes 103 and 104 take the main window's rotate captions.
int ScriptOperationCaptionLine(int code);

// A script file that breaks the format; the message names the file (when read from one),
// the line and the problem.
class ScriptFileError : public Error {
  public:
    using Error::Error;
};

class ScriptGrid {
  public:
    // 7 columns and 50 rows, the header row in English, current row 1.
    ScriptGrid();

    int ColumnCount() const { return kScriptColumns; }
    int RowCount() const { return rowCount_; }
    // Cell (column, row); an IndexError outside the grid.
    const std::string& Cell(int column, int row) const;
    void SetCell(int column, int row, std::string text);

    // The header row in the active language: "Action", "1" .. "5" and an empty cell.
    void SetHeader(const StringTable& table);

    // The grid's current row (the row the commands write into); 0..RowCount() - 1.
    int CurrentRow() const { return currentRow_; }
    void SetCurrentRow(int row);

    // --- the commands that write a step into the current row -------------------
    // "Add current effect": the selected list row's caption, the shown sliders' values,
    // the StyleCode; then the current row moves down while it is 48 or less.
    void AddCurrentEffect(const DrawingParameters& parameters);
    // An operation without numbers (102..108, 110..112): its caption and code; the
    // current row stays. Other codes change nothing and give false.
    bool AddOperation(int code, const StringTable& table);
    // "Resize left image" (101) or "Resize right image" (109) with the texts typed into
    // the two boxes: written only when both are integers above 0 (returns whether).
    bool AddResize(int code, std::string_view x, std::string_view y, const StringTable& table);
    // "Insert line": one row more; the rows from the current one down move one row down
    // and the current row becomes empty.
    void InsertLine();
    // The grid's row count as a file sets it: new rows empty, rows beyond it dropped, the
    // current row kept inside. An IndexError outside 1..10,000.
    void Resize(int rows);
    // "Delete line": the rows below the current one move up; the last row becomes empty.
    void DeleteLine();
    // "New script" after OK: every cell below the header empty, current row 1.
    void Clear();

    // The command code of a row: nullopt when column 6 is empty, or for the header row.
    // A ScriptFileError naming the row when it holds text that is not an integer.
    std::optional<int32_t> StepCode(int row) const;

    friend bool operator==(const ScriptGrid&, const ScriptGrid&) = default;

  private:
    std::string& At(int column, int row);

    int rowCount_ = kScriptStartRows;
    // Column by column, as the file stores them.
    std::vector<std::string> cells_;
    int currentRow_ = 1;
};

// The grid as a script file: "7", the row count, then every cell column by column,
// each line ended by CR LF.
std::string FormatScriptFile(const ScriptGrid& grid);

// Reads a script file's bytes into a new grid: lines ended by CR LF, LF or CR; each line
// taken as UTF-8, or as Latin-1 where it is not valid UTF-8. Line 1 must be 7 and line 2
// a row count of 2..10,000; a file that ends early leaves the remaining cells empty and
// lines after the last cell are ignored. A NUL byte or a bad count is a ScriptFileError
// naming the line.
ScriptGrid ParseScriptText(std::string_view bytes);

// The file versions: loading replaces `grid` only when the whole file was read (the grid
// stays exactly as it was otherwise) and the message names the file; saving writes the
// file whole or not at all.
void LoadScriptFile(const std::string& path, ScriptGrid& grid);
void SaveScriptFile(const std::string& path, const ScriptGrid& grid);

}  // namespace vm
