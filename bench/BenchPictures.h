#pragma once
// Pictures the benchmarks share: a deterministic photograph-like 4000 x 3000 test scene.
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
// 4000 x 3000: the painters behave differently on real photographs. Setting
// VELLUMAIRE_BENCH_CROP to "W x H" (written "1000x750") keeps only the centre
// W x H of it, for instruction counts under callgrind. Made once.
inline const Bitmap24& SceneOrPhoto() {
    static const Bitmap24 scene = [] {
        const char* photo = std::getenv("VELLUMAIRE_BENCH_PHOTO");
        Bitmap24 full;
        if (!photo || !*photo) {
            full = MakeScene();
        } else {
            full = Bitmap24(4000, 3000);
            StretchBilinear(LoadImageFile(photo).Image, full);
        }
        const char* crop = std::getenv("VELLUMAIRE_BENCH_CROP");
        int w = 0, h = 0;
        if (!crop || std::sscanf(crop, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 ||
            w > full.Width() || h > full.Height())
            return full;
        Bitmap24 part(w, h);
        const int left = (full.Width() - w) / 2, top = (full.Height() - h) / 2;
        for (int y = 0; y < h; ++y)
            std::memcpy(part.Row(y), full.Row(top + y) + 3 * static_cast<size_t>(left),
                        3 * static_cast<size_t>(w));
        return part;
    }();
    return scene;
}

}  // namespace vm::bench
