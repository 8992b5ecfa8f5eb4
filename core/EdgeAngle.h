#pragma once
// EdgeAngleTable: the angle of a stroke along an edge for every pair of
// gradients gx, gy in -255 .. 255: arctan(gy / gx) + 1.5707 for gx <> 0 and
// 3.14159 for gx = 0. The constants are the program's own (1.5707 is not pi / 2).
#include <vector>

namespace vm {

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
