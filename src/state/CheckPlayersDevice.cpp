/*
 * Waits half a second after start, then switches on the object in turnSceneOn, skipping it when
 * the reference is empty.
 */
#include "state/CheckPlayersDevice.h"

#include "platform/core/GameObject.h"

namespace mf {
void CheckPlayersDevice::Awake() {
    Instance.Publish(this);
}

void CheckPlayersDevice::Start() {
    StartRoutine(Reveal());
}

Routine CheckPlayersDevice::Reveal() {
    co_await Wait(0.5f);
    if (GameObject* content = turnSceneOn.get()) content->SetActive(true);
    if (GameObject* over = cover.get()) over->SetActive(false);
}
} // namespace mf
