// A photograph taken with the camera turned, drawn in silent mode: the drawing is
// upright, and a damaged EXIF block draws the picture as stored instead of failing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/codecs/ImageCodecs.h"
#include "tests/core/codecs/CodecFixtures.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

TEST(PhotoOrientationCli, SilentModeDrawsTheTurnedPhotographUpright) {
    const fs::path dir =
        fs::temp_directory_path() / ("vellumaire-cli-orientation-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Bytes stored = MakeJpeg(TestPicture(48, 32), JpegKind::Baseline, 95);
    const Bytes exif = ExifBlock(8, false, "Camera");
    const struct {
        const char* name;
        Bytes file;
        int width;  // of the drawing
    } cases[] = {
        {"turned", WithSegment(stored, 0xE1, exif), 32},
        {"damaged", WithSegment(stored, 0xE1, Bytes(exif.begin(), exif.begin() + 19)), 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = dir / (std::string(c.name) + ".jpg");
        const fs::path out = dir / (std::string(c.name) + "-out.jpg");
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()),
                   static_cast<std::streamsize>(c.file.size()));
        // Style number 30 draws nothing: the output is the picture as loaded.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                    std::string(VELLUMAIRE_EXECUTABLE) + "' -silent '" +
                                    in.string() + "' '" + out.string() + "' 30";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const Bitmap24 drawn = DecodeJpeg(c.file);
        EXPECT_EQ(drawn.Width(), c.width);
        EXPECT_EQ(ReadWholeFile(out.string()), EncodeJpeg(drawn, 95, 0));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vm
