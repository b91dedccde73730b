#pragma once
// Game time (scaled by timeScale, advanced by the main loop) and real time (unscaled), plus the
// device clocks. A test or --now injects the clocks so that dates are reproducible.
#include "platform/DateTime.h"

#include <cstdint>
#include <memory>

namespace mf {
struct GameTime {
    double time = 0;             // game seconds since the scene began
    double realtime = 0;         // real seconds since the scene began
    float deltaTime = 0;         // game seconds of this frame
    float unscaledDeltaTime = 0; // real seconds of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f; // the physics step
    int64_t frameCount = 0;
};

// The device's idea of "now". The system clock reads the machine; a fixed clock starts at a
// given instant and moves only when the game's real time moves.
class DeviceClock {
  public:
    virtual ~DeviceClock() = default;
    virtual DateTime UtcNow() const = 0;
    virtual DateTime LocalNow() const = 0;
};

class SystemClock final : public DeviceClock {
  public:
    DateTime UtcNow() const override;
    DateTime LocalNow() const override;
};

class ManualClock final : public DeviceClock {
  public:
    explicit ManualClock(DateTime startUtc, double localOffsetSeconds = 0)
        : utc_(startUtc), offset_(localOffsetSeconds) {}
    DateTime UtcNow() const override { return utc_; }
    DateTime LocalNow() const override { return utc_.AddSeconds(offset_); }
    void Advance(double seconds) { utc_ = utc_.AddSeconds(seconds); }
    void Set(DateTime utc) { utc_ = utc; }

  private:
    DateTime utc_;
    double offset_;
};
} // namespace mf
