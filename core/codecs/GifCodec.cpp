// GIF through giflib's record-by-record interface: only the first frame is wanted, so
// later frames are never decoded (an animation of many frames costs nothing).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gif_lib.h>

#include "core/Errors.h"
#include "core/codecs/CodecSupport.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

namespace {

// The state giflib hands back through UserData: the whole file, how far it has been read, and
// whether a read asked for more than was left.
struct GifInput {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
    bool ranOut = false;  // giflib reports a short read and a bad code size alike
};

// giflib's read callback copies up to count bytes from pos and never past the end; a negative
// count reads nothing. With 10 bytes left and count 16, it returns 10 and sets ranOut.
int ReadFromSpan(GifFileType* gif, GifByteType* out, int count) {
    auto* in = static_cast<GifInput*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), in->bytes.size() - in->pos);
    std::memcpy(out, in->bytes.data() + in->pos, n);
    in->pos += n;
    if (n < static_cast<size_t>(std::max(count, 0))) in->ranOut = true;
    return static_cast<int>(n);
}

// A short read outranks giflib's code, because giflib may report it as another error.
// DecodeFailure matches the "ends before the picture is complete" wording.
std::string GifReason(int code, bool ranOut) {
    if (ranOut) return "the file ends before the picture is complete";
    switch (code) {
        case D_GIF_ERR_EOF_TOO_SOON:
            return "the file ends before the picture is complete";
        case D_GIF_ERR_NOT_GIF_FILE:
            return "not a GIF file";
        case D_GIF_ERR_NOT_ENOUGH_MEM:
            return "not enough memory";
        default: {
            const char* text = GifErrorString(code);
            return text ? std::string("corrupt GIF data (") + text + ")" : "corrupt GIF data";
        }
    }
}

// Owns the decoder and the line buffer, so every way out releases both.
class GifReader {
  public:
    // giflib keeps the address of input_, which stays valid because the reader can be neither
    // copied nor moved.
    explicit GifReader(std::span<const uint8_t> bytes) : input_{bytes, 0, false} {
        int error = 0;
        gif_ = DGifOpen(&input_, ReadFromSpan, &error);
        // A failed open leaves no decoder, and the destructor does not run, so nothing is released
        // twice.
        if (!gif_) throw FileError(GifReason(error, input_.ranOut));
    }
    // Runs on every exit from FirstFrame, including a throw from Check. line_ is still null when
    // no rows were read.
    ~GifReader() {
        std::free(line_);
        int error = 0;
        DGifCloseFile(gif_, &error);
    }
    GifReader(const GifReader&) = delete;
    GifReader& operator=(const GifReader&) = delete;

    Bitmap24 FirstFrame(int64_t maxPixels);

  private:
    void Check(int result) const {
        if (result == GIF_ERROR) throw FileError(GifReason(gif_->Error, input_.ranOut));
    }

    GifInput input_;
    GifFileType* gif_ = nullptr;
    GifPixelType* line_ = nullptr;
};

// Skips records up to the first image descriptor and remembers the transparent index from a
// graphic control block on the way. Reaching the end first means the file holds no picture.
Bitmap24 GifReader::FirstFrame(int64_t maxPixels) {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        Check(DGifGetRecordType(gif_, &record));
        if (record == TERMINATE_RECORD_TYPE) throw FileError("the GIF file holds no picture");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            Check(DGifGetExtension(gif_, &code, &block));
            // The graphic control block before a frame names its transparent colour.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                // block[0] is the data length, which must cover the four bytes a graphic control
                // block holds.
                GraphicsControlBlock gcb{};
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            while (block) Check(DGifGetExtensionNext(gif_, &block));
            // Only after every sub-block has been read does the stream stand at the next record.
            continue;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) break;
    }
    Check(DGifGetImageDesc(gif_));
    const GifImageDesc& frame = gif_->Image;
    const int64_t left = frame.Left, top = frame.Top;
    const int64_t fw = frame.Width, fh = frame.Height;
    if (fw < 0 || fh < 0 || left < 0 || top < 0) throw FileError("corrupt GIF frame position");
    // The canvas grows to fit a frame that reaches past the logical screen. A screen 100 wide with
    // a frame at left 90, width 20, gives width 110.
    const int64_t width = std::max<int64_t>(gif_->SWidth, left + fw);
    const int64_t height = std::max<int64_t>(gif_->SHeight, top + fh);
    // Checked before any pixel memory is allocated.
    codec::RequireDecodableSize(width, height, maxPixels);
    // A frame's own colour table takes precedence over the global one.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif_->SColorMap;
    if (!map) throw FileError("the GIF picture has no colour table");

    Bitmap24 image(static_cast<int>(width), static_cast<int>(height));
    if (fw == 0 || fh == 0) return image;
    // Freed by the destructor, whether or not decoding succeeds.
    line_ = static_cast<GifPixelType*>(std::malloc(static_cast<size_t>(fw)));
    if (!line_) throw FileError("not enough memory");

    auto readRow = [&](int64_t row) {
        Check(DGifGetLine(gif_, line_, static_cast<int>(fw)));
        // Rows land at top + row, shifted by left pixels, in blue, green, red order.
        uint8_t* dst = image.Row(static_cast<int>(top + row)) + 3 * left;
        for (int64_t x = 0; x < fw; ++x, dst += 3) {
            const int index = line_[x];
            if (index == transparent) continue;  // the white underneath shows
            // An index beyond the table paints black, as the table's missing entries would.
            const GifColorType c =
                index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
            dst[0] = c.Blue;
            dst[1] = c.Green;
            dst[2] = c.Red;
        }
    };
    // DGifGetLine returns rows in file order. For fh 10, the passes fill rows 0 and 8, then 4,
    // then 2 and 6, then 1, 3, 5, 7 and 9.
    if (frame.Interlace) {
        // Four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
        constexpr int kStart[] = {0, 4, 2, 1};
        constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int64_t row = kStart[pass]; row < fh; row += kStep[pass]) readRow(row);
    } else {
        for (int64_t row = 0; row < fh; ++row) readRow(row);
    }
    return image;
}

}  // namespace

// An empty buffer is refused before giflib opens it.
Bitmap24 DecodeGif(std::span<const uint8_t> bytes, int64_t maxPixels) {
    if (bytes.empty()) throw FileError("the file is empty");
    GifReader reader(bytes);
    return reader.FirstFrame(maxPixels);
}

}  // namespace vm
