/*
 * Checks the parameter text and file: the layout, a save and load through a temporary folder, how
 * reading treats short or odd text, the errors and what each error leaves loaded, the save-name
 * rule, and ParseDecimalInteger with its messages. The text has six lines per style code, a
 * bracketed header and then five slot values, and ends with the selected row. Every line ends in
 * CR LF. The file functions read through the same path as ReadParameterText and add the path and
 * line to their messages.
 */
#include "engine/ParameterFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Errors.h"
#include "engine/Conversion.h"

namespace vm {
namespace {

// Splits at each CR LF and fails the test if text follows the last one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

// Each test gets a folder named from the run's random seed and the test name, so repeated runs
// don't collide. The folder and its contents are removed afterwards.
class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vellumaire-params-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST(ParameterFile, FactoryFileLayout) {
    DrawingParameters p;
    const std::vector<std::string> lines = Lines(FormatParameterFile(p));
    ASSERT_EQ(lines.size(), 175u);
    EXPECT_EQ(lines[0], "[0]");
    EXPECT_EQ(lines[1], "25");
    EXPECT_EQ(lines[6 * 13], "[13]");
    const std::vector<std::string> code13(lines.begin() + 6 * 13 + 1, lines.begin() + 6 * 13 + 6);
    EXPECT_EQ(code13, (std::vector<std::string>{"127", "0", "50", "0", "0"}));
    EXPECT_EQ(lines[6 * 28], "[28]");
    EXPECT_EQ(lines.back(), "1");
}

// Each slot holds code × 10 + slot − 100, so code 28 holds 180..184. Loading after a reset and
// another selection must bring back the row, its style code and the whole table.
TEST_F(TempDir, SaveResetLoadGivesEverythingBack) {
    DrawingParameters p;
    for (int code = 0; code < kStyleCount; ++code)
        for (int slot = 0; slot < kSlotCount; ++slot)
            p.CurrentParameters()[code][slot] = code * 10 + slot - 100;
    p.SelectRow(20);  // StyleCode 28; selecting clamps its slot 2 (182) to 100
    const DrawingParameters::ParameterTable saved = p.CurrentParameters();
    EXPECT_EQ(saved[28], (ParameterSet{180, 181, 100, 183, 184}));
    SaveParameterFile(Path("Params.vmp"), p);
    p.ResetAll();
    p.SelectRow(1);
    LoadParameterFile(Path("Params.vmp"), p);
    EXPECT_EQ(p.SelectedRow(), 20);
    EXPECT_EQ(p.StyleCode(), 28);
    EXPECT_EQ(p.CurrentParameters(), saved);
}

// Values outside a slot's range, such as 300 and −2000000000, are read as written.
TEST(ParameterFile, ValuesAreNotClampedOnReading) {
    DrawingParameters p;
    p.CurrentParameters()[5][0] = 300;
    p.CurrentParameters()[9][4] = -2000000000;
    const std::string text = FormatParameterFile(p);
    DrawingParameters q;
    ReadParameterText(text, q);
    EXPECT_EQ(q.CurrentParameters()[5][0], 300);
    EXPECT_EQ(q.CurrentParameters()[9][4], -2000000000);
}

// The text runs out after "5", and every later read repeats it, so all slots and the selected row
// become 5; row 5 is style code 23. An empty text selects row 0, which is style code 14.
TEST(ParameterFile, ReadingPastTheEndRepeatsTheLastLine) {
    DrawingParameters p;
    ReadParameterText("[0]\r\n5\r\n", p);
    for (int code = 0; code < kStyleCount; ++code)
        EXPECT_EQ(p.CurrentParameters()[code], (ParameterSet{5, 5, 5, 5, 5})) << code;
    EXPECT_EQ(p.SelectedRow(), 5);
    EXPECT_EQ(p.StyleCode(), 23);

    DrawingParameters empty;
    ReadParameterText("", empty);  // every read gives "0"
    EXPECT_EQ(empty.SelectedRow(), 0);
    EXPECT_EQ(empty.StyleCode(), 14);
    EXPECT_EQ(empty.CurrentParameters()[3], (ParameterSet{0, 0, 0, 0, 0}));
}

// Readers also accept lines ending in LF alone.
TEST(ParameterFile, LineFeedOnlyFilesReadAlike) {
    DrawingParameters p;
    p.CurrentParameters()[2][3] = 77;
    p.SelectRow(8);
    std::string text = FormatParameterFile(p);
    std::erase(text, '\r');
    DrawingParameters q;
    ReadParameterText(text, q);
    EXPECT_EQ(q.CurrentParameters(), p.CurrentParameters());
    EXPECT_EQ(q.SelectedRow(), 8);
}

// Index 16 is slot 3 of code 2. Reading stops there: codes 0 and 1 and code 2's slots 0..2 already
// hold 42. The rest keep p's defaults, including 50 in code 2's slots 3 and 4, and row 12 stays
// selected.
TEST(ParameterFile, BadLineStopsTheReadingAndNamesTheText) {
    DrawingParameters source;
    for (int code = 0; code < kStyleCount; ++code) source.CurrentParameters()[code].fill(42);
    std::vector<std::string> lines = Lines(FormatParameterFile(source));
    lines[6 * 2 + 1 + 3] = "12x";  // StyleCode 2, slot 3
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";

    DrawingParameters p;
    p.SelectRow(12);  // StyleCode 5
    try {
        ReadParameterText(text, p);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("\"12x\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(p.CurrentParameters()[0], (ParameterSet{42, 42, 42, 42, 42}));
    EXPECT_EQ(p.CurrentParameters()[1], (ParameterSet{42, 42, 42, 42, 42}));
    EXPECT_EQ(p.CurrentParameters()[2], (ParameterSet{42, 42, 42, 50, 50}));
    EXPECT_EQ(p.CurrentParameters()[3], p.DefaultParameters()[3]);
    EXPECT_EQ(p.SelectedRow(), 12);
}

// The final "1" becomes "35", outside rows 0..34. The values are loaded before the row is checked,
// so code 27 holds 9s, while row 30 and its style code 12 stay selected.
TEST(ParameterFile, SelectedRowOutsideTheListIsAnError) {
    DrawingParameters source;
    source.CurrentParameters()[27].fill(9);
    std::string text = FormatParameterFile(source);
    text.replace(text.size() - 3, 1, "35");  // "1\r\n" -> "35\r\n"
    DrawingParameters p;
    p.SelectRow(30);
    EXPECT_THROW(ReadParameterText(text, p), IndexError);
    EXPECT_EQ(p.CurrentParameters()[27], (ParameterSet{9, 9, 9, 9, 9}));
    EXPECT_EQ(p.SelectedRow(), 30);
    EXPECT_EQ(p.StyleCode(), 12);
}

// The failed load leaves the table and the selected row as they were.
TEST_F(TempDir, MissingFileChangesNothing) {
    DrawingParameters p;
    p.SelectRow(3);
    p.SetSlot(0, 1);
    const auto before = p.CurrentParameters();
    try {
        LoadParameterFile(Path("absent.vmp"), p);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    EXPECT_EQ(p.CurrentParameters(), before);
    EXPECT_EQ(p.SelectedRow(), 3);
}

// After saving over a file that holds "old", the folder must hold exactly one file with the
// formatted text, so no temporary is left. A folder that doesn't exist raises FileError.
TEST_F(TempDir, SavingReplacesAnExistingFileAndLeavesNoTemporary) {
    DrawingParameters p;
    { std::ofstream(Path("a.vmp")) << "old"; }
    SaveParameterFile(Path("a.vmp"), p);
    std::ifstream in(Path("a.vmp"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), FormatParameterFile(p));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    EXPECT_THROW(SaveParameterFile(Path("no/such/folder/b.vmp"), p), FileError);
}

// Errors name the file and the line, show at most 80 characters of the bad text with
// unprintable bytes escaped, and say what was kept.
TEST_F(TempDir, ErrorsNameTheFileTheLineAndWhatWasKept) {
    std::vector<std::string> lines = Lines(FormatParameterFile(DrawingParameters()));
    // Replaces line index with text, cuts the file to keep lines, writes it to bad.vmp and returns
    // the path.
    const auto fileWith = [&](size_t index, const std::string& text, size_t keep) {
        std::vector<std::string> edited = lines;
        edited[index] = text;
        edited.resize(keep);
        std::string file;
        for (const std::string& line : edited) file += line + "\r\n";
        const std::string path = Path("bad.vmp");
        std::ofstream(path, std::ios::binary) << file;
        return path;
    };
    const std::string tail =
        "; the values before that line were loaded, the others and the "
        "selected style were kept";
    // An escape sequence and 100 x's. The message shows 80 characters: the escape byte written as
    // \x1B, then "[2J" and 76 x's, followed by "...".
    const std::string noise = "\x1b[2J" + std::string(100, 'x');
    struct Case {
        size_t index;  // the line changed, from 0
        std::string text;
        size_t keep;  // lines kept in the file
        std::string message;
    } cases[] = {
        {13, "12x", 175, "line 14: \"12x\" is not a decimal integer" + tail},
        {13, "99999999999", 175, "line 14: 99999999999 is out of range" + tail},
        {2, noise, 175,
         "line 3: \"\\x1B[2J" + std::string(76, 'x') + "...\" is not a decimal integer" + tail},
        {174, "35", 175,
         "line 175: the selected row 35 is outside 0..34; the values were loaded, the selected "
         "style was kept"},
        {0, "[0]", 1,
         "line 1 (read again past the end of the file, which is too short): \"[0]\" is not a "
         "decimal integer" +
             tail},
    };
    // Every message starts with the path and a comma. In the one-line case the header line is read
    // again as the first slot and fails, and the line number notes the short file.
    for (const Case& c : cases) {
        const std::string path = fileWith(c.index, c.text, c.keep);
        DrawingParameters p;
        try {
            LoadParameterFile(path, p);
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), path + ", " + c.message);
        }
    }
}

// An exact lower-case ".vmp" ending is kept, and ".vmp" alone stays as it is. Other names get
// ".vmp" appended, including "Params.VMP", "vmp" and "a.vmp.txt".
TEST(ParameterFile, SaveNameRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"Params.vmp", "Params.vmp"},   {"Params", "Params.vmp"}, {"Params.VMP", "Params.VMP.vmp"},
        {"a.vmp.txt", "a.vmp.txt.vmp"}, {"vmp", "vmp.vmp"},       {".vmp", ".vmp"},
    };
    for (auto [chosen, expected] : cases) EXPECT_EQ(ParameterFileSaveName(chosen), expected);
}

// An optional sign and leading zeros are accepted across the whole int32 range. Empty text, lone
// or doubled signs, spaces, fractions, hex, letters and 2147483648 all throw.
TEST(Conversion, DecimalIntegers) {
    const std::pair<const char*, int32_t> good[] = {
        {"0", 0},  {"-7", -7}, {"+12", 12}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"007", 7}};
    for (auto [text, value] : good) EXPECT_EQ(ParseDecimalInteger(text), value) << text;
    for (const char* bad :
         {"", "-", "+", " 1", "1 ", "1.0", "0x10", "2147483648", "--1", "+-1", "abc", "[0]"})
        EXPECT_THROW(ParseDecimalInteger(bad), ConversionError) << bad;
}

// What a message shows of a bad text: why it is bad, at most 80 characters, and
// nothing that would garble a terminal.
TEST(Conversion, MessagesShowTheTextSafely) {
    // Out-of-range numbers are shown without quotes; other bad texts are quoted. Control bytes and
    // invalid UTF-8 bytes are written as \xNN, while valid UTF-8 passes through. The limit counts
    // characters, so 79 a's plus one two-byte character make 80 and are shown whole, with no
    // "...".
    const std::pair<std::string, std::string> cases[] = {
        {"12x", "\"12x\" is not a decimal integer"},
        {"2147483648", "2147483648 is out of range"},
        {"-99999999999999", "-99999999999999 is out of range"},
        {"1\x1b[31m\r", "\"1\\x1B[31m\\x0D\" is not a decimal integer"},
        {"caf\xC3\xA9 \xE9t\xC3", "\"caf\xC3\xA9 \\xE9t\\xC3\" is not a decimal integer"},
        {std::string(100, 'a'), "\"" + std::string(80, 'a') + "...\" is not a decimal integer"},
        {std::string(79, 'a') + "\xC3\xA9",
         "\"" + std::string(79, 'a') + "\xC3\xA9\" is not a decimal integer"},
        {std::string(90, '9'), std::string(80, '9') + "... is out of range"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseDecimalInteger(text);
            ADD_FAILURE() << text;
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

}  // namespace
}  // namespace vm
