// The pencil sketch through the real executable: "vellumaire -silent in out 1" draws
// it headless, the same way twice whatever the generator's start, and writes what the
// engine's headless run draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/StockPictures.h"
#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(VELLUMAIRE_TEST_DATA_DIR) + "/photos/chelsea_96x72.png";

class PencilSketchCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vellumaire-pencil-cli-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Draws style 1 into `name` with the generator started from `seed`; the exit code.
    int Draw(const std::string& name, int seed) {
        const std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY VELLUMAIRE_SEED=" + std::to_string(seed) + " '" +
            VELLUMAIRE_EXECUTABLE + "' -silent '" + kFixture + "' '" + (dir_ / name).string() +
            "' 1 > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(PencilSketchCli, DrawsTheSameFileTwice) {
    ASSERT_EQ(Draw("first.jpg", 1), 0);
    ASSERT_EQ(Draw("second.jpg", 987654), 0);  // the style sets its own seed
    const std::vector<uint8_t> first = ReadWholeFile((dir_ / "first.jpg").string());
    EXPECT_EQ(first, ReadWholeFile((dir_ / "second.jpg").string()));

    // What the engine draws headless, encoded as the silent mode encodes it.
    const Bitmap24 photo = LoadImageFile(kFixture).Image;
    SilentSettings settings;
    settings.StyleNumber = 1;
    HeadlessResources resources;
    resources.Stock = &StockPictures::Shared();
    const Bitmap24 drawing = RunStyleHeadless(photo, settings, resources);
    EXPECT_NE(drawing, photo);
    EXPECT_EQ(first, EncodeJpeg(drawing, 95, 0));
}

}  // namespace
}  // namespace vm
