#include "shop/ShopSceneBuilder.h"

#include "economy/BufferPrice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shop/AdMediationScript.h"
#include "shop/RewardVideoSystem.h"

#include <nlohmann/json.hpp>

namespace mf {
void ShopSceneBuilder::Build(Scene& s, const SceneRoots& roots, const ShopData& shop,
                             const StartValues& start) {
    AdMediationScript::appKey_Android = shop.appKey_Android;
    AdMediationScript::appKey_iOS = shop.appKey_iOS;
    AdMediationScript::appKey.clear();
    s.CreateObject("AdMediationScript", roots.managers)->AddComponent<AdMediationScript>();
    auto* video = s.CreateObject("RewardVideoSystem", roots.managers)->AddComponent<RewardVideoSystem>();
    video->WaitTime = shop.WaitTime;
    video->ADS_AreAvailable = start.adsAreAvailable;
}

void ShopSceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    const RewardVideoSystem* video = RewardVideoSystem::Instance.get();
    nlohmann::json ads = {{"available", video && video->ADS_AreAvailable},
                          {"ad_removal_until", nullptr},
                          {"seconds_to_ad_break", video ? video->SecondsToAdBreak() : 0.0f}};
    if (video && video->ExperiedTimeForADS != DateTime::MinValue())
        ads["ad_removal_until"] = video->ExperiedTimeForADS.ToIso8601();
    j["ads"] = ads;
    // Its lasting effects (no ad breaks, the offline bonus) end together, at the expiry check.
    j["membership"] = BufferPrice::CoeficientForEarningPerSecondMembership > 1.0f;
}
} // namespace mf
