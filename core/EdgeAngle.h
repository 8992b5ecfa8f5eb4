#pragma once
// EdgeAngleTable: the angle of a stroke along an edge for every pair of
// gradients gx, gy in -255 .. 255: arctan(gy / gx) + 1.5707 for gx <> 0 and
// 3.14159 for gx = 0. The constants are the program's own (1.5707 is not pi / 2).
#include <vector>

#include "core/IntMath.h"

namespace vm {

// The gradients the stroke drawers measure on three rows of luminance at column x
// (1 <= x <= width - 2), each divided by 4 (toward zero) and limited to -255 .. 255.
struct EdgeGradient {
    int Gx = 0, Gy = 0;
};
inline EdgeGradient LuminanceGradient(const int* top, const int* mid, const int* bot, int x) {
    const int gx =
        ((top[x - 1] + 2 * mid[x - 1] + bot[x - 1]) - (top[x + 1] + 2 * mid[x + 1] + bot[x + 1])) /
        4;
    const int gy =
        ((top[x - 1] + 2 * top[x] + top[x + 1]) - (bot[x - 1] + 2 * bot[x] + bot[x + 1])) / 4;
    return {Clamp(gx, -255, 255), Clamp(gy, -255, 255)};
}

class EdgeAngleTable {
  public:
    static constexpr int kLimit = 255;
    static constexpr int kSide = 2 * kLimit + 1;  // 511

    // The table, built on first use and never changed afterwards.
    static const EdgeAngleTable& Get();

    // gx and gy must lie in -255 .. 255.
    double Angle(int gx, int gy) const { return angle_[Index(gx, gy)]; }
    // cos and sin of Angle(gx, gy), computed once with the same functions the
    // stroke drawer would call, so a stroke gives the same pixels either way.
    double Cos(int gx, int gy) const { return cos_[Index(gx, gy)]; }
    double Sin(int gx, int gy) const { return sin_[Index(gx, gy)]; }

  private:
    EdgeAngleTable();
    static int Index(int gx, int gy) { return (gx + kLimit) * kSide + (gy + kLimit); }

    std::vector<double> angle_, cos_, sin_;
};

}  // namespace vm
