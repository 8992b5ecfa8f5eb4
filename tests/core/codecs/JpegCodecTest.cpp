#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/core/codecs/CodecFixtures.h"
#include "tests/core/codecs/CodecTestSupport.h"

namespace vm {
namespace {

using namespace fixtures;

TEST(JpegCodec, RoundTripAtQuality95StaysClose) {
    const Bitmap24 picture = SmoothPicture(37, 23);
    const std::vector<uint8_t> bytes = EncodeJpeg(picture);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    const Bitmap24 back = DecodeJpeg(bytes);
    ASSERT_EQ(back.Width(), 37);
    ASSERT_EQ(back.Height(), 23);
    const Difference d = Compare(picture, back);
    EXPECT_LE(d.max, 6);
    EXPECT_LE(d.mean, 1.5);
}

TEST(JpegCodec, QualityChangesTheFile) {
    const Bitmap24 picture = TestPicture(32, 32);
    const auto q95 = EncodeJpeg(picture, 95);
    const auto q30 = EncodeJpeg(picture, 30);
    EXPECT_GT(q95.size(), q30.size());
    EXPECT_LT(Compare(picture, DecodeJpeg(q95)).mean, Compare(picture, DecodeJpeg(q30)).mean);
}

TEST(JpegCodec, ProgressiveDecodesToTheSamePixelsAsBaseline) {
    // Progressive coding reorders the same quantised coefficients, so the pixels match.
    const Bitmap24 picture = SmoothPicture(40, 30);
    const Bitmap24 baseline = DecodeJpeg(MakeJpeg(picture, JpegKind::Baseline));
    const Bitmap24 progressive = DecodeJpeg(MakeJpeg(picture, JpegKind::Progressive));
    EXPECT_EQ(progressive, baseline);
    EXPECT_LE(Compare(picture, baseline).mean, 2.0);
}

TEST(JpegCodec, GreyscaleBecomesThreeEqualChannels) {
    const Bitmap24 picture = TestPicture(24, 16);
    const Bitmap24 back = DecodeJpeg(MakeJpeg(picture, JpegKind::Grey, 100));
    ASSERT_EQ(back.Width(), 24);
    int worst = 0;
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x) {
            const Rgb c = back.Pixel(x, y);
            ASSERT_EQ(c.r, c.g);
            ASSERT_EQ(c.g, c.b);
            worst = std::max(worst, std::abs(c.g - picture.Pixel(x, y).g));
        }
    EXPECT_LE(worst, 3);
}

TEST(JpegCodec, AdobeCmykAndYcckBecomeRgb) {
    const Bitmap24 picture = SmoothPicture(32, 24);
    const Bitmap24 cmyk = DecodeJpeg(MakeJpeg(picture, JpegKind::Cmyk, 100));
    const Difference dc = Compare(picture, cmyk);
    EXPECT_LE(dc.max, 6);
    EXPECT_LE(dc.mean, 1.5);
    const Bitmap24 ycck = DecodeJpeg(MakeJpeg(picture, JpegKind::Ycck, 100));
    const Difference dy = Compare(picture, ycck);
    EXPECT_LE(dy.max, 8);
    EXPECT_LE(dy.mean, 2.0);
    // Pure colours stay pure: red comes back red, not cyan (the inverted convention).
    Bitmap24 red(16, 16);
    red.Fill(Rgb{255, 0, 0});
    const Rgb c = DecodeJpeg(MakeJpeg(red, JpegKind::Cmyk, 100)).Pixel(8, 8);
    EXPECT_GE(c.r, 250);
    EXPECT_LE(c.g, 5);
    EXPECT_LE(c.b, 5);
}

TEST(JpegCodec, ExifFileWithoutJfifDecodes) {
    const Bitmap24 picture = SmoothPicture(16, 16);
    const auto bytes = MakeJpeg(picture, JpegKind::Exif);
    EXPECT_EQ(bytes[3], 0xE1);  // APP1 first
    EXPECT_LE(Compare(picture, DecodeJpeg(bytes)).mean, 2.0);
    EXPECT_EQ(ReadJpegDensity(bytes), 300);
}

// Offset of the last marker 0xFF, code in b (0 when there is none).
size_t LastMarker(const Bytes& b, uint8_t code) {
    size_t at = 0;
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == code) at = i;
    return at;
}

TEST(JpegCodec, CutOffFileIsAnErrorNotAGreyPicture) {
    for (const JpegKind kind : {JpegKind::Baseline, JpegKind::Progressive}) {
        const auto bytes = MakeJpeg(TestPicture(64, 64), kind);
        // Data that really stops early: in the middle, a little before the end, and (for a
        // progressive file) right before its last scan, so that every row exists but not
        // every detail.
        std::vector<size_t> cuts = {bytes.size() - 24, bytes.size() / 2, size_t{200}, size_t{20},
                                    size_t{2}};
        if (kind == JpegKind::Progressive) cuts.push_back(LastMarker(bytes, 0xDA));
        for (size_t keep : cuts) {
            const std::span<const uint8_t> part(bytes.data(), keep);
            const std::string message = FileErrorOf([&] { DecodeJpeg(part); });
            EXPECT_FALSE(message.empty()) << keep;
        }
        const std::string message = FileErrorOf(
            [&] { DecodeJpeg(std::span<const uint8_t>(bytes.data(), bytes.size() / 2)); });
        EXPECT_NE(message.find("ends before"), std::string::npos) << message;
    }
}

// Cameras and phones write files that other programs open: one that lacks only its end
// marker, and one that carries further pictures after it (a gain map, MPF previews).
TEST(JpegCodec, MissingEndMarkerAndAppendedPicturesStillOpen) {
    for (const JpegKind kind : {JpegKind::Baseline, JpegKind::Progressive, JpegKind::Grey}) {
        const auto bytes = MakeJpeg(TestPicture(64, 48), kind);
        ASSERT_EQ(LastMarker(bytes, 0xD9), bytes.size() - 2);
        const Bitmap24 whole = DecodeJpeg(bytes);
        for (size_t missing : {size_t{1}, size_t{2}})
            EXPECT_EQ(DecodeJpeg(std::span<const uint8_t>(bytes.data(), bytes.size() - missing)),
                      whole)
                << missing;
        // An MPF segment naming a second picture appended after the first one's end.
        Bytes withGainMap(bytes.begin(), bytes.begin() + 2);
        const Bytes mpf = {0xFF, 0xE2, 0, 12, 'M', 'P', 'F', 0, 'M', 'M', 0, 42, 0, 0};
        withGainMap.insert(withGainMap.end(), mpf.begin(), mpf.end());
        withGainMap.insert(withGainMap.end(), bytes.begin() + 2, bytes.end());
        const auto gainMap = MakeJpeg(TestPicture(16, 12), JpegKind::Grey);
        withGainMap.insert(withGainMap.end(), gainMap.begin(), gainMap.end());
        EXPECT_EQ(DecodeJpeg(withGainMap), whole);
    }
}

TEST(JpegCodec, EncodeWritesDensityOrThePlainHeader) {
    const Bitmap24 picture = TestPicture(8, 8);
    const auto with = EncodeJpeg(picture, 95, 96);
    // SOI, APP0 marker and length, "JFIF\0", version, unit, densities.
    ASSERT_EQ(std::string(with.begin() + 6, with.begin() + 11), std::string("JFIF\0", 5));
    EXPECT_EQ(with[13], 1);
    EXPECT_EQ(with[14] << 8 | with[15], 96);
    EXPECT_EQ(with[16] << 8 | with[17], 96);
    const auto plain = EncodeJpeg(picture, 95, 0);
    EXPECT_EQ(plain[13], 0);
    EXPECT_EQ(plain[14] << 8 | plain[15], 1);
    EXPECT_EQ(ReadJpegDensity(plain), 300);
}

}  // namespace
}  // namespace vm
