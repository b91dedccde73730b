#pragma once
// The offline earnings' clock while the main menu is up. The menu is part of playing: its seconds
// move the still-running moment on (see TimeController.h), so the game does not pay them as time
// away, while the time the menu spends in the background stays away and is paid by the game at
// its next return. Its quit leaves as the game's does: the leaving moment from the network clock,
// then the calls back (the offline earnings' cap, a week away, the wheel's day while it runs).
#include "platform/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <optional>

namespace mf {
class MenuClock : public Component {
  public:
    static inline Published<MenuClock> Instance{"MenuClock"};

    // The game's own settings (data/economy.json's TimeController).
    uint64_t maxOfflineEarningPerSecond = 7200;
    float stillRunningBeatSeconds = 10.0f;

    // The moment the game runs at now by the offline earnings' clock; none before any was kept.
    std::optional<DateTime> StillRunning() const;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDisable() override;
    void OnApplicationQuit() override;

  private:
    void Save(double aheadSeconds) const;
    Routine Beat();
    // The quit asked from outside (time up, a quit signal, the window closed) or the back key.
    Routine Leave();

    std::optional<DateTime> base_;
    double baseRealtime_ = 0;
    // The network's moment read by the leaving, and when: the wheel's call back is timed by it.
    std::optional<DateTime> network_;
    double networkRealtime_ = 0;
    bool leaving_ = false;
};
} // namespace mf
