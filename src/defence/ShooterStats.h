#pragma once
// A shooter's stats, copied from its unit's catalog record when the unit enters a window.
namespace mf {
struct ShooterStats {
    float rateOfFire = 1.0f; // shots per second before the boost and the 0.7 step
    float damage = 0.0f;
};
} // namespace mf
