// Paintings 9 (style number 28) and 10 (29) drawn by the real executable in silent
// mode: the file holds exactly what the same drawing run gives in process.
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

// Builds a 72x54 scene split by a sloping line. Pixels with y < 20 + x/5 are sky, so at x 0 rows 0
// to 19 are sky and at x 71 rows 0 to 33; the sky brightens downward and the ground varies with x
// and y.
Bitmap24 Photo() {
    Bitmap24 image(72, 54);
    for (int y = 0; y < 54; ++y)
        for (int x = 0; x < 72; ++x) {
            const bool sky = y < 20 + x / 5;
            image.SetPixel(
                x, y,
                sky ? Rgb{static_cast<uint8_t>(90 + y), static_cast<uint8_t>(140 + y), 230}
                    : Rgb{static_cast<uint8_t>(60 + (x * y) % 45),
                          static_cast<uint8_t>(110 + x % 8), 50});
        }
    return image;
}

// For styles 28 and 29, the executable's file must equal, byte for byte, RunStyleHeadless on the
// same picture with the same seed, encoded by EncodeJpeg with the arguments shown.
TEST(PaintShapesCli, EachPaintingDrawsHeadlessAsTheRunDoes) {
    const fs::path dir =
        fs::temp_directory_path() / ("vellumaire-paint-shapes-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    SaveBmpFile((dir / "in.bmp").string(), Photo());
    for (int number : {28, 29}) {
        SCOPED_TRACE(number);
        const std::string out = (dir / ("out" + std::to_string(number) + ".jpg")).string();
        // VELLUMAIRE_SEED=4 matches resources.Seed below; all output is discarded, since only the
        // written file is compared.
        const std::string command = "cd '" + dir.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY VELLUMAIRE_SEED=4 '" +
                                    VELLUMAIRE_EXECUTABLE + "' -silent in.bmp '" + out + "' " +
                                    std::to_string(number) + " > /dev/null 2>&1";
        // The status is 0 only when the run exited with code 0.
        ASSERT_EQ(std::system(command.c_str()), 0);
        SilentSettings settings;
        settings.StyleNumber = number;
        HeadlessResources resources = DefaultHeadlessResources();
        resources.Seed = 4;
        const Bitmap24 expected = RunStyleHeadless(Photo(), settings, resources);
        // The style must change the picture, so that matching files are not just the input encoded
        // again.
        EXPECT_FALSE(expected == Photo());
        EXPECT_EQ(ReadWholeFile(out), EncodeJpeg(expected, 95, 0));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vm
