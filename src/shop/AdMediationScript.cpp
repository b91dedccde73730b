#include "shop/AdMediationScript.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "state/OpenPanels.h"

namespace mf {
void AdMediationScript::Start() {
    appKey = appKey_Android;
    if (Ads* ads = Services::ads) {
        ads->Init(appKey);
        ads->ValidateIntegration();
        ads->SetAdaptersDebug(true);
        closed_ = ads->AddRewardedVideoClosedHandler([self = Ref<AdMediationScript>(this)](bool) {
            if (self) OpenPanels::Close(self->gameObject());
        });
    }
    LogInfo("Ads: mediation started");
    Instance.Publish(this);
    LoadInterstitial();
}

void AdMediationScript::LoadInterstitial() {
    if (Ads* ads = Services::ads) ads->LoadInterstitial();
}

bool AdMediationScript::PlayVideo() {
    if (Analytics* analytics = Services::analytics) {
        if (!analytics->IsInitialized()) analytics->Initialize([] {}, [](bool) {});
        analytics->LogEvent("fb_mobile_content_view");
    }
    Ads* ads = Services::ads;
    if (!ads || !ads->IsRewardedVideoAvailable()) {
        LogInfo("Nema dostupnog videa (no rewarded video available)");
        return false;
    }
    if (!ads->ShowRewardedVideo()) return false;
    // The video stands over every panel until it closes, and the back key does nothing to what
    // lies under it: a panel closed under its video would lose the video's reward.
    OpenPanels::Open(gameObject(), "RewardedVideo", nullptr);
    return true;
}

void AdMediationScript::OnDestroy() {
    if (closed_ && Services::ads) Services::ads->RemoveRewardedVideoClosedHandler(closed_);
    closed_ = 0;
}

void AdMediationScript::OnApplicationPause(bool paused) {
    LogInfo("Ads: application paused {}", paused ? "True" : "False");
    if (Ads* ads = Services::ads) ads->SetPaused(paused);
}
} // namespace mf
