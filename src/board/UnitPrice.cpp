#include "board/UnitPrice.h"

#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "state/GameKernel.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/UpgradeSteps.h"

#include <optional>
#include <string>

namespace mf {
float UnitPrice::GetPercentage(float discountPercentage) {
    return (100.0f - discountPercentage) / 100.0f;
}

float UnitPrice::GetPercentage() {
    return GetPercentage(GameKernel::Instance->session.unitDiscountPercent);
}

float UnitPrice::CostOf(float price) {
    return CostOf(price, GameKernel::Instance->session.unitDiscountPercent);
}

void UnitPrice::IncreasePriceOfItem(float& pr) {
    pr *= PriceGrowth;
}

float UnitPrice::PriceAfterPurchase(float price) {
    // Works on its own copy, so the caller's price stays as it was.
    IncreasePriceOfItem(price);
    return price;
}

float UnitPrice::CostOf(float price, float discountPercentage) {
    return price * GetPercentage(discountPercentage);
}

void UnitPrice::Start() {
    Load();
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void UnitPrice::OnDisable() {
    Save();
}

void UnitPrice::Load() {
    // 0 while no discount is bought, else a step of the ladder: one above what any ladder may
    // give would make units free, or pay the player for them. A step an earlier ladder had reads
    // as today's step below it, so the player keeps the discount that was bought.
    const std::string what = "the unit discount";
    SaveReader reader(what);
    float& discount = GameKernel::Instance->session.unitDiscountPercent;
    const float stored =
        reader.Float(SaveKeys::UnitDiscountPercent, discount, 0.0f, float(MaxDiscountPercent));
    if (stored == 0.0f) {
        discount = stored;
        return;
    }
    if (const std::optional<int32_t> step =
            ReadUpgradeStep(reader, what, SaveKeys::UnitDiscountPercent, discountSteps, stored))
        discount = float(*step);
}

void UnitPrice::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveFloat(SaveKeys::UnitDiscountPercent,
                              GameKernel::Instance->session.unitDiscountPercent);
}
} // namespace mf
