/*
 * Maps each stock picture id to the PNG byte ranges that StockPictureData.cpp links in, and
 * decodes each picture at most once per store. Index checks the id, kEncoded turns it into spans,
 * and Load decodes through DecodePng inside the slot's call_once, checking the size against
 * kStockPictureTable and pulling the alpha plane into one byte per pixel. Get and Alpha are thin
 * views over Load. Shared is the program-wide store, and StockPaintTextures builds its tables once
 * from that store's two texture pictures.
 */
#include "core/StockPictures.h"

#include <algorithm>
#include <string>

#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"

// The PNG files are linked in by core/StockPictureData.cpp; these are its symbols.
extern "C" {
#define VM_STOCK(name, alpha)                                        \
    extern const uint8_t vm_stock_##name[], vm_stock_##name##_end[]; \
    extern const uint8_t vm_stock_##name##_alpha[], vm_stock_##name##_alpha_end[];
#include "core/StockPictureList.inc"
#undef VM_STOCK
}

namespace vm {

namespace {

// Raw bounds of one picture's linked bytes. For a picture without alpha, the linker script emits
// the two alpha labels back to back, so alphaBegin equals alphaEnd and the alpha span is empty.
struct Encoded {
    const uint8_t* begin;
    const uint8_t* end;
    const uint8_t* alphaBegin;
    const uint8_t* alphaEnd;
};

// In enum order, like the picture table; the list file keeps the two in step.
const Encoded kEncoded[] = {
#define VM_STOCK(name, alpha) \
    {vm_stock_##name, vm_stock_##name##_end, vm_stock_##name##_alpha, vm_stock_##name##_alpha_end},
#include "core/StockPictureList.inc"
#undef VM_STOCK
};
// Catches a list file whose entry count has drifted from the enum, which would otherwise index
// past kEncoded.
static_assert(sizeof(kEncoded) / sizeof(kEncoded[0]) == kStockPictureCount,
              "every stock picture needs its linked PNG");

// Guards every table lookup. An id cast from an out-of-range byte, for example 200, throws instead
// of reading past kEncoded or slots_.
size_t Index(StockPicture id) {
    const auto i = static_cast<size_t>(id);
    if (i >= static_cast<size_t>(kStockPictureCount))
        throw IndexError("Unknown stock picture " + std::to_string(i));
    return i;
}

}  // namespace

const StockPictures& StockPictures::Shared() {
    // A function-local static, so construction happens once even if several threads ask at the
    // same time.
    static const StockPictures store;
    return store;
}

std::span<const uint8_t> StockPictures::EncodedPng(StockPicture id) {
    const Encoded& e = kEncoded[Index(id)];
    return {e.begin, static_cast<size_t>(e.end - e.begin)};
}

std::span<const uint8_t> StockPictures::EncodedAlphaPng(StockPicture id) {
    const Encoded& e = kEncoded[Index(id)];
    return {e.alphaBegin, static_cast<size_t>(e.alphaEnd - e.alphaBegin)};
}

const StockPictures::Slot& StockPictures::Load(StockPicture id) const {
    Slot& slot = slots_[Index(id)];
    // Concurrent callers for the same picture wait for the first decode. If the lambda throws, the
    // flag stays unset, so the next call tries the decode again.
    std::call_once(slot.once, [&] {
        const StockPictureInfo& info = StockInfo(id);
        Bitmap24 image = DecodePng(EncodedPng(id));
        // The table's size is what the tile layouts and callers rely on, so a PNG of another size
        // is an error rather than a picture.
        if (image.Width() != info.width || image.Height() != info.height)
            throw ImageLimitError(std::string("Stock picture ") + info.file +
                                  " has the wrong size");
        std::vector<uint8_t> alpha;
        if (info.alpha) {
            // The alpha plane is a grey picture of its own; any channel holds it.
            const Bitmap24 plane = DecodePng(EncodedAlphaPng(id));
            if (plane.Width() != info.width || plane.Height() != info.height)
                throw ImageLimitError(std::string("Stock picture ") + info.file +
                                      " has an alpha plane of the wrong size");
            alpha.resize(static_cast<size_t>(info.width) * info.height);
            for (int y = 0; y < info.height; ++y) {
                const uint8_t* row = plane.Row(y);
                // Byte 2 of each 3-byte pixel is read; the alpha vector is filled row by row,
                // index y * width + x.
                for (int x = 0; x < info.width; ++x)
                    alpha[static_cast<size_t>(y) * info.width + x] = row[3 * x + 2];
            }
        }
        // The slot is filled only after every check has passed, so a throw leaves it empty for the
        // retry.
        slot.image = std::move(image);
        slot.alpha = std::move(alpha);
    });
    return slot;
}

const Bitmap24& StockPictures::Get(StockPicture id) const {
    return Load(id).image;
}

const std::vector<uint8_t>& StockPictures::Alpha(StockPicture id) const {
    return Load(id).alpha;
}

Bitmap24 StockPictures::PaperTexture(int t) const {
    if (t < 0 || t >= kPaperTextureCount)
        throw IndexError("Paper texture number out of range: " + std::to_string(t));
    // For example, t = 7 gives left 512 and top 256, the third column of the second row of
    // 256-pixel tiles.
    return CutTile(Get(StockPicture::Form4ImageList1), (t % 5) * kPaperTextureSide,
                   (t / 5) * kPaperTextureSide, kPaperTextureSide, kPaperTextureSide);
}

StockPicture StockPictures::RealisticFrame(int number) {
    static constexpr StockPicture kRealistic[12] = {
        StockPicture::FrameA, StockPicture::FrameB, StockPicture::FrameC, StockPicture::FrameD,
        StockPicture::FrameE, StockPicture::FrameF, StockPicture::FrameG, StockPicture::FrameJ,
        StockPicture::FrameK, StockPicture::FrameL, StockPicture::FrameM, StockPicture::FrameN};
    // The realistic list skips FrameH. Any number outside 1..12, including 0, falls back to
    // FrameA.
    return number >= 1 && number <= 12 ? kRealistic[number - 1] : StockPicture::FrameA;
}

StockPicture StockPictures::ColouredFrame(int number) {
    static constexpr StockPicture kColoured[5] = {StockPicture::FrameA, StockPicture::FrameB,
                                                  StockPicture::FrameH, StockPicture::FrameF,
                                                  StockPicture::FrameG};
    // The coloured numbering is its own order, so number 3 is FrameH rather than FrameC.
    return number >= 1 && number <= 5 ? kColoured[number - 1] : StockPicture::FrameA;
}

Bitmap24 CutTile(const Bitmap24& sheet, int left, int top, int width, int height) {
    // Width or height of zero passes the check and yields an empty tile.
    if (left < 0 || top < 0 || width < 0 || height < 0 || left + width > sheet.Width() ||
        top + height > sheet.Height())
        throw IndexError("Tile outside its sheet");
    Bitmap24 tile(width, height);
    for (int y = 0; y < height; ++y) {
        // Pixels are 3 bytes each; the cast makes the offset arithmetic run in size_t.
        const uint8_t* src = sheet.Row(top + y) + 3 * static_cast<size_t>(left);
        std::copy(src, src + 3 * static_cast<size_t>(width), tile.Row(y));
    }
    return tile;
}

const PaintTextures& StockPaintTextures() {
    // The lambda runs once, on the first call, and later calls return the same tables.
    static const PaintTextures tables = [] {
        const StockPictures& stock = StockPictures::Shared();
        PaintTextures t;
        LoadPaintTextures(t, stock.Get(StockPicture::WatercolourTexture),
                          stock.Get(StockPicture::ImpastoTexture));
        return t;
    }();
    return tables;
}

}  // namespace vm
