#pragma once
// The time-warp panel: earnings sold in advance, 4, 24 or 48 hours of the current earning per
// second paid at once in coins, for diamonds. The amounts ignore the boost and the membership.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace mf {
class TimeWarp : public Component {
  public:
    struct Offer {
        float hours;
        int32_t diamonds;
    };
    static constexpr Offer Offers[3] = {{4.0f, 45}, {24.0f, 225}, {48.0f, 400}};

    // The three offers: the first three children of the panel's second child.
    Ref<GameObject> FirstButton;
    Ref<GameObject> SecondButton;
    Ref<GameObject> ThirdButton;

    // The coins of an offer of so many hours at this earning per second.
    static double CoinsFor(uint64_t earningPerSecond, float hours);
    void ExtraCoins(float hours, int32_t diam);
    void GetExtraCoins(float hours);
    void Close();

    void Start() override;
};
} // namespace mf
