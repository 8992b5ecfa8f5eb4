// Cartoon 1 (style number 18, StyleCode 17) drawn by the real executable in silent
// mode with a fixed seed: the file holds exactly what the same drawing run gives in
// process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// A small picture of flat patches with some noise, so that regions grow.
Bitmap24 PatchFixture() {
    Bitmap24 image(72, 54);
    uint32_t s = 77;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            s = s * 1103515245u + 12345u;
            const int patch = (x / 12 + y / 9) % 4;
            const int noise = static_cast<int>((s >> 16) % 7);
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(40 + 50 * patch + noise),
                               static_cast<uint8_t>(190 - 35 * patch + noise),
                               static_cast<uint8_t>(90 + 25 * (patch % 2) + noise)});
        }
    return image;
}

TEST(CartoonCli, SilentRunDrawsTheStyle) {
    const fs::path dir =
        fs::temp_directory_path() / ("vellumaire-cli-cartoon-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Bitmap24 fixture = PatchFixture();
    SaveBmpFile((dir / "in.bmp").string(), fixture);

    const std::string command = "cd '" + dir.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY VELLUMAIRE_SEED=2024 '" +
                                VELLUMAIRE_EXECUTABLE + "' -silent in.bmp out.jpg 18 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SilentSettings settings;
    settings.StyleNumber = 18;
    HeadlessResources resources = DefaultHeadlessResources();
    resources.Seed = 2024;
    const Bitmap24 expected = RunStyleHeadless(fixture, settings, resources);
    EXPECT_FALSE(expected == fixture);
    EXPECT_EQ(ReadWholeFile((dir / "out.jpg").string()), EncodeJpeg(expected, 95, 0));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vm
