// Bad files of every kind give a FileError with a reason, never a crash, a picture of
// garbage or a huge allocation.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/core/codecs/CodecFixtures.h"
#include "tests/core/codecs/CodecTestSupport.h"

namespace vm {
namespace {

using namespace fixtures;

using Decoder = Bitmap24 (*)(std::span<const uint8_t>, int64_t);

// One valid encoding of the 16 x 12 test picture, with the decoder that reads it.
struct Sample {
    const char* name;
    Decoder decode;
    Bytes bytes;
};

// The order matters: CorruptHeadersAreErrors takes the baseline JPEG at index 0, the PNG at 2, the
// BMP at 3 and the GIF at 4. The GIF frame's indexes cycle 0 to 3 through a 4-colour table.
std::vector<Sample> ValidSamples() {
    const Bitmap24 picture = TestPicture(16, 12);
    BmpLayout bmp;
    bmp.width = 16;
    bmp.height = 12;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) bmp.pixels.push_back(picture.Pixel(x, y));
    GifFrame frame{0, 0, 16, 12, false, {}, -1, std::vector<uint8_t>(16 * 12, 1)};
    for (size_t i = 0; i < frame.indexes.size(); ++i)
        frame.indexes[i] = static_cast<uint8_t>(i % 4);
    return {
        {"JPEG", DecodeJpeg, MakeJpeg(picture, JpegKind::Baseline)},
        {"progressive JPEG", DecodeJpeg, MakeJpeg(picture, JpegKind::Progressive)},
        {"PNG", DecodePng, EncodePng(picture)},
        {"BMP", DecodeBmp, MakeBmp(bmp)},
        {"GIF", DecodeGif,
         MakeGif(16, 12, {kBlack, kWhite, Rgb{255, 0, 0}, Rgb{0, 0, 255}}, {frame})},
    };
}

// Confirms that each sample decodes to 16 x 12, so the error cases below start from input known to
// be good.
TEST(BadInput, SamplesThemselvesDecode) {
    for (const Sample& s : ValidSamples()) {
        SCOPED_TRACE(s.name);
        const Bitmap24 img = s.decode(s.bytes, kMaxDecodePixels);
        EXPECT_EQ(img.Width(), 16);
        EXPECT_EQ(img.Height(), 12);
    }
}

// Every decoder must reject empty input with a message saying so, and truncated, text or
// other-format input with some reason.
TEST(BadInput, EmptyTruncatedAndForeignDataAreErrors) {
    const std::vector<Sample> samples = ValidSamples();
    const std::string text = "This is a text file, not a picture.\n";
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        EXPECT_NE(FileErrorOf([&] { s.decode({}, kMaxDecodePixels); }).find("empty"),
                  std::string::npos);
        // Cut to 1, 2, 8 and 20 bytes and to half its length, each sample must still give a reason
        // rather than a picture.
        for (size_t keep : {size_t{1}, size_t{2}, size_t{8}, size_t{20}, s.bytes.size() / 2}) {
            SCOPED_TRACE("cut to " + std::to_string(keep) + " bytes");
            const std::string reason =
                FileErrorOf([&] { s.decode(std::span(s.bytes.data(), keep), kMaxDecodePixels); });
            EXPECT_FALSE(reason.empty());
        }
        const Bytes words(text.begin(), text.end());
        EXPECT_FALSE(FileErrorOf([&] { s.decode(words, kMaxDecodePixels); }).empty());
        for (const Sample& other : samples) {  // a picture of another format
            // Both JPEG samples share DecodeJpeg and are valid for it, so a decoder is never
            // handed its own format here.
            if (other.decode == s.decode) continue;
            SCOPED_TRACE(std::string("given a ") + other.name);
            EXPECT_FALSE(FileErrorOf([&] { s.decode(other.bytes, kMaxDecodePixels); }).empty());
        }
    }
}

// Offset of the first JPEG marker 0xFF, code.
size_t FindMarker(const Bytes& b, uint8_t code) {
    // The search starts at 2 to step over the start-of-image marker, so a result of 0 can only
    // mean the marker was not found.
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == code) return i;
    return 0;
}

// Writes v most significant byte first, which is how PNG stores its integers.
void SetBigEndian32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Rewrites the CRC of the PNG chunk whose type starts at `type`.
void FixPngCrc(Bytes& b, size_t type) {
    // The chunk length sits in the 4 bytes before the type; the CRC covers the type and data, 4 +
    // length bytes, and is stored right after the data. Rewriting it keeps an edited chunk's
    // checksum right, so the decoder refuses the edited field and not the checksum.
    const uint32_t length = static_cast<uint32_t>(b[type - 4]) << 24 | b[type - 3] << 16 |
                            b[type - 2] << 8 | b[type - 1];
    SetBigEndian32(b, type + 4 + length,
                   static_cast<uint32_t>(crc32(0, b.data() + type, 4 + length)));
}

TEST(BadInput, CorruptHeadersAreErrors) {
    const std::vector<Sample> samples = ValidSamples();
    const Bytes& jpeg = samples[0].bytes;
    const Bytes& png = samples[2].bytes;
    const Bytes& bmp = samples[3].bytes;
    const Bytes& gif = samples[4].bytes;
    // Offset of the baseline start-of-frame marker; after its 2 marker bytes and 2 length bytes
    // come precision at +4, height at +5, width at +7 and the component count at +9.
    const size_t sof = FindMarker(jpeg, 0xC0);
    ASSERT_GT(sof, 0u);
    // Edits a copy; at() throws if an offset runs past the end instead of writing there.
    auto edit = [](Bytes b, size_t at, std::initializer_list<uint8_t> values) {
        for (uint8_t v : values) b.at(at++) = v;
        return b;
    };
    struct Case {
        const char* name;
        Decoder decode;
        Bytes bytes;
        const char* reason;
    };
    // PNG offsets: 8 signature bytes and the IHDR length come first, then its type at 12, width at
    // 16, height at 20, bit depth 24, colour type 25, compression 26, filter 27, interlace 28 and
    // the CRC from 29.
    Bytes pngDepth3 = edit(png, 24, {3});  // IHDR bit depth
    FixPngCrc(pngDepth3, 12);
    // The image descriptor follows the 13-byte header and the 4-entry colour table.
    const size_t frame = 13 + 12;
    ASSERT_EQ(gif[frame], ',');
    Bytes pngMethod1 = edit(png, 26, {1});  // IHDR compression method
    FixPngCrc(pngMethod1, 12);
    Bytes pngFilter1 = edit(png, 27, {1});  // IHDR filter method
    FixPngCrc(pngFilter1, 12);
    BmpLayout indexed;
    indexed.width = 4;
    indexed.height = 2;
    indexed.bits = 8;
    indexed.palette = {kBlack, kWhite, Rgb{255, 0, 0}, Rgb{0, 0, 255}};
    indexed.indexes = {0, 1, 2, 3, 3, 2, 1, 0};
    const Bytes bmp8 = MakeBmp(indexed);
    ASSERT_EQ(bmp8[46], 4);  // colours used
    // The 8-bit BMP's pixels start after the 14-byte file header, the 40-byte info header and 4
    // colours of 4 bytes each.
    ASSERT_EQ(bmp8[10], 14 + 40 + 16);
    // BMP offsets: pixel start at 10, header size 14, width 18, height 22, bits 28, compression 30
    // and colours used 46, all little-endian, so {44, 1} writes 300. GIF: width at 6, height at 8,
    // flags at 10; in the image descriptor the width is at frame + 5 and the code size at frame +
    // 10.
    const Case cases[] = {
        {"JPEG of width 0", DecodeJpeg, edit(jpeg, sof + 7, {0, 0}), "Empty JPEG image"},
        {"12-bit JPEG", DecodeJpeg, edit(jpeg, sof + 4, {12}), "precision 12"},
        {"JPEG with a wrong frame length", DecodeJpeg, edit(jpeg, sof + 9, {2}), "marker length"},
        {"JPEG start followed by text", DecodeJpeg, Bytes{0xFF, 0xD8, 'h', 'e', 'l', 'l', 'o'},
         "ends before"},
        {"PNG header with a wrong checksum", DecodePng, edit(png, 29, {0}), "CRC error"},
        {"PNG of bit depth 3", DecodePng, pngDepth3, "Invalid IHDR data"},
        {"PNG with a wrong signature", DecodePng, edit(png, 1, {'p'}), "not a PNG file"},
        {"PNG whose pixel data is not zlib", DecodePng, edit(png, 41, {0, 0, 0, 0}),
         "unknown compression method"},
        {"BMP of 7 bits", DecodeBmp, edit(bmp, 28, {7}), "7 bits per pixel"},
        {"BMP holding a JPEG", DecodeBmp, edit(bmp, 30, {4}), "compression 4"},
        {"BMP with an 8-byte header", DecodeBmp, edit(bmp, 14, {8}), "header of 8 bytes"},
        {"BMP of width 0", DecodeBmp, edit(bmp, 18, {0, 0, 0, 0}), "no pixels (0 x 12)"},
        {"RLE8 with 24 bits", DecodeBmp, edit(bmp, 30, {1}), "compression 1 with 24 bits"},
        {"PNG with compression method 1", DecodePng, pngMethod1,
         "unknown PNG compression method 1"},
        {"PNG with filter method 1", DecodePng, pngFilter1, "unknown PNG filter method 1"},
        // Header and colour-table sizes that do not match the file.
        {"BMP with a 100-byte header", DecodeBmp, edit(bmp, 14, {100}), "header of 100 bytes"},
        {"BMP whose header reaches into its pixels", DecodeBmp, edit(bmp, 14, {108}),
         "pixels start at byte 54, inside"},
        {"BMP whose pixels start inside its header", DecodeBmp, edit(bmp, 10, {20}),
         "pixels start at byte 20, inside"},
        {"BMP of 8 bits with 300 colours", DecodeBmp, edit(bmp8, 46, {44, 1}),
         "300 colours, more than 8-bit pixels can use"},
        {"BMP whose colour table runs into its pixels", DecodeBmp, edit(bmp8, 46, {200}),
         "colour table of 200 colours does not fit"},
        {"BMP whose colour table runs past the file's end", DecodeBmp,
         edit(edit(bmp8, 46, {200}), 10, {0}), "colour table of 200 colours does not fit"},
        {"GIF with its colour table flag cleared", DecodeGif, edit(gif, 10, {0}),
         "corrupt GIF data"},
        {"GIF of width 0", DecodeGif, edit(edit(gif, 6, {0, 0}), frame + 5, {0, 0}), "no pixels"},
        {"GIF whose code size is 12 bits", DecodeGif, edit(gif, frame + 10, {12}),
         "corrupt GIF data"},
    };
    // Each reason must contain the expected phrase, showing the decoder failed on the edited field
    // and not on something else.
    for (const Case& k : cases) {
        const std::string reason = FileErrorOf([&] { k.decode(k.bytes, kMaxDecodePixels); });
        EXPECT_NE(reason.find(k.reason), std::string::npos) << k.name << ": " << reason;
    }
}

// Headers declaring 20000 x 20000 pixels (400 megapixels) on a few hundred bytes: refused
// by the budget, which the message shows came before any pixel memory was taken.
TEST(BadInput, DeclaredSizeBeyondTheBudgetIsRefusedFromTheHeader) {
    const std::vector<Sample> samples = ValidSamples();
    Bytes jpeg = samples[0].bytes;
    const size_t sof = FindMarker(jpeg, 0xC0);
    // JPEG stores its sizes big-endian, BMP and GIF little-endian; the PNG header's CRC is
    // rewritten so that only the size is out of range.
    jpeg[sof + 5] = jpeg[sof + 7] = 20000 >> 8;
    jpeg[sof + 6] = jpeg[sof + 8] = 20000 & 255;
    Bytes png = samples[2].bytes;
    SetBigEndian32(png, 16, 20000);
    SetBigEndian32(png, 20, 20000);
    FixPngCrc(png, 12);
    Bytes bmp = samples[3].bytes;
    bmp[18] = bmp[22] = 20000 & 255;
    bmp[19] = bmp[23] = 20000 >> 8;
    Bytes gif = samples[4].bytes;
    gif[6] = gif[8] = 20000 & 255;
    gif[7] = gif[9] = 20000 >> 8;
    const std::pair<Decoder, Bytes*> cases[] = {
        {DecodeJpeg, &jpeg}, {DecodePng, &png}, {DecodeBmp, &bmp}, {DecodeGif, &gif}};
    for (const auto& [decode, bytes] : cases) {
        const std::string reason = FileErrorOf([&] { decode(*bytes, kMaxDecodePixels); });
        // The message names both the declared size and the budget, which it shows as 250
        // megapixels.
        EXPECT_NE(reason.find("20000 x 20000"), std::string::npos) << reason;
        EXPECT_NE(reason.find("250 megapixels"), std::string::npos) << reason;
    }
}

TEST(BadInput, BudgetBoundaryIsInclusive) {
    for (const Sample& s : ValidSamples()) {
        SCOPED_TRACE(s.name);
        // A budget of exactly 16 * 12 = 192 pixels still decodes the picture; 191 refuses it and
        // names its size.
        EXPECT_EQ(s.decode(s.bytes, 16 * 12).Width(), 16);
        EXPECT_NE(FileErrorOf([&] { s.decode(s.bytes, 16 * 12 - 1); }).find("16 x 12"),
                  std::string::npos);
    }
}

TEST(BadInput, FileErrorsNameTheFileAndTheReason) {
    namespace fs = std::filesystem;
    // The process id keeps concurrent runs from sharing one directory.
    const fs::path dir = fs::temp_directory_path() / ("vm-bad-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    const std::vector<Sample> samples = ValidSamples();
    Bytes badChunk = samples[2].bytes;
    // Only the type byte changes and the file keeps its full length, so the failure cannot be a
    // truncation.
    badChunk[37] = '!';  // the second chunk's type
    // The file's name, what is wrong in plain words, the decoder's detail.
    const std::tuple<std::string, Bytes, std::string> cases[] = {
        {"empty.jpg", Bytes{}, " is empty"},
        {"half.png", Bytes(samples[2].bytes.begin(), samples[2].bytes.begin() + 40),
         " is an incomplete PNG picture (the file ends before the picture is complete)"},
        {"really-a-png.jpg", samples[2].bytes,
         " is not a valid JPEG picture (Not a JPEG file: starts with 0x89 0x50); the file holds "
         "a PNG picture"},
        {"really-a-jpeg.bmp", samples[0].bytes, "; the file holds a JPEG picture"},
        {"words.png", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
         " is not a valid PNG picture (not a PNG file)"},
        {"broken.png", badChunk, " is not a valid PNG picture ("},
    };
    for (const auto& [name, bytes, reason] : cases) {
        const std::string path = write(name, bytes);
        const std::string message = FileErrorOf([&] { LoadImageFile(path); });
        // rfind(path, 0) == 0 checks that the message begins with the path.
        EXPECT_EQ(message.rfind(path, 0), 0u) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
    const std::string missing = (dir / "missing.jpg").string();
    // A file that does not exist gives a FileError naming the path and the system's reason.
    const std::string message = FileErrorOf([&] { LoadImageFile(missing); });
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vm
