#pragma once
// What a purchase callback carries, and the listener the game gives the purchasing service.
#include <map>
#include <string>

namespace mf {
enum class ProductType { Consumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    // Store name ("GooglePlay", "MacAppStore") -> that store's identifier of the product.
    std::map<std::string, std::string> storeIds;
};

struct Product {
    ProductDefinition definition;
    // The identifier on the store in use (the plain id when the store has none of its own).
    std::string storeSpecificId;
    bool availableToPurchase = false;
    std::string localizedPriceString;
};

enum class PurchaseProcessingResult { Complete, Pending };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

class PurchaseListener {
  public:
    virtual ~PurchaseListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // Grant the product. Complete acknowledges the transaction; Pending leaves it to be confirmed
    // later with ConfirmPendingPurchase (or offered again at the next start).
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product,
                                                     const std::string& transactionId) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};
} // namespace mf
