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
    : NameDiscount("Level " + std::to_string(level)), Level(level), Lock(level != 1),
      Sprite(std::move(sprite)), DiscountPrice(price), DiscountPercentage(percentage) {}

Looting::Looting(int32_t level, uint64_t price, int32_t percentage)
    : Name("Level " + std::to_string(level)), Lvl(level), Lock(level != 1), LootingPrice(price),
      LootingPercentage(percentage) {}

void Upgrades::Awake() {
    Instance.Publish(this);
}

bool Upgrades::GetDiscount(mf::Discount& discount) {
    // Only the next level of the ladder is for sale: an earlier one would replace a better
    // discount with a worse one, and a later one would skip the order the ladder is bought in.
    if (discount.Lock || discount.Owned) {
        LogInfo("discount {} is not for sale now", discount.NameDiscount);
        return false;
    }
    if (!Coins::Instance->TrySpend(double(discount.DiscountPrice))) return false;
    GameKernel::Instance->session.unitDiscountPercent = float(discount.DiscountPercentage);
    UnitSpawner::Instance->SetButton();
    discount.Owned = true;
    UnlockNextDiscount(discount);
    return true;
}

void Upgrades::UnlockNextDiscount(const mf::Discount& CurrentDiscount) {
    for (size_t i = 0; i + 1 < Discount.size(); ++i)
        if (&Discount[i] == &CurrentDiscount || Discount[i].Level == CurrentDiscount.Level) {
            Discount[i + 1].Lock = false;
            return;
        }
}

bool Upgrades::GetLooting(mf::Looting& looting) {
    if (looting.Lock || looting.Owned) {
        LogInfo("looting {} is not for sale now", looting.Name);
        return false;
    }
    if (!Coins::Instance->TrySpend(double(looting.LootingPrice))) return false;
    ZombieSpawner::Instance->LootingCoefficient = looting.LootingPercentage;
    looting.Owned = true;
    UnlockNextLooting(looting);
    return true;
}

void Upgrades::UnlockNextLooting(const mf::Looting& CurrentDiscount) {
    for (size_t i = 0; i + 1 < Looting.size(); ++i)
        if (&Looting[i] == &CurrentDiscount || Looting[i].Lvl == CurrentDiscount.Lvl) {
            Looting[i + 1].Lock = false;
            return;
        }
}

int32_t Upgrades::DiscountLevel() const {
    for (size_t i = Discount.size(); i-- > 0;)
        if (float(Discount[i].DiscountPercentage) == GameKernel::Instance->session.unitDiscountPercent)
            return int32_t(i + 1);
    return 0;
}

int32_t Upgrades::LootingLevel() const {
    const ZombieSpawner* spawner = ZombieSpawner::Instance.get();
    if (!spawner || spawner->LootingCoefficient == 0) return 0;
    for (size_t i = Looting.size(); i-- > 0;)
        if (Looting[i].LootingPercentage == spawner->LootingCoefficient) return int32_t(i + 1);
    return 0;
}

void Upgrades::MarkFromSavedEffects() {
    const auto discount = size_t(DiscountLevel());
    for (size_t i = 0; i < Discount.size(); ++i) {
        Discount[i].Owned = i < discount;
        Discount[i].Lock = i > discount;
    }
    const auto looting = size_t(LootingLevel());
    for (size_t i = 0; i < Looting.size(); ++i) {
        Looting[i].Owned = i < looting;
        Looting[i].Lock = i > looting;
    }
}

bool Upgrades::BuyNextDiscount() {
    MarkFromSavedEffects();
    for (mf::Discount& d : Discount)
        if (!d.Owned) return GetDiscount(d);
    return false;
}

bool Upgrades::BuyNextLooting() {
    MarkFromSavedEffects();
    for (mf::Looting& l : Looting)
        if (!l.Owned) return GetLooting(l);
    return false;
}
} // namespace mf
