#pragma once
// The one door to the ad service: starts it with the build's application key, passes on the
// application's pause state, and shows a rewarded video when a feature asks. The reward itself is
// given by each feature's own handler of the rewarded-video-closed event.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/services/Ads.h"

#include <string>

namespace mf {
class AdMediationScript : public Component {
  public:
    static inline Published<AdMediationScript> Instance{"AdMediationScript"};
    // Settings of the build (data/services.json), set by the shop's scene builder.
    static inline std::string appKey_iOS;
    static inline std::string appKey_Android;
    // The key the service is started with.
    static inline std::string appKey;

    // Logs the view and shows a rewarded video if one is available. True when one is showing now
    // (its closed event will follow); false when none was available.
    bool PlayVideo();
    void LoadInterstitial();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    Ads::HandlerId closed_ = 0; // takes the video off the list of open panels
};
} // namespace mf
