#pragma once
// Freezes and resumes the battle and the economy while something holds the player (a panel, the
// pause menu, a video over the game), and runs the save broadcast when the application goes to
// the background. Each holder holds the game by its own token and lets go of its own only: the
// game goes on when the last holder has let go, so a video closing over a panel that holds the
// game does not start the game under that panel.
#include "platform/core/Broadcast.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <vector>

namespace mf {
class PauseGame : public Component {
  public:
    static inline Published<PauseGame> Instance{"PauseGame"};

    // At start, the zombie spawner's list of live zombies (the same list, not a copy).
    std::vector<Ref<GameObject>>* AllZombies = nullptr;

    // True while the game is held (the tutorial's steps also set it themselves).
    bool pause = false;
    // Every owner that saves at a pause adds its save here at start.
    Broadcast SaveItemsOnPause;
    bool ShowOfflineEarningPanel = false;

    // The tutorial's steps share one hold: they pause and continue without naming a holder.
    void Pause();
    void Continue();
    // A hold of the holder's own; holding twice is one hold. Letting go of a hold the holder does
    // not have changes nothing while another holds, and continues the game when none does.
    void Pause(const void* holder);
    void Continue(const void* holder);
    bool HeldBy(const void* holder) const;
    void SpawnMaxLvlItem();
    void GetExtraMoney();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    std::vector<Ref<GameObject>>& Zombies() const;
    void Freeze();
    void Resume();
    std::vector<const void*> holders_;
};
} // namespace mf
