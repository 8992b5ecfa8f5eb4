#pragma once
// Golden pictures shared by the test binaries: a picture drawn by a test must equal
// the committed PNG byte for byte. On a mismatch the actual picture and a difference
// picture (white where equal, darker the larger the difference) go to
// golden-mismatch/ in the test's working folder; VELLUMAIRE_UPDATE_GOLDEN=1 rewrites
// the pictures that changed or are new and names each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/Bitmap24.h"
#include "core/codecs/ImageCodecs.h"

namespace vm {

inline Bitmap24 Difference(const Bitmap24& a, const Bitmap24& b) {
    Bitmap24 diff(a.Width(), a.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (!b.Contains(x, y)) {
                diff.SetPixel(x, y, kBlack);
                continue;
            }
            const Rgb p = a.Pixel(x, y), q = b.Pixel(x, y);
            auto channel = [](int u, int v) {
                return static_cast<uint8_t>(std::max(0, 255 - 4 * std::abs(u - v)));
            };
            diff.SetPixel(x, y, Rgb{channel(p.r, q.r), channel(p.g, q.g), channel(p.b, q.b)});
        }
    return diff;
}

// How far two pictures are apart: the pixels that differ in any channel (every pixel
// outside the smaller one counts) and the largest difference of one channel.
struct Distance {
    long Pixels = 0;
    int Largest = 0;
};

inline Distance Measure(const Bitmap24& a, const Bitmap24& b) {
    Distance d;
    const int w = std::max(a.Width(), b.Width()), h = std::max(a.Height(), b.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!a.Contains(x, y) || !b.Contains(x, y)) {
                ++d.Pixels;
                continue;
            }
            const Rgb p = a.Pixel(x, y), q = b.Pixel(x, y);
            const int largest =
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (largest > 0) ++d.Pixels;
            d.Largest = std::max(d.Largest, largest);
        }
    return d;
}

inline std::string Describe(const Bitmap24& actual, const Bitmap24& expected) {
    const Distance d = Measure(actual, expected);
    std::string text = std::to_string(d.Pixels) + " pixels differ, the largest difference is " +
                       std::to_string(d.Largest);
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        text += "; sizes " + std::to_string(actual.Width()) + " x " +
                std::to_string(actual.Height()) + " against " + std::to_string(expected.Width()) +
                " x " + std::to_string(expected.Height());
    return text;
}

inline bool Updating() {
    const char* flag = std::getenv("VELLUMAIRE_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

// Compares `actual` with the PNG at expectedPath as described above.
inline void ExpectGoldenPicture(const std::filesystem::path& expectedPath, const std::string& name,
                                const Bitmap24& actual) {
    namespace fs = std::filesystem;
    const bool exists = fs::exists(expectedPath);
    const Bitmap24 expected = exists ? LoadImageFile(expectedPath.string()).Image : Bitmap24();
    if (exists && actual == expected) return;

    if (Updating()) {
        fs::create_directories(expectedPath.parent_path());
        SavePngFile(expectedPath.string(), actual);
        std::cout << "golden: " << name << (exists ? " changed" : " is new") << ", written to "
                  << expectedPath.string() << "\n";
        return;
    }
    const fs::path out = fs::current_path() / "golden-mismatch";
    fs::create_directories(out);
    SavePngFile((out / (name + ".actual.png")).string(), actual);
    if (exists) SavePngFile((out / (name + ".diff.png")).string(), Difference(actual, expected));
    ADD_FAILURE() << name << (exists ? " differs from " : " has no picture yet at ")
                  << expectedPath.string()
                  << (exists ? " (" + Describe(actual, expected) + ")" : std::string())
                  << "; the actual picture is in " << out.string()
                  << " (VELLUMAIRE_UPDATE_GOLDEN=1 accepts it)";
}

}  // namespace vm
