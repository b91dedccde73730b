#pragma once
// Freezes and resumes the battle and the economy while a panel holds the player, and runs the
// save broadcast when the application goes to the background.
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

    bool pause = false;
    // Every owner that saves at a pause adds its save here at start.
    Broadcast SaveItemsOnPause;
    bool ShowOfflineEarningPanel = false;

    void Pause();
    void Continue();
    void SpawnMaxLvlItem();
    void GetExtraMoney();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    std::vector<Ref<GameObject>>& Zombies() const;
};
} // namespace mf
