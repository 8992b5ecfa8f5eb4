#include "core/Neighbourhood.h"

#include <vector>

#include "core/Errors.h"

namespace vm {

void SoftenImage(Bitmap24& image) {
    RequirePixelLimits(image);
    const int w = image.Width(), h = image.Height();
    if (w == 0 || h == 0) return;
    const Bitmap24 in = image;  // every sum reads the unchanged input
    const size_t stride = in.Stride();
    for (int y = 1; y < h - 1; ++y) {
        const uint8_t* up = in.Row(y - 1);
        const uint8_t* mid = in.Row(y);
        const uint8_t* down = in.Row(y + 1);
        uint8_t* out = image.Row(y);
        for (size_t i = 3; i + 3 < stride; ++i) {
            const int sum = up[i - 3] + up[i] + up[i + 3] + mid[i - 3] + mid[i] + mid[i + 3] +
                            down[i - 3] + down[i] + down[i + 3];
            out[i] = static_cast<uint8_t>((mid[i] + 2 * (sum / 9)) / 3);
        }
    }
    // Bottom row, then top row: along the row.
    for (int y : {h - 1, 0}) {
        const uint8_t* src = in.Row(y);
        uint8_t* out = image.Row(y);
        for (size_t i = 3; i + 3 < stride; ++i)
            out[i] = static_cast<uint8_t>((src[i - 3] + src[i] + src[i + 3]) / 3);
    }
    // First and last column, rows 1..H-2: along the column.
    for (int y = 1; y < h - 1; ++y) {
        for (int x : {0, w - 1}) {
            for (int c = 0; c < 3; ++c) {
                const size_t i = 3 * static_cast<size_t>(x) + c;
                image.Row(y)[i] =
                    static_cast<uint8_t>((in.Row(y - 1)[i] + in.Row(y)[i] + in.Row(y + 1)[i]) / 3);
            }
        }
    }
    // The four corners keep their values: row passes above skip columns 0 and W-1,
    // column passes skip rows 0 and H-1.
}

void ApplyFinishing(Bitmap24& image, const FinishingOptions& finishing) {
    if (finishing.SoftenEdges) SoftenImage(image);
    if (finishing.Texture) {
        if (!finishing.PaperTexture) throw Error("No paper texture is loaded");
        ApplyPaperTexture(image, *finishing.PaperTexture, finishing.TextureStrength);
    }
}

void CopyAndFinish(const Bitmap24& source, Bitmap24& destination,
                   const FinishingOptions& finishing) {
    if (&source != &destination) destination = source;
    ApplyFinishing(destination, finishing);
}

}  // namespace vm
