/*
 * Does the price arithmetic for units and keeps the discount in the store. Growth changes the
 * catalog price itself, while the discount is applied afresh each time a cost is asked for and
 * never enters the catalog price.
 */
#include "board/UnitPrice.h"

#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "state/PauseGame.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/Statics.h"

namespace mf {
float UnitPrice::GetPrecentage(float discountPrecentage) {
    // A discount of 15 gives 0.85.
    return (100.0f - discountPrecentage) / 100.0f;
}

void UnitPrice::IncreasePriceOfItem(float& pr) {
    // Repeated purchases compound: 100 becomes 115, then 132.25.
    pr *= Precentage;
}

float UnitPrice::PriceAfterPurchase(float price) {
    // Works on its own copy, so the caller's price stays as it was.
    IncreasePriceOfItem(price);
    return price;
}

float UnitPrice::CostOf(float price, float discountPrecentage) {
    return price * GetPrecentage(discountPrecentage);
}

void UnitPrice::Start() {
    Load();
    PauseGame::Instance->SaveItemsOnPause.Subscribe(this, [this] { Save(); });
}

void UnitPrice::OnDisable() {
    Save();
}

void UnitPrice::Load() {
    // A percentage off: above 100 a purchase would pay the player.
    DiscountPrecentage = SaveReader("the unit discount")
                             .Float(Statics::UnitPriceDiscountPrecentage, DiscountPrecentage, 0.0f, 100.0f);
}

void UnitPrice::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveFloat(Statics::UnitPriceDiscountPrecentage, DiscountPrecentage);
}
} // namespace mf
