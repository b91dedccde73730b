/*
 * Shows the content before dropping the cover, with no wait between the two, so they change
 * together; an unset object is skipped.
 */
#include "state/StartCover.h"

#include "platform/core/GameObject.h"

namespace mf {
void StartCover::Awake() {
    Instance.Publish(this);
}

void StartCover::Start() {
    StartRoutine(Reveal());
}

Routine StartCover::Reveal() {
    co_await Wait(0.5f);
    if (GameObject* content = turnSceneOn.get()) content->SetActive(true);
    if (GameObject* over = cover.get()) over->SetActive(false);
}
} // namespace mf
