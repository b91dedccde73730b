#include "ads/RewardVideoSystem.h"

#include "ads/AdMediation.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"
#include "platform/storage/SaveStore.h"
#include "state/GameKernel.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"

#include <algorithm>

namespace mf {
void RewardVideoSystem::Awake() {
    Instance.Publish(this);
    if (Services::save) {
        SaveReader read("the ad removal");
        adsAreAvailable = read.Bool(SaveKeys::AdsAreAvailable, adsAreAvailable);
        // Read at set-up, before any network time: a removal bought now ends at most its seven
        // days after the device's now, and a network time a day ahead of the device at most.
        adRemovalExpiry = read.Moment(SaveKeys::AdRemovalExpiry, adRemovalExpiry, DateTime::MinValue(),
                                      scene().clock().UtcNow().AddSeconds(AdRemovalSeconds + 86400.0));
    }
}

void RewardVideoSystem::Start() {
    CheckAdsStatus();
}

void RewardVideoSystem::CheckAdsStatus() {
    // The end of the removal is a UTC instant (a network time plus seven days), so it is compared
    // with the device's UTC time: against the local time it would end early or late by the
    // time-zone offset.
    const bool expired = adRemovalExpiry < scene().clock().UtcNow();
    if (!expired) return;
    if (adRemovalExpiry == DateTime::MinValue())
        LogInfo("Ads are shown: no ad removal was bought");
    else
        LogInfo("The ad removal ended at {}: ads are shown again", adRemovalExpiry.ToIso8601());
    adsAreAvailable = true;
    GameKernel::Instance->session.membershipEarningFactor = 1.0f;
}

void RewardVideoSystem::Update() {
    if (!GameKernel::Guiding().OpeningIsFinished() || !adsAreAvailable || videoIsReady) return;
    // Game time only: a panel's pause does not hold it, being away does.
    timer += scene().time.deltaTime;
    if (timer >= float(waitTime)) {
        videoIsReady = true;
        timer = 0.0f;
    }
}

float RewardVideoSystem::SecondsToAdBreak() const {
    return videoIsReady ? 0.0f : std::max(0.0f, float(waitTime) - timer);
}

void RewardVideoSystem::StartVideo() {
    // One break at a time: two panels closing together show one video.
    if (!videoIsReady || closedHandler_) return;
    StartRoutine(AdBreak());
}

Routine RewardVideoSystem::AdBreak() {
    closedHandler_ = Services::ads->AddRewardedVideoClosedHandler([this](bool) { VideoIsFinished(); });
    co_await NextFrame();
    if (!AdMediation::Instance->PlayVideo(Ads::AdBreakPlacement)) {
        // No video to show: the break stays due for the next trigger, and no handler is left to
        // be run by some other feature's video.
        Services::ads->RemoveRewardedVideoClosedHandler(closedHandler_);
        closedHandler_ = 0;
    }
}

void RewardVideoSystem::VideoIsFinished() {
    videoIsReady = false;
    if (closedHandler_) Services::ads->RemoveRewardedVideoClosedHandler(closedHandler_);
    closedHandler_ = 0;
}

void RewardVideoSystem::RemoveAds() {
    StartRoutine(RemoveAdsCorutine());
}

Routine RewardVideoSystem::RemoveAdsCorutine() {
    adsAreAvailable = false;
    const DateTime deviceNow = scene().clock().UtcNow();
    // Saved at once from the device's time, so a game that ends before the network answers still
    // keeps the week it was sold; the network's moment replaces it when it comes.
    adRemovalExpiry = deviceNow.AddSeconds(AdRemovalSeconds);
    Save();
    DateTime start = deviceNow;
    if (networkNow) co_await networkNow(deviceNow, start);
    adRemovalExpiry = start.AddSeconds(AdRemovalSeconds);
    Save();
}

bool RewardVideoSystem::RestoreAdRemoval(DateTime end) {
    if (!(scene().clock().UtcNow() < end)) return false;
    // A removal still running keeps its own end if that is later.
    if (adRemovalExpiry < end) adRemovalExpiry = end;
    adsAreAvailable = false;
    Save();
    return true;
}

void RewardVideoSystem::Save() {
    // Not gated: the removal was paid for.
    if (SaveStore* store = Services::save) {
        store->SaveBool(SaveKeys::AdsAreAvailable, adsAreAvailable);
        store->SaveDateTime(SaveKeys::AdRemovalExpiry, adRemovalExpiry);
    }
}

void RewardVideoSystem::OnDisable() {
    if (closedHandler_) Services::ads->RemoveRewardedVideoClosedHandler(closedHandler_);
    closedHandler_ = 0;
    Save();
}
} // namespace mf
