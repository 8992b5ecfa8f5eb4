#pragma once
// The program's linear congruential generator. Several effects set the seed
// and then rely on the exact sequence, so the arithmetic is fixed:
// seed := seed * 134775813 + 1 (mod 2^32); Draw(n) = (seed * n) div 2^32.
#include <cstdint>

namespace vm {

// Draw(n) on a state that has already been advanced.
constexpr int32_t DrawFromState(uint32_t state, int32_t n) {
    return n <= 0 ? 0
                  : static_cast<int32_t>(
                        (static_cast<uint64_t>(state) * static_cast<uint64_t>(n)) >> 32);
}

class Random {
  public:
    explicit Random(uint32_t seed = 0) : seed_(seed) {}

    void SetSeed(uint32_t seed) { seed_ = seed; }
    uint32_t Seed() const { return seed_; }

    // A value in 0..n-1; Draw(0) gives 0. The state advances on every call.
    int32_t Draw(int32_t n) {
        seed_ = seed_ * kMultiplier + 1u;
        return DrawFromState(seed_, n);
    }

    // A value in [0, 1): the state advanced once, scaled by 2^-32.
    double DrawFloat() {
        seed_ = seed_ * kMultiplier + 1u;
        return static_cast<double>(seed_) * (1.0 / 4294967296.0);
    }

    static constexpr uint32_t kEffectSeed = 1969;
    static constexpr uint32_t kMultiplier = 134775813u;

  private:
    uint32_t seed_;
};

// The generator's step applied n times at once, as the affine map s -> a s + c
// (mod 2^32). Loops that keep the state in a register use it to jump over draws
// or to compute several draws' states independently of each other.
struct LcgJump {
    uint32_t a = 1, c = 0;
    constexpr uint32_t operator()(uint32_t s) const { return a * s + c; }
    // This jump followed by other.
    constexpr LcgJump Then(const LcgJump& other) const {
        return {other.a * a, other.a * c + other.c};
    }
    static constexpr LcgJump Steps(int n) {
        LcgJump j;
        for (int i = 0; i < n; ++i) j = j.Then({Random::kMultiplier, 1u});
        return j;
    }
};

}  // namespace vm
