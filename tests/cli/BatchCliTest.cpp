// The batch command as a caller sees it: the real executable, no display, files on disk.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/codecs/ImageCodecs.h"
#include "engine/Script.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// Wraps text in single quotes for /bin/sh, and each embedded quote becomes '\'' (close, escaped
// quote, reopen). So it's turns into 'it'\''s', and a path with spaces or quotes reaches the
// program as one argument.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Reads the whole file byte for byte; used for the captured stdout and stderr and for outputs
// compared as text.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds a 40x30 gradient whose red and blue channels shift with seed, so each of the four inputs
// differs. Red wraps through the uint8_t cast: seed 1 at x 39 gives 234 + 40 = 274, stored as 18.
Bitmap24 Fixture(int seed) {
    Bitmap24 image(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x * 6 + seed * 40), static_cast<uint8_t>(y * 8),
                               static_cast<uint8_t>((x * y + seed * 13) % 256)});
    return image;
}

// Sorted, so comparisons with expected lists do not depend on the order the directory iterator
// yields.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class BatchCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and the tests of this fixture
        // apart; remove_all clears what an interrupted run left behind.
        dir_ = fs::temp_directory_path() /
               ("vellumaire-batch-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "in");
        fs::create_directories(dir_ / "out");
        // One input per format. The first test reads the last argument of SaveJpegFile back as
        // density 96, so the two JPEGs carry different densities.
        SaveBmpFile((dir_ / "in/scan.bmp").string(), Fixture(1));
        SavePngFile((dir_ / "in/logo.png").string(), Fixture(2));
        SaveJpegFile((dir_ / "in/cat.jpg").string(), Fixture(3), 300);
        SaveJpegFile((dir_ / "in/photo.jpeg").string(), Fixture(4), 96);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs `vellumaire batch ARGS` in the test folder with no display; returns the exit code.
    int Batch(const std::vector<std::string>& args) {
        std::ostringstream command;
        // cd makes the relative paths in the arguments resolve inside the test folder. Unsetting
        // both display variables and naming a platform that does not exist means a run can pass
        // only if batch never opens a display.
        command << "cd " << Quote(dir_.string())
                << " && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=no-such-platform "
                << Quote(VELLUMAIRE_EXECUTABLE) << " batch";
        for (const std::string& arg : args) command << " " << Quote(arg);
        // Output goes to files, not a terminal, which the check for no carriage return relies on;
        // stdin from /dev/null keeps the child from waiting on input.
        command << " >" << Quote((dir_ / "stdout.txt").string()) << " 2>"
                << Quote((dir_ / "stderr.txt").string()) << " </dev/null";
        const int status = std::system(command.str().c_str());
        stdout_ = ReadText(dir_ / "stdout.txt");
        stderr_ = ReadText(dir_ / "stderr.txt");
        // A normal exit gives its own code; a death by signal maps to 128 plus the signal number.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::vector<uint8_t> Bytes(const std::string& relative) const {
        return ReadWholeFile((dir_ / relative).string());
    }

    // Recreated by SetUp for each test; holds in/ with the four fixtures and an empty out/.
    fs::path dir_;
    // Hold the text of the last Batch call only; each call overwrites them.
    std::string stdout_, stderr_;
};

TEST_F(BatchCli, AnUnreadableFileFailsAloneAndTheOthersAreWritten) {
    // broken.jpg has a picture extension but no picture, so it is counted and fails; notes.txt is
    // not counted at all, as the 5 in the summary shows.
    std::ofstream(dir_ / "in/broken.jpg") << "not a picture";
    std::ofstream(dir_ / "in/notes.txt") << "a folder's other files are left out";
    // 1 is the code for a run in which a picture failed while the others were drawn.
    ASSERT_EQ(Batch({"-o", "out", "--style", "1", "--seed", "3", "--jobs", "2", "in"}), 1)
        << stderr_;
    // One line for the failure, naming the file, and the summary.
    EXPECT_NE(stderr_.find("vellumaire batch: in/broken.jpg: "), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find("5 pictures: 4 written, 1 failed, 0 skipped"), std::string::npos)
        << stderr_;
    // Exactly two lines, the failure and the summary, and nothing for the pictures that were
    // written.
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 2) << stderr_;
    EXPECT_EQ(stderr_.find('\r'), std::string::npos) << "no progress line off a terminal";
    // The naming rule; each file in the format its extension says.
    EXPECT_EQ(FilesIn(dir_ / "out"),
              (std::vector<std::string>{"cat_Vellumaire.jpg", "logo_Vellumaire.png",
                                        "photo_Vellumaire.jpeg", "scan_Vellumaire.bmp"}));
    // Each output keeps its input's extension, .jpeg included, and is encoded in the format that
    // extension names.
    EXPECT_EQ(SniffImageFormat(Bytes("out/cat_Vellumaire.jpg")), ImageFormat::Jpeg);
    EXPECT_EQ(SniffImageFormat(Bytes("out/photo_Vellumaire.jpeg")), ImageFormat::Jpeg);
    EXPECT_EQ(SniffImageFormat(Bytes("out/logo_Vellumaire.png")), ImageFormat::Png);
    EXPECT_EQ(SniffImageFormat(Bytes("out/scan_Vellumaire.bmp")), ImageFormat::Bmp);
    // JPEG outputs carry the photograph's density.
    EXPECT_EQ(ReadJpegDensity(Bytes("out/photo_Vellumaire.jpeg")), 96);
    // The output keeps the input width of 40.
    EXPECT_EQ(DecodeImage(Bytes("out/scan_Vellumaire.bmp")).Width(), 40);
}

// Every picture starts from the same seed in its own context: the outputs do not depend
// on the number of workers, on the order of the inputs or on the other inputs.
TEST_F(BatchCli, OutputsDoNotDependOnJobsOrderOrCompany) {
    // The four names that the run over the whole in/ folder should produce.
    const std::vector<std::string> names = {"cat_Vellumaire.jpg", "logo_Vellumaire.png",
                                            "photo_Vellumaire.jpeg", "scan_Vellumaire.bmp"};
    // Every run shares style 24, seed 99 and texture 3, so any difference in bytes could only come
    // from jobs, input order or the other inputs.
    const auto run = [&](const std::string& out, std::vector<std::string> args) {
        fs::create_directories(dir_ / out);
        std::vector<std::string> all = {"-o",     out,  "--style",   "24",
                                        "--seed", "99", "--texture", "3"};
        all.insert(all.end(), args.begin(), args.end());
        EXPECT_EQ(Batch(all), 0) << stderr_;
    };
    // One worker reading the folder, then two workers given the files in another order, then
    // logo.png alone.
    run("one", {"--jobs", "1", "in"});
    run("two", {"--jobs", "2", "in/scan.bmp", "in/photo.jpeg", "in/logo.png", "in/cat.jpg"});
    run("alone", {"in/logo.png"});
    for (const std::string& name : names) {
        EXPECT_EQ(Bytes("one/" + name), Bytes("two/" + name)) << name;
    }
    EXPECT_EQ(Bytes("one/logo_Vellumaire.png"), Bytes("alone/logo_Vellumaire.png"));
    // The coloured circles draw with the generator: equal bytes are no coincidence.
    fs::create_directories(dir_ / "other");
    ASSERT_EQ(
        Batch({"-o", "other", "--style", "12", "--seed", "100", "--texture", "3", "in/logo.png"}),
        0);
    EXPECT_NE(Bytes("one/logo_Vellumaire.png"), Bytes("other/logo_Vellumaire.png"));
}

TEST_F(BatchCli, AnOutputFolderThatCannotBeWrittenDrawsNothing) {
    // A plain file at the output path, for the not-a-folder case.
    std::ofstream(dir_ / "plain-file") << "x";
    const std::vector<std::pair<std::string, std::string>> folders = {
        {"/proc/self", "/proc/self"},  // a folder no one can create files in, root included
        {"missing", "it does not exist"},
        {"plain-file", "it is not a folder"},
    };
    for (const auto& [folder, reason] : folders) {
        // Code 4 marks an output folder that cannot be written, and the single stderr line carries
        // both the general message and the reason.
        EXPECT_EQ(Batch({"-o", folder, "--style", "1", "in"}), 4) << folder;
        EXPECT_NE(stderr_.find("cannot write into the output folder"), std::string::npos)
            << stderr_;
        EXPECT_NE(stderr_.find(reason), std::string::npos) << stderr_;
        EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    }
    // Checking the missing folder does not create it.
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(BatchCli, ExistingOutputsAreKeptUnlessOverwriteIsGiven) {
    // A placeholder where cat.jpg's output would go.
    std::ofstream(dir_ / "out/cat_Vellumaire.jpg") << "keep me";
    // A skip does not make the exit code nonzero; only scan.bmp is drawn.
    ASSERT_EQ(Batch({"-o", "out", "--style", "1", "--seed", "1", "in/cat.jpg", "in/scan.bmp"}), 0)
        << stderr_;
    EXPECT_EQ(ReadText(dir_ / "out/cat_Vellumaire.jpg"), "keep me");
    EXPECT_NE(stderr_.find("skipped in/cat.jpg: out/cat_Vellumaire.jpg already exists"),
              std::string::npos)
        << stderr_;
    EXPECT_NE(stderr_.find("2 pictures: 1 written, 0 failed, 1 skipped"), std::string::npos);

    // With --overwrite the placeholder is replaced by a real JPEG.
    ASSERT_EQ(Batch({"-o", "out", "--style", "1", "--seed", "1", "--overwrite", "in/cat.jpg"}), 0)
        << stderr_;
    EXPECT_EQ(SniffImageFormat(Bytes("out/cat_Vellumaire.jpg")), ImageFormat::Jpeg);
    // No temporary file is left behind.
    EXPECT_EQ(FilesIn(dir_ / "out"),
              (std::vector<std::string>{"cat_Vellumaire.jpg", "scan_Vellumaire.bmp"}));
}

TEST_F(BatchCli, TwoInputsForOneOutputAndOtherFormats) {
    // A copy of cat.jpg in another folder has the same stem, so both inputs map to
    // out/cat_Vellumaire.jpg.
    fs::create_directories(dir_ / "in2");
    fs::copy_file(dir_ / "in/cat.jpg", dir_ / "in2/cat.jpg");
    // A GIF would be written as BMP by the naming rule: the name says so.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1,   0,    1, 0, 0x80, 0,
                                      0,   0,   0,   0,   255, 255, 255, 0x2C, 0, 0, 0,    0,
                                      1,   0,   1,   0,   0,   2,   2,   0x44, 1, 0, 0x3B};
    // Written through the codecs' atomic writer as in/anim.gif.
    WriteFileAtomically((dir_ / "in/anim.gif").string(), gif);
    // The second cat is refused, so the code is 1, while the first cat and the GIF are still
    // written.
    ASSERT_EQ(Batch({"-o", "out", "--style", "15", "in/cat.jpg", "in2/cat.jpg", "in/anim.gif"}), 1)
        << stderr_;
    EXPECT_NE(stderr_.find("in2/cat.jpg: its output out/cat_Vellumaire.jpg would be the same "
                           "file as that of in/cat.jpg"),
              std::string::npos)
        << stderr_;
    EXPECT_EQ(FilesIn(dir_ / "out"),
              (std::vector<std::string>{"anim_Vellumaire.bmp", "cat_Vellumaire.jpg"}));
}

// A script runs on every picture as the script window runs it: a script of one pencil
// sketch step draws what --style 1 draws.
TEST_F(BatchCli, AScriptDrawsEveryPicture) {
    // A one-row script: the step name in column 0 and code 0 in the code column of row 1.
    ScriptGrid grid;
    grid.SetCell(0, 1, "Pencil sketch");
    grid.SetCell(kScriptCodeColumn, 1, "0");
    SaveScriptFile((dir_ / "pencil.vms").string(), grid);
    fs::create_directories(dir_ / "styled");
    // Both runs use seed 8 on the same input, so equal bytes mean the script and the style drew
    // the same way.
    ASSERT_EQ(Batch({"-o", "out", "--script", "pencil.vms", "--seed", "8", "in/logo.png"}), 0)
        << stderr_;
    ASSERT_EQ(Batch({"-o", "styled", "--style", "1", "--seed", "8", "in/logo.png"}), 0) << stderr_;
    EXPECT_EQ(Bytes("out/logo_Vellumaire.png"), Bytes("styled/logo_Vellumaire.png"));

    // The second line, "many", cannot be read as a row count; the file uses CRLF line endings.
    std::ofstream(dir_ / "bad.vms") << "7\r\nmany\r\n";
    // A script that cannot be read counts as a command-line mistake, with code 2, and the message
    // names the file and the line.
    EXPECT_EQ(Batch({"-o", "out", "--script", "bad.vms", "in"}), 2);
    EXPECT_NE(stderr_.find("bad.vms, line 2: \"many\" is not a row count"), std::string::npos)
        << stderr_;
}

TEST_F(BatchCli, CommandLineMistakesAreRefusedBeforeAnyDrawing) {
    // Each case pairs arguments with a piece of the message expected on stderr. 4294967296 is one
    // more than the largest 32-bit unsigned value, and --style 30 is one past the top of the
    // range.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--style", "1", "in"}, "the output folder is missing"},
        {{"-o", "out", "in"}, "give either --style N or --script FILE.vms"},
        {{"-o", "out", "--style", "1", "--script", "x.vms", "in"}, "give either"},
        {{"-o", "out", "--style", "30", "in"}, "--style takes a number from 1 to 29"},
        {{"-o", "out", "--style", "1", "--jobs", "0", "in"}, "--jobs takes a number from 1"},
        {{"-o", "out", "--style", "1", "--seed", "4294967296", "in"}, "--seed takes a number"},
        {{"-o", "out", "--style", "1", "--sliders", "1,2,x", "in"}, "--sliders, value 3"},
        {{"-o", "out", "--style", "1", "--colour", "in"}, "unknown option \"--colour\""},
        {{"-o", "out", "--style", "1"}, "no pictures to draw"},
        {{"-o", "out", "--style", "1", "--jobs"}, "--jobs needs a value"},
    };
    for (const auto& [args, message] : cases) {
        // Every mistake gives code 2.
        EXPECT_EQ(Batch(args), 2) << message;
        EXPECT_NE(stderr_.find(message), std::string::npos) << stderr_;
    }
    // None of the refused runs wrote into out.
    EXPECT_TRUE(FilesIn(dir_ / "out").empty());

    // --help exits 0 and prints the usage to stdout rather than to stderr.
    ASSERT_EQ(Batch({"--help"}), 0);
    EXPECT_NE(stdout_.find("Usage: vellumaire batch -o FOLDER"), std::string::npos);
    EXPECT_NE(stdout_.find("Memory:"), std::string::npos);
}

}  // namespace
}  // namespace vm
