#pragma once
// The paper texture of the finishing options and the two painting textures.
#include <cstdint>
#include <vector>

#include "core/Bitmap24.h"

namespace vm {

class ProgressSink;

// Strength of the texture-strength list entries 0, 1, 2 (light, normal, strong).
int TextureStrengthForEntry(int entry);

// Applies the texture pixel for (x, y) to one image pixel (blue, green, red bytes).
// The texture picture is addressed modulo (width - 1, height - 1), so its last
// column and row are never used; it must be at least 2 x 2.
void PaperTextureAt(int strength, int x, int y, uint8_t* pixel, const Bitmap24& texture);

// The texture option over a whole image: rows 1..H-1, columns 1..W-1.
void ApplyPaperTexture(Bitmap24& image, const Bitmap24& texture, int strength);

// Tables filled from the watercolour and impasto pictures.
struct PaintTextures {
    static constexpr int kColumns = 1025;  // x = 0..1024
    static constexpr int kRows = 769;      // y = 0..768
    std::vector<uint8_t> Watercolour = std::vector<uint8_t>(kColumns * kRows, 0);
    std::vector<uint8_t> Impasto = std::vector<uint8_t>(kColumns * kRows, 0);
    uint8_t WatercolourMean = 0;
    uint8_t ImpastoMean = 0;

    uint8_t WatercolourAt(int x, int y) const { return Watercolour[x * kRows + y]; }
    uint8_t ImpastoAt(int x, int y) const { return Impasto[x * kRows + y]; }
};

// Fills the tables from the red channels of the two pictures, row by row, letting
// pending events run after every row when a sink is given. Pixels beyond
// 1024 x 768 are ignored; the means divide by the fixed 786,432.
void LoadPaintTextures(PaintTextures& tables, const Bitmap24& watercolour, const Bitmap24& impasto,
                       ProgressSink* sink = nullptr);

}  // namespace vm
