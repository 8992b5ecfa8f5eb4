#pragma once
// Pictures the benchmarks share: a deterministic photograph-like 4000 x 3000 test scene.
#include <cstdlib>

#include "core/Bitmap24.h"
#include "core/Resample.h"
#include "core/codecs/ImageCodecs.h"

namespace vm::bench {

// Smooth gradients with edges and noise, so that filters and effects do real work.
inline Bitmap24 MakeScene(int w = 4000, int h = 3000) {
    Bitmap24 img(w, h);
    uint32_t s = 12345;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = img.Row(y);
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            const int noise = static_cast<int>(s >> 28);
            const bool block = ((x / 200) + (y / 150)) % 3 == 0;
            row[3 * x] = static_cast<uint8_t>((x * 255 / w + noise) & 255);
            row[3 * x + 1] = static_cast<uint8_t>(block ? 40 + noise : (y * 255 / h));
            row[3 * x + 2] = static_cast<uint8_t>(((x + y) % 256 + noise) & 255);
        }
    }
    return img;
}

// The scene, or the photograph named by VELLUMAIRE_BENCH_PHOTO stretched to
// 4000 x 3000: the painters behave differently on real photographs. Made once.
inline const Bitmap24& SceneOrPhoto() {
    static const Bitmap24 scene = [] {
        const char* photo = std::getenv("VELLUMAIRE_BENCH_PHOTO");
        if (!photo || !*photo) return MakeScene();
        Bitmap24 stretched(4000, 3000);
        StretchBilinear(LoadImageFile(photo).Image, stretched);
        return stretched;
    }();
    return scene;
}

}  // namespace vm::bench
