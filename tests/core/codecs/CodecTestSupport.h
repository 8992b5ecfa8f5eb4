#pragma once
// Comparisons the codec tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Bitmap24.h"

namespace vm::fixtures {

// The largest difference of any channel, and the mean absolute difference.
struct Difference {
    int max = 0;
    double mean = 0;
};

inline Difference Compare(const Bitmap24& a, const Bitmap24& b) {
    Difference d;
    if (a.Width() != b.Width() || a.Height() != b.Height()) return {256, 256};
    long total = 0;
    for (size_t i = 0; i < a.ByteCount(); ++i) {
        const int e = std::abs(a.Data()[i] - b.Data()[i]);
        d.max = std::max(d.max, e);
        total += e;
    }
    d.mean = a.ByteCount() ? static_cast<double>(total) / static_cast<double>(a.ByteCount()) : 0;
    return d;
}

// Runs f and returns the FileError's message; fails the test when f does not throw one.
template <typename F>
std::string FileErrorOf(F f) {
    try {
        f();
    } catch (const FileError& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "expected FileError, got: " << e.what();
        return {};
    }
    ADD_FAILURE() << "expected FileError, nothing was thrown";
    return {};
}

}  // namespace vm::fixtures
