#include "ads/AdMediation.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "state/GamePause.h"
#include "state/OpenPanels.h"
#include "state/SaveKeys.h"

namespace mf {
void AdMediation::Start() {
    appKey = appKeyAndroid;
    Ads* ads = Services::ads;
    ads->Init(appKey);
    ads->ValidateIntegration();
    ads->SetAdaptersDebug(true);
    // Added before any feature's handler: the game is let go before a reward is paid.
    closedHandler_ = ads->AddRewardedVideoClosedHandler([this](bool rewarded) { VideoClosed(rewarded); });
    LogInfo("Ads: mediation started");
    Instance.Publish(this);
    LoadInterstitial();
}

void AdMediation::OnDisable() {
    if (closedHandler_) Services::ads->RemoveRewardedVideoClosedHandler(closedHandler_);
    closedHandler_ = 0;
}

void AdMediation::LoadInterstitial() {
    Services::ads->LoadInterstitial();
}

bool AdMediation::PlayVideo(const std::string& placement) {
    Analytics* analytics = Services::analytics;
    if (!analytics->IsInitialized()) analytics->Initialize([] {}, [](bool) {});
    analytics->LogEvent(SaveKeys::ContentViewEvent);
    Ads* ads = Services::ads;
    if (!ads->IsRewardedVideoAvailable()) {
        LogInfo("Ads: no rewarded video available for '{}'", placement);
        return false;
    }
    if (!ads->ShowRewardedVideo(placement)) return false;
    // The video covers the game: nothing walks, earns or attacks under it. It also stands over
    // every panel until it closes, and the back key does nothing to what lies under it: a panel
    // closed under its video would lose the video's reward.
    OpenPanels::Open(gameObject(), "RewardedVideo", nullptr);
    showing_ = true;
    adBreak_ = placement == Ads::AdBreakPlacement;
    GamePause::Instance->Pause(this);
    return true;
}

void AdMediation::VideoClosed(bool rewarded) {
    OpenPanels::Close(gameObject());
    if (!showing_) return;
    showing_ = false;
    if (GamePause::Instance) GamePause::Instance->Continue(this);
    if (!rewarded && !adBreak_) {
        LogInfo("Ads: the video was closed before its end; no reward");
        StartRoutine(SayNoReward());
    }
}

Routine AdMediation::SayNoReward() {
    Ref<GameObject> notice = noRewardNotice;
    if (!notice) co_return;
    const int mine = ++notices_;
    notice->SetActive(true);
    co_await Wait(noticeSeconds);
    // A later early close says it again for the whole while.
    if (notice && mine == notices_) notice->SetActive(false);
}

void AdMediation::OnApplicationPause(bool paused) {
    LogInfo("Ads: the game {}", paused ? "is paused" : "resumes");
    Services::ads->SetPaused(paused);
}
} // namespace mf
