#include "board/UnitPrice.h"

namespace mf {
float UnitPrice::GetPrecentage(float discountPrecentage) { return (100.0f - discountPrecentage) / 100.0f; }

void UnitPrice::IncreasePriceOfItem(float& pr) { pr *= Precentage; }

float UnitPrice::PriceAfterPurchase(float price) {
    IncreasePriceOfItem(price);
    return price;
}

float UnitPrice::CostOf(float price, float discountPrecentage) {
    return price * GetPrecentage(discountPrecentage);
}
} // namespace mf
