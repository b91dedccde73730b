#include "state/PauseGame.h"

#include "board/UnitController.h"
#include "board/UnitManager.h"
#include "board/UnitSpawner.h"
#include "economy/BufferPrice.h"
#include "platform/core/Scene.h"
#include "scene/StandIns.h"
#include "state/Coins.h"

namespace mf {
void PauseGame::Awake() {
    Instance = this;
}

void PauseGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PauseGame::Pause() {
    pause = true;
    if (BufferPrice::Instance) BufferPrice::Instance->startEarning = false;
    StandIns::StopZombiesAndSpawner();
}

void PauseGame::Continue() {
    pause = false;
    StandIns::ResumeZombiesAndSpawner();
    if (BufferPrice::Instance) BufferPrice::Instance->StartEarning();
    if (UnitSpawner::Instance) UnitSpawner::Instance->StartSpawning();
    StandIns::RestartShooting();
}

void PauseGame::SpawnMaxLvlItem() {
    UnitManager* catalog = UnitManager::Instance;
    const int i = UnitController::ReachLevel - 1;
    if (UnitSpawner::Instance && catalog && i >= 0 && i < int(catalog->Units.size()))
        UnitSpawner::Instance->SpawnFreeItem(catalog->Units[size_t(i)]);
}

void PauseGame::GetExtraMoney() {
    if (Coins::Instance) Coins::Instance->Increase(100000000.0f);
}

void PauseGame::Update() {
    if (scene().input.DevKeyDown(Key::Y)) SpawnMaxLvlItem();
}

void PauseGame::OnApplicationPause(bool paused) {
    if (!paused) {
        StandIns::StartOfflineEarningsCheck();
        return;
    }
    // The leaving moment first, so the offline earnings of this absence are measured from it.
    StandIns::SaveLastTime(scene().clock().UtcNow().ToIso8601());
    for (auto& save : SaveItemsOnPause)
        if (save) save();
}
} // namespace mf
