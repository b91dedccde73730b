/*
 * Compares, each frame, the prices of units the shop sells for coins with the buy button's unit,
 * scaled by board value, and switches the badge object to match. Update runs Refresh first and
 * then reads the result in shown_, which either advances the pulse or rewinds its clock, so the
 * pulse starts at resting size whenever the badge appears.
 */
#include "shop/ShopBadge.h"

#include "board/UnitCatalog.h"
#include "board/UnitPrice.h"
#include "board/UnitSpawner.h"
#include "platform/core/GameObject.h"
#include "shop/Shop.h"
#include "state/GameKernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mf {
std::vector<int32_t> ShopBadge::BetterRows(const std::vector<Unit>& units, int32_t reachLevel, int32_t button,
                                           float discountPercent) {
    std::vector<int32_t> rows;
    if (button < 0 || size_t(button) >= units.size()) return rows;
    const double buttonPrice = double(UnitPrice::CostOf(units[size_t(button)].stats->price, discountPercent));
    for (size_t i = 0; i < units.size(); ++i) {
        const auto level = int32_t(i) + 1;
        // Only what the shop sells for coins competes with the buy button's coins.
        if (Shop::OfferFor(reachLevel, level) != ShopOffer::Coins) continue;
        const double price = double(UnitPrice::CostOf(units[i].stats->price, discountPercent));
        // With the button at index 3 and a price of 100, index 5 must cost under 400 and index 1
        // under 25. The button's own row compares 100 with 100 and drops out.
        const double sameValue = buttonPrice * std::exp2(double(int32_t(i) - button));
        if (price < sameValue) rows.push_back(int32_t(i));
    }
    std::sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
        return units[size_t(a)].stats->price < units[size_t(b)].stats->price;
    });
    return rows;
}

void ShopBadge::Awake() {
    Instance.Publish(this);
    Refresh();
}

void ShopBadge::Update() {
    Refresh();
    GameObject* o = badge.get();
    if (!o) return;
    if (!shown_) {
        clock_ = 0.0f;
        return;
    }
    clock_ = std::fmod(clock_ + scene().time.deltaTime, pulsePeriod);
    // The cosine term runs from 0 to 2, so the defaults give scale 1 at 0 s, 1.12 at 0.6 s and 1
    // again at 1.2 s.
    const float grow = 1.0f + pulseGrowth * 0.5f *
                                  (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * clock_ / pulsePeriod));
    o->localScale = {grow, grow};
}

void ShopBadge::Refresh() {
    bool show = false;
    const UnitCatalog* catalog = UnitCatalog::Instance.get();
    const UnitSpawner* spawner = UnitSpawner::Instance.get();
    if (catalog && spawner && GameKernel::Instance) {
        if (const Unit* item = spawner->RecommendedUnit()) {
            // Pointer subtraction gives the index only while item points into catalog->units.
            const auto button = int32_t(item - catalog->units.data());
            const SessionState& session = GameKernel::Instance->session;
            show = !BetterRows(catalog->units, session.reachLevel, button, float(session.unitDiscountPercent))
                        .empty();
        }
    }
    shown_ = show;
    GameObject* o = badge.get();
    if (!o || o->activeSelf() == show) return;
    o->SetActive(show);
    if (!show) o->localScale = {1.0f, 1.0f};
}
} // namespace mf
