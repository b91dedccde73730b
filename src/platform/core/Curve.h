#pragma once
// A curve from float to float through a few keys, straight between neighbours and flat beyond
// the first and the last: the editor's tuning knobs (how long the spawner waits for a given
// buffer, how much a crowded street slows it).
//
//   Curve wait({{0, 8}, {10, 4}, {40, 2}});
//   wait.Evaluate(5);   // 6
//   wait.Evaluate(100); // 2
#include <vector>

namespace mf {
struct CurveKey {
    float time = 0;
    float value = 0;
};

class Curve {
  public:
    Curve() = default;
    // Keys in any order; they are sorted by time (keys on the same time keep their order).
    explicit Curve(std::vector<CurveKey> keys);

    // 0 for a curve without keys; a NaN time reads as the first key.
    float Evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<CurveKey> keys_;
};
} // namespace mf
