#pragma once
// Ad breaks and the ad removal. Every 250 s of play (game time, once the tutorial is done) an ad
// break falls due; it shows at the next closing of a feature panel that asks (StartVideo) as a
// rewarded video without a reward, labelled as an advertisement, the game held still under it. The membership
// switches ad breaks off for seven days from the network time; the first start after that switches them, and
// the membership's earnings bonus, back on.
#include "platform/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>

namespace mf {
class RewardVideoSystem : public Component {
  public:
    static inline Published<RewardVideoSystem> Instance{"RewardVideoSystem"};
    static constexpr double AdRemovalSeconds = 7 * 24 * 3600.0;

    bool adsAreAvailable = false;
    // The moment the ad removal ends, a UTC instant; the minimum (never set) counts as long past.
    DateTime adRemovalExpiry = DateTime::MinValue();
    bool videoIsReady = false;
    int32_t waitTime = 250;
    float timer = 0.0f;
    // The network clock, handed in by the builder (it belongs to the economy, which stands on the
    // ads): sets `now` to the network's moment, or to `deviceNow` when no network answers. Unset,
    // the removal runs on the device's moment.
    std::function<Routine(DateTime deviceNow, DateTime& now)> networkNow;

    // Shows an ad break if one is due.
    void StartVideo();
    // The membership's ad removal.
    void RemoveAds();
    // A membership brought back by a restore: ad breaks off until `end` (a UTC instant), or until
    // a later end already kept. False, and nothing changed, when `end` has passed.
    bool RestoreAdRemoval(DateTime end);
    Routine RemoveAdsCorutine();
    void TryToLoadInterstitial() {}
    // The ad break's video has closed.
    void VideoIsFinished();
    // Seconds of play until the next ad break falls due (0 when one is due).
    float SecondsToAdBreak() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void CheckAdsStatus();
    void Save();
    Routine AdBreak();
    int closedHandler_ = 0;
};
} // namespace mf
