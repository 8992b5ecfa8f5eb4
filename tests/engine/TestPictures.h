#pragma once
// Small pictures for the engine tests: each one distinct, so a restored state
// shows which picture came back.
#include <cstdint>

#include "core/Bitmap24.h"

namespace vm::testing {

inline Bitmap24 Picture(int width, int height, uint32_t seed) {
    Bitmap24 image(width, height);
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            s = s * 1103515245u + 12345u;
            image.SetPixel(x, y,
                           Rgb{static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16),
                               static_cast<uint8_t>(s >> 8)});
        }
    return image;
}

}  // namespace vm::testing
