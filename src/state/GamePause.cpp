#include "state/GamePause.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "state/GameKernel.h"
#include "state/SaveBeat.h"

#include <algorithm>

namespace mf {
void GamePause::Awake() {
    Instance.Publish(this);
}

void GamePause::Pause() {
    Pause(this);
}

void GamePause::Continue() {
    Continue(this);
}

void GamePause::Pause(const void* holder) {
    if (!HeldBy(holder)) holders_.push_back(holder);
    Freeze();
}

void GamePause::Continue(const void* holder) {
    holders_.erase(std::remove(holders_.begin(), holders_.end(), holder), holders_.end());
    // Another hold remains: the game stays as it is.
    if (!holders_.empty()) return;
    Resume();
}

bool GamePause::HeldBy(const void* holder) const {
    return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
}

void GamePause::Freeze() {
    pause = true;
    // A panel going at the scene's end may pause or continue after the kernel has gone.
    if (GameKernel* kernel = GameKernel::Instance.get()) kernel->events.gamePaused.Invoke();
}

void GamePause::Resume() {
    pause = false;
    if (GameKernel* kernel = GameKernel::Instance.get()) kernel->events.gameResumed.Invoke();
}

void GamePause::OnApplicationPause(bool paused) {
    GameKernel* kernel = GameKernel::Instance.get();
    if (!paused) {
        if (kernel) kernel->events.applicationReturned.Invoke();
        return;
    }
    // The leaving moment first, so the offline earnings of this absence are measured from it.
    if (kernel) kernel->events.applicationLeft.Invoke();
    if (SaveBeat* beat = SaveBeat::Instance.get()) beat->SaveEverything();
}
} // namespace mf
