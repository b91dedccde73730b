// The store played through the real scene: the diamond shop's packs and special offer and the
// membership bought on the purchasing stand-in's sheet, what each grants and that it grants it
// once, the restore of the Apple stores, purchases backed out of, and the real binary killed
// while it buys.
#include "ads/RewardVideoSystem.h"
#include "board/EarningRate.h"
#include "board/TileUnlocker.h"
#include "economy/DoubleSpeed.h"
#include "platform/Services.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalPurchasing.h"
#include "platform/services/PurchaseLedger.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shop/Purchaser.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/SaveKeys.h"
#include "support/ChildProcess.h"
#include "support/NetworkGame.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
constexpr int Day = 86400;

class StoreTest : public test::NetworkGameFixture {
  protected:
    static LocalPurchasing& Store() { return *static_cast<LocalPurchasing*>(Services::purchasing); }
    static json Granted(const Session& s) { return s.Snapshot()["store"]["granted"]; }
    static int DiamondsNow() { return Diamonds::Instance->diamond; }
    std::string Log() const { return test::ReadFile(folder / "mergefront.log"); }
    // Presses a store button and pays on the sheet, the press settling briefly so that a boost
    // just granted has not yet spent a second.
    void Buy(Session& s, const char* button) {
        Press(s, button, 0.05);
        ASSERT_TRUE(Store().Sheet().has_value()) << button << " opened no sheet";
        Press(s, "SheetBuyButton", 0.02);
    }
};
} // namespace

TEST_F(StoreTest, EachPackShowsTheStoresPriceAndGrantsItsDiamondsOnce) {
    struct Case {
        const char* button;
        const char* product;
        const char* price;
        int diamonds;
    };
    const Case cases[] = {{"Diamonds30Button", "diamonds_30", "$0.99", 30},
                          {"Diamonds180Button", "diamonds_180", "$4.99", 180},
                          {"Diamonds420Button", "diamonds_420", "$9.99", 420},
                          {"Diamonds960Button", "diamonds_960", "$19.99", 960},
                          {"Diamonds2550Button", "diamonds_2550", "$49.99", 2550},
                          {"Diamonds5700Button", "diamonds_5700", "$99.99", 5700}};
    auto s = Play();
    Press(*s, "DiamondShopButton", 0.1);
    json granted = json::array();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        GameObject* button = s->scene().Find(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetComponent<BuyButton>()->priceLabel->text, c.price);
        const int before = DiamondsNow();
        Buy(*s, c.button);
        EXPECT_EQ(DiamondsNow(), before + c.diamonds);
        s->RunSeconds(0.5);
        EXPECT_EQ(DiamondsNow(), before + c.diamonds) << "granted once";
        granted.push_back(c.product);
        EXPECT_EQ(Granted(*s), granted);
        EXPECT_EQ(test::CountOf(Log(), std::string("Store: '") + c.product + "' bought: "), 1);
    }
    EXPECT_TRUE(Store().Ledger().Unacknowledged().empty());
    // What was granted is in the save store: a new start keeps the diamonds.
    const int total = DiamondsNow();
    s.reset();
    auto again = Play();
    EXPECT_EQ(DiamondsNow(), total);
    EXPECT_EQ(Granted(*again), granted);
}

// A store grant never shortens double speed already bought: it leaves the larger of the time
// left and its own, never the sum.
TEST_F(StoreTest, TheLongBoostsLeaveTheLargerOfTheTimeLeftAndTheirOwn) {
    struct Case {
        const char* opener;
        const char* button;
        int left; // seconds of double speed before the purchase
        int after;
    };
    const Case cases[] = {
        {"DiamondShopButton", "SpecialOfferButton", 0, Day},
        {"DiamondShopButton", "SpecialOfferButton", 600, Day},
        {"DiamondShopButton", "SpecialOfferButton", 3 * Day, 3 * Day},
        {"DiamondShopButton", "SpecialOfferButton", 7 * Day, 7 * Day}, // bought during a membership week
        {"MembershipButton", "MembershipBuyButton", 3 * Day, 7 * Day},
        // More than the week the game ever holds is damaged: read as none, the week is given.
        {"MembershipButton", "MembershipBuyButton", 9 * Day, 7 * Day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.left) + " s left");
        test::TempFolder own;
        StoreIn(own, [&](SaveStore& st) { st.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, c.left); });
        auto s = PlayIn(own);
        Press(*s, c.opener, 0.1);
        const int before = DiamondsNow();
        Buy(*s, c.button);
        EXPECT_EQ(DiamondsNow(), before + (std::string(c.button) == "SpecialOfferButton" ? 400 : 100));
        // The purchase lands within a second of play: the boost has spent at most that.
        EXPECT_NEAR(s->Snapshot()["boost"]["seconds_left"].get<double>(), c.after, 1.0);
        EXPECT_EQ(s->Snapshot()["boost"]["coefficient"], 2.0);
    }
}

TEST_F(StoreTest, TheMembershipLeavesExactlySevenDaysOfBoostAndGivesEveryGrantOfItsList) {
    StoreBefore([](SaveStore& st) { st.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, 3 * Day); });
    auto s = Play();
    const int tiles = s->Snapshot()["tiles_open"];
    const int before = DiamondsNow();
    EXPECT_TRUE(RewardVideoSystem::Instance->adsAreAvailable);
    Press(*s, "MembershipButton", 0.1);
    EXPECT_EQ(s->scene().Find("MembershipBuyButton")->GetComponent<BuyButton>()->priceLabel->text, "$7.99");
    Buy(*s, "MembershipBuyButton");
    EXPECT_EQ(s->Snapshot()["boost"]["seconds_left"], 7 * Day) << "replaced, not added";
    EXPECT_EQ(DiamondsNow(), before + 100);
    EXPECT_EQ(s->Snapshot()["tiles_open"], tiles + 2);
    EXPECT_FLOAT_EQ(GameKernel::Instance->session.membershipEarningFactor, 1.2f);
    EXPECT_FALSE(RewardVideoSystem::Instance->adsAreAvailable);
    EXPECT_EQ(s->Snapshot()["membership"], true);
    const std::string log = Log();
    EXPECT_NE(log.find("Store: 'membership' bought: no ads, 100 diamonds, a week of double speed, two more "
                       "tiles and higher earnings"),
              std::string::npos);
    // A new transaction of it grants again: two more tiles, a fresh week.
    Run(*s, 5);
    Buy(*s, "MembershipBuyButton");
    EXPECT_EQ(s->Snapshot()["tiles_open"], tiles + 4);
    EXPECT_EQ(s->Snapshot()["boost"]["seconds_left"], 7 * Day);
    EXPECT_EQ(Granted(*s), json::array({"membership", "membership"}));
}

TEST_F(StoreTest, WithOneLockedTileLeftTheMembershipUnlocksItAndTheSecondUnlockDoesNothing) {
    StoreBefore([](SaveStore& st) { st.SaveInt(SaveKeys::NumberOfAvailableTiles, 12); });
    auto s = Play();
    ASSERT_EQ(TileUnlocker::Instance->availableTiles, 12);
    Press(*s, "MembershipButton", 0.1);
    Buy(*s, "MembershipBuyButton");
    EXPECT_EQ(TileUnlocker::Instance->availableTiles, 13);
    EXPECT_EQ(s->Snapshot()["tiles_open"], 13);
}

TEST_F(StoreTest, ClosingTheMembershipShowsADueAdBreakAndClosingTheDiamondShopDoesNot) {
    auto s = Play();
    Run(*s, 251);
    ASSERT_TRUE(RewardVideoSystem::Instance->videoIsReady);
    Press(*s, "DiamondShopButton", 0.1);
    Press(*s, "DiamondShopBackground", 0.1);
    EXPECT_EQ(s->Snapshot()["panels"], json::array());
    EXPECT_FALSE(Ads().Video().showing);
    Press(*s, "MembershipButton", 0.1);
    Press(*s, "CloseButton", 0.2);
    EXPECT_EQ(s->Snapshot()["panels"], json::array());
    EXPECT_TRUE(Ads().Video().showing);
}

TEST_F(StoreTest, ATransactionReportedTwiceIsGrantedOnce) {
    auto s = Play();
    const std::optional<Product> pack = Store().FindProduct("diamonds_960");
    ASSERT_TRUE(pack);
    const int before = DiamondsNow();
    EXPECT_EQ(Purchaser::Instance->ProcessPurchase(*pack, "tx-twice"), PurchaseProcessingResult::Complete);
    EXPECT_EQ(Purchaser::Instance->ProcessPurchase(*pack, "tx-twice"), PurchaseProcessingResult::Complete);
    EXPECT_EQ(DiamondsNow(), before + 960);
    // And once more after a new start, from the save store's list.
    s.reset();
    auto again = Play();
    EXPECT_EQ(Purchaser::Instance->ProcessPurchase(*pack, "tx-twice"), PurchaseProcessingResult::Complete);
    EXPECT_EQ(DiamondsNow(), before + 960);
    EXPECT_EQ(Granted(*again), json::array({"diamonds_960"}));
}

// The two moments a kill can leave, made by hand: the ledger holds a transaction the game has not
// confirmed; the save store's list says whether its grant had landed.
TEST_F(StoreTest, AtStartAnUnconfirmedTransactionIsGrantedUnlessItsGrantHadLanded) {
    {
        PurchaseLedger ledger(folder.String());
        ASSERT_TRUE(ledger.RecordPending("tx-landed", "diamonds_420"));
        ASSERT_TRUE(ledger.RecordPending("tx-lost", "diamonds_180"));
    }
    StoreBefore([](SaveStore& st) {
        st.SaveInt(SaveKeys::Diamonds, 10 + 420);
        st.SaveString(SaveKeys::StoreGrantedTransactions, R"([["tx-landed","diamonds_420"]])");
    });
    auto s = Play();
    EXPECT_EQ(DiamondsNow(), 10 + 420 + 180);
    EXPECT_EQ(Granted(*s), json::array({"diamonds_420", "diamonds_180"}));
    EXPECT_TRUE(Store().Ledger().Unacknowledged().empty());
    s.reset();
    auto again = Play();
    EXPECT_EQ(DiamondsNow(), 10 + 420 + 180);
}

TEST_F(StoreTest, TheRestoreRunsOnAppleOnlyAndBringsBackTheMembershipAFreshSaveLacksOnce) {
    auto s = Play();
    Purchaser::Instance->RestorePurchases();
    EXPECT_NE(Log().find("Store: purchases are not restored on Android"), std::string::npos);
    Store().SetPlatform("IPhonePlayer");
    Press(*s, "MembershipButton", 0.1);
    Buy(*s, "MembershipBuyButton");
    Press(*s, "CloseButton", 0.1);
    Press(*s, "DiamondShopButton", 0.1);
    Buy(*s, "Diamonds30Button");
    const int owned = DiamondsNow();
    Purchaser::Instance->RestorePurchases();
    EXPECT_EQ(DiamondsNow(), owned) << "nothing twice";
    EXPECT_EQ(Granted(*s), json::array({"membership", "diamonds_30"}));
    EXPECT_NE(Log().find("Store: restoring purchases"), std::string::npos);
    EXPECT_NE(Log().find("Store: the restore went through; memberships restored: "), std::string::npos);

    // The game installed anew on the same account, three days after the purchase by the store's
    // record: the save is gone, the store's record is not. The membership runs on to its end,
    // its gifts of the purchase do not come again, and the consumed pack does not come back.
    const std::vector<LedgerTransaction> bought = Store().Ledger().Transactions();
    ASSERT_EQ(bought.front().productId, "membership");
    const DateTime paid = *DateTime::ParseIso8601(bought.front().recordedUtc);
    s.reset();
    std::filesystem::remove(folder / SaveStore::FileName);
    server.SetNow(paid.AddSeconds(3 * Day));
    auto fresh = Play();
    EXPECT_EQ(Granted(*fresh), json::array());
    const int start = DiamondsNow();
    const int tiles = fresh->Snapshot()["tiles_open"];
    Store().SetPlatform("OSXPlayer");
    Purchaser::Instance->RestorePurchases();
    json j = fresh->Snapshot();
    EXPECT_EQ(DiamondsNow(), start) << "its diamonds were given when it was bought";
    EXPECT_EQ(j["tiles_open"], tiles);
    EXPECT_EQ(j["boost"]["seconds_left"], 0);
    EXPECT_EQ(j["membership"], true);
    EXPECT_EQ(j["ads"]["available"], false);
    EXPECT_EQ(j["ads"]["ad_removal_until"], paid.AddSeconds(7 * Day).ToIso8601());
    EXPECT_EQ(Granted(*fresh), json::array({"membership"}));
    EXPECT_EQ(Purchaser::Instance->RestoreNote(), "Membership restored");
    Purchaser::Instance->RestorePurchases();
    EXPECT_EQ(DiamondsNow(), start);
    EXPECT_EQ(Purchaser::Instance->RestoreNote(), "Nothing to restore");
    // It lasts across a start, and ends where it would have.
    fresh.reset();
    server.SetNow(paid.AddSeconds(7 * Day + 60));
    auto after = Play();
    EXPECT_EQ(after->Snapshot()["membership"], false);
    EXPECT_EQ(after->Snapshot()["ads"]["available"], true);

    // Installed anew once more, after its end: a restore brings nothing back.
    after.reset();
    std::filesystem::remove(folder / SaveStore::FileName);
    auto late = Play();
    Store().SetPlatform("IPhonePlayer");
    Purchaser::Instance->RestorePurchases();
    EXPECT_EQ(late->Snapshot()["membership"], false);
    EXPECT_EQ(late->Snapshot()["ads"]["available"], true);
    EXPECT_EQ(DiamondsNow(), start);
    EXPECT_EQ(Purchaser::Instance->RestoreNote(), "Nothing to restore");
}

TEST_F(StoreTest, APurchaseCancelledOrFailedGrantsNothing) {
    auto s = Play();
    Press(*s, "DiamondShopButton", 0.1);
    const int before = DiamondsNow();
    Press(*s, "Diamonds420Button", 0.05);
    Press(*s, "SheetCancelButton", 0.1);
    EXPECT_FALSE(Store().Sheet().has_value());
    EXPECT_NE(Log().find("Store: buying 'diamonds_420' did not go through: UserCancelled"),
              std::string::npos);
    // A second purchase while the sheet is up fails; the first one, cancelled, gives nothing either.
    Press(*s, "Diamonds30Button", 0.05);
    Press(*s, "Diamonds5700Button", 0.05);
    EXPECT_NE(Log().find("Store: buying 'diamonds_5700' did not go through: ExistingPurchasePending"),
              std::string::npos);
    Press(*s, "SheetCancelButton", 0.1);
    // A button naming no item does nothing.
    BuyButton none;
    none.purchaser = Purchaser::Instance.get();
    none.ClickBuy();
    EXPECT_FALSE(Store().Sheet().has_value());
    s->RunSeconds(0.5);
    EXPECT_EQ(DiamondsNow(), before);
    EXPECT_EQ(Granted(*s), json::array());
    EXPECT_TRUE(Store().Ledger().Transactions().empty());
}

// The binary buys a pack every tenth of a second and is SIGKILLed at random moments, started again
// each time: every transaction the store recorded is granted exactly once in the end, and the
// diamonds are exactly what those transactions bought.
TEST(StoreCrash, AGameKilledWhileBuyingNeitherLosesAGrantNorGrantsOneTwice) {
    test::TempFolder folder;
    const std::string save = (folder / "save").string();
    test::ReturningPlayerFolder(save);
    const auto script = folder / "buy.txt";
    std::string lines = "at 0.3 button DiamondShopButton\n";
    for (int i = 0; i < 400; ++i) {
        const double t = 0.5 + i * 0.1;
        lines += "at " + std::to_string(t) + " button Diamonds30Button\n";
        lines += "at " + std::to_string(t + 0.05) + " button SheetBuyButton\n";
    }
    test::WriteFile(script, lines);
    std::mt19937 rng(20261225);
    constexpr int Kills = 16;
    const std::filesystem::path log = std::filesystem::path(save) / "mergefront.log";
    for (int run = 0; run < Kills; ++run) {
        std::error_code ec;
        const size_t logSize = std::filesystem::exists(log) ? std::filesystem::file_size(log, ec) : 0;
        test::ChildProcess game({MF_BINARY, "--headless", "--scene", "game", "--offline", "--seconds",
                                 "100000", "--save-dir", save, "--script", script.string()},
                                folder / "out.txt", folder / "err.txt");
        ASSERT_TRUE(game.started());
        // Every fourth run dies while it starts. The others die a while after the store has set
        // up, when the purchases run, however long a loaded machine takes to get there.
        if (run % 4 != 0) {
            ASSERT_TRUE(test::WaitFor([&] {
                return test::ReadFile(log).find("Store: ready", logSize) != std::string::npos ||
                       !game.running();
            })) << "run "
                << run << " never set its store up";
        }
        const int ms = std::uniform_int_distribution<int>(run % 4 != 0 ? 0 : 100, 600)(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        game.Signal(SIGKILL);
        ASSERT_TRUE(game.Wait().has_value()) << "run " << run << " hung";
    }
    // A last start that buys nothing: what the kills left unconfirmed is settled here.
    {
        test::ChildProcess game(
            {MF_BINARY, "--headless", "--scene", "game", "--offline", "--seconds", "2", "--save-dir", save},
            folder / "out.txt", folder / "err.txt");
        ASSERT_TRUE(game.started());
        ASSERT_EQ(game.Wait(), 0) << game.err();
    }
    PurchaseLedger ledger(save);
    const std::vector<LedgerTransaction> transactions = ledger.Transactions();
    ASSERT_GT(transactions.size(), 5u) << "too few purchases for the kills to prove anything";
    EXPECT_TRUE(ledger.Unacknowledged().empty());
    auto store = SaveStore::Open(save);
    ASSERT_TRUE(store);
    const json granted = json::parse(store->LoadString(SaveKeys::StoreGrantedTransactions).value);
    std::multiset<std::string> grantedIds, recorded;
    for (const json& g : granted)
        grantedIds.insert(g[0].get<std::string>());
    for (const LedgerTransaction& t : transactions)
        recorded.insert(t.transactionId);
    EXPECT_EQ(grantedIds, recorded) << "every transaction granted, and each once";
    EXPECT_EQ(store->LoadInt(SaveKeys::Diamonds).value, 10 + 30 * int(transactions.size()));
}

TEST_F(StoreTest, TheOptionsMenuOffersTheRestoreOnlyWhereTheStoreHasOne) {
    auto s = Play();
    Press(*s, "MembershipButton", 0.1);
    Buy(*s, "MembershipBuyButton");
    Press(*s, "CloseButton", 0.1);
    const DateTime paid = *DateTime::ParseIso8601(Store().Ledger().Transactions().front().recordedUtc);
    s.reset();
    std::filesystem::remove(folder / SaveStore::FileName);
    server.SetNow(paid.AddSeconds(Day));
    auto fresh = Play();
    const int diamonds = DiamondsNow();
    // On Android the store refuses a restore, so the menu does not offer one.
    Press(*fresh, "MenuButton", 0.1);
    Press(*fresh, "PauseOptionsButton", 0.1);
    EXPECT_EQ(fresh->scene().Find("RestorePurchasesButton"), nullptr);
    const GameObject* menu = fresh->scene().Find("OptionsMenu");
    const float height = menu->rectTransform()->size.y;
    Press(*fresh, "OptionsCloseButton", 0.1);
    // On an iPhone it does, in a menu grown to hold it; a press brings the membership back.
    Store().SetPlatform("IPhonePlayer");
    Press(*fresh, "PauseOptionsButton", 0.1);
    ASSERT_NE(fresh->scene().Find("RestorePurchasesButton"), nullptr);
    EXPECT_GT(menu->rectTransform()->size.y, height);
    Press(*fresh, "RestorePurchasesButton", 0.1);
    EXPECT_EQ(fresh->scene().Find("RestoreNote")->GetComponent<Text>()->text, "Membership restored");
    EXPECT_EQ(fresh->Snapshot()["membership"], true);
    EXPECT_EQ(fresh->Snapshot()["ads"]["available"], false);
    EXPECT_EQ(DiamondsNow(), diamonds);
    Press(*fresh, "OptionsCloseButton", 0.1);
    Press(*fresh, "ResumeButton", 0.1);
    EXPECT_FALSE(GamePause::Instance->pause);
}
