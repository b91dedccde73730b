#pragma once
// The ads stand-in. A rewarded video is a state the engine's UI draws as a full-screen overlay:
// a countdown of real seconds, then a close button. Closing before the countdown ends closes the
// video without a reward. Availability can be switched, so tests and the developer can play the
// "no video" path.
#include "platform/services/Ads.h"

#include <map>
#include <memory>
#include <string>

namespace mf {
struct LocalAdsSettings {
    float videoSeconds = 5.0f;
    bool available = true;
};

struct RewardedVideoState {
    bool showing = false;
    std::string placement;
    float secondsLeft = 0.0f;
    bool canClose = false;
    float seconds = 0.0f; // the whole video
};

class LocalAds final : public Ads {
  public:
    explicit LocalAds(LocalAdsSettings settings = {});

    void Init(const std::string& appKey) override;
    void ValidateIntegration() override;
    void SetAdaptersDebug(bool on) override;
    void SetPaused(bool paused) override;
    void LoadInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    bool ShowRewardedVideo(const std::string& placement = "") override;
    HandlerId AddRewardedVideoClosedHandler(ClosedHandler handler) override;
    void RemoveRewardedVideoClosedHandler(HandlerId id) override;

    bool IsInitialized() const { return initialized_; }
    bool IsInterstitialLoaded() const { return interstitialLoaded_; }
    void SetAvailable(bool available) { available_ = available; }

    // Counts the video down in real seconds; a paused application holds the countdown.
    void Update(float realDt);
    const RewardedVideoState& Video() const { return video_; }
    // The close button (or the back key): ends the video and raises the closed event, rewarded
    // only when the countdown had run out.
    void Close();

  private:
    LocalAdsSettings settings_;
    bool initialized_ = false;
    bool available_;
    bool paused_ = false;
    bool debug_ = false;
    bool interstitialLoaded_ = false;
    RewardedVideoState video_;
    HandlerId nextId_ = 1;
    // Shared so a handler that removes itself is not destroyed while it runs.
    std::map<HandlerId, std::shared_ptr<ClosedHandler>> handlers_;
};
} // namespace mf
