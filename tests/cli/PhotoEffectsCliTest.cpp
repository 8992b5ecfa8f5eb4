// Vivify (style number 13), the merge of source and result (14) and the vintage photo
// (20) drawn by the real executable in silent mode: the file holds exactly what the
// same drawing run gives in process. A freshly loaded picture is also the result, so
// the silent merge blends the picture with itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codecs/ImageCodecs.h"
#include "engine/SilentMode.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

Bitmap24 Photo() {
    Bitmap24 image(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool sky = y < 22 + x / 6;
            image.SetPixel(
                x, y,
                sky ? Rgb{static_cast<uint8_t>(100 + y), static_cast<uint8_t>(150 + y), 235}
                    : Rgb{static_cast<uint8_t>(70 + (x * y) % 50),
                          static_cast<uint8_t>(100 + x % 9), 40});
        }
    return image;
}

TEST(PhotoEffectsCli, EachEffectDrawsHeadlessAsTheRunDoes) {
    const fs::path dir =
        fs::temp_directory_path() / ("vellumaire-photo-effects-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    SaveBmpFile((dir / "in.bmp").string(), Photo());
    struct Case {
        int number;
        std::vector<int> slots;  // empty: the factory values
    };
    for (const Case& c : {Case{13, {}}, Case{14, {127, 200, 70}}, Case{20, {}}}) {
        SCOPED_TRACE(c.number);
        const std::string out = (dir / ("out" + std::to_string(c.number) + ".jpg")).string();
        std::string command =
            "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY VELLUMAIRE_SEED=3 '" +
            VELLUMAIRE_EXECUTABLE + "' -silent in.bmp '" + out + "' " + std::to_string(c.number);
        for (int v : c.slots) {
            command += ' ';
            command += std::to_string(v);
        }
        ASSERT_EQ(std::system((command + " > /dev/null 2>&1").c_str()), 0);
        SilentSettings settings;
        settings.StyleNumber = c.number;
        for (size_t k = 0; k < c.slots.size(); ++k) settings.Slots[k] = c.slots[k];
        HeadlessResources resources = DefaultHeadlessResources();
        resources.Seed = 3;
        const Bitmap24 expected = RunStyleHeadless(Photo(), settings, resources);
        EXPECT_FALSE(expected == Photo());
        EXPECT_EQ(ReadWholeFile(out), EncodeJpeg(expected, 95, 0));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vm
