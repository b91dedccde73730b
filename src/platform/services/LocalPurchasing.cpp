/*
 * Sells products through a confirmation sheet and a ledger on disk. InitiatePurchase opens the
 * sheet, ConfirmSheet records the transaction as pending and hands it to the listener, and it is
 * acknowledged when the listener answers Complete or ConfirmPendingPurchase is called later.
 * Transactions still unacknowledged are offered again at each successful Initialize, so a listener
 * can be given the same transaction id more than once.
 */
#include "platform/services/LocalPurchasing.h"

#include "platform/Log.h"

#include <fmt/format.h>

#include <random>

namespace mf {
namespace {
std::string NewTransactionId() {
    // Static, so the generator is seeded once and later ids continue its sequence.
    static std::mt19937_64 random{std::random_device{}()};
    // Each number is padded to 16 hexadecimal digits, so an id is always "local-" and 32 digits.
    return fmt::format("local-{:016x}{:016x}", random(), random());
}
} // namespace

LocalPurchasing::LocalPurchasing(const std::string& saveDir, LocalStoreSettings settings)
    : ledger_(saveDir), settings_(std::move(settings)) {}

void LocalPurchasing::Initialize(const std::vector<ProductDefinition>& products, PurchaseListener& listener) {
    // Only the address is kept, so the listener must outlive its use here.
    listener_ = &listener;
    // A repeated call switches to the new listener and offers it the pending transactions, but
    // ignores the product list passed in.
    if (initialized_) {
        listener.OnInitialized();
        DeliverUnacknowledged();
        return;
    }
    if (!ledger_.IsOpen()) {
        LogError("Store: the purchase ledger is not available ({})", ledger_.Error());
        listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        return;
    }
    products_.clear();
    bool anyForSale = false;
    for (const auto& definition : products) {
        // Find searches the list being built, so it sees the products accepted earlier in this
        // loop.
        if (Find(definition.id)) {
            LogWarning("Store: product '{}' registered twice; the first one stands", definition.id);
            continue;
        }
        Product product;
        product.definition = definition;
        const auto storeId = definition.storeIds.find(settings_.storeName);
        // A product with no id for this store uses its general id.
        product.storeSpecificId = storeId != definition.storeIds.end() ? storeId->second : definition.id;
        const auto price = settings_.prices.find(definition.id);
        // The price table decides what is for sale. A product without a price stays in the list
        // and can be found, but a purchase of it fails as unavailable.
        product.availableToPurchase = price != settings_.prices.end();
        if (product.availableToPurchase) product.localizedPriceString = price->second;
        anyForSale = anyForSale || product.availableToPurchase;
        products_.push_back(std::move(product));
    }
    if (!anyForSale) {
        // Leaves nothing half registered; initialized_ is still false, so Initialize can be called
        // again.
        products_.clear();
        listener.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        return;
    }
    // Set before the callbacks, so the listener may start a purchase from OnInitialized.
    initialized_ = true;
    listener.OnInitialized();
    DeliverUnacknowledged();
}

const Product* LocalPurchasing::Find(const std::string& productId) const {
    // The pointer returned points into products_ and holds only until that list changes, which no
    // longer happens once initialization has succeeded.
    for (const auto& product : products_)
        if (product.definition.id == productId) return &product;
    return nullptr;
}

std::optional<Product> LocalPurchasing::FindProduct(const std::string& productId) const {
    const Product* product = Find(productId);
    return product ? std::optional<Product>(*product) : std::nullopt;
}

std::string LocalPurchasing::LocalizedPriceString(const std::string& productId) const {
    const Product* product = Find(productId);
    return product ? product->localizedPriceString : std::string();
}

void LocalPurchasing::InitiatePurchase(const std::string& productId) {
    const Product* product = Find(productId);
    // Only logged, because OnPurchaseFailed needs a product to report and there may be none.
    if (!initialized_ || !product) {
        LogWarning("Store: cannot sell '{}' ({})", productId,
                   initialized_ ? "unknown product" : "not initialized");
        return;
    }
    // One sheet at a time. With a sheet open the reason is the pending purchase, even if this
    // product is not for sale either.
    if (!product->availableToPurchase || sheet_) {
        if (listener_)
            listener_->OnPurchaseFailed(*product, sheet_ ? PurchaseFailureReason::ExistingPurchasePending
                                                         : PurchaseFailureReason::ProductUnavailable);
        return;
    }
    sheet_ = StoreSheet{product->definition.id, product->localizedPriceString};
}

void LocalPurchasing::ConfirmSheet() {
    if (!sheet_) return;
    const Product* product = Find(sheet_->productId);
    // Closed after the lookup, which needs its product id, and before the listener is called, so
    // the listener can start another purchase from its callback.
    sheet_.reset();
    if (!product) return;
    const std::string transactionId = NewTransactionId();
    // Recorded before the game hears of it, so a death from here on cannot lose the purchase.
    if (!ledger_.RecordPending(transactionId, product->definition.id)) {
        if (listener_) listener_->OnPurchaseFailed(*product, PurchaseFailureReason::Unknown);
        return;
    }
    Deliver(*product, transactionId);
}

void LocalPurchasing::CancelSheet() {
    if (!sheet_) return;
    const Product* product = Find(sheet_->productId);
    sheet_.reset();
    if (product && listener_) listener_->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled);
}

void LocalPurchasing::ConfirmPendingPurchase(const std::string& transactionId) {
    ledger_.MarkAcknowledged(transactionId);
}

void LocalPurchasing::Deliver(const Product& product, const std::string& transactionId) {
    // No listener: the transaction stays pending and is offered at the next Initialize.
    if (!listener_) return;
    // Any answer but Complete leaves the transaction pending until ConfirmPendingPurchase or a
    // later offer settles it.
    if (listener_->ProcessPurchase(product, transactionId) == PurchaseProcessingResult::Complete)
        ledger_.MarkAcknowledged(transactionId);
}

void LocalPurchasing::RestoreTransactions(const std::function<void(bool)>& done) {
    if (!initialized_ || !ledger_.IsOpen()) {
        if (done) done(false);
        return;
    }
    // What the account owns for good: the subscriptions, never the consumables.
    for (const auto& transaction : ledger_.Transactions()) {
        const Product* product = Find(transaction.productId);
        // Delivered under the original transaction id, so restoring twice hands the listener the
        // same ids twice.
        if (product && product->definition.type == ProductType::Subscription)
            Deliver(*product, transaction.transactionId);
    }
    // True means the ledger was gone through, even if it held no subscription.
    if (done) done(true);
}

void LocalPurchasing::DeliverUnacknowledged() {
    for (const auto& pending : ledger_.Unacknowledged()) {
        const Product* product = Find(pending.productId);
        if (!product) {
            LogWarning("Store: transaction {} is for '{}', which is not registered; kept for later",
                       pending.transactionId, pending.productId);
            continue;
        }
        LogInfo("Store: offering unacknowledged transaction {} ({}) again", pending.transactionId,
                pending.productId);
        Deliver(*product, pending.transactionId);
    }
}
} // namespace mf
