#pragma once
// The time-warp panel: earnings sold in advance, 4, 24 or 48 hours of the current earning per
// second paid at once in coins, for diamonds. The amounts ignore the boost and the membership.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>

namespace mf {
class Button;
class Text;

// The time-warp panel's pieces, handed by the template that makes it.
struct TimeWarpParts {
    // Per offer: its card, its buy button and the coins it pays.
    std::array<Ref<GameObject>, 3> offers;
    std::array<Ref<Button>, 3> buy;
    std::array<Ref<Text>, 3> coins;
    Ref<Button> closeCross;
    Ref<Button> later;
};

class TimeWarp : public Component {
  public:
    struct Offer {
        float hours;
        int32_t diamonds;
    };
    static constexpr Offer Offers[3] = {{4.0f, 45}, {24.0f, 225}, {48.0f, 400}};

    TimeWarpParts parts;
    // The three offers' cards.
    Ref<GameObject> firstButton;
    Ref<GameObject> secondButton;
    Ref<GameObject> thirdButton;

    // The coins of an offer of so many hours at this earning per second.
    static double CoinsFor(uint64_t earningPerSecond, float hours);
    void ExtraCoins(float hours, int32_t diam);
    void GetExtraCoins(float hours);
    void Close();

    void Start() override;
};
} // namespace mf
