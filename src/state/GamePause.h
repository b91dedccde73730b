#pragma once
// Freezes and resumes the battle and the economy while something holds the player (a panel, the
// pause menu, a video over the game), and asks the save beat to save when the application goes
// to the background. Each holder holds the game by its own token and lets go of its own only:
// the game goes on when the last holder has let go, so a video closing over a panel that holds
// the game does not start the game under that panel.
//
// The freezing itself is each feature's: a hold raises the kernel's `gamePaused` (at every hold,
// so whatever started meanwhile stops too) and the last release `gameResumed`; the earning, the
// zombie spawner and its zombies, the unit spawner and the house's shooters listen.
#include "platform/core/Component.h"
#include "platform/core/Published.h"

#include <vector>

namespace mf {
class GamePause : public Component {
  public:
    static inline Published<GamePause> Instance{"GamePause"};

    // True while the game is held (the tutorial's steps also set it themselves).
    bool pause = false;

    // The tutorial's steps share one hold: they pause and continue without naming a holder.
    void Pause();
    void Continue();
    // A hold of the holder's own; holding twice is one hold. Letting go of a hold the holder does
    // not have changes nothing while another holds, and continues the game when none does.
    void Pause(const void* holder);
    void Continue(const void* holder);
    bool HeldBy(const void* holder) const;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

  private:
    void Freeze();
    void Resume();
    std::vector<const void*> holders_;
};
} // namespace mf
