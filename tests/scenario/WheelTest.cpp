// The wheel of fortune as a player meets it: the real scene, headless, with the network clock at a
// time server of the test's own. The odds of the draw, every curve stopping on its reward's slot,
// the payouts, the three video spins a day and the day's end read from the network clock.
#include "board/BoxQueue.h"
#include "board/EarningRate.h"
#include "board/ReachedLevel.h"
#include "economy/FortuneWheel.h"
#include "economy/NetworkTime.h"
#include "economy/TimeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/services/LocalNotifications.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/SaveKeys.h"
#include "support/NetworkGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace mf;
using nlohmann::json;
using Rewards = FortuneWheel::Rewards;

namespace {
// 08:30 UTC: the day's video spins come back at the next midnight, 15.5 hours on.
const DateTime Morning = DateTime::FromCivil(2026, 12, 23, 8, 30, 0);
const DateTime Midnight = DateTime::FromCivil(2026, 12, 24, 0, 0, 0);

// Finds the slot that carries a reward by searching the shipped wheel; -1 means that no slot has
// it.
int SlotOf(Rewards r) {
    const WheelData& w = test::ShippedData().economy.wheel;
    for (int k = 0; k < WheelData::Slots; ++k)
        if (w.slots[size_t(k)] == r) return k;
    return -1;
}

class Wheel : public test::NetworkGameFixture {
  protected:
    static FortuneWheel& Panel() { return *TimeController::Instance->Wheel(); }
    static json WheelState(Session& s) { return s.Snapshot()["wheel"]; }
    static std::string TextOf(Session& s, const char* name) {
        GameObject* o = s.scene().Find(name);
        const Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : std::string("<none>");
    }
    static std::string VideoCount() {
        for (GameObject* c : Panel().adsRewardButton->gameObject()->children())
            if (c->name == "Count") return c->GetComponent<Text>()->text;
        return "<none>";
    }
    static bool RewardPanelUp() {
        const GameObject* p = Panel().parts.rewardPanel.get();
        return p && p->activeSelf();
    }
    // Runs the spin under way until its reward panel shows; the reward it will pay.
    Rewards SpinToTheRewardPanel(Session& s) {
        const Rewards r = Panel().Pending();
        EXPECT_NE(r, Rewards::None) << "a spin draws its reward first";
        for (int i = 0; i < 1000 && !RewardPanelUp(); ++i)
            Run(s, 0.1);
        EXPECT_TRUE(RewardPanelUp());
        Run(s, 0.5); // the panel's pop, then its button pays
        return r;
    }
};

// Coins and diamonds a reward pays (boxes and hours are checked on their own).
struct Payout {
    int diamonds = 0;
    double coins = 0;
};
Payout Expected(Rewards r, const FortuneWheel& p) {
    switch (r) {
    case Rewards::DiamondsLow:
        return {3, 0};
    case Rewards::DiamondsMid:
        return {5, 0};
    case Rewards::DiamondsHigh:
        return {7, 0};
    case Rewards::MoneyLow:
        return {0, p.moneyL};
    case Rewards::MoneyMid:
        return {0, p.moneyM};
    case Rewards::MoneyHigh:
        return {0, p.moneyH};
    case Rewards::TimeWarp:
        return {0, double(GameKernel::Instance->session.earningPerSecond * FortuneWheel::TimeWarpSeconds)};
    default:
        return {};
    }
}
} // namespace

TEST(WheelForm, TheWheelsShortNumberKeepsOneDecimalAtMost) {
    const double r10 = std::pow(2.05, 10);
    const struct {
        double num;
        const char* text;
    } cases[] = {
        {0, "0"},        {999, "999"},     {999.9, "1K"},         {1000, "1K"},          {1234, "1.2K"},
        {1250, "1.3K"},  {2.56e6, "2.6M"}, {307 * r10, "402.4K"}, {614 * r10, "804.8K"}, {1530 * r10, "2M"},
        {1.5e9, "1.5B"}, {2e12, "2T"},     {3.26e15, "3.3aa"},    {5e18, "5ab"},         {1e18, "1000aa"}};
    for (const auto& c : cases)
        EXPECT_EQ(FortuneWheel::ToKMB(c.num), c.text) << c.num;
}

TEST(WheelCurves, EveryCurveOfEveryRewardStopsInsideItsSlot) {
    const WheelData& w = test::ShippedData().economy.wheel;
    const float step = GameTime{}.fixedDeltaTime;
    for (int v = 1; v <= WheelData::Slots; ++v) {
        const auto r = Rewards(v);
        SCOPED_TRACE(FortuneWheel::RewardName(r));
        const int slot = SlotOf(r);
        ASSERT_GE(slot, 0) << "every reward has a slot";
        ASSERT_FALSE(w.curves[size_t(v)].empty());
        for (const Curve& c : w.curves[size_t(v)]) {
            const double turn = FortuneWheel::TotalTurn(c, step);
            EXPECT_EQ(FortuneWheel::SlotUnderPointer(turn), slot);
            // Clear of the slot's edges (22.5 degrees each side), so no pointer rests on a line.
            const double fromCentre = std::remainder(turn - 45.0 * slot, 360.0);
            EXPECT_LE(std::fabs(fromCentre), 15.0) << turn;
            EXPECT_LE(turn, -3 * 360.0) << "at least three clockwise turns";
            EXPECT_EQ(c.Evaluate(FortuneWheel::TurnTime), 0.0f) << "at rest by the end";
        }
    }
}

TEST(WheelDraw, TheOddsOfAManySpinSeededDraw) {
    // 20000 draws: a binomial count's standard deviation is sqrt(p(1-p)/n), under 0.3 % for every
    // reward here; 4 of them (at most 1.2 %) is passed by chance about once in 16000 runs, and
    // the seed makes this run the same every time.
    constexpr int N = 20000;
    const double odds[] = {0, 0.2091, 0.1230, 0.0779, 0.2040, 0.1200, 0.0760, 0.1159, 0.0741};
    int counts[9] = {};
    Random random(20261223);
    for (int i = 0; i < N; ++i)
        ++counts[int(FortuneWheel::DrawReward(random, false))];
    EXPECT_EQ(counts[0], 0) << "a spin always wins something";
    for (int v = 1; v <= 8; ++v) {
        const double p = odds[v];
        const double sigma = std::sqrt(p * (1 - p) / N);
        EXPECT_NEAR(double(counts[v]) / N, p, 4 * sigma) << FortuneWheel::RewardName(Rewards(v));
    }
}

TEST_F(Wheel, ADiamondSpinPausesTheGameStopsOnItsSlotAndPaysAtTheRewardButton) {
    auto s = Play();
    Diamonds::Instance->diamond = 50;
    Press(*s, "SpinButton", 0.3);
    ASSERT_TRUE(TimeController::Instance->Wheel());
    EXPECT_EQ(VideoCount(), "3/3");
    // Six spins, drawn by the scene's seeded generator.
    for (int spin = 0; spin < 6; ++spin) {
        SCOPED_TRACE(spin);
        const int diamonds = Diamonds::Instance->diamond;
        Press(*s, "SpinDiamondsButton", 0.1);
        EXPECT_EQ(Diamonds::Instance->diamond, diamonds - 5);
        EXPECT_TRUE(GamePause::Instance->pause) << "the spin pauses the game";
        json w = WheelState(*s);
        EXPECT_EQ(w["spinning"], true);
        EXPECT_FALSE(Panel().closeButton->interactable) << "no closing mid-spin";
        const Rewards r = SpinToTheRewardPanel(*s);
        EXPECT_EQ(FortuneWheel::SlotUnderPointer(Panel().wheel->localRotation), SlotOf(r));
        EXPECT_TRUE(GamePause::Instance->pause) << "still paused on the reward panel";
        EXPECT_EQ(WheelState(*s)["reward"], FortuneWheel::RewardName(r));
        const Payout pay = Expected(r, Panel());
        const double coins = Coins::Instance->coin;
        const size_t waiting = BoxQueue::Instance->units.size();
        const size_t units = s->Snapshot()["units"].size();
        Press(*s, "SpinRewardButton", 0.2);
        EXPECT_FALSE(GamePause::Instance->pause);
        EXPECT_FALSE(RewardPanelUp());
        EXPECT_EQ(Diamonds::Instance->diamond, diamonds - 5 + pay.diamonds);
        EXPECT_DOUBLE_EQ(Coins::Instance->coin, coins + pay.coins);
        if (r == Rewards::Box4X) {
            EXPECT_EQ(s->Snapshot()["units"].size() + BoxQueue::Instance->units.size(), units + waiting + 4);
        }
        w = WheelState(*s);
        EXPECT_EQ(w["reward"], nullptr);
        EXPECT_EQ(w["video_spins_today"], 0) << "diamond spins never touch the video count";
        EXPECT_EQ(w["day_ends"], nullptr);
        EXPECT_TRUE(Panel().closeButton->interactable);
    }
    Press(*s, "SpinCloseButton", 0.2);
    EXPECT_FALSE(TimeController::Instance->Wheel());
    EXPECT_FALSE(InputGate::Blocked());
    EXPECT_EQ(s->Snapshot()["panels"], json::array());
}

TEST_F(Wheel, ThePayoutsTable) {
    auto s = Play([](GameData& d) { d.start.diamond = 0; });
    GameKernel::Instance->session.reachLevel = 10; // 2.05^10 is about 1310.8
    Press(*s, "SpinButton", 0.3);
    FortuneWheel& p = Panel();
    EXPECT_DOUBLE_EQ(p.moneyL, 307 * std::pow(2.05, 10));
    EXPECT_EQ(p.lowLabel->text, "402.4K");
    EXPECT_EQ(p.midLabel->text, "804.8K");
    EXPECT_EQ(p.highLabel->text, "2M");
    GameKernel::Instance->session.earningPerSecond = 100;
    const struct {
        Rewards reward;
        int diamonds;
        double coins;
    } cases[] = {{Rewards::DiamondsLow, 3, 0},     {Rewards::DiamondsMid, 5, 0},
                 {Rewards::DiamondsHigh, 7, 0},    {Rewards::MoneyLow, 0, p.moneyL},
                 {Rewards::MoneyMid, 0, p.moneyM}, {Rewards::MoneyHigh, 0, p.moneyH},
                 {Rewards::TimeWarp, 0, 1440000},  {Rewards::None, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(FortuneWheel::RewardName(c.reward));
        const int diamonds = Diamonds::Instance->diamond;
        const double coins = Coins::Instance->coin;
        p.reward = c.reward;
        p.GetReward();
        EXPECT_EQ(p.reward, Rewards::None);
        EXPECT_EQ(Diamonds::Instance->diamond, diamonds + c.diamonds);
        EXPECT_DOUBLE_EQ(Coins::Instance->coin, coins + c.coins);
    }
    // Four boxes on a full board all go to the waiting list.
    const int open = s->Snapshot()["tiles_open"];
    for (int i = 0; i < open; ++i)
        Put("First", i);
    const size_t units = s->Snapshot()["units"].size();
    p.reward = Rewards::Box4X;
    p.GetReward();
    EXPECT_EQ(BoxQueue::Instance->units.size(), 4u);
    EXPECT_EQ(s->Snapshot()["units"].size(), units);
    GameKernel::Instance->session.reachLevel = 1;
}

TEST_F(Wheel, NotEnoughDiamondsShowsTheMessageAndNothingTurns) {
    auto s = Play([](GameData& d) { d.start.diamond = 4; });
    Press(*s, "SpinButton", 0.3);
    Press(*s, "SpinDiamondsButton", 0.1);
    EXPECT_TRUE(s->Snapshot()["message_visible"]);
    EXPECT_EQ(Diamonds::Instance->diamond, 4);
    EXPECT_EQ(WheelState(*s)["spinning"], false);
    EXPECT_FALSE(GamePause::Instance->pause);
}

TEST_F(Wheel, ThreeVideoSpinsADayThenTheCountdownToTheNextUtcMidnight) {
    server.SetNow(Morning);
    auto s = Play();
    EXPECT_EQ(WheelState(*s)["video_spin_available"], true);
    Press(*s, "SpinButton", 0.6);
    const char* labels[] = {"3/3", "2/3", "1/3"};
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        EXPECT_EQ(VideoCount(), labels[spin]);
        Press(*s, "SpinVideoButton", 0.1);
        ASSERT_TRUE(Ads().Video().showing);
        // Watched to its end, the video spins the wheel.
        Run(*s, 5.1);
        Press(*s, "VideoCloseButton", 0.1);
        EXPECT_EQ(WheelState(*s)["spinning"], true);
        EXPECT_EQ(WheelState(*s)["video_spins_today"], spin + 1);
        SpinToTheRewardPanel(*s);
        Press(*s, "SpinRewardButton", 0.6);
    }
    const json w = WheelState(*s);
    EXPECT_EQ(w["video_spin_available"], false);
    EXPECT_EQ(NetworkTime::Parse(w["day_ends"].get<std::string>()), Midnight) << "the next UTC midnight";
    EXPECT_FALSE(Panel().adsRewardButton->gameObject()->activeSelf());
    const GameObject* diamonds = Panel().diamondsButton->gameObject();
    EXPECT_EQ(diamonds->localPosition.x, 0.0f);
    EXPECT_EQ(diamonds->localPosition.y, -584.0f);
    EXPECT_TRUE(s->scene().Find("WaitingOverlay")->activeSelf());
    // The countdown: the world's clock is about 17 s past 08:30 after three spins.
    const std::string left = TextOf(*s, "Countdown");
    EXPECT_EQ(left.substr(0, 6), "15:29:") << left;
    // A fourth video spin is refused (the developer key's way in, too).
    Panel().TakeReward();
    EXPECT_EQ(WheelState(*s)["spinning"], false);
    EXPECT_EQ(WheelState(*s)["video_spins_today"], 3);
    // The call back when the spins return, once, at the next midnight.
    int wheelCalls = 0;
    for (const ScheduledNotification& n : Services::notifications->List())
        if (n.id == 2) {
            ++wheelCalls;
            EXPECT_EQ(n.channelId, "SpinNotification");
            EXPECT_EQ(n.title, "Wheel Of Fortune");
            EXPECT_EQ(n.text, "Wheel of fortune is available now!");
            EXPECT_NEAR(n.fireTimeUtc.SecondsSince(Midnight), 0, 2);
        }
    EXPECT_EQ(wheelCalls, 1);
}

TEST_F(Wheel, TheCountdownEndsAtZeroAndTheSpinsComeBackAsTheDayEndsWhileTheGameRuns) {
    server.SetNow(Midnight.AddSeconds(-30));
    auto s = Play();
    TimeController::Instance->fortuneWheelVideosWatched = 2;
    Press(*s, "SpinButton", 0.3);
    Panel().TakeReward();
    SpinToTheRewardPanel(*s);
    Press(*s, "SpinRewardButton", 0.6);
    EXPECT_EQ(WheelState(*s)["video_spin_available"], false);
    const GameObject* diamonds = Panel().diamondsButton->gameObject();
    const Vec2 usedUpAt = diamonds->localPosition;
    // Midnight passes with the wheel open: what the countdown says is ready is.
    Run(*s, 40);
    EXPECT_EQ(TimeController::Instance->CountdownText(), "0:0:0");
    const json w = WheelState(*s);
    EXPECT_EQ(w["video_spin_available"], true);
    EXPECT_EQ(w["video_spins_today"], 0);
    EXPECT_EQ(w["day_ends"], nullptr);
    EXPECT_TRUE(Panel().adsRewardButton->gameObject()->activeSelf());
    EXPECT_FALSE(s->scene().Find("WaitingOverlay"));
    EXPECT_EQ(VideoCount(), "3/3");
    EXPECT_NE(diamonds->localPosition.x, usedUpAt.x) << "the diamonds button is back beside the video";
    // And the first of the new day's spins starts the next day.
    Press(*s, "SpinVideoButton", 0.1);
    Run(*s, 5.1); // watched to its end: only such a video spins
    Press(*s, "VideoCloseButton", 0.3);
    EXPECT_EQ(WheelState(*s)["video_spins_today"], 1);
    ASSERT_TRUE(WheelState(*s)["day_ends"].is_string());
    EXPECT_EQ(NetworkTime::Parse(WheelState(*s)["day_ends"].get<std::string>()), Midnight.AddSeconds(86400));
}

TEST_F(Wheel, TheSpinsComeBackAtTheDaysEndWithTheWheelClosedToo) {
    StoreBefore([](SaveStore& st) {
        st.SaveString(SaveKeys::WheelDayEnd, NetworkTime::DeviceText(Midnight));
        st.SaveInt(SaveKeys::WheelVideoSpinsToday, 2);
    });
    server.SetNow(Midnight.AddSeconds(-5));
    auto s = Play();
    EXPECT_EQ(WheelState(*s)["video_spins_today"], 2);
    Run(*s, 6);
    EXPECT_EQ(WheelState(*s)["video_spins_today"], 0) << "three again, not the one left of yesterday";
    Press(*s, "SpinButton", 0.3);
    EXPECT_EQ(VideoCount(), "3/3");
}

TEST_F(Wheel, TheWheelsCallBackIsLeftAgainAtEveryQuitWhileItsDayRuns) {
    server.SetNow(Morning);
    auto wheelCalls = [this] {
        std::vector<DateTime> at;
        for (const ScheduledNotification& n : LocalNotifications(folder.String()).List())
            if (n.id == 2) {
                EXPECT_EQ(n.channelId, "SpinNotification");
                EXPECT_EQ(n.title, "Wheel Of Fortune");
                at.push_back(n.fireTimeUtc);
            }
        return at;
    };
    {
        auto s = Play();
        Press(*s, "SpinButton", 0.3);
        Panel().TakeReward();
        SpinToTheRewardPanel(*s);
        Press(*s, "SpinRewardButton", 0.3);
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const std::vector<DateTime> calls = wheelCalls();
        ASSERT_EQ(calls.size(), 1u) << "the quit left the call back for the day's end";
        EXPECT_NEAR(calls[0].SecondsSince(Midnight), 0, 2);
        // A start cancels every call back; its quit leaves this one again.
        server.Advance(600);
        auto s = Play();
        EXPECT_TRUE(wheelCalls().empty());
        Run(*s, 0.5);
    }
    // Once the day is over there is nothing to call back for.
    server.SetNow(Midnight.AddSeconds(60));
    Play().reset();
    EXPECT_TRUE(wheelCalls().empty());
}

TEST_F(Wheel, TheSpinsComeBackAtTheFirstStartAfterTheDaysEndAndNotByWindingTheDeviceClock) {
    StoreBefore([](SaveStore& st) {
        st.SaveString(SaveKeys::WheelDayEnd, NetworkTime::DeviceText(Midnight));
        st.SaveInt(SaveKeys::WheelVideoSpinsToday, 3);
    });
    // An hour before midnight, the device wound two days ahead: still locked, counting down.
    server.SetNow(Midnight.AddSeconds(-3600));
    auto s = Play({}, Midnight.AddSeconds(2 * 86400));
    json w = WheelState(*s);
    EXPECT_EQ(w["video_spins_today"], 3);
    EXPECT_EQ(w["video_spin_available"], false);
    EXPECT_NE(w["day_ends"], nullptr);
    Run(*s, 1.5);
    EXPECT_EQ(TimeController::Instance->CountdownText().substr(0, 3), "0:5") << "about an hour left";
    s->Quit();
    s.reset();
    // The first start after midnight by the network: three video spins again.
    server.SetNow(Midnight.AddSeconds(60));
    auto again = Play();
    w = WheelState(*again);
    EXPECT_EQ(w["video_spins_today"], 0);
    EXPECT_EQ(w["video_spin_available"], true);
    EXPECT_EQ(w["day_ends"], nullptr);
}

TEST_F(Wheel, TheFirstVideoSpinEndsTheDayAtTheNetworksMidnightNotTheDevices) {
    server.SetNow(Morning);
    // The device three days ahead: its midnight would be three days late.
    auto s = Play({}, Morning.AddSeconds(3 * 86400));
    Press(*s, "SpinButton", 0.3);
    Panel().TakeReward();
    Run(*s, 0.5);
    const json w = WheelState(*s);
    EXPECT_EQ(w["video_spins_today"], 1);
    ASSERT_TRUE(w["day_ends"].is_string());
    EXPECT_EQ(NetworkTime::Parse(w["day_ends"].get<std::string>()), Midnight);
    SpinToTheRewardPanel(*s);
    Press(*s, "SpinRewardButton", 0.3);
    s->Quit();
    EXPECT_EQ(s->store().LoadInt(SaveKeys::WheelVideoSpinsToday).ValueOr(-1), 1);
    EXPECT_EQ(NetworkTime::Parse(s->store().LoadString(SaveKeys::WheelDayEnd).ValueOr("")), Midnight);
}

TEST_F(Wheel, WithoutANetworkTheDevicesClockDecides) {
    StoreBefore([](SaveStore& st) {
        st.SaveString(SaveKeys::WheelDayEnd, NetworkTime::DeviceText(Midnight));
        st.SaveInt(SaveKeys::WheelVideoSpinsToday, 3);
    });
    server.ProbeDown();
    auto s = Play({}, Midnight.AddSeconds(10));
    EXPECT_EQ(WheelState(*s)["video_spins_today"], 0);
    EXPECT_EQ(WheelState(*s)["video_spin_available"], true);
}

TEST_F(Wheel, AfterADayStartedByALieYearsAheadTheSpinsComeBackAtTheTrueDaysEnd) {
    // The time server lies ten years ahead while the day's three video spins are taken.
    server.SetNow(Morning.AddSeconds(3652 * 86400.0));
    {
        auto s = Play();
        TimeController::Instance->fortuneWheelVideosWatched = 2;
        Press(*s, "SpinButton", 0.3);
        Panel().TakeReward();
        SpinToTheRewardPanel(*s);
        Press(*s, "SpinRewardButton", 0.3);
        ASSERT_EQ(WheelState(*s)["video_spins_today"], 3);
        ASSERT_GT(NetworkTime::Parse(WheelState(*s)["day_ends"].get<std::string>())->Year(), 2035);
    }
    // Honest again the same morning: a day's end years past the device's clock was never the
    // game's own; it is dropped at load, logged, and the wheel's day starts afresh.
    server.SetNow(Morning);
    {
        auto s = Play();
        const json w = WheelState(*s);
        EXPECT_EQ(w["video_spins_today"], 0);
        EXPECT_EQ(w["video_spin_available"], true);
        EXPECT_NE(Log().find(SaveKeys::WheelDayEnd), std::string::npos);
    }
    // The first start after that midnight: three video spins again.
    server.SetNow(Midnight.AddSeconds(60));
    auto s = Play();
    const json w = WheelState(*s);
    EXPECT_EQ(w["video_spins_today"], 0);
    EXPECT_EQ(w["video_spin_available"], true);
    EXPECT_EQ(w["day_ends"], nullptr);
}

// A spin ended by a quit, mid-turn or with its reward panel up, has already taken its diamonds or
// its video spin: the reward it drew is paid at the next start, once, and the start after that
// pays nothing more.
TEST_F(Wheel, ASpinEndedByAQuitPaysTheRewardItDrewAtTheNextStartOnce) {
    server.SetNow(Morning);
    const struct Case {
        const char* name;
        bool video;
        bool onRewardPanel;
    } cases[] = {{"diamonds, mid-turn", false, false},
                 {"diamonds, on the reward panel", false, true},
                 {"video, mid-turn", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder saves;
        auto s = PlayIn(saves, [](GameData& d) { d.start.diamond = 20; });
        Press(*s, "SpinButton", 0.6);
        ASSERT_TRUE(TimeController::Instance->Wheel());
        if (c.video) {
            Press(*s, "SpinVideoButton", 0.1);
            Run(*s, 5.1);
            Press(*s, "VideoCloseButton", 0.1);
        } else {
            Press(*s, "SpinDiamondsButton", 0.1);
        }
        ASSERT_TRUE(Panel().Spinning());
        const Rewards r = Panel().Pending();
        ASSERT_NE(r, Rewards::None);
        if (c.onRewardPanel) SpinToTheRewardPanel(*s);
        const Payout pay = Expected(r, Panel());
        const int diamonds = Diamonds::Instance->diamond;
        EXPECT_EQ(diamonds, c.video ? 20 : 15);
        const double coins = Coins::Instance->coin;
        const size_t boxes = s->Snapshot()["units"].size() + BoxQueue::Instance->units.size();
        s->Quit();
        s.reset();
        EXPECT_EQ(SaveStore::Open(saves.String())->LoadString(SaveKeys::WheelRewardOwed).ValueOr(""),
                  FortuneWheel::RewardName(r));

        auto again = PlayIn(saves);
        EXPECT_EQ(Diamonds::Instance->diamond, diamonds + pay.diamonds);
        // The board earns a few seconds' worth through the restart besides.
        const double earned = Coins::Instance->coin - coins;
        EXPECT_GE(earned, pay.coins);
        EXPECT_LE(earned, pay.coins + 10.0 * double(GameKernel::Instance->session.earningPerSecond));
        if (r == Rewards::Box4X) {
            EXPECT_EQ(again->Snapshot()["units"].size() + BoxQueue::Instance->units.size(), boxes + 4);
        }
        EXPECT_EQ(WheelState(*again)["video_spins_today"], c.video ? 1 : 0) << "the video spin stays taken";
        again->Quit();
        again.reset();
        EXPECT_EQ(SaveStore::Open(saves.String())->LoadString(SaveKeys::WheelRewardOwed).ValueOr(""), "None");

        auto third = PlayIn(saves);
        EXPECT_EQ(Diamonds::Instance->diamond, diamonds + pay.diamonds) << "paid once";
        third->Quit();
    }
}

// What the store may hold under the owed reward, by a save tool or a damaged row: only a reward the
// wheel knows is paid, and whatever was there is cleared by the next save, so nothing is paid twice.
TEST_F(Wheel, TheOwedRewardAsStoredHostileValuesTable) {
    const struct Case {
        const char* what;
        std::function<void(SaveStore&)> write;
        int diamonds; // paid at the start
    } cases[] = {
        {"a known reward", [](SaveStore& st) { st.SaveString(SaveKeys::WheelRewardOwed, "DiamondsHigh"); },
         7},
        {"nothing owed", [](SaveStore& st) { st.SaveString(SaveKeys::WheelRewardOwed, "None"); }, 0},
        {"a name the wheel does not know",
         [](SaveStore& st) { st.SaveString(SaveKeys::WheelRewardOwed, "Jackpot"); }, 0},
        {"a name in the wrong case",
         [](SaveStore& st) { st.SaveString(SaveKeys::WheelRewardOwed, "diamondshigh"); }, 0},
        {"an empty name", [](SaveStore& st) { st.SaveString(SaveKeys::WheelRewardOwed, ""); }, 0},
        {"a number instead of a name", [](SaveStore& st) { st.SaveInt(SaveKeys::WheelRewardOwed, 3); }, 0},
        {"a reward's index as text", [](SaveStore& st) { st.SaveString(SaveKeys::WheelRewardOwed, "3"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder saves;
        StoreIn(saves, [&](SaveStore& st) {
            st.SaveInt(SaveKeys::Diamonds, 10);
            c.write(st);
        });
        auto s = PlayIn(saves);
        EXPECT_TRUE(s->ok());
        EXPECT_EQ(Diamonds::Instance->diamond, 10 + c.diamonds);
        s->Quit();
        s.reset();
        EXPECT_EQ(SaveStore::Open(saves.String())->LoadString(SaveKeys::WheelRewardOwed).ValueOr(""), "None");
        auto again = PlayIn(saves);
        EXPECT_EQ(Diamonds::Instance->diamond, 10 + c.diamonds) << "paid once";
        again->Quit();
    }
}
