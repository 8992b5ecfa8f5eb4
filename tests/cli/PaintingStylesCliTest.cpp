// Paintings 1 to 4, Pixelation, Colored dots, Paintings 7 and 8 and the two Emergence
// mosaics drawn by the real executable in silent mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

Bitmap24 Photo() {
    Bitmap24 image(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool sky = y < 25 + x / 8;
            image.SetPixel(
                x, y,
                sky ? Rgb{static_cast<uint8_t>(90 + y), static_cast<uint8_t>(140 + y), 230}
                    : Rgb{static_cast<uint8_t>(60 + (x * y) % 40),
                          static_cast<uint8_t>(110 + x % 7), 50});
        }
    return image;
}

// Style numbers of the silent mode are StyleCode + 1; the styles that do not seed
// their own generator draw from the one VELLUMAIRE_SEED seeds.
TEST(PaintingStylesCli, EachPaintingDrawsHeadlessAsTheRunDoes) {
    const fs::path dir =
        fs::temp_directory_path() / ("vellumaire-paintings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    SaveBmpFile((dir / "in.bmp").string(), Photo());
    for (int number : {5, 6, 7, 8, 11, 12, 16, 21, 23, 26}) {
        SCOPED_TRACE(number);
        const std::string out = (dir / ("out" + std::to_string(number) + ".jpg")).string();
        const std::string command = "cd '" + dir.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY VELLUMAIRE_SEED=5 '" +
                                    VELLUMAIRE_EXECUTABLE + "' -silent in.bmp '" + out + "' " +
                                    std::to_string(number) + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        SilentSettings settings;
        settings.StyleNumber = number;
        HeadlessResources resources = DefaultHeadlessResources();
        resources.Seed = 5;
        const Bitmap24 expected = RunStyleHeadless(Photo(), settings, resources);
        EXPECT_FALSE(expected == Photo());
        EXPECT_EQ(ReadWholeFile(out), EncodeJpeg(expected, 95, 0));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vm
