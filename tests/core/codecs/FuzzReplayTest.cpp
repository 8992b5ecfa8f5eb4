// Every file of the fuzzing seed corpus and every input a fuzzer found faults with is
// decoded again here, as an ordinary test of its own, so that sanitizer builds replay them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/codecs/ImageCodecs.h"
#include "fuzz/FuzzDecode.h"
#include "tests/core/codecs/CodecFixtures.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// VELLUMAIRE_TEST_DATA_DIR must be defined when this file is compiled; the corpus lives under its
// codecs folder.
const fs::path kCodecData = fs::path(VELLUMAIRE_TEST_DATA_DIR) / "codecs";

struct ReplayFile {
    // Only "seeds" files must decode; "crashes" files only need to be handled without an
    // exception.
    std::string kind;  // "seeds" or "crashes"
    std::string format;
    fs::path path;
};

// Returns nullopt for unknown names; ListReplayFiles only yields the four names accepted here, so
// the dereferences in the test hold.
std::optional<ImageFormat> FormatOfFolder(const std::string& name) {
    if (name == "jpeg") return ImageFormat::Jpeg;
    if (name == "png") return ImageFormat::Png;
    if (name == "bmp") return ImageFormat::Bmp;
    if (name == "gif") return ImageFormat::Gif;
    return std::nullopt;
}

std::vector<ReplayFile> ListReplayFiles() {
    std::vector<ReplayFile> files;
    // A missing folder is skipped, so there may be no crashes folder at all.
    for (const char* kind : {"seeds", "crashes"})
        for (const char* format : {"jpeg", "png", "bmp", "gif"}) {
            const fs::path dir = kCodecData / kind / format;
            if (!fs::is_directory(dir)) continue;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    files.push_back({kind, format, entry.path()});
        }
    // directory_iterator order is unspecified; sorting by path keeps test order and names stable
    // between runs.
    std::sort(files.begin(), files.end(),
              [](const ReplayFile& a, const ReplayFile& b) { return a.path < b.path; });
    return files;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public testing::TestWithParam<ReplayFile> {};

TEST_P(FuzzReplay, DecodesOrFailsCleanly) {
    const ReplayFile& f = GetParam();
    const std::vector<uint8_t> bytes = ReadAll(f.path);
    // Every file, including crashes, must pass through the fuzzing entry point without throwing.
    EXPECT_NO_THROW(fuzz::DecodeForFuzzing(*FormatOfFolder(f.format), bytes));
    if (f.kind == "seeds") {  // seeds are good pictures: they must decode
        EXPECT_NO_THROW(DecodeImage(bytes, *FormatOfFolder(f.format))) << f.path;
    }
}

// Each corpus file becomes its own test case, named by the lambda.
INSTANTIATE_TEST_SUITE_P(Corpus, FuzzReplay, testing::ValuesIn(ListReplayFiles()),
                         [](const testing::TestParamInfo<ReplayFile>& param) {
                             // Test names may only hold letters, digits and underscores, so
                             // seeds/png/grey1.png yields "seeds_png_grey1_png".
                             std::string name = param.param.kind + "_" + param.param.format + "_" +
                                                param.param.path.filename().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(FuzzReplayCorpus, EveryDecoderHasSeeds) {
    for (const char* format : {"jpeg", "png", "bmp", "gif"}) {
        const fs::path dir = kCodecData / "seeds" / format;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        // Counts every entry in the folder, hidden ones included, and asks for at least three.
        EXPECT_GE(std::distance(fs::directory_iterator(dir), {}), 3) << dir;
    }
}

// The seed corpus is made by this test when VELLUMAIRE_WRITE_SEEDS names a folder
// (normally tests/data/codecs/seeds); otherwise it is skipped.
TEST(FuzzReplayCorpus, WriteSeeds) {
    // Unset means the test is skipped, so ordinary runs never write files.
    const char* target = std::getenv("VELLUMAIRE_WRITE_SEEDS");
    if (!target) GTEST_SKIP() << "set VELLUMAIRE_WRITE_SEEDS to write the seed corpus";
    const fs::path root(target);
    auto write = [&](const char* format, const std::string& name, const Bytes& bytes) {
        fs::create_directories(root / format);
        std::ofstream(root / format / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    // One 12x10 picture feeds all JPEG seeds, the encoder's own PNG and BMP seeds, and the 16- and
    // 32-bit BMP pixels.
    const Bitmap24 picture = TestPicture(12, 10);
    write("jpeg", "baseline.jpg", MakeJpeg(picture, JpegKind::Baseline, 80));
    write("jpeg", "progressive.jpg", MakeJpeg(picture, JpegKind::Progressive, 80));
    write("jpeg", "grey.jpg", MakeJpeg(picture, JpegKind::Grey, 80));
    write("jpeg", "cmyk.jpg", MakeJpeg(picture, JpegKind::Cmyk, 80));
    write("jpeg", "ycck.jpg", MakeJpeg(picture, JpegKind::Ycck, 80));
    write("jpeg", "exif.jpg", MakeJpeg(picture, JpegKind::Exif, 80));

    auto png = [&](const std::string& name, int colorType, int depth, bool interlaced,
                   std::vector<Rgb> palette = {}, std::vector<uint16_t> trns = {}) {
        PngSpec layout;
        layout.width = 9;
        layout.height = 7;
        layout.colorType = colorType;
        layout.bitDepth = depth;
        layout.interlaced = interlaced;
        layout.palette = std::move(palette);
        layout.trns = std::move(trns);
        // top + 1 is 2^depth, so the modulus keeps every sample in range; at depth 4 the palette
        // indexes stay within the 16 entries.
        const int top = (1 << depth) - 1;
        layout.sample = [top](int x, int y, int c) {
            return (x * 37 + y * 11 + c * 71) % (top + 1);
        };
        write("png", name, MakePng(layout));
    };
    png("grey1.png", 0, 1, false);
    // The tRNS grey value 300 is only valid at depth 16.
    png("grey16-interlaced.png", 0, 16, true, {}, {300});
    png("grey-alpha8.png", 4, 8, false);
    png("rgb8-trns.png", 2, 8, false, {}, {1, 2, 3});
    png("rgba16-interlaced.png", 6, 16, true);
    // Three alphas cover only the first three of the 16 palette entries.
    png("palette4-trns.png", 3, 4, false, std::vector<Rgb>(16, Rgb{10, 200, 30}), {0, 128, 255});
    write("png", "ours.png", EncodePng(picture));

    auto bmp = [&](const std::string& name, int bits, int header, int compression, bool topDown,
                   uint32_t r = 0, uint32_t g = 0, uint32_t b = 0) {
        BmpLayout layout;
        layout.width = 11;
        layout.height = 5;
        layout.bits = bits;
        layout.headerSize = header;
        layout.compression = compression;
        layout.topDown = topDown;
        layout.masks[0] = r;
        layout.masks[1] = g;
        layout.masks[2] = b;
        if (bits <= 8) {
            for (int i = 0; i < (1 << bits); ++i)
                layout.palette.push_back(Rgb{static_cast<uint8_t>(i * 16), 0, 255});
            // 55 = 11 x 5 indexes, in runs of three, which gives the RLE seeds repeated values to
            // encode.
            for (int i = 0; i < 55; ++i)
                layout.indexes.push_back(static_cast<uint8_t>((i / 3) % (1 << bits)));
        } else {
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 11; ++x) layout.pixels.push_back(picture.Pixel(x, y));
        }
        write("bmp", name, MakeBmp(layout));
    };
    bmp("1bit.bmp", 1, 40, 0, false);
    bmp("4bit-core.bmp", 4, 12, 0, false);
    bmp("8bit-v5-topdown.bmp", 8, 124, 0, true);
    bmp("rle4.bmp", 4, 40, 2, false);
    bmp("rle8.bmp", 8, 40, 1, false);
    // 5-6-5 bit fields with a 40-byte header, so 12 mask bytes follow it.
    bmp("16bit-565.bmp", 16, 40, 3, false, 0xF800, 0x07E0, 0x001F);
    // The masks sit in the top three bytes, leaving the lowest byte unused, in a top-down file.
    bmp("32bit-fields-v4.bmp", 32, 108, 3, true, 0xFF000000, 0x00FF0000, 0x0000FF00);
    write("bmp", "ours.bmp", EncodeBmp(picture));

    const std::vector<Rgb> colors = {kBlack, kWhite, Rgb{255, 0, 0}, Rgb{0, 0, 255}};
    GifFrame frame{0, 0, 12, 10, false, {}, -1, {}};
    // 120 = 12 x 10 indexes, in runs of five cycling through the four colours.
    for (int i = 0; i < 120; ++i) frame.indexes.push_back(static_cast<uint8_t>((i / 5) % 4));
    write("gif", "plain.gif", MakeGif(12, 10, colors, {frame}));
    GifFrame interlaced = frame;
    interlaced.interlaced = true;
    interlaced.transparent = 2;
    write("gif", "interlaced-transparent.gif", MakeGif(12, 10, colors, {interlaced}));
    GifFrame local = frame;
    local.left = 3;
    local.top = 2;
    local.width = 6;
    local.height = 4;
    // resize keeps the first 24 indexes, enough for the 6x4 frame.
    local.indexes.resize(24);
    local.localColors = {Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}, Rgb{10, 11, 12}};
    // The local-table frame at offset (3, 2) comes first; the full-screen frame follows it and
    // uses the global table.
    write("gif", "offset-local-two-frames.gif", MakeGif(12, 10, colors, {local, frame}));
}

}  // namespace
}  // namespace vm
