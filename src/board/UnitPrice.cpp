#include "board/UnitPrice.h"

#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "state/GameKernel.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <fmt/format.h>

#include <algorithm>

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
    // 0 while no discount is bought, else a step of the ladder: a larger one would make units
    // free, or pay the player for them. Any step from the first to the last reads, so one an
    // earlier ladder had between them still takes off what was bought.
    SaveReader reader("the unit discount");
    float& discount = GameKernel::Instance->session.unitDiscountPercent;
    const float stored =
        reader.Float(SaveKeys::UnitDiscountPercent, discount, 0.0f, std::max(highestDiscount, 0.0f));
    if (stored != 0.0f && stored < lowestDiscount) {
        reader.Damaged(fmt::format("{}: {} is below the ladder's first step {}, read as absent",
                                   SaveKeys::UnitDiscountPercent, stored, lowestDiscount));
        return;
    }
    discount = stored;
}

void UnitPrice::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveFloat(SaveKeys::UnitDiscountPercent,
                              GameKernel::Instance->session.unitDiscountPercent);
}
} // namespace mf
