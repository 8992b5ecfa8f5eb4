// The script grid, its editing commands and the .vms file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DrawingParameters.h"
#include "engine/Script.h"
#include "engine/StyleCatalogue.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// Splits on CR LF. The loop leaves start just after the last CR LF, so a final line without one
// fails the check.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

// A file of `rows` rows whose cells are given column by column; the rest empty.
std::string FileText(int rows, const std::vector<std::vector<std::string>>& columns,
                     const std::string& eol = "\r\n") {
    std::string text = "7" + eol + std::to_string(rows) + eol;
    for (int c = 0; c < kScriptColumns; ++c)
        for (int r = 0; r < rows; ++r) {
            const bool given =
                c < static_cast<int>(columns.size()) && r < static_cast<int>(columns[c].size());
            text += (given ? columns[c][r] : std::string()) + eol;
        }
    return text;
}

// One row of every kind a script holds: a style with its numbers, every image operation,
// a resize of each side and a code the runner skips.
ScriptGrid EveryStepKind() {
    ScriptGrid grid;
    // One row per kind, given as caption, five numbers and a code in the last column: style 0,
    // operations 101 to 112, style 28 with all five numbers, and 150, which has no command.
    const std::vector<std::vector<std::string>> rows = {
        {"Pencil sketch", "12", "-3", "", "", "250", "0"},
        {"Resize left image", "640", "480", "", "", "", "101"},
        {"Automatic contrast and sharpening", "", "", "", "", "", "102"},
        {"Rotate left", "", "", "", "", "", "103"},
        {"Rotate right", "", "", "", "", "", "104"},
        {"Store left image", "", "", "", "", "", "105"},
        {"Store right image", "", "", "", "", "", "106"},
        {"Retrieve stored image to left", "", "", "", "", "", "107"},
        {"Retrieve stored image to right", "", "", "", "", "", "108"},
        {"Resize right image", "20", "10", "", "", "", "109"},
        {"Swap left and right images", "", "", "", "", "", "110"},
        {"Restore source image", "", "", "", "", "", "111"},
        {"Invert colors", "", "", "", "", "", "112"},
        {"Painting 10", "1", "2", "3", "4", "5", "28"},
        {"skipped", "", "", "", "", "", "150"},
    };
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kScriptColumns; ++c)
            grid.SetCell(c, static_cast<int>(r) + 1, rows[r][static_cast<size_t>(c)]);
    return grid;
}

TEST(ScriptFile, NewGridSavesAs352LinesColumnByColumn) {
    const std::vector<std::string> lines = CrLfLines(FormatScriptFile(ScriptGrid()));
    // That is 2 count lines plus 7 columns x 50 rows = 352.
    ASSERT_EQ(lines.size(), 352u);
    EXPECT_EQ(lines[0], "7");
    EXPECT_EQ(lines[1], "50");
    // Row 0 of each column is its header, and the code column's header is empty.
    const std::vector<std::string> header = {"Action", "1", "2", "3", "4", "5", ""};
    for (int c = 0; c < kScriptColumns; ++c) {
        EXPECT_EQ(lines[2 + 50 * c], header[c]) << "column " << c;
        for (int r = 1; r < 50; ++r) EXPECT_EQ(lines[2 + 50 * c + r], "") << c << "," << r;
    }
}

TEST(ScriptFile, EveryStepKindSurvivesSavingAndLoading) {
    const ScriptGrid grid = EveryStepKind();
    const std::string text = FormatScriptFile(grid);
    const std::vector<std::string> lines = CrLfLines(text);
    // Column 6 of row 2 (the resize) is line 2 + 6 x 50 + 2.
    EXPECT_EQ(lines[2 + 6 * 50 + 2], "101");
    EXPECT_EQ(lines[2 + 1 * 50 + 2], "640");
    EXPECT_EQ(ParseScriptText(text), grid);

    // Through a file on disk too.
    const fs::path path =
        fs::temp_directory_path() / ("vellumaire-script-" + std::to_string(::getpid()) + ".vms");
    SaveScriptFile(path.string(), grid);
    ScriptGrid loaded;
    LoadScriptFile(path.string(), loaded);
    fs::remove(path);
    EXPECT_EQ(loaded, grid);
    // Rows 1 to 15 all hold codes. Row 16 has an empty code, so it gives no value.
    for (int r = 1; r <= 15; ++r) EXPECT_TRUE(loaded.StepCode(r).has_value()) << "row " << r;
    EXPECT_EQ(*loaded.StepCode(2), kScriptResizeLeft);
    EXPECT_FALSE(loaded.StepCode(16).has_value());
}

TEST(ScriptFile, ReadingRules) {
    const std::vector<std::vector<std::string>> cells = {{"Aktion", "Café"}, {"1", "7"}};
    // Column 0 holds the header "Aktion" and "Café" in row 1, and column 1 holds "1" and "7". The
    // other five columns are written empty.
    const ScriptGrid crlf = ParseScriptText(FileText(3, cells));
    EXPECT_EQ(crlf.RowCount(), 3);
    EXPECT_EQ(crlf.Cell(0, 1), "Café");
    EXPECT_EQ(crlf.Cell(1, 1), "7");
    // LF and CR endings read alike.
    EXPECT_EQ(ParseScriptText(FileText(3, cells, "\n")), crlf);
    // Lines ending in CR alone are read the same way.
    EXPECT_EQ(ParseScriptText(FileText(3, cells, "\r")), crlf);
    // A byte that is not UTF-8 is Latin-1: E9 is e with an acute accent.
    EXPECT_EQ(ParseScriptText(FileText(3, {{"Aktion", "Caf\xE9"}, {"1", "7"}})), crlf);

    // A file that ends early leaves the other cells empty; lines after the last cell are ignored.
    const ScriptGrid shortFile = ParseScriptText("7\r\n4\r\nAction\r\nPencil");
    EXPECT_EQ(shortFile.RowCount(), 4);
    EXPECT_EQ(shortFile.Cell(0, 1), "Pencil");
    EXPECT_EQ(shortFile.Cell(0, 2), "");
    EXPECT_EQ(shortFile.Cell(6, 3), "");
    // Everything after the 2 + 7 x 3 = 23 lines the counts call for is ignored.
    EXPECT_EQ(ParseScriptText(FileText(3, cells) + "extra\r\nlines\r\n"), crlf);
    // The row count may differ from 50 (lines inserted), within 2..10,000.
    EXPECT_EQ(ParseScriptText("7\r\n2\r\n").RowCount(), 2);
    EXPECT_EQ(ParseScriptText("7\r\n10000\r\n").RowCount(), 10000);
}

TEST(ScriptFile, MalformedFilesNameTheLineAndLoadNothing) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Line numbers in the messages count from 1.
    const std::vector<Case> cases = {
        {"", "the file is empty"},
        {"8\r\n50\r\n", "line 1: \"8\" is not the column count 7"},
        {"seven\r\n50\r\n", "line 1: \"seven\" is not the column count 7"},
        {"7\r\n", "line 2: the row count is missing"},
        {"7\r\nfifty\r\n", "line 2: \"fifty\" is not a row count from 2 to 10000"},
        {"7\r\n1\r\n", "line 2: \"1\" is not a row count"},
        {"7\r\n10001\r\n", "line 2: \"10001\" is not a row count"},
        {"7\r\n-50\r\n", "line 2: \"-50\" is not a row count"},
        // Never truncated to 32 bits: 4294967346 is not 50.
        {"7\r\n4294967346\r\n", "line 2: \"4294967346\" is not a row count"},
        {"7\r\n2\r\nAct" + std::string(1, '\0') + "ion\r\n", "line 3: a NUL byte"},
    };
    for (const Case& c : cases) {
        try {
            // Each text must throw ScriptFileError; returning normally is a failure.
            ParseScriptText(c.text);
            ADD_FAILURE() << "no error for " << testing::PrintToString(c.text);
        } catch (const ScriptFileError& e) {
            // The message is matched as a substring, so it may carry more text around the expected
            // part.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << " / expected " << c.message;
        }
    }

    // Loading a bad file changes nothing, and the message names the file.
    const fs::path path =
        fs::temp_directory_path() / ("vellumaire-bad-" + std::to_string(::getpid()) + ".vms");
    std::ofstream(path, std::ios::binary) << "7\r\n99999999999\r\nAction\r\n";
    ScriptGrid grid = EveryStepKind();
    grid.SetCurrentRow(4);
    // The grid, with its current row moved to 4, is copied so the test can show the failed load
    // left it untouched.
    const ScriptGrid before = grid;
    try {
        LoadScriptFile(path.string(), grid);
        ADD_FAILURE() << "no error";
    } catch (const ScriptFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
        EXPECT_NE(message.find("nothing was loaded"), std::string::npos) << message;
    }
    fs::remove(path);
    EXPECT_EQ(grid, before);
    // The file has been removed, so the missing file must also throw and leave the grid as it was.
    EXPECT_THROW(LoadScriptFile(path.string(), grid), ScriptFileError);  // gone now
    EXPECT_EQ(grid, before);
}

TEST(ScriptFile, StepCodes) {
    ScriptGrid grid;
    // The code cells cover several cases: a code in the header row, a negative code, 2^32 + 110, a
    // number followed by a letter, and, in row 4, nothing at all.
    grid.SetCell(kScriptCodeColumn, 0, "110");  // the header row is never a step
    grid.SetCell(kScriptCodeColumn, 1, "-4");
    grid.SetCell(kScriptCodeColumn, 2, "4294967406");  // not 110
    grid.SetCell(kScriptCodeColumn, 3, "1x");
    EXPECT_FALSE(grid.StepCode(0));
    // A negative number is still a code. Only the header row and empty cells give no value.
    EXPECT_EQ(grid.StepCode(1), -4);
    // Numbers that do not fit, or that carry letters, throw instead of wrapping round or being cut
    // short.
    EXPECT_THROW(grid.StepCode(2), ScriptFileError);
    EXPECT_THROW(grid.StepCode(3), ScriptFileError);
    EXPECT_FALSE(grid.StepCode(4));
}

TEST(ScriptGridCommands, AddCurrentEffectWritesTheShownSlidersAndMovesDown) {
    DrawingParameters parameters;
    parameters.SelectStyleCode(0);
    ScriptGrid grid;
    // A new grid's current row is 1, so the effect is written there and the current row moves to
    // 2.
    grid.AddCurrentEffect(parameters);
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.Cell(0, 1), parameters.StyleBoxText());
    EXPECT_EQ(grid.Cell(kScriptCodeColumn, 1), "0");
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool shown = StyleFactsFor(0).Slots[slot].Visible;
        // Only sliders the style shows are written; hidden slots leave their cell empty.
        EXPECT_EQ(grid.Cell(slot + 1, 1), shown ? std::to_string(parameters.Slot(slot)) : "")
            << "slot " << slot;
    }
    // Row 48 moves on to 49; row 49 stays.
    grid.SetCurrentRow(48);
    // The current row moves forward until row 49, the last of 50 rows. After that it stays, and
    // row 49 is written again.
    grid.AddCurrentEffect(parameters);
    EXPECT_EQ(grid.CurrentRow(), 49);
    grid.AddCurrentEffect(parameters);
    EXPECT_EQ(grid.CurrentRow(), 49);
    EXPECT_EQ(grid.Cell(kScriptCodeColumn, 49), "0");
}

TEST(ScriptGridCommands, OperationsAndResizes) {
    const StringTable& english = EnglishTable();
    ScriptGrid grid;
    grid.SetCurrentRow(3);
    // An operation replaces the whole row, so the old number in column 2 is cleared.
    grid.SetCell(2, 3, "old");
    EXPECT_TRUE(grid.AddOperation(kScriptSwap, english));
    EXPECT_EQ(grid.Cell(0, 3), "Swap left and right images");
    EXPECT_EQ(grid.Cell(2, 3), "");
    EXPECT_EQ(grid.Cell(kScriptCodeColumn, 3), "110");
    EXPECT_EQ(grid.CurrentRow(), 3);  // an operation does not move the current row
    EXPECT_TRUE(grid.AddOperation(kScriptInvert, english));
    EXPECT_EQ(grid.Cell(0, 3), "Invert colors");
    // AddOperation refuses the resize codes and unknown codes such as 150, and the row stays as it
    // was.
    EXPECT_FALSE(grid.AddOperation(kScriptResizeLeft, english));  // needs its numbers
    EXPECT_FALSE(grid.AddOperation(150, english));

    // A size of 0 and text that is not a number are both refused. Below, "+240" is accepted and
    // written as "240".
    EXPECT_FALSE(grid.AddResize(kScriptResizeRight, "0", "10", english));
    EXPECT_FALSE(grid.AddResize(kScriptResizeRight, "10", "ten", english));
    EXPECT_EQ(grid.Cell(kScriptCodeColumn, 3), "112");  // unchanged
    EXPECT_TRUE(grid.AddResize(kScriptResizeRight, "320", "+240", english));
    EXPECT_EQ(grid.Cell(0, 3), "Resize right image");
    EXPECT_EQ(grid.Cell(1, 3), "320");
    EXPECT_EQ(grid.Cell(2, 3), "240");
    EXPECT_EQ(grid.Cell(kScriptCodeColumn, 3), "109");
}

TEST(ScriptGridCommands, InsertDeleteAndNew) {
    ScriptGrid grid = EveryStepKind();
    const ScriptGrid original = grid;
    grid.SetCurrentRow(3);
    // Inserting at row 3 pushes rows 3 and below down by one and grows the grid to 51 rows, so old
    // row 49 becomes row 50.
    grid.InsertLine();
    EXPECT_EQ(grid.RowCount(), 51);
    for (int c = 0; c < kScriptColumns; ++c) {
        EXPECT_EQ(grid.Cell(c, 3), "");
        EXPECT_EQ(grid.Cell(c, 4), original.Cell(c, 3));
        EXPECT_EQ(grid.Cell(c, 2), original.Cell(c, 2));
        EXPECT_EQ(grid.Cell(c, 50), original.Cell(c, 49));
    }
    // Deleting at row 3 removes the blank row just inserted, so rows 0 to 49 match the original
    // again, but the count stays 51.
    grid.DeleteLine();  // back as it was, one row longer
    EXPECT_EQ(grid.RowCount(), 51);
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < kScriptColumns; ++c) EXPECT_EQ(grid.Cell(c, r), original.Cell(c, r));

    // Deleting on the last row empties it.
    grid.SetCell(0, 50, "last");
    grid.SetCurrentRow(50);
    // On the last row, deleting empties the row instead of removing it, so the count stays 51.
    grid.DeleteLine();
    EXPECT_EQ(grid.Cell(0, 50), "");
    EXPECT_EQ(grid.RowCount(), 51);

    // Clear keeps the row count, puts the current row back at 1, rewrites the header and empties
    // every other cell.
    grid.Clear();
    EXPECT_EQ(grid.RowCount(), 51);
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(grid.Cell(0, 0), "Action");
    for (int r = 1; r < 51; ++r)
        for (int c = 0; c < kScriptColumns; ++c) EXPECT_EQ(grid.Cell(c, r), "");
}

}  // namespace
}  // namespace vm
