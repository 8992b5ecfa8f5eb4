// The silent mode as a caller sees it: the real executable, no display, files on disk.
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

#include "core/Neighbourhood.h"
#include "core/PaperTexture.h"
#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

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
        command << "cd " << Quote(dir_.string()) << " && env -u DISPLAY -u WAYLAND_DISPLAY "
                << environment << " " << Quote(VELLUMAIRE_EXECUTABLE);
        for (const std::string& arg : args) command << " " << Quote(arg);
        command << " >" << Quote((dir_ / "stdout.txt").string()) << " 2>"
                << Quote((dir_ / "stderr.txt").string());
        const int status = std::system(command.str().c_str());
        stderr_ = ReadText(dir_ / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The files in the folder besides the fixture and the captured streams.
    std::vector<std::string> Outputs() const {
        std::vector<std::string> names;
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
    ASSERT_EQ(Run({"-silent", "in.bmp", "out.jpg", "15"}, "QT_QPA_PLATFORM=no-such-platform"), 0)
        << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "out.jpg"), EncodeJpeg(Fixture(), 95, 0));
    EXPECT_EQ(stderr_, "");
}

TEST_F(SilentCli, SoftenEdgesOnlyWithALowerCaseY) {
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
    ASSERT_EQ(Run({"-silent", "in.bmp", "framed.jpg", "15", "", "", "", "", "", "", "y"},
                  "QT_QPA_PLATFORM=no-such-platform"),
              0)
        << stderr_;
    SilentSettings settings;
    settings.StyleNumber = 15;
    settings.AddFrame = true;
    const Bitmap24 framed = RunStyleHeadless(Fixture(), settings, DefaultHeadlessResources());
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
    ASSERT_EQ(Run({"-silent", "in.bmp", "out.jpg", "30", "1", "2", "3", "4", "5", "y"}), 0)
        << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "out.jpg"), EncodeJpeg(Fixture(), 95, 0));
}

TEST_F(SilentCli, OutputNameRule) {
    for (const char* name : {"result", "result.jpg", "result.JPG", "x.jpeg"})
        ASSERT_EQ(Run({"-silent", "in.bmp", name, "15"}), 0) << name << ": " << stderr_;
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"result.JPG.jpg", "result.jpg", "x.jpeg.jpg"}));
}

TEST_F(SilentCli, WithoutAnInputTheStartUpPictureIsDrawn) {
    const Bitmap24& startup = StockPictures::Shared().Get(StockPicture::StartupSource);
    ASSERT_EQ(Run({"-silent", "", "a.jpg", "15"}), 0) << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "a.jpg"), EncodeJpeg(startup, 95, 0));
    // A file the loader does not take is not loaded either.
    { std::ofstream(dir_ / "in.gif") << "GIF89a"; }
    ASSERT_EQ(Run({"-silent", "in.gif", "b.jpg", "15"}), 0) << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "b.jpg"), EncodeJpeg(startup, 95, 0));
    // Without an effect the start-up result stays as it is.
    ASSERT_EQ(Run({"-silent", "", "c.jpg", "30"}), 0) << stderr_;
    EXPECT_EQ(ReadBytes(dir_ / "c.jpg"),
              EncodeJpeg(StockPictures::Shared().Get(StockPicture::StartupResult), 95, 0));
}

TEST_F(SilentCli, TextureNumberChoosesThePaper) {
    ASSERT_EQ(Run({"-silent", "in.bmp", "t.jpg", "15", "", "", "", "", "", "", "", "y", "4"}), 0)
        << stderr_;
    const Bitmap24 paper = StockPictures::Shared().PaperTexture(3);
    FinishingOptions options;
    options.Texture = true;
    options.TextureStrength = 64;  // no strength chosen yet: the light texture
    options.PaperTexture = &paper;
    Bitmap24 expected;
    CopyAndFinish(Fixture(), expected, options);
    EXPECT_NE(expected, Fixture());
    EXPECT_EQ(ReadBytes(dir_ / "t.jpg"), EncodeJpeg(expected, 95, 0));
    // The number alone leaves the texture box as argument 12 says.
    ASSERT_EQ(Run({"-silent", "in.bmp", "n.jpg", "15", "", "", "", "", "", "", "", "", "4"}), 0);
    EXPECT_EQ(ReadBytes(dir_ / "n.jpg"), EncodeJpeg(Fixture(), 95, 0));
}

TEST_F(SilentCli, NoOutputNameWritesNothing) {
    ASSERT_EQ(Run({"-silent", "in.bmp", "", "15"}), 0) << stderr_;
    EXPECT_TRUE(Outputs().empty());
}

TEST_F(SilentCli, FailuresExitNonZeroAndWriteNothing) {
    { std::ofstream(dir_ / "broken.jpg") << "not a picture"; }
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* named;  // a text the message must contain
    } cases[] = {
        {{"-silent", "in.bmp", "out.jpg", "fifteen"}, 2, "\"fifteen\""},
        {{"-silent", "in.bmp", "out.jpg", "15", "12.5"}, 2, "\"12.5\""},
        {{"-silent", "in.bmp", "out.jpg", "15", "", "", "", "", "0x1"}, 2, "\"0x1\""},
        {{"-silent", "in.bmp", "out.jpg", "15", "", "", "", "", "", "", "", "", "three"},
         2,
         "\"three\""},
        {{"-silent", "broken.jpg", "out.jpg", "15"}, 3, "broken.jpg"},
        {{"-silent", "missing.png", "out.jpg", "15"}, 3, "missing.png"},
        {{"-silent", "in.bmp", "no-such-folder/out.jpg", "15"}, 4, "no-such-folder/out.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.exitCode) << c.named;
        EXPECT_NE(stderr_.find(c.named), std::string::npos) << stderr_;
        EXPECT_EQ(Outputs(), (std::vector<std::string>{"broken.jpg"})) << c.named;
    }
}

TEST_F(SilentCli, AFailedRunLeavesAnExistingOutputAlone) {
    { std::ofstream(dir_ / "out.jpg") << "earlier"; }
    EXPECT_EQ(Run({"-silent", "in.bmp", "out.jpg", "x"}), 2);
    EXPECT_EQ(ReadText(dir_ / "out.jpg"), "earlier");
}

// "-SILENT" is a file name with no known extension: the program starts its windows
// instead, which here fails for want of a window system, and writes nothing.
TEST_F(SilentCli, CapitalisedSilentIsNotTheSilentMode) {
    const int code =
        Run({"-SILENT", "in.bmp", "out.jpg", "15"}, "QT_QPA_PLATFORM=no-such-platform timeout 60");
    EXPECT_NE(code, 0);
    EXPECT_NE(code, 124) << "the window program should fail to start, not keep running";
    EXPECT_TRUE(Outputs().empty());
}

TEST_F(SilentCli, HelpPrintsTheArgumentTable) {
    ASSERT_EQ(Run({"--help"}), 0);
    const std::string out = ReadText(dir_ / "stdout.txt");
    for (const char* text : {"-silent", "TEXTURE_NUMBER", "VELLUMAIRE_SEED", "Exit codes"})
        EXPECT_NE(out.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace vm
