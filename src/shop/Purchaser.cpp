/*
 * Sells diamond packs, a membership and a special offer through the purchasing service, and keeps
 * a list of granted transactions so that one offered again is not paid out twice. A click on a
 * BuyButton goes through BuyProductID to the store, whose answer comes back as ProcessPurchase or
 * OnPurchaseFailed. ProcessPurchase checks the product and the list, hands out the goods and saves
 * both in one SaveMoment. The list must be loaded before the store is initialized, because old
 * transactions may be offered again at that point. A restore takes the same road with restoring_
 * set, which gives a membership its remaining time instead of its gifts.
 */
#include "shop/Purchaser.h"

#include "ads/RewardVideoSystem.h"
#include "board/EarningRate.h"
#include "board/TileUnlocker.h"
#include "economy/DoubleSpeed.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/services/Purchasing.h"
#include "platform/storage/SaveMoment.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/Diamonds.h"
#include "state/OpenPanels.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <utility>

namespace mf {
namespace {
// Ties a pack's amount to the Purchaser field that holds its product id. The row points at the
// field and not at its text, so the id is read from the live object at the moment of comparison.
struct DiamondPack {
    std::string Purchaser::*id;
    int32_t diamonds;
};
// ProcessPurchase accepts a pack by this table and GrantProduct pays by it, so a new pack needs a
// row here as well as a definition in InitializePurchasing. Example: a product whose id equals
// diamonds420 matches the third row and pays 420.
constexpr std::array<DiamondPack, 6> Packs{{{&Purchaser::diamonds30, 30},
                                            {&Purchaser::diamonds180, 180},
                                            {&Purchaser::diamonds420, 420},
                                            {&Purchaser::diamonds960, 960},
                                            {&Purchaser::diamonds2550, 2550},
                                            {&Purchaser::diamonds5700, 5700}}};

// Gives one product its game-side id and the names two stores know it by, keyed by store, so the
// rest of the code can work with the game-side id alone.
ProductDefinition Definition(const std::string& id, ProductType type, const std::string& googleId,
                             const std::string& macId) {
    return ProductDefinition{
        id, type, {{SaveKeys::GooglePlayStore, googleId}, {SaveKeys::MacAppStore, macId}}};
}
} // namespace

Purchaser::Purchaser() = default;

// Loads the granted list here and not in Start, so that it is filled before InitializePurchasing
// lets the store offer old transactions; with an empty list they would be granted a second time.
void Purchaser::Awake() {
    Instance.Publish(this);
    Load();
}

void Purchaser::Start() {
    // Subscribed first: a transaction offered again at the initialization is saved with its grant.
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    doubleSpeed = DoubleSpeed::Instance.get();
    // Made after the wallets, the board, the boost and the ads: a transaction offered again at
    // this initialization finds them all loaded.
    if (!storeController) InitializePurchasing();
}

void Purchaser::OnDisable() {
    Save();
}

// The service holds this object as its listener, so it is detached before the object goes.
// Clearing the two pointers turns IsInitialized false, which stops buying and restoring through
// this object.
void Purchaser::OnDestroy() {
    Services::purchasing->DetachListener();
    storeController = nullptr;
    storeExtensionProvider = nullptr;
}

// OnInitialized sets both pointers together, so this stays false from the request to the store
// until its answer, and for the whole run if the start failed.
bool Purchaser::IsInitialized() const {
    return storeController != nullptr && storeExtensionProvider != nullptr;
}

// Only asks; the answer arrives at OnInitialized or OnInitializeFailed. Diamond packs and the
// special offer are consumables, which can be bought again and again, while the membership is a
// subscription.
void Purchaser::InitializePurchasing() {
    if (IsInitialized()) return;
    Purchasing* service = Services::purchasing;
    const std::vector<ProductDefinition> products{
        Definition(diamonds30, ProductType::Consumable, SaveKeys::Diamonds30Product,
                   SaveKeys::Diamonds30AppleProduct),
        Definition(diamonds180, ProductType::Consumable, SaveKeys::Diamonds180Product,
                   SaveKeys::Diamonds180AppleProduct),
        Definition(diamonds420, ProductType::Consumable, SaveKeys::Diamonds420Product,
                   SaveKeys::Diamonds420AppleProduct),
        Definition(diamonds960, ProductType::Consumable, SaveKeys::Diamonds960Product,
                   SaveKeys::Diamonds960AppleProduct),
        Definition(diamonds2550, ProductType::Consumable, SaveKeys::Diamonds2550Product,
                   SaveKeys::Diamonds2550AppleProduct),
        Definition(diamonds5700, ProductType::Consumable, SaveKeys::Diamonds5700Product,
                   SaveKeys::Diamonds5700AppleProduct),
        Definition(specialOffer, ProductType::Consumable, SaveKeys::SpecialOfferProduct,
                   SaveKeys::SpecialOfferAppleProduct),
        Definition(membership, ProductType::Subscription, SaveKeys::MembershipProduct,
                   SaveKeys::MembershipAppleProduct),
    };
    service->Initialize(products, *this);
}

void Purchaser::Buy30Diamonds() {
    BuyProductID(diamonds30);
}
void Purchaser::Buy180Diamonds() {
    BuyProductID(diamonds180);
}
void Purchaser::Buy420Diamonds() {
    BuyProductID(diamonds420);
}
void Purchaser::Buy960Diamonds() {
    BuyProductID(diamonds960);
}
void Purchaser::Buy2550Diamonds() {
    BuyProductID(diamonds2550);
}
void Purchaser::Buy5700Diamonds() {
    BuyProductID(diamonds5700);
}
void Purchaser::TakeSpecialOffer() {
    BuyProductID(specialOffer);
}
void Purchaser::BuyMembership() {
    BuyProductID(membership);
}

// Has no default branch, so a compiler can warn when a new StoreProduct is left out. None gives an
// empty id.
std::string Purchaser::ProductIdOf(StoreProduct item) const {
    switch (item) {
    case StoreProduct::Diamonds30:
        return diamonds30;
    case StoreProduct::Diamonds180:
        return diamonds180;
    case StoreProduct::Diamonds420:
        return diamonds420;
    case StoreProduct::Diamonds960:
        return diamonds960;
    case StoreProduct::Diamonds2550:
        return diamonds2550;
    case StoreProduct::Diamonds5700:
        return diamonds5700;
    case StoreProduct::Membership:
        return membership;
    case StoreProduct::SpecialOffer:
        return specialOffer;
    case StoreProduct::None:
        break;
    }
    return {};
}

// Grants nothing itself: it checks that the store is ready and sells the product, puts the
// purchase screen on the panel list and starts the purchase. ProcessPurchase or OnPurchaseFailed
// takes the panel off again.
void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        LogWarning("Store: '{}' cannot be bought: the store is not ready", productId);
        return;
    }
    const std::optional<Product> product = storeController->FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        LogWarning("Store: '{}' cannot be bought: the store does not have it or does not sell it now",
                   productId);
        return;
    }
    LogInfo("Store: buying '{}'; the store answers when the player is done", product->definition.id);
    // The store's screen stands over the game until the store answers; the back key backs out
    // of it as its cancel does. Put on the list first: a store may answer at once.
    Ref<Purchaser> self = this;
    OpenPanels::Open(gameObject(), "PurchaseSheet", [self] {
        // The back key may come after this object is destroyed or its controller cleared, so both
        // are tested before the cancel.
        if (const Purchaser* purchaser = self.get(); purchaser && purchaser->storeController)
            purchaser->storeController->CancelPurchaseScreen();
    });
    storeController->InitiatePurchase(product->definition.id);
}

// An empty string means no price is known yet; ReadPrice then leaves the label as it is.
std::string Purchaser::GetProducePriceFromStore(const std::string& id) const {
    if (!storeController) return {};
    return storeController->LocalizedPriceString(id);
}

bool Purchaser::RestoresOn(const std::string& platform) {
    return platform == "IPhonePlayer" || platform == "OSXPlayer";
}

bool Purchaser::RestoreIsOffered() const {
    return IsInitialized() && RestoresOn(storeExtensionProvider->PlatformName());
}

// Starts a restore whose transactions come in through ProcessPurchase. While restoring_ is set,
// memberships go to RestoreMembership, which counts the ones that still run in restored_; the
// closing callback turns the count into the note for the options menu.
void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        LogWarning("Store: purchases cannot be restored: the store is not ready");
        restoreNote_ = "The store is not ready";
        return;
    }
    const std::string platform = storeExtensionProvider->PlatformName();
    if (!RestoresOn(platform)) {
        LogInfo("Store: purchases are not restored on {}; its store gives them back by itself", platform);
        return;
    }
    LogInfo("Store: restoring purchases");
    // The flag, the count and the note are set before the call, because the store may answer
    // within it; set afterwards, they would overwrite the result.
    restoring_ = true;
    restored_ = 0;
    restoreNote_ = "Restoring...";
    Ref<Purchaser> self = this;
    storeExtensionProvider->RestoreTransactions([self](bool result) {
        LogInfo("Store: the restore {}; memberships restored: {}", result ? "went through" : "failed",
                self ? self->restored_ : 0);
        Purchaser* purchaser = self.get();
        // The answer can come after the scene is gone; then there is no note left to write.
        if (!purchaser) return;
        purchaser->restoring_ = false;
        // A failed result outranks the count: with one membership restored and a result of false,
        // the note still says the restore did not work.
        purchaser->restoreNote_ = !result                    ? "The restore did not work"
                                  : purchaser->restored_ > 0 ? "Membership restored"
                                                             : "Nothing to restore";
    });
}

// Gives back what is left of a membership already paid for. It finds the transaction in the
// store's ledger by id and works from the recorded time, not from now, so restoring does not
// lengthen it.
void Purchaser::RestoreMembership(const std::string& transactionId) {
    // The store's record of the purchase dates it; the membership ran seven days from then.
    std::optional<DateTime> paid;
    if (storeController)
        for (const LedgerTransaction& t : storeController->Ledger().Transactions())
            if (t.transactionId == transactionId) paid = DateTime::ParseIso8601(t.recordedUtc);
    if (!paid) {
        LogWarning("Store: the restored transaction {} has no purchase time; nothing restored",
                   transactionId);
        return;
    }
    // Example: a purchase recorded on 1 May at 10:00 gives an end of 8 May at 10:00. A restore on
    // 6 May leaves two days, and one on 9 May finds nothing to restore.
    const DateTime end = paid->AddSeconds(RewardVideoSystem::AdRemovalSeconds);
    if (!RewardVideoSystem::Instance->RestoreAdRemoval(end)) {
        LogInfo("Store: the membership of transaction {} ended at {}; nothing to restore", transactionId,
                end.ToIso8601());
        return;
    }
    // Reached only when the ad removal was accepted, so an expired membership does not raise the
    // earnings. The diamonds, boost and tiles from GrantProduct are left out on purpose.
    EarningRate::Instance->IncreaseEarningMembership();
    ++restored_;
    LogInfo("Store: membership restored until {} (its gifts were given when it was bought)", end.ToIso8601());
}

// Both pointers refer to the same service, seen once as the store and once as its platform extras.
// From here on IsInitialized is true.
void Purchaser::OnInitialized() {
    LogInfo("Store: ready");
    storeController = Services::purchasing;
    storeExtensionProvider = Services::purchasing;
}

// The two pointers stay null, so later calls to buy or restore are turned away by IsInitialized.
void Purchaser::OnInitializeFailed(InitializationFailureReason reason) {
    LogWarning("Store: cannot start ({}); nothing can be bought this run", ToString(reason));
}

// Compares the transaction and not the product, since a pack may be bought more than once: two
// purchases of 30 diamonds carry two transaction ids and pay 60 together.
bool Purchaser::WasGranted(const std::string& transactionId) const {
    for (const Grant& g : granted_)
        if (g.transactionId == transactionId) return true;
    return false;
}

// Hands out the goods without checking for repeats or recording anything; ProcessPurchase does
// both around this call. An id that matches nothing falls through and gives nothing.
void Purchaser::GrantProduct(const std::string& id) {
    for (const DiamondPack& pack : Packs) {
        if (id != this->*pack.id) continue;
        LogInfo("Store: '{}' bought: {} diamonds", id, pack.diamonds);
        Diamonds::Instance->IncreaseDiamonds(pack.diamonds);
        return;
    }
    if (id == membership) {
        LogInfo("Store: '{}' bought: no ads, 100 diamonds, a week of double speed, two more tiles and "
                "higher earnings",
                id);
        RewardVideoSystem::Instance->RemoveAds();
        Diamonds::Instance->IncreaseDiamonds(100);
        DoubleSpeed::Instance->GetExtraBoost1Week();
        TileUnlocker::Instance->UnlockTile();
        TileUnlocker::Instance->UnlockTile();
        EarningRate::Instance->IncreaseEarningMembership();
        return;
    }
    if (id == specialOffer) {
        LogInfo("Store: '{}' bought: 400 diamonds and a day of double speed", id);
        Diamonds::Instance->IncreaseDiamonds(400);
        DoubleSpeed::Instance->GetExtraBoost24h();
    }
}

// The store's delivery, for a fresh purchase as well as one offered again. Complete tells the
// store that the transaction is finished; Pending leaves it open so that it is offered again. The
// order matters: unknown products and repeats are turned away before anything is granted.
PurchaseProcessingResult Purchaser::ProcessPurchase(const Product& product,
                                                    const std::string& transactionId) {
    OpenPanels::Close(gameObject());
    const std::string& id = product.definition.id;
    // Must accept the same ids that GrantProduct handles. A product accepted here but missing
    // there would be recorded as granted with nothing given.
    const bool known = id == membership || id == specialOffer || [&] {
        for (const DiamondPack& pack : Packs)
            if (id == this->*pack.id) return true;
        return false;
    }();
    if (!known) {
        LogWarning("Store: '{}' is not a product this game sells; nothing is granted", id);
        return PurchaseProcessingResult::Complete;
    }
    // This closes a transaction that was left Pending after its goods were given. If a later save
    // landed, the list read at the next start holds the id, so the repeated offer gets Complete
    // and no second payment.
    if (WasGranted(transactionId)) {
        LogInfo("Store: transaction {} ({}) was granted before; not granting it again", transactionId, id);
        return PurchaseProcessingResult::Complete;
    }
    if (!Services::save) {
        // Nowhere to keep the grant: the store keeps the transaction for a game that has.
        LogWarning("Store: no save store; transaction {} ({}) waits", transactionId, id);
        return PurchaseProcessingResult::Pending;
    }
    // The grant, its record and every owner's save land together or not at all.
    SaveMoment moment(*Services::save);
    if (restoring_ && id == membership)
        RestoreMembership(transactionId);
    else
        GrantProduct(id);
    // Recorded before the beat, because the beat makes Save write granted_. The other way round,
    // the diamonds could be saved without the record, and a repeated offer would pay them again.
    granted_.push_back({transactionId, id});
    SaveBeat::Instance->Beat("store");
    if (!moment.Commit()) {
        // Granted in play but not saved: the store offers it again at the next start, and the
        // next save that lands records it, whichever comes first.
        LogWarning("Store: the grant of transaction {} ({}) did not land yet", transactionId, id);
        return PurchaseProcessingResult::Pending;
    }
    return PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    // A second purchase refused while the first one's screen is up leaves that screen up.
    if (reason != PurchaseFailureReason::ExistingPurchasePending) OpenPanels::Close(gameObject());
    LogInfo("Store: buying '{}' did not go through: {}", product.storeSpecificId, ToString(reason));
}

// Without a save store or a saved text the list stays empty. The parse is told not to throw:
// broken text gives a discarded value, which fails the array test below and is logged.
void Purchaser::Load() {
    granted_.clear();
    if (!Services::save) return;
    const LoadResult<std::string> text = Services::save->LoadString(SaveKeys::StoreGrantedTransactions);
    if (!text) return;
    const nlohmann::json j = nlohmann::json::parse(text.value, nullptr, false);
    if (!j.is_array()) {
        LogWarning("Store: the granted transactions could not be read; starting a new list");
        return;
    }
    // Keeps just the well-formed pairs, so one bad entry does not cost the rest. Example:
    // [["t1","p1"],["t2"],5] loads t1 alone.
    for (const nlohmann::json& g : j)
        if (g.is_array() && g.size() == 2 && g[0].is_string() && g[1].is_string())
            granted_.push_back({g[0].get<std::string>(), g[1].get<std::string>()});
}

void Purchaser::Save() {
    // Not gated: what was paid for is kept.
    if (!Services::save) return;
    // Starts as an array so that an empty list is written as []. A default value would be written
    // as null, which Load rejects with a warning.
    nlohmann::json j = nlohmann::json::array();
    // Writes pairs in the order Load reads them, transaction first and product second, such as
    // [["t1","p1"]].
    for (const Grant& g : granted_)
        j.push_back({g.transactionId, g.productId});
    Services::save->SaveString(SaveKeys::StoreGrantedTransactions, j.dump());
}

void BuyButton::Start() {
    purchaser = Purchaser::Instance.get();
    StartRoutine(ReadPrice());
}

Routine BuyButton::ReadPrice() {
    if (!purchaser || !purchaser->IsInitialized()) {
        LogInfo("Store: not ready; the buy button shows no price");
        co_return;
    }
    // Both tests are repeated after the wait, since the store object may have gone or been reset
    // between two frames. Asking again in each frame lets a price that arrives late, or changes,
    // reach the label.
    while (purchaser && purchaser->IsInitialized()) {
        const std::string price = purchaser->GetProducePriceFromStore(purchaser->ProductIdOf(itemType));
        if (priceLabel && !price.empty()) priceLabel->text = price;
        co_await NextFrame();
    }
}

// Does not check whether the store is ready; BuyProductID does that and logs a refusal. A button
// set to None does nothing.
void BuyButton::ClickBuy() {
    if (!purchaser) return;
    switch (itemType) {
    case StoreProduct::Diamonds30:
        purchaser->Buy30Diamonds();
        break;
    case StoreProduct::Diamonds180:
        purchaser->Buy180Diamonds();
        break;
    case StoreProduct::Diamonds420:
        purchaser->Buy420Diamonds();
        break;
    case StoreProduct::Diamonds960:
        purchaser->Buy960Diamonds();
        break;
    case StoreProduct::Diamonds2550:
        purchaser->Buy2550Diamonds();
        break;
    case StoreProduct::Diamonds5700:
        purchaser->Buy5700Diamonds();
        break;
    case StoreProduct::Membership:
        purchaser->BuyMembership();
        break;
    case StoreProduct::SpecialOffer:
        purchaser->TakeSpecialOffer();
        break;
    case StoreProduct::None:
        break;
    }
}
} // namespace mf
