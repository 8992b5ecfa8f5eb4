/*
 * Builds the angle, cosine and sine tables once for every gradient pair, shared through a
 * function-local static that Get returns.
 */
#include "core/EdgeAngle.h"

#include <cmath>

namespace vm {

EdgeAngleTable::EdgeAngleTable() : angle_(kSide * kSide), cos_(kSide * kSide), sin_(kSide * kSide) {
    for (int gx = -kLimit; gx <= kLimit; ++gx) {
        for (int gy = -kLimit; gy <= kLimit; ++gy) {
            // A zero gx skips the division and takes 3.14159; gx = 1, gy = 1 gives atan(1) +
            // 1.5707, about 2.3561.
            const double a = gx != 0 ? std::atan(static_cast<double>(gy) / gx) + 1.5707 : 3.14159;
            const int i = Index(gx, gy);
            angle_[i] = a;
            cos_[i] = std::cos(a);
            sin_[i] = std::sin(a);
        }
    }
}

const EdgeAngleTable& EdgeAngleTable::Get() {
    static const EdgeAngleTable table;
    return table;
}

}  // namespace vm
