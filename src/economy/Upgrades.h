#pragma once
// The two upgrade ladders bought with coins in the unit shop: discount levels take a percentage
// off every coin price of a unit, looting levels set the multiplier of a killed zombie's coins.
// A ladder is bought in order, and the highest level bought replaces the one before.
//
// The records are not saved: their owners keep the effects (the unit prices the discount, the
// zombie spawner the looting coefficient), and the marks are derived from those again.
#include "platform/core/Component.h"
#include "platform/core/Published.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mf {
struct Discount {
    std::string nameDiscount;
    int32_t level = 1;
    bool lock = true;
    bool owned = false;
    std::string sprite;
    uint64_t discountPrice = 0;
    int32_t discountPercentage = 0;

    // level: the record's place on its ladder, 1 for the first (the only one unlocked at first).
    Discount(int32_t level, uint64_t price, int32_t percentage, std::string sprite);
};

struct Looting {
    std::string name;
    int32_t level = 1;
    bool lock = true;
    bool owned = false;
    uint64_t lootingPrice = 0;
    int32_t lootingPercentage = 0;

    Looting(int32_t level, uint64_t price, int32_t percentage);
};

class Upgrades : public Component {
  public:
    static inline Published<Upgrades> Instance{"Upgrades"};

    std::vector<mf::Discount> discounts;
    std::vector<mf::Looting> lootings;
    std::string lootingSprite = "coin";

    // True when the level was bought. Too few coins: the not-enough-coins message, nothing changes.
    bool GetDiscount(mf::Discount& discount);
    void UnlockNextDiscount(const mf::Discount& currentDiscount);
    bool GetLooting(mf::Looting& looting);
    void UnlockNextLooting(const mf::Looting& currentDiscount);

    // The marks from the saved effects: every level up to the one in effect owned, the next one
    // unlocked, the rest locked. The shop calls it each time it builds its upgrade rows.
    void MarkFromSavedEffects();
    // Levels bought, as the effects in force say (0: none).
    int32_t DiscountLevel() const;
    int32_t LootingLevel() const;
    // The next level of a ladder, bought as its row's button would (false: none left, or refused).
    bool BuyNextDiscount();
    bool BuyNextLooting();

    void Awake() override;
};
} // namespace mf
