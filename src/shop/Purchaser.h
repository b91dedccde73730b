#pragma once
// The store: registers the eight products with the purchasing service, starts purchases and
// grants what was paid for. A grant and the saves of everything it touches (diamonds, boost time,
// tiles, the membership's earnings and its ad removal) land in one save moment together with the
// transaction's id, so a game killed anywhere between the store's callback and the next save
// neither loses a paid grant nor grants it twice: the store offers an unconfirmed transaction
// again at the next start, and a transaction already in the granted list is only confirmed.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/services/PurchaseListener.h"
#include "state/SaveKeys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mf {
class DoubleSpeed;
class Purchasing;
class Text;

// The store items, as the store buttons name them.
enum class StoreProduct : int32_t {
    None = 0,
    Diamonds30 = 1,
    Diamonds180 = 2,
    Diamonds420 = 3,
    Diamonds960 = 4,
    Diamonds2550 = 5,
    Diamonds5700 = 6,
    Membership = 7,
    SpecialOffer = 8,
};

class Purchaser : public Component, public PurchaseListener {
  public:
    static inline Published<Purchaser> Instance{"Purchaser"};

    // The service once it said it is initialized; null before. The stand-in keeps its controller
    // and its Apple extension in one object. This game's own: a new game meets its own store.
    Purchasing* storeController = nullptr;
    Purchasing* storeExtensionProvider = nullptr;

    std::string membership = SaveKeys::MembershipProduct;
    std::string diamonds30 = SaveKeys::Diamonds30Product;
    std::string diamonds180 = SaveKeys::Diamonds180Product;
    std::string diamonds420 = SaveKeys::Diamonds420Product;
    std::string diamonds960 = SaveKeys::Diamonds960Product;
    std::string diamonds2550 = SaveKeys::Diamonds2550Product;
    std::string diamonds5700 = SaveKeys::Diamonds5700Product;
    std::string specialOffer = SaveKeys::SpecialOfferProduct;
    Ref<DoubleSpeed> doubleSpeed;

    struct Grant {
        std::string transactionId;
        std::string productId;
    };

    Purchaser();

    void InitializePurchasing();
    bool IsInitialized() const;
    void Buy30Diamonds();
    void Buy180Diamonds();
    void Buy420Diamonds();
    void Buy960Diamonds();
    void Buy2550Diamonds();
    void Buy5700Diamonds();
    void TakeSpecialOffer();
    void BuyMembership();
    void BuyProductID(const std::string& productId);
    std::string GetProducePriceFromStore(const std::string& id) const;
    // The Apple stores' restore. A membership it brings back runs on to its end (its ad removal
    // and offline bonus), without its gifts of the purchase (the diamonds, the tiles, the week of
    // double speed) a second time.
    void RestorePurchases();
    // The store restores purchases (an Apple platform), so the options menu offers it.
    bool RestoreIsOffered() const;
    static bool RestoresOn(const std::string& platform);
    // What the last restore did, for the player ("" before any).
    const std::string& RestoreNote() const { return restoreNote_; }
    // The product identifier an item is sold under ("" for None).
    std::string ProductIdOf(StoreProduct item) const;

    // What has been granted, oldest first.
    const std::vector<Grant>& Granted() const { return granted_; }

    void OnInitialized() override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const Product& product,
                                             const std::string& transactionId) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool WasGranted(const std::string& transactionId) const;
    void GrantProduct(const std::string& productId);
    void RestoreMembership(const std::string& transactionId);
    void Load();
    void Save();
    std::vector<Grant> granted_;
    // From a restore's start until the store says it is done: the transactions it delivers
    // meanwhile are restored ones.
    bool restoring_ = false;
    int restored_ = 0;
    std::string restoreNote_;
};

// A store button: its click buys the item it names.
class BuyButton : public Component {
  public:
    Ref<Purchaser> purchaser;
    StoreProduct itemType = StoreProduct::None;
    // Where the store's price text shows (none: read and shown nowhere).
    Ref<Text> priceLabel;

    void ClickBuy();
    void Start() override;

  private:
    Routine ReadPrice();
};
} // namespace mf
