// The silent mode as a caller sees it: the real executable, no display, files on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Neighbourhood.h"
#include "core/PaperTexture.h"
#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// Wraps text in single quotes for the POSIX shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen). For example, it's becomes 'it'\''s'. Any other character passes
// unchanged, since nothing is special inside single quotes.
std::string Quote(const std::string& text) {
    std::ostringstream out;
    out << '\'';
    for (char c : text) {
        if (c == '\'')
            out << "'\\''";
        else
            out << c;
    }
    out << '\'';
    return out.str();
}

std::string ReadText(const fs::path& path) {
    // The stream is opened in binary mode so captured messages and file contents come back byte
    // for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    return ReadWholeFile(path.string());
}

// A small photograph-like fixture of even size (an odd size stretches by one pixel).
Bitmap24 Fixture() {
    // The gradient stays in byte range: x*4 reaches at most 252 and y*5 at most 235. The blue
    // channel wraps through % 256.
    Bitmap24 image(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5),
                               static_cast<uint8_t>((x * y) % 256)});
    return image;
}

class SilentCli : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ostringstream name;
        // Adding the test name to the process id gives each test its own folder. The fixture is
        // written again before every test.
        name << "vellumaire-cli-" << ::getpid() << "-"
             << ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / name.str();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SaveBmpFile((dir_ / "in.bmp").string(), Fixture());
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the program in the test folder with no display; returns its exit code.
    int Run(const std::vector<std::string>& args, const std::string& environment = "") {
        std::ostringstream command;
        // The environment text goes after the env unset options. It can therefore hold VAR=value
        // assignments and also end in a command such as "timeout 60", which env then runs with the
        // executable as its argument.
        command << "cd " << Quote(dir_.string()) << " && env -u DISPLAY -u WAYLAND_DISPLAY "
                << environment << " " << Quote(VELLUMAIRE_EXECUTABLE);
        for (const std::string& arg : args) command << " " << Quote(arg);
        command << " >" << Quote((dir_ / "stdout.txt").string()) << " 2>"
                << Quote((dir_ / "stderr.txt").string());
        const int status = std::system(command.str().c_str());
        stderr_ = ReadText(dir_ / "stderr.txt");
        // A run killed by a signal is reported as 128 plus the signal number, as shells do, so an
        // abort can never look like one of the program's own exit codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The files in the folder besides the fixture and the captured streams.
    std::vector<std::string> Outputs() const {
        std::vector<std::string> names;
        // Only the entries the program may have made are collected, sorted by name so comparisons
        // do not depend on directory order.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "in.bmp" && name != "stdout.txt" && name != "stderr.txt")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string stderr_;
};

// No window system at all: a QApplication could not even start here.
TEST_F(SilentCli, NoEffectStyleWritesTheSourceAsJpeg95WithoutDensity) {
    // Pointing Qt at a platform that does not exist proves the silent path needs no window system
    // at all.
    ASSERT_EQ(Run({"-silent", "in.bmp", "out.jpg", "15"}, "QT_QPA_PLATFORM=no-such-platform"), 0)
        << stderr_;
    // Style 15 draws nothing, so the file must be exactly the fixture encoded at quality 95 with
    // the last encoder argument 0.
    EXPECT_EQ(ReadBytes(dir_ / "out.jpg"), EncodeJpeg(Fixture(), 95, 0));
    EXPECT_EQ(stderr_, "");
}

TEST_F(SilentCli, SoftenEdgesOnlyWithALowerCaseY) {
    // Argument 10 is soften edges. Only a lower-case "y" turns it on; "Y" gives the plain picture
    // below.
    ASSERT_EQ(Run({"-silent", "in.bmp", "soft.jpg", "15", "", "", "", "", "", "y"}), 0) << stderr_;
    Bitmap24 soft = Fixture();
    SoftenImage(soft);
    EXPECT_EQ(ReadBytes(dir_ / "soft.jpg"), EncodeJpeg(soft, 95, 0));
    ASSERT_EQ(Run({"-silent", "in.bmp", "plain.jpg", "15", "", "", "", "", "", "Y"}), 0) << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "plain.jpg"), EncodeJpeg(Fixture(), 95, 0));
}

// The frame window's start values: the lined frame with a margin of 150, black ground,
// white line; "Y" leaves the box unchecked.
TEST_F(SilentCli, FrameArgumentAddsTheStartFrame) {
    // Argument 11 is the frame box, the seventh argument after the style number.
    ASSERT_EQ(Run({"-silent", "in.bmp", "framed.jpg", "15", "", "", "", "", "", "", "y"},
                  "QT_QPA_PLATFORM=no-such-platform"),
              0)
        << stderr_;
    SilentSettings settings;
    settings.StyleNumber = 15;
    settings.AddFrame = true;
    const Bitmap24 framed = RunStyleHeadless(Fixture(), settings, DefaultHeadlessResources());
    // The frame grows each dimension by 150, so 64x48 becomes 214x198. The pixel at (72, 100)
    // falls on the white line and (10, 10) on the black ground.
    ASSERT_EQ(framed.Width(), 64 + 150);
    ASSERT_EQ(framed.Height(), 48 + 150);
    EXPECT_EQ(framed.Pixel(72, 100), kWhite);
    EXPECT_EQ(framed.Pixel(10, 10), kBlack);
    EXPECT_EQ(ReadBytes(dir_ / "framed.jpg"), EncodeJpeg(framed, 95, 0));
    ASSERT_EQ(Run({"-silent", "in.bmp", "plain.jpg", "15", "", "", "", "", "", "", "Y"}), 0)
        << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "plain.jpg"), EncodeJpeg(Fixture(), 95, 0));
}

TEST_F(SilentCli, StyleNumberWithoutAnEffectWritesTheLoadedPicture) {
    // Style 30 writes the loaded picture. Slider values and even a "y" in argument 10 leave it
    // unchanged.
    ASSERT_EQ(Run({"-silent", "in.bmp", "out.jpg", "30", "1", "2", "3", "4", "5", "y"}), 0)
        << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "out.jpg"), EncodeJpeg(Fixture(), 95, 0));
}

TEST_F(SilentCli, OutputNameRule) {
    // "result" gains ".jpg" and so writes the same file as "result.jpg". Only a lower-case ".jpg"
    // ending is kept; ".JPG" and ".jpeg" get ".jpg" appended, which gives three files in sorted
    // order.
    for (const char* name : {"result", "result.jpg", "result.JPG", "x.jpeg"})
        ASSERT_EQ(Run({"-silent", "in.bmp", name, "15"}), 0) << name << ": " << stderr_;
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"result.JPG.jpg", "result.jpg", "x.jpeg.jpg"}));
}

TEST_F(SilentCli, WithoutAnInputTheStartUpPictureIsDrawn) {
    // An empty input name loads the stock start-up source, which style 15 writes unchanged.
    const Bitmap24& startup = StockPictures::Shared().Get(StockPicture::StartupSource);
    ASSERT_EQ(Run({"-silent", "", "a.jpg", "15"}), 0) << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "a.jpg"), EncodeJpeg(startup, 95, 0));
    // Without an effect the start-up result stays as it is.
    ASSERT_EQ(Run({"-silent", "", "c.jpg", "30"}), 0) << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "c.jpg"),
              EncodeJpeg(StockPictures::Shared().Get(StockPicture::StartupResult), 95, 0));
}

// The smallest GIF: one black pixel (colour table black, white; LZW clear, 0, end).
const std::vector<uint8_t> kOnePixelGif = {
    'G',  'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,    0, 0, 0xFF, 0xFF,
    0xFF, ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, ';'};

TEST_F(SilentCli, GifInputIsDrawnLikeTheOtherFormats) {
    {
        // The input file has an upper-case extension, and the run below shows it is still read as
        // GIF.
        std::ofstream gif(dir_ / "dot.GIF", std::ios::binary);
        gif.write(reinterpret_cast<const char*>(kOnePixelGif.data()),
                  static_cast<std::streamsize>(kOnePixelGif.size()));
    }
    // The expected output comes from decoding the same bytes in process.
    const Bitmap24 dot = DecodeGif(kOnePixelGif);
    ASSERT_EQ(dot.Width(), 1);
    EXPECT_EQ(dot.Pixel(0, 0), (Rgb{0, 0, 0}));
    ASSERT_EQ(Run({"-silent", "dot.GIF", "out.jpg", "15"}), 0) << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "out.jpg"), EncodeJpeg(dot, 95, 0));
}

// Style numbers outside 1..29 keep their meaning, the picture as loaded, and say so.
TEST_F(SilentCli, StyleNumberWithoutAStyleIsReported) {
    // All three numbers exit with 0 and write the fixture, and each one adds a message quoting the
    // number to stderr.
    for (const char* number : {"30", "0", "-4"}) {
        ASSERT_EQ(Run({"-silent", "in.bmp", "out.jpg", number}), 0) << stderr_;
        EXPECT_EQ(ReadBytes(dir_ / "out.jpg"), EncodeJpeg(Fixture(), 95, 0));
        EXPECT_NE(stderr_.find(std::string("argument 4, the style number: ") + number +
                               " names no style"),
                  std::string::npos)
            << stderr_;
    }
}

TEST_F(SilentCli, TextureNumberChoosesThePaper) {
    // Argument 12 checks the texture box and argument 13 picks paper number 4. The expected
    // drawing uses PaperTexture(3), so paper numbers count from 1.
    ASSERT_EQ(Run({"-silent", "in.bmp", "t.jpg", "15", "", "", "", "", "", "", "", "y", "4"}), 0)
        << stderr_;
    const Bitmap24 paper = StockPictures::Shared().PaperTexture(3);
    FinishingOptions options;
    options.Texture = true;
    options.TextureStrength = 64;  // no strength chosen yet: the light texture
    options.PaperTexture = &paper;
    Bitmap24 expected;
    // The expected result is the fixture passed through the finishing step alone, with only the
    // texture on.
    CopyAndFinish(Fixture(), expected, options);
    EXPECT_NE(expected, Fixture());
    EXPECT_EQ(ReadBytes(dir_ / "t.jpg"), EncodeJpeg(expected, 95, 0));
    // The number alone leaves the texture box as argument 12 says.
    ASSERT_EQ(Run({"-silent", "in.bmp", "n.jpg", "15", "", "", "", "", "", "", "", "", "4"}), 0);
    // Without "y" in argument 12 the texture number alone changes nothing.
    EXPECT_EQ(ReadBytes(dir_ / "n.jpg"), EncodeJpeg(Fixture(), 95, 0));
}

TEST_F(SilentCli, NoOutputNameWritesNothing) {
    // An empty output name still exits with 0, but no file appears in the folder.
    ASSERT_EQ(Run({"-silent", "in.bmp", "", "15"}), 0) << stderr_;
    EXPECT_TRUE(Outputs().empty());
}

TEST_F(SilentCli, FailuresExitNonZeroAndLeaveTheOutputAlone) {
    { std::ofstream(dir_ / "broken.jpg") << "not a picture"; }
    { std::ofstream(dir_ / "notes.txt") << "a shopping list"; }
    { std::ofstream(dir_ / "noextension") << "?"; }
    // Each bad input covers one case. pipe.jpg is a FIFO, on which a read waits for a writer.
    // zero.png links to an endless device, and folder.bmp is a directory.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.jpg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.png");
    fs::create_directory(dir_ / "folder.bmp");
    // The folder must hold exactly these names after every failed case. out.jpg is the only file
    // any case could have touched.
    const std::vector<std::string> fixtures = {
        "broken.jpg", "folder.bmp", "noextension", "notes.txt", "out.jpg", "pipe.jpg", "zero.png"};
    const std::string formats = "JPEG (.jpg, .jpeg), PNG (.png), BMP (.bmp) and GIF (.gif)";
    struct Case {
        std::vector<std::string> args;
        // Argument and seed errors exit with 2, unreadable inputs with 3 and unwritable outputs
        // with 4. An escape character is shown as \x1B in the message rather than sent to the
        // terminal. The seed must be a decimal integer from 0 to 4294967295, so 4294967296 and -1
        // are rejected.
        int exitCode;
        std::vector<std::string> words;  // texts the message must contain
        std::string environment = "";
    } cases[] = {
        {{"-silent", "in.bmp", "out.jpg", "fifteen"},
         2,
         {"argument 4, the style number: \"fifteen\" is not a decimal integer"}},
        {{"-silent", "in.bmp", "out.jpg", "999999999999"},
         2,
         {"argument 4, the style number: 999999999999 is out of range"}},
        {{"-silent", "in.bmp", "out.jpg", "15", "12.5"}, 2, {"argument 5, slider 1: \"12.5\""}},
        {{"-silent", "in.bmp", "out.jpg", "15", "", "", "", "", "0x1"},
         2,
         {"argument 9, slider 5: \"0x1\""}},
        {{"-silent", "in.bmp", "out.jpg", "15", "", "", "", "", "", "", "", "", "three"},
         2,
         {"argument 13, the texture number: \"three\""}},
        {{"-silent", "in.bmp", "out.jpg", "15", "1\x1b[2J"}, 2, {"\"1\\x1B[2J\""}},
        {{"-silent", "in.bmp", "out.jpg", "15"},
         2,
         {"VELLUMAIRE_SEED", "\"12a\""},
         "VELLUMAIRE_SEED=12a"},
        {{"-silent", "in.bmp", "out.jpg", "15"},
         2,
         {"VELLUMAIRE_SEED", "0 to 4294967295"},
         "VELLUMAIRE_SEED=4294967296"},
        {{"-silent", "in.bmp", "out.jpg", "15"},
         2,
         {"VELLUMAIRE_SEED", "\"-1\""},
         "VELLUMAIRE_SEED=-1"},
        {{"-silent", "broken.jpg", "out.jpg", "15"}, 3, {"broken.jpg"}},
        {{"-silent", "missing.png", "out.jpg", "15"}, 3, {"missing.png", "No such file"}},
        {{"-silent", "notes.txt", "out.jpg", "15"}, 3, {"\"notes.txt\"", formats}},
        {{"-silent", "noextension", "out.jpg", "15"}, 3, {"\"noextension\"", formats}},
        {{"-silent", "pipe.jpg", "out.jpg", "15"}, 3, {"pipe.jpg", "FIFO"}},
        {{"-silent", "zero.png", "out.jpg", "15"}, 3, {"zero.png", "device"}},
        {{"-silent", "folder.bmp", "out.jpg", "15"}, 3, {"folder.bmp", "folder"}},
        {{"-silent", "in.bmp", "no-such-folder/out.jpg", "15"}, 4, {"no-such-folder/out.jpg"}},
        {{"-silent", "in.bmp", "pipe.jpg", "15"}, 4, {"pipe.jpg", "FIFO"}},
    };
    for (const Case& c : cases) {
        { std::ofstream(dir_ / "out.jpg") << "earlier"; }
        // A time limit from outside: a read that waits for a writer would never return.
        EXPECT_EQ(Run(c.args, c.environment + " timeout 60"), c.exitCode) << c.words[0];
        for (const std::string& word : c.words)
            EXPECT_NE(stderr_.find(word), std::string::npos) << word << " in: " << stderr_;
        EXPECT_EQ(Outputs(), fixtures) << c.words[0];
        EXPECT_EQ(ReadText(dir_ / "out.jpg"), "earlier") << c.words[0];
    }
}

TEST_F(SilentCli, AFailedRunLeavesAnExistingOutputAlone) {
    { std::ofstream(dir_ / "out.jpg") << "earlier"; }
    // The style number "x" is not a decimal integer, so the run stops with 2 before out.jpg is
    // touched.
    EXPECT_EQ(Run({"-silent", "in.bmp", "out.jpg", "x"}), 2);
    EXPECT_EQ(ReadText(dir_ / "out.jpg"), "earlier");
}

// "-SILENT" is a file name with no known extension: the program starts its windows
// instead, which here fails for want of a window system, says so and writes nothing.
TEST_F(SilentCli, CapitalisedSilentIsNotTheSilentMode) {
    // The first setting leaves Qt to pick its default platform and the second names one that does
    // not exist; both must fail cleanly.
    for (const char* platform : {"-u QT_QPA_PLATFORM", "QT_QPA_PLATFORM=no-such-platform"}) {
        const int code =
            Run({"-SILENT", "in.bmp", "out.jpg", "15"}, std::string(platform) + " timeout 60");
        EXPECT_NE(code, 0) << platform;
        // timeout exits with 124 when it has to kill the command, so 124 means the window program
        // kept running.
        EXPECT_NE(code, 124) << "the window program should fail to start, not keep running";
        EXPECT_LT(code, 128) << "an abort is no answer: " << stderr_;
        EXPECT_NE(stderr_.find("no display: use -silent to draw without windows"),
                  std::string::npos)
            << platform << ": " << stderr_;
        EXPECT_TRUE(Outputs().empty());
    }
}

TEST_F(SilentCli, HelpPrintsTheArgumentTable) {
    // The help text goes to stdout and exits with 0. Only the key words are checked, not the
    // layout.
    ASSERT_EQ(Run({"--help"}), 0);
    const std::string out = ReadText(dir_ / "stdout.txt");
    for (const char* text : {"-silent", "TEXTURE_NUMBER", "VELLUMAIRE_SEED", "Exit codes"})
        EXPECT_NE(out.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace vm
