#pragma once
// The program's linear congruential generator. Several effects set the seed
// and then rely on the exact sequence, so the arithmetic is fixed:
// seed := seed * 134775813 + 1 (mod 2^32); Draw(n) = (seed * n) div 2^32.
#include <cstdint>

namespace vm {

class Random {
  public:
    explicit Random(uint32_t seed = 0) : seed_(seed) {}

    void SetSeed(uint32_t seed) { seed_ = seed; }
    uint32_t Seed() const { return seed_; }

    // A value in 0..n-1; Draw(0) gives 0. The state advances on every call.
    int32_t Draw(int32_t n) {
        seed_ = seed_ * 134775813u + 1u;
        if (n <= 0) return 0;
        return static_cast<int32_t>((static_cast<uint64_t>(seed_) * static_cast<uint64_t>(n)) >>
                                    32);
    }

    // A value in [0, 1): the state advanced once, scaled by 2^-32.
    double DrawFloat() {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<double>(seed_) * (1.0 / 4294967296.0);
    }

    static constexpr uint32_t kEffectSeed = 1969;

  private:
    uint32_t seed_;
};

}  // namespace vm
