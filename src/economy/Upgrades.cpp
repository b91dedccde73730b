/*
 * Sells the next level of either ladder. A purchase checks the record's marks, takes the coins,
 * puts the effect in force on the session or the zombie spawner, then marks the level owned and
 * unlocks the one after it. GetDiscount and GetLooting rely on the marks they are given, so
 * BuyNextDiscount and BuyNextLooting rebuild them from the effects first.
 */
#include "economy/Upgrades.h"

#include "board/UnitSpawner.h"
#include "defence/ZombieSpawner.h"
#include "platform/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/OnScreenMessage.h"

#include <utility>

namespace mf {
Discount::Discount(int32_t level, uint64_t price, int32_t percentage, std::string sprite)
    : nameDiscount("Level " + std::to_string(level)), level(level), lock(level != 1),
      sprite(std::move(sprite)), discountPrice(price), discountPercentage(percentage) {}

Looting::Looting(int32_t level, uint64_t price, int32_t percentage)
    : name("Level " + std::to_string(level)), level(level), lock(level != 1), lootingPrice(price),
      lootingPercentage(percentage) {}

void Upgrades::Awake() {
    Instance.Publish(this);
}

bool Upgrades::GetDiscount(mf::Discount& discount) {
    // Only the next level of the ladder is for sale: an earlier one would replace a better
    // discount with a worse one, and a later one would skip the order the ladder is bought in.
    if (discount.lock || discount.owned) {
        LogInfo("discount {} is not for sale now", discount.nameDiscount);
        return false;
    }
    // Payment is the last check: nothing after it can refuse, so coins are not taken without the
    // effect.
    if (!Coins::Instance->TrySpend(double(discount.discountPrice))) return false;
    GameKernel::Instance->session.unitDiscountPercent = float(discount.discountPercentage);
    UnitSpawner::Instance->SetButton();
    discount.owned = true;
    UnlockNextDiscount(discount);
    return true;
}

void Upgrades::UnlockNextDiscount(const mf::Discount& currentDiscount) {
    // The last level has no successor, so the loop stops one short. Writing the bound as i + 1
    // keeps an empty ladder from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < discounts.size(); ++i)
        if (&discounts[i] == &currentDiscount || discounts[i].level == currentDiscount.level) {
            discounts[i + 1].lock = false;
            return;
        }
}

bool Upgrades::GetLooting(mf::Looting& looting) {
    if (looting.lock || looting.owned) {
        LogInfo("looting {} is not for sale now", looting.name);
        return false;
    }
    if (!Coins::Instance->TrySpend(double(looting.lootingPrice))) return false;
    ZombieSpawner::Instance->lootingCoefficient = looting.lootingPercentage;
    looting.owned = true;
    UnlockNextLooting(looting);
    return true;
}

void Upgrades::UnlockNextLooting(const mf::Looting& currentDiscount) {
    for (size_t i = 0; i + 1 < lootings.size(); ++i)
        if (&lootings[i] == &currentDiscount || lootings[i].level == currentDiscount.level) {
            lootings[i + 1].lock = false;
            return;
        }
}

int32_t Upgrades::DiscountLevel() const {
    // Searched from the top, so the higher of two levels with equal percentages wins. With 5, 10,
    // 15 on the ladder and 10 in force, i is 1 and the result is 2. A percentage found on no level
    // gives 0.
    for (size_t i = discounts.size(); i-- > 0;)
        if (float(discounts[i].discountPercentage) == GameKernel::Instance->session.unitDiscountPercent)
            return int32_t(i + 1);
    return 0;
}

int32_t Upgrades::LootingLevel() const {
    const ZombieSpawner* spawner = ZombieSpawner::Instance.get();
    // Without a spawner, or at coefficient 0, no level counts as bought.
    if (!spawner || spawner->lootingCoefficient == 0) return 0;
    for (size_t i = lootings.size(); i-- > 0;)
        if (lootings[i].lootingPercentage == spawner->lootingCoefficient) return int32_t(i + 1);
    return 0;
}

void Upgrades::MarkFromSavedEffects() {
    const auto discount = size_t(DiscountLevel());
    // With level 2 of 4 in force, indexes 0 and 1 are owned, 2 is open and 3 is locked.
    for (size_t i = 0; i < discounts.size(); ++i) {
        discounts[i].owned = i < discount;
        discounts[i].lock = i > discount;
    }
    const auto looting = size_t(LootingLevel());
    for (size_t i = 0; i < lootings.size(); ++i) {
        lootings[i].owned = i < looting;
        lootings[i].lock = i > looting;
    }
}

bool Upgrades::BuyNextDiscount() {
    MarkFromSavedEffects();
    // After the marking, the first unowned level is also the unlocked one, so only a lack of coins
    // can refuse it.
    for (mf::Discount& d : discounts)
        if (!d.owned) return GetDiscount(d);
    return false;
}

bool Upgrades::BuyNextLooting() {
    MarkFromSavedEffects();
    for (mf::Looting& l : lootings)
        if (!l.owned) return GetLooting(l);
    return false;
}
} // namespace mf
