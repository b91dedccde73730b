// The coin and diamond wallets in the running scene.
#include "app/Script.h"
#include "app/Session.h"
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "scene/GameSceneBuilder.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/OnScreenMessage.h"
#include "state/SaveKeys.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace mf;

namespace {
// Each test writes a save with known balances into a temporary folder, starts a headless session
// on it and then calls the wallets through their Instance pointers. The session is declared after
// the folder, so it is destroyed first; a test that makes folders of its own inside a loop has to
// reset s before each of them goes.
class WalletTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    std::unique_ptr<Session> s;

    void Start(float coins, int32_t diamonds) { Start(coins, diamonds, folder); }
    void Start(float coins, int32_t diamonds, const test::TempFolder& where) {
        {
            // The store lives only in this block, so it is gone before the session below opens the
            // same folder.
            auto store = SaveStore::Open(where.String());
            store->SaveFloat(SaveKeys::Coin, coins);
            store->SaveInt(SaveKeys::Diamonds, diamonds);
        }
        Options o;
        o.headless = true;
        o.saveDir = where.String();
        // make_unique builds the new session before the assignment destroys an old one. A test
        // that calls Start in a loop therefore empties s first, or two sessions would exist at
        // once behind the same Instance pointers.
        s = std::make_unique<Session>(o, GameSceneBuilder::Make());
        ASSERT_TRUE(s->ok()) << s->error();
        s->RunSeconds(0.6);
    }
    std::string Label() const { return s->scene().Find("CoinText")->GetComponent<Text>()->text; }
};
} // namespace

// 300 coins against a payment of 500 leave 0, not -200. The label walks down by 300 / 20 = 15 a
// step: 300, 285, 270 and so on to 0.
TEST_F(WalletTest, APaymentAboveTheBalanceEmptiesItCountingTheLabelDownInTwentySteps) {
    Start(300, 10);
    EXPECT_EQ(Label(), "300");
    Coins::Instance->Decrease(500);
    EXPECT_EQ(Coins::Instance->coin, 0.0f); // at once
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60; ++frame) {
        s->Frame();
        if (shown.empty() || shown.back() != Label()) shown.push_back(Label());
    }
    ASSERT_EQ(shown.size(), 21u); // the start and twenty steps of 15
    EXPECT_EQ(shown[1], "285");
    EXPECT_EQ(shown.back(), "0");
}

// 1000 + 1500 = 2500 is in the balance before a frame has run, while the icon needs frames: it is
// larger than normal 0.05 s later and back at scale 1 by 0.75 s, when the label shows the
// shortened 2.5K.
TEST_F(WalletTest, IncomingCoinsPulseTheIconAndLabel) {
    Start(1000, 10);
    Coins::Instance->Increase(1500);
    EXPECT_EQ(Coins::Instance->coin, 2500.0f);
    s->RunSeconds(0.05);
    EXPECT_GT(s->scene().Find("CoinImage")->localScale.x, 1.0f);
    s->RunSeconds(0.7);
    EXPECT_EQ(Label(), "2.5K");
    EXPECT_EQ(s->scene().Find("CoinImage")->localScale, Vec2(1, 1));
}

TEST_F(WalletTest, DiamondsArePaidOnlyInFull) {
    struct Case {
        int32_t have, pay;
        bool paid;
        int32_t left;
    };
    // Having 3 and paying 5 is refused and leaves all 3, where the coin wallet's Decrease would
    // take what there is. Having 5 and paying 5 is accepted and leaves 0.
    for (const Case c : {Case{3, 5, false, 3}, Case{5, 5, true, 0}}) {
        test::TempFolder own;
        Start(0, c.have, own);
        EXPECT_TRUE(Diamonds::Instance->CanAfford(c.have));
        EXPECT_EQ(Diamonds::Instance->TrySpend(c.pay), c.paid) << c.have;
        EXPECT_EQ(Diamonds::Instance->diamond, c.left) << c.have;
        EXPECT_EQ(s->scene().Find("DiamondText")->GetComponent<Text>()->text, std::to_string(c.left));
        s->RunSeconds(0.05);
        EXPECT_EQ(OnScreenMessage::Instance->messageIsVisible, !c.paid) << c.have;
        s.reset();
    }
}

// Neighbouring floats are 65,536 apart at 1e12, 64 at 1e9, 2 at 3e7 and 67,108,864 at 1e15, so
// these amounts would be rounded away in a float. A double holds whole numbers exactly up to 2^53,
// about 9e15.
TEST_F(WalletTest, EveryPurchaseAndPayoutChangesABigBalanceByWhatItShould) {
    enum class Action { Buy, Pay, Earn };
    struct Case {
        float stored;
        Action action;
        double amount; // of a payment or an earning; a purchase pays the First's 1,000
    };
    // Each change is below a float's step at that balance: a float wallet would not move at all.
    const Case cases[] = {
        {1e12f, Action::Buy, 1000},  {1e9f, Action::Pay, 1},    {3e7f, Action::Pay, 1},
        {1e12f, Action::Earn, 1000}, {1e15f, Action::Earn, 25},
    };
    for (const Case& c : cases) {
        test::TempFolder own;
        Start(c.stored, 10, own);
        const double before = Coins::Instance->coin;
        // 1e12f is really 999,999,995,904, the float nearest to 1e12, so the start is compared
        // with the stored float and not with a round number.
        EXPECT_EQ(before, double(c.stored)) << c.stored;
        double change = 0;
        switch (c.action) {
        case Action::Buy: {
            ScriptLine press;
            press.kind = ScriptLine::Kind::Button;
            press.word = "CreateButton";
            press.at = s->runSeconds() + 0.005;
            s->SetScript({press});
            s->RunSeconds(0.7);
            ASSERT_EQ(s->Snapshot()["units"].size(), 1u) << c.stored;
            change = -1000;
            break;
        }
        case Action::Pay:
            Coins::Instance->Decrease(c.amount);
            change = -c.amount;
            break;
        case Action::Earn:
            Coins::Instance->Increase(c.amount);
            change = c.amount;
            break;
        }
        s->RunSeconds(0.6);
        EXPECT_EQ(Coins::Instance->coin - before, change) << c.stored;
        EXPECT_EQ(s->Snapshot()["coins"].get<double>(), before + change) << c.stored;
        // The store keeps its float: the nearest float to the new balance.
        s->Quit();
        const auto stored = s->store().LoadFloat(SaveKeys::Coin);
        ASSERT_TRUE(stored) << c.stored;
        // For the purchase at 1e12 the new balance rounds back to the very float the save began
        // with; the change shows in the session's double alone.
        EXPECT_EQ(*stored, float(before + change)) << c.stored;
        s.reset();
    }
}

TEST_F(WalletTest, AnAmountThatIsNotANumberLeavesTheBalanceANumber) {
    Start(5000, 10);
    for (double x : {std::nan(""), std::numeric_limits<double>::infinity(), -250.0}) {
        // Each bad amount goes through both directions, and none may be applied. A NaN or an
        // infinity let into the balance would spoil it for the later calls too, so the check can
        // wait until after the loop.
        Coins::Instance->Increase(x);
        Coins::Instance->Decrease(x);
    }
    s->RunSeconds(0.6);
    EXPECT_EQ(Coins::Instance->coin, 5000.0);
    EXPECT_EQ(s->Snapshot()["coins"], 5000);
    EXPECT_EQ(Label(), "5K");
}

namespace {
// The wording a message on screen wears; "" when none shows.
std::string MessageShown(const Scene& scene) {
    std::string shown;
    // The lambda calls itself, which needs a std::function captured by reference. It looks for an
    // active object with Message in its name that has a direct child Picture whose sprite starts
    // with msg_; rfind at position 0 is the prefix test. With several shown, the last one met
    // wins.
    std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
        if (o->name.find("Message") != std::string::npos && o->activeInHierarchy())
            for (const GameObject* picture : o->children())
                if (const auto* image = picture->GetComponent<Image>();
                    image && picture->name == "Picture" && image->sprite.rfind("msg_", 0) == 0)
                    shown = image->sprite;
        for (const GameObject* c : o->children())
            walk(c);
    };
    for (const GameObject* root : scene.roots())
        walk(root);
    return shown;
}
} // namespace

TEST_F(WalletTest, EveryPurchasePaysThroughItsWalletOrSaysWhichOneIsShort) {
    enum class Wallet { Coins, Diamonds };
    struct Case {
        Wallet wallet;
        double have, price;
        bool paid;
        double left;
        const char* message; // the not-enough wording, "" for none
    };
    // A price equal to the balance is paid and leaves 0. A negative price or a NaN is refused
    // without a message, as the wallet is not what falls short.
    const Case cases[] = {
        {Wallet::Coins, 1000, 400, true, 600, ""},
        {Wallet::Coins, 400, 400, true, 0, ""},
        {Wallet::Coins, 300, 400, false, 300, "msg_not_enough_coins"},
        {Wallet::Coins, 1000, -5, false, 1000, ""},
        {Wallet::Coins, 1000, std::nan(""), false, 1000, ""},
        {Wallet::Diamonds, 5, 3, true, 2, ""},
        {Wallet::Diamonds, 3, 3, true, 0, ""},
        {Wallet::Diamonds, 2, 3, false, 2, "msg_not_enough_diamonds"},
        {Wallet::Diamonds, 5, -1, false, 5, ""},
    };
    for (const Case& c : cases) {
        const std::string what =
            fmt::format("{} {} paying {}", c.wallet == Wallet::Coins ? "coins" : "diamonds", c.have, c.price);
        test::TempFolder own;
        const bool coins = c.wallet == Wallet::Coins;
        Start(coins ? float(c.have) : 0.0f, coins ? 0 : int32_t(c.have), own);
        // Checking never pays and never speaks.
        if (coins) {
            // For a price of -5 this expects true, as 1000 >= -5, although TrySpend then refuses;
            // for NaN the comparison is false. CanAfford alone does not promise that a payment
            // goes through.
            EXPECT_EQ(Coins::Instance->CanAfford(c.price), c.have >= c.price) << what;
            EXPECT_EQ(Coins::Instance->coin, c.have) << what;
        } else {
            EXPECT_EQ(Diamonds::Instance->CanAfford(int32_t(c.price)), c.have >= c.price) << what;
            EXPECT_EQ(Diamonds::Instance->diamond, int32_t(c.have)) << what;
        }
        const bool paid =
            coins ? Coins::Instance->TrySpend(c.price) : Diamonds::Instance->TrySpend(int32_t(c.price));
        EXPECT_EQ(paid, c.paid) << what;
        s->RunSeconds(0.6);
        EXPECT_EQ(coins ? s->Snapshot()["coins"].get<double>() : double(Diamonds::Instance->diamond), c.left)
            << what;
        EXPECT_EQ(MessageShown(s->scene()), c.message) << what;
        s.reset();
    }
}

TEST_F(WalletTest, AUnitIsPaidForTheWayItsPurchaseSaysAndArrivesAsAsked) {
    struct Case {
        UnitPurchase purchase;
        float coins;
        int32_t diamonds;
        bool bought, boxed;
        double coinsLeft;
        int32_t diamondsLeft;
        const char* message;
    };
    // The First costs 1000, so 5000 coins become 4000 and 500 are too few. The third value in a
    // diamond purchase is its price: 30 - 20 = 10 are left, and 10 are too few for 20. Video and
    // Free take nothing from either wallet.
    const Case cases[] = {
        {{UnitPayment::Coins, UnitArrival::OnTile}, 5000, 30, true, false, 4000, 30, ""},
        {{UnitPayment::Coins, UnitArrival::InBox}, 5000, 30, true, true, 4000, 30, ""},
        {{UnitPayment::Coins, UnitArrival::OnTile}, 500, 30, false, false, 500, 30, "msg_not_enough_coins"},
        {{UnitPayment::Diamonds, UnitArrival::InBox, 20}, 5000, 30, true, true, 5000, 10, ""},
        {{UnitPayment::Diamonds, UnitArrival::InBox, 20},
         5000,
         10,
         false,
         false,
         5000,
         10,
         "msg_not_enough_diamonds"},
        {{UnitPayment::Video, UnitArrival::InBox}, 5000, 30, true, true, 5000, 30, ""},
        {{UnitPayment::Free, UnitArrival::OnTile}, 5000, 30, true, false, 5000, 30, ""},
    };
    for (const Case& c : cases) {
        const std::string what =
            fmt::format("payment {} arrival {} with {} coins, {} diamonds", int(c.purchase.payment),
                        int(c.purchase.arrival), c.coins, c.diamonds);
        test::TempFolder own;
        Start(c.coins, c.diamonds, own);
        Unit& first = UnitCatalog::Instance->units.at(0);
        // Copied before the purchase, because first refers to the live catalogue entry whose price
        // a purchase with coins raises.
        const float price = first.stats->price;
        UnitSpawner::Instance->SpawnUnitOnClick(first, c.purchase);
        s->RunSeconds(0.6);
        const auto snap = s->Snapshot();
        ASSERT_EQ(snap["units"].size(), c.bought ? 1u : 0u) << what;
        if (c.bought) {
            EXPECT_EQ(snap["units"][0]["boxed"], c.boxed) << what;
        }
        EXPECT_EQ(snap["coins"].get<double>(), c.coinsLeft) << what;
        EXPECT_EQ(Diamonds::Instance->diamond, c.diamondsLeft) << what;
        EXPECT_EQ(MessageShown(s->scene()), c.message) << what;
        // Only a purchase with coins raises the price on the spawn button.
        const bool paidCoins = c.bought && c.purchase.payment == UnitPayment::Coins;
        // Compared as two truths, so a refused purchase or one paid another way must also leave
        // the price unraised.
        EXPECT_EQ(first.stats->price > price, paidCoins) << what;
        s.reset();
    }
}
