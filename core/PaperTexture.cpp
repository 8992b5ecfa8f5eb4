/*
 * Turns texture-strength list entries into strengths, adds a paper texture to image pixels, and
 * copies the red channels of two painting pictures into column-major tables. PaperTextureAt works
 * on one pixel and ApplyPaperTexture on a whole image. Both use the same per-channel shift:
 * strength minus the texture byte times g / 10, where g = strength * 10 / 128, clamped to 0..255.
 * Both refuse textures smaller than 2 x 2 before reading them.
 */
#include "core/PaperTexture.h"

#include <algorithm>
#include <string>

#include "core/Errors.h"
#include "core/IntMath.h"
#include "core/Progress.h"

namespace vm {

int TextureStrengthForEntry(int entry) {
    switch (entry) {
        case 0:
            return 64;
        case 1:
            return 128;
        case 2:
            return 256;
        default:
            throw IndexError("Texture strength entry out of range: " + std::to_string(entry));
    }
}

namespace {
void RequireTexture(const Bitmap24& texture) {
    if (texture.Width() < 2 || texture.Height() < 2)
        throw ImageLimitError("The paper texture must be at least 2 x 2 pixels");
}
}  // namespace

void PaperTextureAt(int strength, int x, int y, uint8_t* pixel, const Bitmap24& texture) {
    RequireTexture(texture);
    // Example: strength 128 gives g = 10, so a texture byte of 200 shifts the pixel by 128 - 200 =
    // -72. Strength 64 gives g = 5 and a shift of 64 - 1000 / 10 = -36.
    const int g = strength * 10 / 128;
    const uint8_t* t = texture.Row(y % (texture.Height() - 1)) + 3 * (x % (texture.Width() - 1));
    for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<uint8_t>(Clamp255(pixel[c] + strength - t[c] * g / 10));
}

void ApplyPaperTexture(Bitmap24& image, const Bitmap24& texture, int strength) {
    RequireTexture(texture);
    RequireRowWidth(image);
    const int g = strength * 10 / 128;
    const int tw = texture.Width() - 1;
    const int th = texture.Height() - 1;
    // The per-channel offset strength - t * g / 10 depends only on the texture byte.
    int offset[256];
    // The 256 offsets take the multiply and divide out of the pixel loop and give the same integer
    // results as PaperTextureAt's per-byte formula.
    for (int t = 0; t < 256; ++t) offset[t] = strength - t * g / 10;
    for (int y = 1; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        const uint8_t* trow = texture.Row(y % th);
        // tx tracks x modulo tw without a division. Starting at 1 % tw makes a texture 2 pixels
        // wide (tw = 1) start at 0 and stay there.
        int tx = 1 % tw;
        for (int x = 1; x < image.Width(); ++x) {
            uint8_t* p = row + 3 * x;
            const uint8_t* t = trow + 3 * tx;
            p[0] = static_cast<uint8_t>(Clamp255(p[0] + offset[t[0]]));
            p[1] = static_cast<uint8_t>(Clamp255(p[1] + offset[t[1]]));
            p[2] = static_cast<uint8_t>(Clamp255(p[2] + offset[t[2]]));
            if (++tx == tw) tx = 0;
        }
    }
}

void LoadPaintTextures(PaintTextures& tables, const Bitmap24& watercolour, const Bitmap24& impasto,
                       ProgressSink* sink) {
    // The whole table is cleared first, so cells beyond the picture's width or height stay 0.
    auto load = [&](std::vector<uint8_t>& table, const Bitmap24& picture) -> uint8_t {
        std::fill(table.begin(), table.end(), 0);
        const int w = std::min(picture.Width(), 1024);
        const int h = std::min(picture.Height(), 768);
        int64_t sum = 0;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = picture.Row(y);
            for (int x = 0; x < w; ++x) {
                const uint8_t red = row[3 * x + 2];
                // Column-major: column x starts at x * kRows, the layout WatercolourAt and
                // ImpastoAt read.
                table[static_cast<size_t>(x) * PaintTextures::kRows + y] = red;
                sum += red;
            }
            if (sink) sink->ProcessEvents();
        }
        // The divisor is fixed whatever the picture's size, so a 512 x 384 picture of all 255
        // gives 196608 * 255 / 786432 = 63.
        return static_cast<uint8_t>(sum / 786432);
    };
    tables.WatercolourMean = load(tables.Watercolour, watercolour);
    tables.ImpastoMean = load(tables.Impasto, impasto);
}

}  // namespace vm
