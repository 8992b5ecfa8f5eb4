// EXIF blocks through libexif: the orientation a camera records, turning a picture
// upright by it, and the block a drawing made from the photograph is saved with.
#include <libexif/exif-data.h>
#include <libexif/exif-mem.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// A JPEG segment holds 65,535 bytes, two of which are its length.
constexpr size_t kMaxSegmentContent = 65533;

struct ExifMemRelease {
    void operator()(ExifMem* mem) const { exif_mem_unref(mem); }
};
struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifMemPtr = std::unique_ptr<ExifMem, ExifMemRelease>;
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataRelease>;

// Reads a block as it is: no tags added or dropped to follow the standard, the maker's
// note left byte for byte. Null when the block is empty or libexif has no memory.
ExifDataPtr LoadExif(ExifMem* mem, std::span<const uint8_t> exif) {
    if (exif.empty() || exif.size() > kMaxSegmentContent) return nullptr;
    ExifDataPtr data(exif_data_new_mem(mem));
    if (!data) return nullptr;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_option(data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(data.get(), exif.data(), static_cast<unsigned int>(exif.size()));
    return data;
}

ExifEntry* Entry(ExifData* data, ExifIfd ifd, ExifTag tag) {
    ExifContent* content = data->ifd[ifd];
    return content ? exif_content_get_entry(content, tag) : nullptr;
}

bool HoldsOne(const ExifEntry* e, ExifFormat format) {
    return e && e->format == format && e->components >= 1 && e->data &&
           e->size >= exif_format_get_size(format);
}

// Writes a size into a tag of either integer type a camera may have used.
void SetDimension(ExifData* data, ExifTag tag, int value) {
    ExifEntry* e = Entry(data, EXIF_IFD_EXIF, tag);
    const ExifByteOrder order = exif_data_get_byte_order(data);
    if (HoldsOne(e, EXIF_FORMAT_LONG)) {
        exif_set_long(e->data, order, static_cast<ExifLong>(value));
    } else if (HoldsOne(e, EXIF_FORMAT_SHORT) && value <= 65535) {
        exif_set_short(e->data, order, static_cast<ExifShort>(value));
    }
}

}  // namespace

int ExifOrientation(std::span<const uint8_t> exif) {
    ExifMemPtr mem(exif_mem_new_default());
    if (!mem) return 1;
    ExifDataPtr data = LoadExif(mem.get(), exif);
    if (!data) return 1;
    const ExifEntry* e = Entry(data.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION);
    if (!HoldsOne(e, EXIF_FORMAT_SHORT)) return 1;
    const int value = exif_get_short(e->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

Bitmap24 TurnUpright(const Bitmap24& stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.Empty()) return stored;
    const auto w = static_cast<ptrdiff_t>(stored.Width());
    const auto h = static_cast<ptrdiff_t>(stored.Height());
    const auto s = static_cast<ptrdiff_t>(stored.Stride());
    // The stored byte of upright pixel (x, y) is base + x * stepX + y * stepY.
    struct Walk {
        ptrdiff_t base, stepX, stepY;
    };
    const ptrdiff_t right = 3 * (w - 1), bottom = s * (h - 1);
    const Walk walks[9] = {{},
                           {0, 3, s},
                           {right, -3, s},            // 2: mirrored left to right
                           {right + bottom, -3, -s},  // 3: half round
                           {bottom, 3, -s},           // 4: mirrored top to bottom
                           {0, s, 3},                 // 5: main diagonal
                           {bottom, -s, 3},           // 6: quarter clockwise
                           {right + bottom, -s, -3},  // 7: other diagonal
                           {right, s, -3}};           // 8: quarter anticlockwise
    const Walk& walk = walks[orientation];
    const bool across = orientation >= 5;  // the stored rows become the columns
    Bitmap24 upright(static_cast<int>(across ? h : w), static_cast<int>(across ? w : h));
    const uint8_t* from = stored.Data();
    for (int y = 0; y < upright.Height(); ++y) {
        const ptrdiff_t row = walk.base + y * walk.stepY;
        uint8_t* out = upright.Row(y);
        for (int x = 0; x < upright.Width(); ++x, out += 3) {
            const uint8_t* p = from + (row + x * walk.stepX);
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
    }
    return upright;
}

std::vector<uint8_t> ExifForSavedPicture(std::span<const uint8_t> exif, int width, int height) {
    ExifMemPtr mem(exif_mem_new_default());
    if (!mem) return {};
    ExifDataPtr data = LoadExif(mem.get(), exif);
    if (!data || !data->ifd[EXIF_IFD_0] || data->ifd[EXIF_IFD_0]->count == 0) return {};
    ExifData* d = data.get();
    if (ExifEntry* e = Entry(d, EXIF_IFD_0, EXIF_TAG_ORIENTATION); HoldsOne(e, EXIF_FORMAT_SHORT))
        exif_set_short(e->data, exif_data_get_byte_order(d), 1);
    SetDimension(d, EXIF_TAG_PIXEL_X_DIMENSION, width);
    SetDimension(d, EXIF_TAG_PIXEL_Y_DIMENSION, height);
    // The second directory describes the thumbnail only.
    if (d->data) {
        exif_mem_free(mem.get(), d->data);
        d->data = nullptr;
        d->size = 0;
    }
    if (ExifContent* thumb = d->ifd[EXIF_IFD_1])
        while (thumb->count > 0) exif_content_remove_entry(thumb, thumb->entries[0]);

    unsigned char* out = nullptr;
    unsigned int size = 0;
    exif_data_save_data(d, &out, &size);
    std::vector<uint8_t> block;
    if (out && size > 6 && size <= kMaxSegmentContent && std::memcmp(out, "Exif\0\0", 6) == 0)
        block.assign(out, out + size);
    exif_mem_free(mem.get(), out);
    return block;
}

bool IsRgbIccProfile(std::span<const uint8_t> icc) {
    // The header is 128 bytes; the colour space's signature sits at offset 16.
    return icc.size() >= 128 && std::memcmp(icc.data() + 16, "RGB ", 4) == 0;
}

}  // namespace vm
