/*
 * Starts the ad service, then publishes the instance and asks for the first interstitial. Each
 * call checks that the service exists, so the game also runs without one.
 */
#include "shop/AdMediationScript.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"

namespace mf {
void AdMediationScript::Start() {
    appKey = appKey_Android;
    if (Ads* ads = Services::ads) {
        ads->Init(appKey);
        ads->ValidateIntegration();
        ads->SetAdaptersDebug(true);
    }
    LogInfo("Ads: mediation started");
    Instance.Publish(this);
    LoadInterstitial();
}

void AdMediationScript::LoadInterstitial() {
    if (Ads* ads = Services::ads) ads->LoadInterstitial();
}

// The view is logged before availability is known, so the event counts requests, including those
// that end with no video. Analytics is initialized here if nothing has done it yet.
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
    return ads->ShowRewardedVideo();
}

void AdMediationScript::OnApplicationPause(bool paused) {
    LogInfo("Ads: application paused {}", paused ? "True" : "False");
    if (Ads* ads = Services::ads) ads->SetPaused(paused);
}
} // namespace mf
