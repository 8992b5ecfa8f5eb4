/*
 * Turns a picture into a square custom brush and switches a BrushState to it or back.
 * LoadCustomBrush reads and decodes a file, and MakeCustomBrush centres the picture on a larger
 * square; only after both succeed are the brush bitmap and its switch set, so a throw leaves the
 * state as it was. ResetCustomBrush clears only the switch and keeps the bitmap.
 */
#include "engine/CustomBrush.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Canvas.h"
#include "core/Errors.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

Bitmap24 MakeCustomBrush(const Bitmap24& picture) {
    if (picture.Empty()) throw ImageLimitError("The brush picture is empty");
    // The product is taken in 64 bits before the limit check; a 100 x 50 picture gives a side of
    // 142, so its diagonal of about 112 fits, and it is drawn at (21, 46).
    const int64_t side = int64_t{std::max(picture.Width(), picture.Height())} * 142 / 100;
    if (side > kMaxCustomBrushSide)
        throw ImageLimitError("A brush picture of " + std::to_string(picture.Width()) + " x " +
                              std::to_string(picture.Height()) + " pixels is too large: at most " +
                              std::to_string(kMaxCustomBrushSide * 100 / 142) +
                              " pixels on its longer side");
    const int s = static_cast<int>(side);
    Bitmap24 brush(s, s);
    Canvas(brush).Draw((s - picture.Width()) / 2, (s - picture.Height()) / 2, picture);
    return brush;
}

void LoadCustomBrush(BrushState& brush, const std::string& path) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    const std::string extension = LowerExtension(path);
    // Any extension other than .jpg, .jpeg and .png, .gif included, goes to the BMP decoder.
    const Bitmap24 picture = extension == ".jpg" || extension == ".jpeg" ? DecodeJpeg(bytes)
                             : extension == ".png"                       ? DecodePng(bytes)
                                                                         : DecodeBmp(bytes);
    Bitmap24 square = MakeCustomBrush(picture);
    brush.CustomBrush = std::move(square);
    brush.UseCustomBrush = true;
}

bool ResetCustomBrush(BrushState& brush) {
    if (!brush.UseCustomBrush) return false;
    brush.UseCustomBrush = false;
    return true;
}

}  // namespace vm
