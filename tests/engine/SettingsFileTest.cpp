/*
 * Tests the settings text format and the settings file on disk. A Stored bundle of program,
 * finishing and link settings is written with FormatSettingsText and split into CR LF lines.
 * Single lines are then changed by their 1-based number, the lines are joined again and read back
 * with ReadSettingsText into a fresh bundle. The checks compare fields, or they check which
 * sections were read before reading stopped. The SettingsFileDir fixture gives each file test its
 * own temporary folder, so saving, loading and path lookup touch only files under it.
 */
#include "engine/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vm {
namespace {

namespace fs = std::filesystem;

// Everything the settings file stores, with its start values.
struct Stored {
    ProgramSettings Program;
    FinishingSettings Finishing;
    ProgramLinks Links;
    // The tests read through this model and then inspect the Stored members, so the model must
    // refer to those members rather than copy them, and the Stored must outlive it.
    SettingsModel Model() { return {Program, Finishing, Links}; }
    // Produces the full file text in file order, with CR LF line ends, exactly as the reader takes
    // it.
    std::string Text() const { return FormatSettingsText(Program, Finishing, Links); }
};

// Splits at each CR LF pair and drops the pair, so a lone CR or LF stays inside its line. For
// example, "a\r\nb\r\n" gives {"a","b"} and leaves start at 6, which equals the size. Text after
// the last pair is not returned, and it fails the expectation below. An empty string gives no
// lines.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // After the first pair, each search starts just past the pair already found.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}

// Undoes CrLfLines: every line, the last included, gets CR LF. An empty vector gives an empty
// string.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Every value away from its start value.
Stored Changed() {
    // Each field differs from its start value, so ExpectSame catches any field that is not written
    // or not read back.
    Stored s;
    s.Program.SkinNumber = 2;
    s.Program.Placement = PlacementOf(false, 40, 30, 1000, 700);
    s.Program.LanguageName = "Greek";
    // Non-ASCII letters check that UTF-8 text comes back unchanged.
    s.Program.OpenDirectory = "/home/ana/Φωτογραφίες";
    s.Program.BrushDirectory = "/home/ana/brushes";
    s.Program.AutoUpdateCheck = false;
    FinishingSettings& f = s.Finishing;
    f.Frame.FrameStyle = 3;
    f.Frame.RealisticFrameNumber = 7;
    f.Frame.ColouredFrameNumber = 4;
    f.Frame.SpareNumber = 5;
    // Red and blue sit on the two ends of the -255 to 255 range that the clamping test shows, so
    // the limits themselves must survive a round trip.
    f.Frame.Shift = {-255, 12, 255};
    f.FrameFillColour = Rgb{10, 20, 30};
    f.FrameLineColour = Rgb{200, 100, 50};
    f.Frame.FrameMargin = 321;
    f.Frame.PanelDistance = 44;
    f.AddFrame = true;
    f.Text.Text = "Sommer in Zürich";
    f.Text.TextPosition = 0;
    f.Text.TextX = -35;
    f.Text.TextY = 418;
    // These flags produce the style line "Bold Underline Strikeout " that the layout test checks.
    // The second flag stays off.
    f.Text.Font = {"DejaVu Serif", 27, true, false, true, true};
    f.Text.TextSize = 27;
    // The text colour is stored as a plain colour number, not as an Rgb.
    f.Text.TextColour = ColourNumber(Rgb{1, 2, 3});
    f.TextureIndex = 9;
    f.TextureStrength = 2;
    s.Links = {"https://example.org/help", "https://example.org/coffee",
               "https://example.org/version.txt", "https://example.org/download"};
    return s;
}

// Comparing field by field makes a failure name the one setting that did not survive.
void ExpectSame(Stored& a, Stored& b) {
    EXPECT_EQ(a.Program.SkinNumber, b.Program.SkinNumber);
    EXPECT_EQ(a.Program.Placement, b.Program.Placement);
    EXPECT_EQ(a.Program.LanguageName, b.Program.LanguageName);
    EXPECT_EQ(a.Program.OpenDirectory, b.Program.OpenDirectory);
    EXPECT_EQ(a.Program.BrushDirectory, b.Program.BrushDirectory);
    EXPECT_EQ(a.Program.AutoUpdateCheck, b.Program.AutoUpdateCheck);
    const FinishingSettings &f = a.Finishing, &g = b.Finishing;
    EXPECT_EQ(f.Frame.FrameStyle, g.Frame.FrameStyle);
    EXPECT_EQ(f.Frame.RealisticFrameNumber, g.Frame.RealisticFrameNumber);
    EXPECT_EQ(f.Frame.ColouredFrameNumber, g.Frame.ColouredFrameNumber);
    EXPECT_EQ(f.Frame.SpareNumber, g.Frame.SpareNumber);
    EXPECT_EQ(f.Frame.Shift.Red, g.Frame.Shift.Red);
    EXPECT_EQ(f.Frame.Shift.Green, g.Frame.Shift.Green);
    EXPECT_EQ(f.Frame.Shift.Blue, g.Frame.Shift.Blue);
    EXPECT_EQ(f.FrameFillColour, g.FrameFillColour);
    EXPECT_EQ(f.FrameLineColour, g.FrameLineColour);
    EXPECT_EQ(f.Frame.FrameMargin, g.Frame.FrameMargin);
    EXPECT_EQ(f.Frame.PanelDistance, g.Frame.PanelDistance);
    EXPECT_EQ(f.Text.Text, g.Text.Text);
    EXPECT_EQ(f.Text.TextPosition, g.Text.TextPosition);
    EXPECT_EQ(f.Text.TextX, g.Text.TextX);
    EXPECT_EQ(f.Text.TextY, g.Text.TextY);
    EXPECT_EQ(f.Text.Font, g.Text.Font);
    EXPECT_EQ(f.Text.TextSize, g.Text.TextSize);
    EXPECT_EQ(f.Text.TextColour, g.Text.TextColour);
    EXPECT_EQ(f.TextureIndex, g.TextureIndex);
    EXPECT_EQ(f.TextureStrength, g.TextureStrength);
    EXPECT_EQ(a.Links.HelpAddress, b.Links.HelpAddress);
    EXPECT_EQ(a.Links.DonationAddress, b.Links.DonationAddress);
    EXPECT_EQ(a.Links.VersionFileAddress, b.Links.VersionFileAddress);
    EXPECT_EQ(a.Links.DownloadPageAddress, b.Links.DownloadPageAddress);
}

// Each test's folder is named from the process id and the test name, so concurrent runs and
// different tests never share files. SetUp clears any leftover folder, and TearDown removes the
// folder with everything in it.
class SettingsFileDir : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vellumaire-settings-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The name may include subfolders that do not exist yet.
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode writes CR LF and any other bytes exactly as given.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// Each check uses a 1-based line number minus one as its vector index.
TEST(SettingsFile, LayoutOfTheLinesAndTheLinksSection) {
    Stored s = Changed();
    const std::vector<std::string> lines = CrLfLines(s.Text());
    ASSERT_EQ(lines.size(), 44u);  // 39 lines, then "[Links]" and its four addresses
    const std::pair<int, const char*> headers[] = {
        {1, "[Skin number]"}, {3, "[Main window size and position]"},
        {8, "[Language]"},    {10, "[Directories]"},
        {13, "[Frames]"},     {26, "[Text]"},
        {35, "[Texture]"},    {38, "[Update]"},
        {40, "[Links]"}};
    for (const auto& [line, header] : headers) EXPECT_EQ(lines[line - 1], header) << line;
    EXPECT_EQ(lines[2 - 1], "2");
    // << binds tighter than |, so the value is 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(lines[21 - 1], std::to_string(10 | 20 << 8 | 30 << 16));  // red in the low byte
    EXPECT_EQ(lines[25 - 1], "Checked");
    // Each style word is followed by one space, including the last.
    EXPECT_EQ(lines[33 - 1], "Bold Underline Strikeout ");
    EXPECT_EQ(lines[39 - 1], "False");
    EXPECT_EQ(lines[44 - 1], "https://example.org/download");
}

// A text written by the formatter must read back as Complete, with every field equal.
TEST(SettingsFile, EveryValueComesBack) {
    Stored written = Changed();
    Stored read;
    const SettingsReadResult result = ReadSettingsText(written.Text(), read.Model());
    EXPECT_EQ(result.End, SettingsReadEnd::Complete);
    ExpectSame(written, read);
}

TEST(SettingsFile, StartValuesAreWrittenWithTheirMeanings) {
    Stored s;  // nothing chosen: the -1 placeholders
    // A maximised placement: the coordinates given here are not written, as the next check shows.
    s.Program.Placement = PlacementOf(true, 5, 6, 7, 8);
    const std::vector<std::string> lines = CrLfLines(s.Text());
    // A maximised window is kept as 0, 0, -1, -1.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 7),
              (std::vector<std::string>{"0", "0", "-1", "-1"}));
    EXPECT_EQ(lines[2 - 1], "3");          // Obsidian
    EXPECT_EQ(lines[9 - 1], "void");       // no language chosen yet
    EXPECT_EQ(lines[14 - 1], "1");         // lined frame
    EXPECT_EQ(lines[21 - 1], "0");         // black fill
    EXPECT_EQ(lines[22 - 1], "16777215");  // white line
    EXPECT_EQ(lines[25 - 1], "Unchecked");
    EXPECT_EQ(lines[28 - 1], "9");  // bottom right
    EXPECT_EQ(lines[32 - 1], "12");
    EXPECT_EQ(lines[33 - 1], "");
    EXPECT_EQ(lines[34 - 1], "16777215");
    EXPECT_EQ(lines[36 - 1], "-1");
    EXPECT_EQ(lines[39 - 1], "True");

    Stored read;
    // Cleared first, so a true Stored flag afterwards can only come from the reader.
    read.Program.Placement = {};
    ReadSettingsText(s.Text(), read.Model());
    EXPECT_TRUE(read.Program.Placement.Maximised());
    EXPECT_TRUE(read.Program.Placement.Stored);
}

TEST(SettingsFile, OnlyTrueKeepsTheUpdateCheckAndOnlyOneToThreeChooseTheStyle) {
    const struct {
        const char* update;
        bool on;
    } updates[] = {
        {"True", true}, {"true", false}, {"TRUE", false}, {"True ", false}, {"1", false}};
    for (const auto& c : updates) {
        std::vector<std::string> lines = CrLfLines(Stored().Text());
        lines[39 - 1] = c.update;
        Stored read;
        ReadSettingsText(Join(lines), read.Model());
        EXPECT_EQ(read.Program.AutoUpdateCheck, c.on) << c.update;
    }
    const struct {
        const char* skin;
        int number;
    } skins[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 3}, {"01", 3}, {"", 3}};
    for (const auto& c : skins) {
        std::vector<std::string> lines = CrLfLines(Stored().Text());
        lines[2 - 1] = c.skin;
        Stored read;
        // Preset so that the unchanged cases have a known value.
        read.Program.SkinNumber = 3;
        EXPECT_EQ(ReadSettingsText(Join(lines), read.Model()).End, SettingsReadEnd::Complete);
        EXPECT_EQ(read.Program.SkinNumber, c.number) << c.skin;
    }
}

TEST(SettingsFile, StyleWordsAddStylesAndNeverRemoveOne) {
    const struct {
        const char* words;
        TextFont before, after;
    } cases[] = {
        {"Bold Underline ", {}, {"", 12, true, false, true, false}},
        {"Underline Bold", {}, {"", 12, true, false, true, false}},
        {"", {"", 12, false, true, false, false}, {"", 12, false, true, false, false}},
        {"Regular", {"", 12, true, false, false, false}, {"", 12, true, false, false, false}},
        {"xStrikeoutx", {}, {"", 12, false, false, false, true}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = CrLfLines(Stored().Text());
        // Empty font name and size 12, so the result depends only on the style words and the flags
        // set before reading.
        lines[31 - 1] = "";
        lines[32 - 1] = "12";
        // As the cases show, each word that is found adds its style. "Regular" clears nothing, and
        // a word is found even inside other letters.
        lines[33 - 1] = c.words;
        Stored read;
        read.Finishing.Text.Font = c.before;
        ReadSettingsText(Join(lines), read.Model());
        EXPECT_EQ(read.Finishing.Text.Font, c.after) << c.words;
    }
}

// A file cut or spoilt at some line keeps what came before and the start values after.
TEST(SettingsFile, ReadingStopsAtTheFirstFaultAndKeepsWhatCameBefore) {
    const std::vector<std::string> good = CrLfLines(Changed().Text());
    // Keeps only the first keep lines. For example, cut(9) ends after the language value, before
    // [Directories].
    auto cut = [&](size_t keep) {
        return Join(std::vector<std::string>(good.begin(), good.begin() + keep));
    };
    // Swaps one 1-based line for new text and keeps all other lines.
    auto replaced = [&](int line, const std::string& text) {
        std::vector<std::string> lines = good;
        lines[static_cast<size_t>(line - 1)] = text;
        return Join(lines);
    };
    const struct {
        const char* what;
        std::string text;
        SettingsReadEnd end;
        // Each flag says whether that section was reached before reading stopped. The expectations
        // below check it against the written value or the start value.
        bool placementRead, languageRead, framesRead, textRead, updateRead;
    } cases[] = {
        {"empty file", "", SettingsReadEnd::FirstLineWrong, false, false, false, false, false},
        {"first line wrong", replaced(1, "[Skin Number]"), SettingsReadEnd::FirstLineWrong, false,
         false, false, false, false},
        {"cut after [Language]", cut(9), SettingsReadEnd::EndOfFile, true, true, false, false,
         false},
        {"cut inside a header", cut(12) + "[Fra", SettingsReadEnd::HeaderWrong, true, true, false,
         false, false},
        {"header of [Text] wrong", replaced(26, "[text]"), SettingsReadEnd::HeaderWrong, true, true,
         true, false, false},
        {"number with text", replaced(14, "3 "), SettingsReadEnd::BadNumber, true, true, false,
         false, false},
        {"number too big", replaced(36, "4294967305"), SettingsReadEnd::BadNumber, true, true, true,
         true, false},
        {"LF only",
         [&] {
             std::string t;
             for (const std::string& l : good) t += l + "\n";
             return t;
         }(),
         SettingsReadEnd::Complete, true, true, true, true, true},
        {"no [Links] section", cut(39), SettingsReadEnd::Complete, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stored read;
        // Start values first, so every field past the stopping line must still hold them.
        SetSettingsStartValues(read.Model());
        const SettingsReadResult result = ReadSettingsText(c.text, read.Model());
        EXPECT_EQ(result.End, c.end);
        EXPECT_EQ(read.Program.Placement.Stored, c.placementRead);
        EXPECT_EQ(read.Program.LanguageName, c.languageRead ? "Greek" : "void");
        EXPECT_EQ(read.Finishing.Frame.FrameStyle, c.framesRead ? 3 : 1);
        EXPECT_EQ(read.Finishing.FrameLineColour, c.framesRead ? (Rgb{200, 100, 50}) : kWhite);
        EXPECT_EQ(read.Finishing.Text.Text, c.textRead ? "Sommer in Zürich" : "Vellumaire");
        EXPECT_EQ(read.Finishing.TextureIndex, c.updateRead ? 9 : -1);
        // The update check is true at its start value and false in Changed, so it is off exactly
        // when the [Update] section was read.
        EXPECT_EQ(read.Program.AutoUpdateCheck, !c.updateRead);
    }
}

TEST(SettingsFile, ValuesOutsideTheControlsRangesAreClamped) {
    std::vector<std::string> lines = CrLfLines(Changed().Text());
    // The reader moves out-of-range values to the nearest limit: style 9 becomes 5, -3 becomes 1,
    // 99 becomes 5, 0 becomes 1, shifts become -255 and 255, margin 99999 becomes kMaxMargin,
    // position 12 becomes 9, size 0 becomes 1, colour -5 becomes -1, texture 10 becomes 9 and
    // strength -7 becomes -1. Colours outside 0 to 16777215 are refused instead.
    const std::pair<int, const char*> values[] = {
        {14, "9"},    {15, "-3"},  {16, "99"},       {17, "0"},     {18, "-1000"},
        {19, "1000"}, {21, "-16"}, {22, "16777216"}, {23, "99999"}, {24, "7x"},
        {28, "12"},   {32, "0"},   {34, "-5"},       {36, "10"},    {37, "-7"},
    };
    for (const auto& [line, text] : values) lines[static_cast<size_t>(line - 1)] = text;
    Stored read;
    EXPECT_EQ(ReadSettingsText(Join(lines), read.Model()).End, SettingsReadEnd::Complete);
    const FinishingSettings& f = read.Finishing;
    EXPECT_EQ(f.Frame.FrameStyle, 5);
    EXPECT_EQ(f.Frame.RealisticFrameNumber, 1);
    EXPECT_EQ(f.Frame.ColouredFrameNumber, 5);
    EXPECT_EQ(f.Frame.SpareNumber, 1);
    EXPECT_EQ(f.Frame.Shift.Red, -255);
    EXPECT_EQ(f.Frame.Shift.Green, 255);
    EXPECT_EQ(f.FrameFillColour, kBlack);  // refused colours keep the start values
    EXPECT_EQ(f.FrameLineColour, kWhite);
    EXPECT_EQ(f.Frame.FrameMargin, FrameSettings::kMaxMargin);
    EXPECT_EQ(f.Frame.PanelDistance, 75);  // not a number: the box keeps its value
    EXPECT_EQ(f.Text.TextPosition, 9);
    EXPECT_EQ(f.Text.TextSize, 1);
    EXPECT_EQ(f.Text.TextColour, -1);
    EXPECT_EQ(f.TextureIndex, 9);
    EXPECT_EQ(f.TextureStrength, -1);
}

TEST(SettingsFile, TextsInAnOldCodePageReadAsLatin1AndLineBreaksNeverSplitALine) {
    std::vector<std::string> lines = CrLfLines(Changed().Text());
    // The lone byte E9 is not valid UTF-8, so it is read as Latin-1 and comes back as é in UTF-8.
    lines[27 - 1] = "Caf\xE9";
    Stored read;
    ReadSettingsText(Join(lines), read.Model());
    EXPECT_EQ(read.Finishing.Text.Text, "Café");

    Stored s = Changed();
    // Embedded LF and CR must not start new lines. The count stays at 44, and the late texture
    // line still reads 9.
    s.Program.OpenDirectory = "/tmp/two\nlines\r";
    EXPECT_EQ(CrLfLines(s.Text()).size(), 44u);
    Stored again;
    EXPECT_EQ(ReadSettingsText(s.Text(), again.Model()).End, SettingsReadEnd::Complete);
    EXPECT_EQ(again.Finishing.TextureIndex, 9);
}

TEST(SettingsFile, BinaryNoiseNeverCrashes) {
    // The fixed seed makes every run insert the same bytes.
    std::mt19937 rng(7);
    const std::string good = Changed().Text();
    for (int round = 0; round < 200; ++round) {
        std::string text = good;
        // Odd rounds start from only the first header, so the noise hits the reader near its
        // start.
        if (round % 2) text = "[Skin number]\r\n";
        const int flips = 1 + round % 40;
        for (int k = 0; k < flips; ++k) {
            // The modulus is size + 1, so an insert can also land at the very end.
            const size_t at = rng() % (text.size() + 1);
            text.insert(text.begin() + static_cast<long>(at), static_cast<char>(rng() & 255));
        }
        Stored read;
        SetSettingsStartValues(read.Model());
        const SettingsReadResult result = ReadSettingsText(text, read.Model());
        // However the text is damaged, the result reports a line of at least 1, and the clamped
        // fields stay in range.
        EXPECT_GE(result.Line, 1);
        const FinishingSettings& f = read.Finishing;
        EXPECT_TRUE(f.Frame.FrameStyle >= 0 && f.Frame.FrameStyle < FrameSettings::kStyleCount);
        EXPECT_TRUE(f.TextureIndex >= -1 && f.TextureIndex <= 9);
        EXPECT_TRUE(f.Text.EffectiveSize() >= 1 && f.Text.EffectiveSize() <= kMaxTextFontSize);
    }
}

TEST(SettingsFile, PlacementIsKeptOnTheDesktop) {
    // The desktop size, 1600 by 1000, is passed in, so placement is checked without a real screen.
    const WindowGeometry current{false, 100, 50, 1180, 760};
    const struct {
        const char* what;
        MainWindowPlacement stored;
        WindowGeometry placed;
    } cases[] = {
        {"no file", {}, current},
        {"fits", PlacementOf(false, 10, 20, 800, 600), {false, 10, 20, 800, 600}},
        {"maximised", PlacementOf(true, 0, 0, 0, 0), {true, 100, 50, 1180, 760}},
        {"wider than the desktop",
         PlacementOf(false, 300, 20, 1800, 600),
         {false, 0, 20, 1600, 600}},
        {"taller than the desktop",
         PlacementOf(false, 10, 500, 800, 600),
         {false, 10, 0, 800, 1000}},
        {"corner off the desktop", PlacementOf(false, -50, -9, 800, 600), {false, 0, 0, 800, 600}},
        {"width only", {5, 6, 900, -1, true}, {false, 100, 50, 900, 760}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnDesktop(c.stored, current, 1600, 1000), c.placed) << c.what;
}

TEST_F(SettingsFileDir, SavedFileLoadsAndDamagedFilesLoadTheStartValues) {
    Stored written = Changed();
    // Both subfolders are missing, so saving must create them.
    const std::string path = Path("sub/folder/Vellumaire.ini");
    ASSERT_TRUE(SaveSettingsFile(path, written.Program, written.Finishing, written.Links));
    Stored read = Changed();
    // Turned on so that only the loaded value can turn it off again.
    read.Program.AutoUpdateCheck = true;
    EXPECT_EQ(LoadSettingsFile(path, read.Model()).End, SettingsReadEnd::Complete);
    ExpectSame(written, read);
    // The folder must hold only the settings file after saving; any leftover temporary file would
    // fail here.
    for (const auto& entry : fs::directory_iterator(Path("sub/folder")))
        EXPECT_EQ(entry.path().filename(), "Vellumaire.ini") << "no temporary file is left";

    // A folder in the file's place: nothing read, nothing written, no crash.
    fs::create_directories(Path("Vellumaire.ini"));
    Stored folder = Changed();
    EXPECT_EQ(LoadSettingsFile(Path("Vellumaire.ini"), folder.Model()).End,
              SettingsReadEnd::NoFile);
    // The Changed values are replaced by the start values, so loading sets them even when nothing
    // can be read.
    EXPECT_EQ(folder.Program.SkinNumber, 3);
    EXPECT_EQ(folder.Finishing.Frame.FrameStyle, 1);
    EXPECT_EQ(folder.Finishing.TextureIndex, -1);
    EXPECT_TRUE(folder.Program.AutoUpdateCheck);
    // Saving over a folder fails and leaves the folder in place.
    EXPECT_FALSE(SaveSettingsFile(Path("Vellumaire.ini"), written.Program, written.Finishing,
                                  written.Links));
    EXPECT_TRUE(fs::is_directory(Path("Vellumaire.ini")));

    // A missing file: the start values.
    Stored missing = Changed();
    EXPECT_EQ(LoadSettingsFile(Path("none.ini"), missing.Model()).End, SettingsReadEnd::NoFile);
    EXPECT_EQ(missing.Finishing.FrameLineColour, kWhite);

    // A damaged file is replaced whole by the next save.
    Write("damaged.ini", "[Skin number]\r\n2\r\n[Main window");
    Stored damaged;
    EXPECT_EQ(LoadSettingsFile(Path("damaged.ini"), damaged.Model()).End,
              SettingsReadEnd::HeaderWrong);
    EXPECT_EQ(damaged.Program.SkinNumber, 2);
    // The save writes a complete file, so the next load ends Complete.
    ASSERT_TRUE(
        SaveSettingsFile(Path("damaged.ini"), damaged.Program, damaged.Finishing, damaged.Links));
    Stored again;
    EXPECT_EQ(LoadSettingsFile(Path("damaged.ini"), again.Model()).End, SettingsReadEnd::Complete);
}

TEST_F(SettingsFileDir, FileLivesBesideTheProgramOrInTheUsersConfigFolder) {
    const std::string program = Path("bin");
    fs::create_directories(program);
    // A folder that exists and can be written holds the file directly.
    EXPECT_EQ(SettingsFilePath(program), program + "/Vellumaire.ini");

    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    // A folder that does not exist sends the lookup to XDG_CONFIG_HOME.
    const std::string missing = Path("no-such-folder");  // cannot be written
    ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    EXPECT_EQ(SettingsFilePath(missing), Path("config") + "/vellumaire/Vellumaire.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        EXPECT_EQ(SettingsFilePath(missing),
                  std::string(home) + "/.config/vellumaire/Vellumaire.ini");
    }
    // Restores the caller's environment, including unsetting the variable if it was unset.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vm
