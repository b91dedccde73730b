#pragma once
// The in-app purchasing service as the game sees it: register products, hear back through a
// listener, start purchases, read localized prices. A real store SDK goes behind this interface;
// LocalPurchasing is the stand-in with an on-screen store sheet.
//
// Every callback comes on the main thread. ProcessPurchase may be called again for a transaction
// the game has seen before (it was not acknowledged before the game stopped), so the game keeps
// the transaction ids it granted in its own save, written in the same save moment as the grant
// (the ledger is another file: a grant recorded there could outlive the save it went with).
#include "platform/services/PurchaseLedger.h"
#include "platform/services/PurchaseListener.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mf {
class Purchasing {
  public:
    virtual ~Purchasing() = default;

    // The listener must stay alive until DetachListener (or the service's end). Initializing an
    // initialized service only attaches the new listener and says OnInitialized again (the
    // products stay as first registered); either way, unacknowledged transactions follow.
    virtual void Initialize(const std::vector<ProductDefinition>& products, PurchaseListener& listener) = 0;
    // Call when the listener goes away (its scene ends); callbacks stop until the next Initialize.
    virtual void DetachListener() = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::optional<Product> FindProduct(const std::string& productId) const = 0;
    // The answer comes later, through ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // "" for an unknown product or before initialization.
    virtual std::string LocalizedPriceString(const std::string& productId) const = 0;
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
    virtual PurchaseLedger& Ledger() = 0;

    // The platform the store runs on, by the engine's names ("Android", "IPhonePlayer",
    // "OSXPlayer", ...). Only the Apple stores restore transactions.
    virtual std::string PlatformName() const = 0;
    // The Apple extension's restore: the account's subscriptions are delivered again through
    // ProcessPurchase (under their first transaction ids), then `done` hears whether it worked.
    virtual void RestoreTransactions(const std::function<void(bool)>& done) = 0;
    // The player backs out of the purchase screen with the back key: the purchase under way
    // ends as its cancel would (OnPurchaseFailed, UserCancelled). A real store's own screen takes
    // the back key itself, so by default this does nothing.
    virtual void CancelPurchaseScreen() {}
};
} // namespace mf
