#pragma once
// What a unit costs in coins. Every coin purchase of a level makes the next one of that level
// 15 % dearer; the discount upgrade takes a percentage off every coin price of a unit (shown
// prices and paid prices alike). Diamond and video units never touch either.
//
// The discount is the session's (state/SessionState.h), as the shop, the buy button and the
// upgrades all read it; the arithmetic is also offered as pure functions so it can be used and
// tested without a scene.
#include "platform/core/Component.h"

#include <cstdint>
#include <vector>

namespace mf {
class UnitPrice : public Component {
  public:
    // Price growth factor per coin purchase.
    static constexpr float PriceGrowth = 1.15f;
    // (100 - discount) / 100: the factor on every coin price of a unit.
    static float GetPercentage(float discountPercentage);
    // With the session's discount.
    static float GetPercentage();

    // Raises the catalog price pr in place after a coin purchase.
    static void IncreasePriceOfItem(float& pr);
    // The price after one more coin purchase.
    static float PriceAfterPurchase(float price);

    // What the player pays now for a unit whose catalog price is price.
    static float CostOf(float price, float discountPercentage);
    static float CostOf(float price);

    // The discount ladder's percentages, first level first (the game data's): a stored discount
    // reads back as one of them (state/UpgradeSteps.h).
    std::vector<int32_t> discountSteps;

    // The discount lives in the save store (SaveKeys::UnitDiscountPercent).
    void Load();
    void Save();
    void Start() override;
    void OnDisable() override;
};
} // namespace mf
