#pragma once
// Says how two pictures differ, for the messages of byte-for-byte comparisons.
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/Bitmap24.h"

namespace vm::testing {

// "equal", a size mismatch, or the number of differing pixels, the largest channel
// difference and the first differing pixel.
inline std::string DescribeDifference(const Bitmap24& actual, const Bitmap24& expected) {
    std::ostringstream out;
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        out << "sizes differ: " << actual.Width() << "x" << actual.Height() << " against "
            << expected.Width() << "x" << expected.Height();
        return out.str();
    }
    long differing = 0;
    int largest = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) {
            const uint8_t* a = actual.Row(y) + 3 * static_cast<size_t>(x);
            const uint8_t* b = expected.Row(y) + 3 * static_cast<size_t>(x);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
            if (d == 0) continue;
            if (differing++ == 0) firstX = x, firstY = y;
            largest = std::max(largest, d);
        }
    if (differing == 0) return "equal";
    out << differing << " pixels differ, by up to " << largest << ", the first at (" << firstX
        << ", " << firstY << ")";
    return out.str();
}

}  // namespace vm::testing
