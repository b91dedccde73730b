#pragma once
// The purchasing stand-in: products are for sale at configured price texts, a purchase opens a
// store sheet that the engine's UI draws (product and price) and that the player confirms or
// cancels. Transactions go through the ledger in purchases.db like a real store's would.
#include "platform/services/Purchasing.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mf {
struct LocalStoreSettings {
    // Picks each product's store-specific identifier.
    std::string storeName = "GooglePlay";
    // Product id -> price text ("$0.99"). A product without a price is not for sale.
    std::map<std::string, std::string> prices;
    // The platform it plays ("IPhonePlayer" or "OSXPlayer" to try the Apple restore).
    std::string platform = "Android";
};

struct StoreSheet {
    std::string productId;
    std::string priceText;
};

class LocalPurchasing final : public Purchasing {
  public:
    LocalPurchasing(const std::string& saveDir, LocalStoreSettings settings);

    void Initialize(const std::vector<ProductDefinition>& products, PurchaseListener& listener) override;
    void DetachListener() override { listener_ = nullptr; }
    bool IsInitialized() const override { return initialized_; }
    std::optional<Product> FindProduct(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    std::string LocalizedPriceString(const std::string& productId) const override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;
    PurchaseLedger& Ledger() override { return ledger_; }
    std::string PlatformName() const override { return settings_.platform; }
    void RestoreTransactions(const std::function<void(bool)>& done) override;
    void CancelPurchaseScreen() override { CancelSheet(); }
    void SetPlatform(std::string platform) { settings_.platform = std::move(platform); }

    // The open sheet, if any: one at a time.
    const std::optional<StoreSheet>& Sheet() const { return sheet_; }
    // The player pays: a new transaction is recorded and handed to ProcessPurchase.
    void ConfirmSheet();
    // The player backs out: OnPurchaseFailed with UserCancelled.
    void CancelSheet();

  private:
    const Product* Find(const std::string& productId) const;
    void Deliver(const Product& product, const std::string& transactionId);
    void DeliverUnacknowledged();

    PurchaseLedger ledger_;
    LocalStoreSettings settings_;
    std::vector<Product> products_;
    PurchaseListener* listener_ = nullptr;
    bool initialized_ = false;
    std::optional<StoreSheet> sheet_;
};
} // namespace mf
