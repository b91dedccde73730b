#pragma once
// The one door to the ad service: starts it with the build's application key, passes on the
// application's pause state, and shows a rewarded video when a feature asks. The reward itself is
// given by each feature's own handler of the rewarded-video-closed event, and only for a video
// watched to its end. While a video covers the game the game holds still, as a phone's game does
// under an ad; a rewarded video closed before its end says that it gave nothing.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/services/Ads.h"

#include <string>

namespace mf {
class GameObject;

class AdMediation : public Component {
  public:
    static inline Published<AdMediation> Instance{"AdMediation"};
    // Settings of the build (data/services.json), set by the shop's scene builder.
    std::string appKeyIos;
    std::string appKeyAndroid;
    // The key the service is started with.
    std::string appKey;

    // Said for a while after a rewarded video closed before its end (none: nothing is shown).
    Ref<GameObject> noRewardNotice;
    float noticeSeconds = 2.0f;

    // Logs the view and shows a rewarded video if one is available. True when one is showing now
    // (its closed event will follow); false when none was available. The ad breaks show theirs
    // under Ads::AdBreakPlacement, with no reward.
    bool PlayVideo(const std::string& placement = "");
    void LoadInterstitial();

    void Start() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

  private:
    void VideoClosed(bool rewarded);
    Routine SayNoReward();
    Ads::HandlerId closedHandler_ = 0;
    bool showing_ = false;
    bool adBreak_ = false;
    int notices_ = 0;
};
} // namespace mf
