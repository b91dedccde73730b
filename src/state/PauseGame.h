#pragma once
// Freezes and resumes the battle and the economy while a panel holds the player, and runs the
// save broadcast when the application goes to the background.
#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace mf {
class PauseGame : public Component {
  public:
    static inline PauseGame* Instance = nullptr;

    bool pause = false;
    // Every owner that saves at a pause adds its save here at start.
    std::vector<std::function<void()>> SaveItemsOnPause;
    bool ShowOfflineEarningPanel = false;

    void Pause();
    void Continue();
    void SpawnMaxLvlItem();
    void GetExtraMoney();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};
} // namespace mf
