#include "economy/TimeController.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/core/Scene.h"
#include "platform/storage/SaveStore.h"
#include "state/SceneController.h"
#include "state/Statics.h"

namespace mf {
void TimeController::Awake() {
    Instance.Publish(this);
}

void TimeController::Start() {
    LastTime = Services::save->LoadString(Statics::LastTime).ValueOr(LastTime);
}

void TimeController::SaveLastTime() {
    // The network clock is not in yet: the device clock is what a failed fetch falls back to.
    LastTime = scene().clock().UtcNow().ToIso8601();
    Services::save->SaveString(Statics::LastTime, LastTime);
}

Routine TimeController::GetTimeOfflineearningOnPause() {
    // Written before the first wait, so it lands in the same save as the pause broadcast.
    SaveLastTime();
    co_return;
}

Routine TimeController::GetTimeeOfflineEarning() {
    SaveLastTime();
    co_await NextFrame();
    SceneController::Instance->appQuitting = true;
}

Routine TimeController::CheckTimeAndCompareDatesOfflineEarning() {
    LastTime = Services::save->LoadString(Statics::LastTime).ValueOr(LastTime);
    // A first start has no leaving moment: nothing is paid. The payout itself comes with the
    // offline-earnings panel.
    if (!LastTime.empty()) LogInfo("back after leaving at {}", LastTime);
    co_return;
}
} // namespace mf
