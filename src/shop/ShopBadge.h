#pragma once
// The marker on the board's shop button: it shows, with a gentle pulse, while a coin row of the
// shop sells a level for less than the buy button's price would cost for the same board value.
// A level is worth two of the one below it, so a row L levels above the button's unit is a
// better buy when it costs less than the button's price times 2^L (a row below it, when it costs
// less than the price over 2^L). It keeps pointing at the shop after the shop lesson.
//
// The check reads the catalog's current prices, the discount and the reached level each frame:
// a few dozen multiplications, so it follows every purchase, unlock and discount at once.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace mf {
struct Unit;

class ShopBadge : public Component {
  public:
    static inline Published<ShopBadge> Instance{"ShopBadge"};

    // The marker object on the shop button; hidden while no row is a better buy.
    Ref<GameObject> badge;
    // Seconds of one pulse, and how much larger the marker grows at its peak.
    float pulsePeriod = 1.2f;
    float pulseGrowth = 0.12f;

    // Catalog indices of the coin rows that sell for less than the buy button for the same
    // board value, with reach the reached level, button the buy button's catalog index and the
    // discount in percent; the cheapest first.
    static std::vector<int32_t> BetterRows(const std::vector<Unit>& units, int32_t reachLevel, int32_t button,
                                           float discountPercent);
    bool Shown() const { return shown_; }

    void Awake() override;
    void Update() override;

  private:
    void Refresh();
    bool shown_ = false;
    float clock_ = 0.0f;
};
} // namespace mf
