// The coin and diamond wallets in the running scene.
#include "app/Script.h"
#include "app/Session.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "scene/GameSceneBuilder.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/ShowMessage.h"
#include "state/Statics.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace mf;

namespace {
class WalletTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    std::unique_ptr<Session> s;

    void Start(float coins, int32_t diamonds) { Start(coins, diamonds, folder); }
    void Start(float coins, int32_t diamonds, const test::TempFolder& where) {
        {
            auto store = SaveStore::Open(where.String());
            store->SaveFloat(Statics::Coin, coins);
            store->SaveInt(Statics::Diamonds, diamonds);
        }
        Options o;
        o.headless = true;
        o.saveDir = where.String();
        s = std::make_unique<Session>(o, GameSceneBuilder::Make());
        ASSERT_TRUE(s->ok()) << s->error();
        s->RunSeconds(0.6);
    }
    std::string Label() const { return s->scene().Find("CoinText")->GetComponent<Text>()->text; }
};
} // namespace

TEST_F(WalletTest, APaymentAboveTheBalanceEmptiesItCountingTheLabelDownInTwentySteps) {
    Start(300, 10);
    EXPECT_EQ(Label(), "300");
    Coins::Instance->Decrease(500);
    EXPECT_EQ(Coins::Instance->_coin, 0.0f); // at once
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60; ++frame) {
        s->Frame();
        if (shown.empty() || shown.back() != Label()) shown.push_back(Label());
    }
    ASSERT_EQ(shown.size(), 21u); // the start and twenty steps of 15
    EXPECT_EQ(shown[1], "285");
    EXPECT_EQ(shown.back(), "0");
}

TEST_F(WalletTest, IncomingCoinsPulseTheIconAndLabel) {
    Start(1000, 10);
    Coins::Instance->Increase(1500);
    EXPECT_EQ(Coins::Instance->_coin, 2500.0f);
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
    for (const Case c : {Case{3, 5, false, 3}, Case{5, 5, true, 0}}) {
        test::TempFolder own;
        Start(0, c.have, own);
        EXPECT_TRUE(Diamonds::Instance->JustCheckDiamonds(c.have));
        EXPECT_EQ(Diamonds::Instance->CheckDiamonds(c.pay), c.paid) << c.have;
        EXPECT_EQ(Diamonds::Instance->Diamond, c.left) << c.have;
        EXPECT_EQ(s->scene().Find("DiamondText")->GetComponent<Text>()->text, std::to_string(c.left));
        s->RunSeconds(0.05);
        EXPECT_EQ(ShowMessage::Instance->MessageIsVisible, !c.paid) << c.have;
        s.reset();
    }
}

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
        const double before = Coins::Instance->_coin;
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
        EXPECT_EQ(Coins::Instance->_coin - before, change) << c.stored;
        EXPECT_EQ(s->Snapshot()["coins"].get<double>(), before + change) << c.stored;
        // The store keeps its float: the nearest float to the new balance.
        s->Quit();
        const auto stored = s->store().LoadFloat(Statics::Coin);
        ASSERT_TRUE(stored) << c.stored;
        EXPECT_EQ(*stored, float(before + change)) << c.stored;
        s.reset();
    }
}

TEST_F(WalletTest, AnAmountThatIsNotANumberLeavesTheBalanceANumber) {
    Start(5000, 10);
    for (double x : {std::nan(""), std::numeric_limits<double>::infinity(), -250.0}) {
        Coins::Instance->Increase(x);
        Coins::Instance->Decrease(x);
    }
    s->RunSeconds(0.6);
    EXPECT_EQ(Coins::Instance->_coin, 5000.0);
    EXPECT_EQ(s->Snapshot()["coins"], 5000);
    EXPECT_EQ(Label(), "5K");
}
