// Photographs taken turned, damaged EXIF blocks, and the metadata a saved drawing keeps.
#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"
#include "tests/core/codecs/CodecFixtures.h"
#include "tests/core/codecs/CodecTestSupport.h"

namespace vm {
namespace {

using namespace fixtures;

enum class Side { Top, Bottom, Left, Right };

// Each orientation in the words of the EXIF standard: which side of the scene the
// stored picture's first row and first column show.
struct OrientationCase {
    int orientation;
    Side firstRow;
    Side firstColumn;
};
constexpr OrientationCase kOrientations[] = {
    {1, Side::Top, Side::Left},     {2, Side::Top, Side::Right},   {3, Side::Bottom, Side::Right},
    {4, Side::Bottom, Side::Left},  {5, Side::Left, Side::Top},    {6, Side::Right, Side::Top},
    {7, Side::Right, Side::Bottom}, {8, Side::Left, Side::Bottom},
};

// What a camera stores for an upright scene: stored pixel (c, r) lies r steps in from
// the first row's side and c steps in from the first column's side of the scene.
Bitmap24 AsStored(const Bitmap24& scene, const OrientationCase& k) {
    const bool across = k.firstRow == Side::Left || k.firstRow == Side::Right;
    const int w = scene.Width(), h = scene.Height();
    Bitmap24 stored(across ? h : w, across ? w : h);
    for (int r = 0; r < stored.Height(); ++r)
        for (int c = 0; c < stored.Width(); ++c) {
            int x = 0, y = 0;
            auto place = [&](Side side, int steps) {
                switch (side) {
                    case Side::Top:
                        y = steps;
                        break;
                    case Side::Bottom:
                        y = h - 1 - steps;
                        break;
                    case Side::Left:
                        x = steps;
                        break;
                    case Side::Right:
                        x = w - 1 - steps;
                        break;
                }
            };
            place(k.firstRow, r);
            place(k.firstColumn, c);
            stored.SetPixel(c, r, scene.Pixel(x, y));
        }
    return stored;
}

// Every pixel its own colour, so a pixel out of place cannot go unseen.
Bitmap24 Numbered(int width, int height) {
    Bitmap24 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 7});
    return image;
}

// Four flat quarters of clearly different colours on 16-pixel blocks, which JPEG keeps
// nearly exactly; wider than tall, so a quarter turn shows in the size too.
Bitmap24 Quarters() {
    Bitmap24 image(64, 32);
    const Rgb colours[4] = {{220, 30, 30}, {30, 200, 40}, {30, 40, 210}, {240, 240, 240}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) image.SetPixel(x, y, colours[(y / 16) * 2 + x / 32]);
    return image;
}

// The largest difference from Quarters() at points well inside each quarter, where
// JPEG's smoothing of colour across the borders does not reach; 255 for another size.
int QuartersDifference(const Bitmap24& shown) {
    const Bitmap24 expected = Quarters();
    if (shown.Width() != expected.Width() || shown.Height() != expected.Height()) return 255;
    int worst = 0;
    for (int y : {8, 24})
        for (int x : {8, 24, 40, 56}) {
            const Rgb a = expected.Pixel(x, y), b = shown.Pixel(x, y);
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    return worst;
}

TEST(PhotoOrientation, EveryOrientationIsTurnedUpright) {
    const Bitmap24 scene = Numbered(5, 3);
    const Bitmap24 quarters = Quarters();
    for (const OrientationCase& k : kOrientations) {
        EXPECT_EQ(TurnUpright(AsStored(scene, k), k.orientation), scene) << k.orientation;
        // Through a file, in both byte orders a camera may write.
        for (bool bigEndian : {true, false}) {
            const Bytes file = WithSegment(MakeJpeg(AsStored(quarters, k), JpegKind::Baseline, 95),
                                           0xE1, ExifBlock(k.orientation, bigEndian));
            EXPECT_LE(QuartersDifference(DecodeJpeg(file)), 8)
                << k.orientation << (bigEndian ? " MM" : " II");
        }
    }
}

TEST(PhotoOrientation, DamagedOrMeaninglessExifIsIgnored) {
    const Bitmap24 stored = Quarters();
    const Bytes plain = MakeJpeg(stored, JpegKind::Baseline, 95);
    const Bytes good = ExifBlock(6, true, "Camera");
    ASSERT_EQ(ExifOrientation(good), 6);
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + static_cast<long>(n)); };
    Bytes farDirectory = good;
    farDirectory[13] = 0xF0;  // the first directory's offset points past the end
    Bytes hugeCount = good;
    hugeCount[14] = hugeCount[15] = 0xFF;  // 65,535 entries in a block of 51 bytes
    Bytes longOrientation = ExifBlock(6);
    longOrientation[19] = 4;  // the tag claims LONG instead of SHORT
    const struct {
        const char* what;
        Bytes exif;
        int shownAs;  // the orientation the picture is shown with
    } cases[] = {
        {"signature only", cut(6), 1},
        {"cut inside the TIFF header", cut(10), 1},
        {"cut inside the directory count", cut(15), 1},
        {"cut inside the first entry", cut(22), 1},
        {"directory past the end", farDirectory, 1},
        {"orientation 0", ExifBlock(0), 1},
        {"orientation 9", ExifBlock(9), 1},
        {"orientation 65535", ExifBlock(65535), 1},
        {"orientation of the wrong type", longOrientation, 1},
        {"not TIFF at all", Bytes{'E', 'x', 'i', 'f', 0, 0, 'h', 'e', 'l', 'l', 'o', '!', '!'}, 1},
        // The entries that are there are read; the count's excess is not.
        {"more entries counted than held", hugeCount, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExifOrientation(c.exif), c.shownAs);
        Bitmap24 shown;
        ASSERT_NO_THROW(shown = DecodeJpeg(WithSegment(plain, 0xE1, c.exif)));
        if (c.shownAs == 1) {
            EXPECT_LE(QuartersDifference(shown), 8);
        } else {
            EXPECT_EQ(shown.Width(), stored.Height());
        }
    }
    // The fixtures' EXIF file: a TIFF header and nothing after it.
    EXPECT_LE(QuartersDifference(DecodeJpeg(MakeJpeg(stored, JpegKind::Exif, 95))), 8);
}

TEST(PhotoMetadata, ExifAndRgbProfileSurviveASaveWithOrientationReset) {
    const Bitmap24 scene = Quarters();
    const Bytes icc = FakeIccProfile("RGB ");
    const Bytes exif = ExifBlock(8, false, "Vellumaire Test Camera");
    const OrientationCase turned = kOrientations[7];
    const Bytes photo =
        WithSegment(WithSegment(MakeJpeg(AsStored(scene, turned), JpegKind::Baseline, 95), 0xE2,
                                IccSegment(icc)),
                    0xE1, exif);

    const DecodedJpeg loaded = DecodeJpegWithMetadata(photo);
    EXPECT_EQ(loaded.Metadata.Exif, exif);
    EXPECT_EQ(loaded.Metadata.Icc, icc);
    ASSERT_LE(QuartersDifference(loaded.Image), 8);

    // The drawing is saved upright, so it must not be turned again when opened.
    const Bytes saved = EncodeJpeg(loaded.Image, 95, 240, &loaded.Metadata);
    const DecodedJpeg again = DecodeJpegWithMetadata(saved);
    EXPECT_LE(QuartersDifference(again.Image), 8);
    EXPECT_EQ(ExifOrientation(again.Metadata.Exif), 1);
    EXPECT_NE(std::string(again.Metadata.Exif.begin(), again.Metadata.Exif.end())
                  .find("Vellumaire Test Camera"),
              std::string::npos);
    EXPECT_EQ(again.Metadata.Icc, icc);
    EXPECT_EQ(ReadJpegDensity(saved), 240);  // the JFIF header still leads

    // Without metadata, or with a profile a 24-bit RGB file cannot carry.
    EXPECT_TRUE(DecodeJpegWithMetadata(EncodeJpeg(loaded.Image, 95, 240)).Metadata.Empty());
    const PhotoMetadata cmyk{{}, FakeIccProfile("CMYK")};
    EXPECT_TRUE(DecodeJpegWithMetadata(EncodeJpeg(scene, 95, 0, &cmyk)).Metadata.Empty());
    // A damaged EXIF block is left out rather than written on.
    const PhotoMetadata damaged{Bytes(exif.begin(), exif.begin() + 12), icc};
    const DecodedJpeg kept = DecodeJpegWithMetadata(EncodeJpeg(scene, 95, 0, &damaged));
    EXPECT_TRUE(kept.Metadata.Exif.empty());
    EXPECT_EQ(kept.Metadata.Icc, icc);
}

// A camera's block as libexif writes it: turned a quarter, 4000 x 3000 pixels, a
// thumbnail of the photograph.
Bytes CameraExif() {
    ExifData* d = exif_data_new();
    exif_data_set_byte_order(d, EXIF_BYTE_ORDER_INTEL);
    auto add = [d](ExifIfd ifd, ExifTag tag, int value) {
        ExifEntry* e = exif_entry_new();
        exif_content_add_entry(d->ifd[ifd], e);
        exif_entry_initialize(e, tag);
        exif_entry_unref(e);
        if (e->format == EXIF_FORMAT_LONG)
            exif_set_long(e->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifLong>(value));
        else
            exif_set_short(e->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(value));
    };
    add(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 6);
    add(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, 4000);
    add(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, 3000);
    static const uint8_t kThumbnail[] = {0xFF, 0xD8, 0xFF, 0xD9};
    d->data = static_cast<unsigned char*>(std::malloc(sizeof kThumbnail));
    std::memcpy(d->data, kThumbnail, sizeof kThumbnail);
    d->size = sizeof kThumbnail;
    unsigned char* out = nullptr;
    unsigned int size = 0;
    exif_data_save_data(d, &out, &size);
    Bytes block(out, out + size);
    std::free(out);
    exif_data_unref(d);
    return block;
}

TEST(PhotoMetadata, SavedExifDescribesTheDrawingNotThePhotograph) {
    const Bytes camera = CameraExif();
    ASSERT_EQ(ExifOrientation(camera), 6);
    const Bytes saved = ExifForSavedPicture(camera, 120, 80);
    ASSERT_FALSE(saved.empty());
    ExifData* d = exif_data_new_from_data(saved.data(), static_cast<unsigned int>(saved.size()));
    ASSERT_NE(d, nullptr);
    const ExifByteOrder order = exif_data_get_byte_order(d);
    auto value = [&](ExifIfd ifd, ExifTag tag) -> long {
        ExifEntry* e = exif_content_get_entry(d->ifd[ifd], tag);
        if (!e) return -1;
        return e->format == EXIF_FORMAT_LONG ? static_cast<long>(exif_get_long(e->data, order))
                                             : exif_get_short(e->data, order);
    };
    EXPECT_EQ(value(EXIF_IFD_0, EXIF_TAG_ORIENTATION), 1);
    EXPECT_EQ(value(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), 120);
    EXPECT_EQ(value(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), 80);
    EXPECT_EQ(d->size, 0u) << "the photograph's thumbnail was kept";
    exif_data_unref(d);
}

}  // namespace
}  // namespace vm
