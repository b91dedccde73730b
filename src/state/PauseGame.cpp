#include "state/PauseGame.h"

#include "board/UnitController.h"
#include "board/UnitManager.h"
#include "board/UnitSpawner.h"
#include "defence/Spawner.h"
#include "defence/UnitsFieldCombat.h"
#include "defence/WaveManager.h"
#include "defence/ZombieScript.h"
#include "economy/BufferPrice.h"
#include "economy/TimeController.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "state/Coins.h"

#include <algorithm>

namespace mf {
void PauseGame::Awake() {
    Instance.Publish(this);
}

void PauseGame::Start() {
    AllZombies = &Spawner::Instance->ZombiesAlredyExist;
}

void PauseGame::Pause() {
    Pause(this);
}

void PauseGame::Continue() {
    Continue(this);
}

void PauseGame::Pause(const void* holder) {
    if (!HeldBy(holder)) holders_.push_back(holder);
    Freeze();
}

void PauseGame::Continue(const void* holder) {
    holders_.erase(std::remove(holders_.begin(), holders_.end(), holder), holders_.end());
    // Another hold remains: the game stays as it is.
    if (!holders_.empty()) return;
    Resume();
}

bool PauseGame::HeldBy(const void* holder) const {
    return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
}

void PauseGame::Freeze() {
    pause = true;
    BufferPrice::Instance->startEarning = false;
    // The spawner first: the list of zombies is its own.
    Spawner::Instance->SpawnerIsActive = false;
    for (const Ref<GameObject>& z : Zombies())
        if (auto* zombie = z ? z->GetComponent<ZombieScript>() : nullptr) {
            zombie->walk = false;
            if (auto* skeleton = z->GetComponent<Skeleton>()) skeleton->timeScale = 0.0f;
        }
}

void PauseGame::Resume() {
    pause = false;
    // A wave under way holds the board's earning and the spawner until it is won or lost; a
    // panel closed meanwhile must not start them early.
    // (Asked without requiring it: a panel going at the scene's end continues too.)
    if (const WaveManager* waves = WaveManager::Instance.get(); !waves || !waves->WaveIsRunning()) {
        Spawner::Instance->SpawnerIsActive = true;
        BufferPrice::Instance->StartEarning();
    }
    UnitSpawner::Instance->StartSpawning();
    UnitsFieldCombat::Instance->StartShootingAll();
    for (const Ref<GameObject>& z : Zombies())
        if (auto* zombie = z ? z->GetComponent<ZombieScript>() : nullptr) {
            zombie->walk = true;
            if (auto* skeleton = z->GetComponent<Skeleton>())
                skeleton->timeScale = zombie->timeScaleAnimation;
        }
}

std::vector<Ref<GameObject>>& PauseGame::Zombies() const {
    // Before this has started, a tutorial step may already pause: the spawner's list is the same.
    return AllZombies ? *AllZombies : Spawner::Instance->ZombiesAlredyExist;
}

void PauseGame::SpawnMaxLvlItem() {
    const auto& units = UnitManager::Instance->Units;
    const int i = UnitController::ReachLevel - 1;
    if (i >= 0 && i < int(units.size())) UnitSpawner::Instance->SpawnFreeItem(units[size_t(i)]);
}

void PauseGame::GetExtraMoney() {
    Coins::Instance->Increase(100000000.0f);
}

void PauseGame::Update() {
    if (scene().input.DevKeyDown(Key::Y)) SpawnMaxLvlItem();
}

void PauseGame::OnApplicationPause(bool paused) {
    if (!paused) {
        StartRoutine(TimeController::Instance->CheckTimeAndCompareDatesOfflineEarning());
        return;
    }
    // The leaving moment first, so the offline earnings of this absence are measured from it.
    StartRoutine(TimeController::Instance->GetTimeOfflineearningOnPause());
    SaveItemsOnPause.Invoke();
}
} // namespace mf
