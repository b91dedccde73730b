/*
 * Follows purchases through the local store: a request opens a sheet, confirming it delivers a
 * transaction to the listener, and the listener grants it through the ledger and answers. The
 * ledger lies in the save folder, so a transaction that was not acknowledged is delivered again
 * when a new store is initialized there. The tests end and restart the store at the awkward
 * moments and check that diamonds are granted exactly once. The rest covers refused requests,
 * prices and product ids.
 */
#include "TempSaveDir.h"
#include "platform/services/LocalPurchasing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The ids for the two stores differ only in their capital letter, which is enough to tell which
// store's id a product was given.
const std::vector<mf::ProductDefinition> Products = {
    {"diamonds_30",
     mf::ProductType::Consumable,
     {{"GooglePlay", "diamonds_30"}, {"MacAppStore", "Diamonds_30"}}},
    {"diamonds_180",
     mf::ProductType::Consumable,
     {{"GooglePlay", "diamonds_180"}, {"MacAppStore", "Diamonds_180"}}},
    {"membership",
     mf::ProductType::Subscription,
     {{"GooglePlay", "membership"}, {"MacAppStore", "Membership"}}},
};

mf::LocalStoreSettings Prices(std::string store = "GooglePlay") {
    // diamonds_180 has no price: not for sale.
    return {std::move(store), {{"diamonds_30", "$0.99"}, {"membership", "$4.99"}}};
}

// Stands in for the game's purchase controller: grants diamonds through the ledger, as the game must.
struct Game : mf::PurchaseListener {
    // savedDiamonds is the balance that an earlier run had saved; the ledger lives in the store,
    // so the listener keeps a reference to it.
    explicit Game(mf::Purchasing& store, int savedDiamonds = 0) : store(store), diamonds(savedDiamonds) {}

    void OnInitialized() override { initialized = true; }
    void OnInitializeFailed(mf::InitializationFailureReason) override { initializeFailed = true; }
    mf::PurchaseProcessingResult ProcessPurchase(const mf::Product& product, const std::string& tx) override {
        // Counted outside the grant, so a repeated delivery shows up here even when the ledger
        // refuses to grant it again.
        ++deliveries;
        // The callback runs only for a transaction not granted before, which keeps the balance
        // right however often the same tx is delivered.
        store.Ledger().GrantOnce(tx, [&] { diamonds += product.definition.id == "diamonds_30" ? 30 : 100; });
        // The game "dies" before it can tell the store: the answer never arrives.
        return dieBeforeAcknowledging ? mf::PurchaseProcessingResult::Pending
                                      : mf::PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const mf::Product& product, mf::PurchaseFailureReason reason) override {
        failures.push_back(product.definition.id + ":" + mf::ToString(reason));
    }

    mf::Purchasing& store;
    int diamonds;
    int deliveries = 0;
    bool initialized = false;
    bool initializeFailed = false;
    bool dieBeforeAcknowledging = false;
    std::vector<std::string> failures;
};
} // namespace

TEST(Purchasing, GrantedOnceWhenTheGameDiesBetweenGrantAndAcknowledgement) {
    TempSaveDir dir;
    int savedDiamonds = 0;
    {
        // Held by pointer so that the store can be destroyed at a chosen point while the game
        // object still exists.
        auto store = std::make_unique<mf::LocalPurchasing>(dir.str(), Prices());
        Game game(*store);
        game.dieBeforeAcknowledging = true;
        store->Initialize(Products, game);
        store->InitiatePurchase("diamonds_30");
        ASSERT_TRUE(store->Sheet().has_value());
        EXPECT_EQ(store->Sheet()->productId, "diamonds_30");
        EXPECT_EQ(store->Sheet()->priceText, "$0.99");
        store->ConfirmSheet();
        // The grant is already visible here: confirming the sheet delivers the purchase before it
        // returns.
        EXPECT_EQ(game.diamonds, 30);
        savedDiamonds = game.diamonds;
        store.reset(); // the process ends here
    }
    {
        mf::LocalPurchasing store(dir.str(), Prices());
        // Starts from the saved 30 and answers Complete this time, so the transaction is settled:
        // 30 stays 30 and the unacknowledged list empties.
        Game game(store, savedDiamonds);
        store.Initialize(Products, game);
        EXPECT_EQ(game.deliveries, 1) << "the unacknowledged transaction is offered again";
        EXPECT_EQ(game.diamonds, 30) << "but not granted again";
        EXPECT_TRUE(store.Ledger().Unacknowledged().empty());
    }
    {
        mf::LocalPurchasing store(dir.str(), Prices());
        Game game(store, savedDiamonds);
        store.Initialize(Products, game);
        // The previous start acknowledged the transaction, so nothing is left to offer.
        EXPECT_EQ(game.deliveries, 0);
    }
}

TEST(Purchasing, TransactionRecordedButNeverDeliveredIsGrantedAtTheNextStart) {
    TempSaveDir dir;
    {
        // Writes the ledger directly, as if the process had ended after recording the payment and
        // before delivering it. The scope closes the ledger before the store opens the same
        // folder.
        mf::PurchaseLedger ledger(dir.str());
        ASSERT_TRUE(ledger.RecordPending("tx-1", "diamonds_30"));
    }
    mf::LocalPurchasing store(dir.str(), Prices());
    Game game(store);
    store.Initialize(Products, game);
    // This game started from 0, so the 30 can only come from the delivery during Initialize.
    EXPECT_EQ(game.diamonds, 30);
    EXPECT_TRUE(store.Ledger().IsGranted("tx-1"));
    EXPECT_TRUE(store.Ledger().Unacknowledged().empty());
}

TEST(Purchasing, EachConfirmedSheetIsItsOwnTransaction) {
    TempSaveDir dir;
    mf::LocalPurchasing store(dir.str(), Prices());
    Game game(store);
    store.Initialize(Products, game);
    // The same product three times: if the transactions shared an id, the ledger would grant only
    // the first, and the total would be 30 instead of 90.
    for (int i = 0; i < 3; ++i) {
        store.InitiatePurchase("diamonds_30");
        store.ConfirmSheet();
    }
    EXPECT_EQ(game.diamonds, 90);
    EXPECT_FALSE(store.Sheet().has_value());
}

TEST(Purchasing, RefusalsReachTheListenerAndGrantNothing) {
    TempSaveDir dir;
    mf::LocalPurchasing store(dir.str(), Prices());
    Game game(store);
    store.InitiatePurchase("diamonds_30"); // before initialization: only logged
    EXPECT_FALSE(store.Sheet().has_value());
    store.Initialize(Products, game);
    ASSERT_TRUE(game.initialized);

    store.InitiatePurchase("diamonds_30");
    store.CancelSheet();
    // Without a price the request fails and opens no sheet, so the membership request after it can
    // open its own.
    store.InitiatePurchase("diamonds_180");
    store.InitiatePurchase("membership");
    // The membership sheet is still open, and only one purchase can be under way.
    store.InitiatePurchase("diamonds_30");
    store.InitiatePurchase("no_such_product");
    // Three failures for five requests: the membership is still waiting, and for the unknown id
    // there is no product to report.
    EXPECT_EQ(game.failures,
              (std::vector<std::string>{"diamonds_30:UserCancelled", "diamonds_180:ProductUnavailable",
                                        "diamonds_30:ExistingPurchasePending"}));
    // The refused requests did not disturb the sheet that was open.
    EXPECT_EQ(store.Sheet()->productId, "membership");
    EXPECT_EQ(game.diamonds, 0);
    EXPECT_TRUE(store.Ledger().Unacknowledged().empty());
}

TEST(Purchasing, ProductsCarryStoreIdsAndConfiguredPrices) {
    TempSaveDir dir;
    mf::LocalPurchasing store(dir.str(), Prices("MacAppStore"));
    Game game(store);
    // Before initialization the store answers with an empty price rather than the configured one.
    EXPECT_EQ(store.LocalizedPriceString("membership"), "");
    store.Initialize(Products, game);
    const auto membership = store.FindProduct("membership");
    ASSERT_TRUE(membership.has_value());
    EXPECT_EQ(membership->definition.type, mf::ProductType::Subscription);
    // The capital letter shows that the id was picked by the configured store's name.
    EXPECT_EQ(membership->storeSpecificId, "Membership");
    EXPECT_TRUE(membership->availableToPurchase);
    EXPECT_EQ(store.LocalizedPriceString("membership"), "$4.99");
    // A product without a price can still be found; it just cannot be bought.
    EXPECT_FALSE(store.FindProduct("diamonds_180")->availableToPurchase);
    EXPECT_EQ(store.LocalizedPriceString("diamonds_180"), "");
    EXPECT_FALSE(store.FindProduct("nothing").has_value());
}

TEST(Purchasing, NothingForSaleFailsInitialization) {
    TempSaveDir dir;
    // These settings lack the prices that Prices() supplies, so no product can be sold and the
    // listener hears of a failure instead of OnInitialized.
    mf::LocalPurchasing store(dir.str(), mf::LocalStoreSettings{});
    Game game(store);
    store.Initialize(Products, game);
    EXPECT_TRUE(game.initializeFailed);
    EXPECT_FALSE(store.IsInitialized());
}
