// The pencil styles drawn headless by the real executable: style numbers 17 (pencil
// strokes), 24 (new pencil sketch) and 25 (pencil sketch 5) give the same picture as
// the drawing run in this process with the same seed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>

#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// Builds the same 80x60 picture on every call, so the BMP on disk and the in-process run start
// from identical pixels. Points whose squared distance from (40, 30) is under 300 form a red disc,
// about 17 pixels in radius; every other point gets a gradient. The largest values, x*3 = 237 and
// y*4 = 236, still fit in a byte.
Bitmap24 Photo() {
    Bitmap24 image(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inside = (x - 40) * (x - 40) + (y - 30) * (y - 30) < 300;
            image.SetPixel(x, y,
                           inside ? Rgb{200, 60, 40}
                                  : Rgb{static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 4),
                                        static_cast<uint8_t>(120 + (x + y) % 16)});
        }
    return image;
}

// Style number, and whether soften edges and the texture are on.
class PencilStylesCli : public ::testing::TestWithParam<std::tuple<int, bool>> {
  protected:
    void SetUp() override {
        // The folder name joins the process id, the style number and "f" when finishing is on, so
        // each of the six parameter pairs gets its own folder.
        dir_ = fs::temp_directory_path() /
               ("vellumaire-pencils-cli-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::get<0>(GetParam())) + (std::get<1>(GetParam()) ? "f" : ""));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SaveBmpFile((dir_ / "in.bmp").string(), Photo());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_P(PencilStylesCli, DrawsTheStyleHeadless) {
    const auto [styleNumber, finishing] = GetParam();
    std::ostringstream command;
    // With finishing on, the eight extra arguments are five empty sliders (arguments 5 to 9), "y"
    // for soften edges (10), an empty frame (11) and "y" for the texture (12).
    command << "cd '" << dir_.string() << "' && env -u DISPLAY -u WAYLAND_DISPLAY "
            << "VELLUMAIRE_SEED=4321 '" << VELLUMAIRE_EXECUTABLE << "' -silent in.bmp out.jpg "
            << styleNumber << (finishing ? " '' '' '' '' '' y '' y" : "")
            << " >/dev/null 2>stderr.txt";
    const int status = std::system(command.str().c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << styleNumber;

    SilentSettings settings;
    settings.StyleNumber = styleNumber;
    // Both finishing switches follow the same parameter, matching the two "y" arguments given to
    // the executable.
    settings.SoftenEdges = settings.Texture = finishing;
    HeadlessResources resources = DefaultHeadlessResources();
    // The seed must equal VELLUMAIRE_SEED in the command, or random strokes would differ.
    resources.Seed = 4321;
    const Bitmap24 expected = RunStyleHeadless(Photo(), settings, resources);
    const std::vector<uint8_t> written = ReadWholeFile((dir_ / "out.jpg").string());
    EXPECT_EQ(written, EncodeJpeg(expected, 95, 0)) << styleNumber;
    // Catches a style that writes the picture back unchanged, which would otherwise pass the
    // comparison above.
    EXPECT_NE(written, EncodeJpeg(Photo(), 95, 0)) << styleNumber << " drew nothing";
}

// Style numbers are StyleCode + 1.
INSTANTIATE_TEST_SUITE_P(PencilStyles, PencilStylesCli,
                         ::testing::Combine(::testing::Values(17, 24, 25), ::testing::Bool()));

}  // namespace
}  // namespace vm
