#pragma once
// Integer helpers shared by every pixel routine: truncating division, clamping,
// the three float-to-integer conversions and arithmetic that refuses to wrap.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Errors.h"

namespace vm {

// Clamps to the channel range 0..255.
constexpr int Clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

template <typename T>
constexpr T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Division truncating toward zero ("div"); a zero divisor raises OverflowError.
inline int32_t Div(int64_t a, int64_t b) {
    if (b == 0) throw OverflowError("Division by zero");
    const int64_t q = a / b;
    if (q > std::numeric_limits<int32_t>::max() || q < std::numeric_limits<int32_t>::min())
        throw OverflowError("Integer overflow");
    return static_cast<int32_t>(q);
}

// The remainder matching Div ("mod"): same sign as the dividend.
inline int32_t Mod(int64_t a, int64_t b) {
    if (b == 0) throw OverflowError("Division by zero");
    return static_cast<int32_t>(a % b);
}

inline int32_t CheckedInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        throw OverflowError("Integer overflow");
    return static_cast<int32_t>(v);
}

inline int32_t CheckedAdd(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) throw OverflowError("Integer overflow");
    return r;
}

inline int32_t CheckedSub(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) throw OverflowError("Integer overflow");
    return r;
}

inline int32_t CheckedMul(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw OverflowError("Integer overflow");
    return r;
}

namespace detail {
inline int64_t ToInt64Checked(double v) {
    // 2^63 is exactly representable; anything at or beyond it cannot convert.
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
        throw OverflowError("Invalid floating point operation");
    return static_cast<int64_t>(v);
}
}  // namespace detail

// Nearest integer, halves to the even neighbour (banker's rounding).
inline int64_t Round(double v) {
    const double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
    return detail::ToInt64Checked(r);
}

// Drops the fraction toward zero.
inline int64_t Trunc(double v) {
    return detail::ToInt64Checked(std::trunc(v));
}

// Toward minus infinity.
inline int64_t Floor(double v) {
    return detail::ToInt64Checked(std::floor(v));
}

// MulDiv rounding halves upward: (a * b + c div 2) div c in 64-bit arithmetic.
inline int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) throw OverflowError("Division by zero");
    const int64_t p = static_cast<int64_t>(a) * b;
    return CheckedInt32((p + c / 2) / c);
}

// Luminance and grey mean of an (R, G, B) pixel.
constexpr int Luminance(int r, int g, int b) {
    return (30 * r + 59 * g + 11 * b) / 100;
}
constexpr int GreyMean(int r, int g, int b) {
    return (r + g + b) / 3;
}

// Degrees to radians with the program's value of pi.
constexpr double kPi = 3.1415926535897932385;

}  // namespace vm
