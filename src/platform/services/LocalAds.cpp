/*
 * Runs a simulated rewarded video as a small state machine: showing it fills the video state,
 * regular updates count it down, and closing it clears the state and tells the registered handlers
 * whether the countdown had finished. Nothing can be shown until initialisation has accepted a
 * key, and one video must close before the next can start.
 */
#include "platform/services/LocalAds.h"

#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace mf {
namespace {
bool LooksLikeAppKey(const std::string& key) {
    return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}
} // namespace

LocalAds::LocalAds(LocalAdsSettings settings) : settings_(settings), available_(settings.available) {
    // The negated test also catches NaN, which a plain "less than zero" would let through.
    if (!(settings_.videoSeconds >= 0.0f)) settings_.videoSeconds = 0.0f;
}

void LocalAds::Init(const std::string& appKey) {
    if (!LooksLikeAppKey(appKey)) {
        // The key is not echoed: it is the build's, not the log's.
        LogWarning("Ads: the application key is not 8 hexadecimal characters; ads stay off");
        return;
    }
    initialized_ = true;
    LogInfo("Ads: started");
}

void LocalAds::ValidateIntegration() {
    LogInfo("Ads: integration {}", initialized_ ? "valid (local stand-in)" : "not started");
}

void LocalAds::SetAdaptersDebug(bool on) {
    debug_ = on;
}

void LocalAds::SetPaused(bool paused) {
    paused_ = paused;
    if (debug_) LogInfo("Ads service: the game {}", paused ? "is paused" : "resumes");
}

void LocalAds::LoadInterstitial() {
    interstitialLoaded_ = initialized_;
    if (debug_) LogInfo("Ads: interstitial {}", interstitialLoaded_ ? "loaded" : "not loaded (not started)");
}

bool LocalAds::IsRewardedVideoAvailable() const {
    return initialized_ && available_ && !video_.showing;
}

bool LocalAds::ShowRewardedVideo(const std::string& placement) {
    if (!IsRewardedVideoAvailable()) {
        LogWarning("Ads: no rewarded video available");
        return false;
    }
    // With 5 seconds the close flag starts false; with 0 it starts true, as Update would never set
    // it.
    video_ = RewardedVideoState{true, placement, settings_.videoSeconds, settings_.videoSeconds <= 0.0f,
                                settings_.videoSeconds};
    return true;
}

void LocalAds::Update(float realDt) {
    if (!video_.showing || paused_ || video_.canClose || !(realDt > 0.0f)) return;
    // A long frame cannot go below zero: 0.3 left minus 0.5 gives 0, which allows closing.
    video_.secondsLeft = std::max(0.0f, video_.secondsLeft - realDt);
    video_.canClose = video_.secondsLeft <= 0.0f;
}

void LocalAds::Close() {
    if (!video_.showing) return;
    // Read before the reset below, which clears it. Resetting before the handlers run lets one of
    // them show another video without losing its state.
    const bool rewarded = video_.canClose;
    video_ = RewardedVideoState{};
    // The handlers of this moment; each is looked up again before it runs, so one removed by an
    // earlier handler is skipped (its owner may be gone by then).
    std::vector<HandlerId> ids;
    ids.reserve(handlers_.size());
    // Ids only grow and the map sorts by them, so this is the order of adding.
    for (const auto& entry : handlers_)
        ids.push_back(entry.first);
    for (HandlerId id : ids) {
        const auto it = handlers_.find(id);
        if (it == handlers_.end()) continue;
        const std::shared_ptr<ClosedHandler> handler = it->second;
        (*handler)(rewarded);
    }
}

Ads::HandlerId LocalAds::AddRewardedVideoClosedHandler(ClosedHandler handler) {
    const HandlerId id = nextId_++;
    // An empty handler still gets an id but is not stored, since calling it would throw.
    if (handler) handlers_.emplace(id, std::make_shared<ClosedHandler>(std::move(handler)));
    return id;
}

void LocalAds::RemoveRewardedVideoClosedHandler(HandlerId id) {
    handlers_.erase(id);
}
} // namespace mf
