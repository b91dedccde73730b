#pragma once
// The engine's seeded random generator: the same seed and the same input give the same run.
#include <cstdint>
#include <random>

namespace mf {
class Random {
  public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // [minInclusive, maxExclusive), like the engine's integer range; returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max] for floats.
    float Range(float min, float max);
    // [0, 1]
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937_64 engine_;
};
} // namespace mf
