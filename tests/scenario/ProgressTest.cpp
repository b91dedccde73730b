// Experience, upgrades, double speed and the time warp played through the real scene, headless:
// level-ups and their gifts, the ladders bought in order, the boost running down with game time
// only, and the warp's coins.
#include "board/EarningRate.h"
#include "board/UnitPrice.h"
#include "defence/ZombieSpawner.h"
#include "economy/DoubleSpeed.h"
#include "economy/Experience.h"
#include "economy/Upgrades.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/OnScreenMessage.h"
#include "state/SaveKeys.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <sstream>

using namespace mf;
using nlohmann::json;
using test::TileCentre;

namespace {
// Adds nothing to the shared fixture. The tests act through the managers' static instances and the
// script's presses, and read results mostly from Snapshot(), so a session has to be running first.
class ProgressTest : public test::GameFixture {};
} // namespace

// Walks two level-ups by their numbers: 1 point at the start, 5 from the merge, then 3 and 1 reach
// the threshold of 10 exactly. The level and points change at once, while the gifts wait for the
// panel.
TEST_F(ProgressTest, AMergeReachingTheThresholdExactlyRaisesTheLevelAndTheGiftsComeOnlyAtClose) {
    auto s = Start();
    json j = s->Snapshot();
    ASSERT_EQ(j["experience"], (json{{"level", 1}, {"points", 1.0}, {"threshold", 10.0}})) << "a new game";
    const int tiles = j["tiles_open"];
    // Two level-4 units make a level 5: 5 points, 6 in all.
    Put("Fourth", 0);
    Put("Fourth", 1);
    Drag(*s, TileCentre(0), TileCentre(1));
    EXPECT_EQ(s->Snapshot()["experience"]["points"], 6.0);
    // 6 and 3 make 9, one short of the threshold; the next point makes 10, and reaching the
    // threshold is enough without passing it.
    Experience::instance->Increase(3);
    EXPECT_EQ(s->Snapshot()["experience"]["level"], 1) << "9 of 10 is not yet there";
    Experience::instance->Increase(1);
    s->RunSeconds(0.1);
    j = s->Snapshot();
    EXPECT_EQ(j["experience"], (json{{"level", 2}, {"points", 0.0}, {"threshold", 15.0}}));
    // The first level 5 is announced first; the level-up waits for that panel to close.
    EXPECT_FALSE(PanelOpen(*s, "ExperiencePanel"));
    Press(*s, "QuitButton", 0.1);
    EXPECT_TRUE(PanelOpen(*s, "ExperiencePanel"));
    EXPECT_TRUE(GamePause::Instance->pause);
    // j is still the snapshot taken after the level rose and before any panel was closed, so the
    // new level by itself has opened no tile.
    EXPECT_EQ(j["tiles_open"], tiles) << "the tile comes when the panel closes";
    // The buttons work from one second on.
    Press(*s, "ExperienceOkButton", 0.2);
    // Only a few tenths of a second have passed since the panel opened, so this press must be
    // ignored. The full second that follows makes the same press count.
    EXPECT_TRUE(PanelOpen(*s, "ExperiencePanel"));
    s->RunSeconds(1.0);
    Press(*s, "ExperienceOkButton", 0.5);
    j = s->Snapshot();
    EXPECT_FALSE(PanelOpen(*s, "ExperiencePanel"));
    EXPECT_EQ(j["tiles_open"], tiles + 1);
    EXPECT_FALSE(GamePause::Instance->pause);
    EXPECT_FALSE(InputGate::Blocked());

    // Level 3 needs 15: an overshoot raises it once and the surplus is lost; its gifts are a
    // tile and 5 diamonds, paid once even when both buttons are pressed in one frame.
    const int diamonds = j["diamonds"];
    // The surplus here is 20 - 15 = 5 points. The check for 0 points shows that it is not carried
    // into level 3.
    Experience::instance->Increase(20);
    s->RunSeconds(1.2);
    EXPECT_EQ(s->Snapshot()["experience"]["points"], 0.0);
    EXPECT_EQ(s->Snapshot()["diamonds"], diamonds);
    // The times of 0 in the script text are placeholders; the loop below overwrites them before
    // the script is set.
    ScriptParse both =
        ParseScript("at 0 button ExperienceOkButton\nat 0 button ExperienceCloseButton\n", "t");
    // Both lines get the same moment, 5 ms ahead of the session's own running time, so they fall
    // due together. A gift paid once per press would show as 10 diamonds instead of 5.
    for (ScriptLine& l : both.lines)
        l.at = s->runSeconds() + 0.005;
    s->SetScript(both.lines);
    s->RunSeconds(0.5);
    j = s->Snapshot();
    EXPECT_EQ(j["experience"]["level"], 3);
    EXPECT_EQ(j["diamonds"], diamonds + 5);
    // One tile from level 2 and one from level 3, both counted from the new game's number.
    EXPECT_EQ(j["tiles_open"], tiles + 2);
}

TEST_F(ProgressTest, LevelsPastTheListKeepTheLastThresholdAndPayACoinGift) {
    auto s = Start();
    Experience* xp = Experience::instance.get();
    const size_t listed = xp->experienceForTheCurrentLevel.size();
    // Sets the level directly, beyond the last listed threshold, so that Threshold() has to fall
    // back on the list's last entry instead of reading past its end.
    xp->levelOfExperience = int32_t(listed) + 5;
    EXPECT_EQ(xp->Threshold(xp->levelOfExperience), xp->experienceForTheCurrentLevel.back());
    const double before = Coins::Instance->coin;
    // Exactly one threshold's worth of points, so the level rises by one, from listed + 5 to
    // listed + 6.
    xp->Increase(int32_t(xp->experienceForTheCurrentLevel.back()));
    s->RunSeconds(1.2);
    Press(*s, "ExperienceOkButton", 0.5);
    EXPECT_EQ(s->Snapshot()["experience"]["level"], int(listed) + 6);
    EXPECT_NEAR(Coins::Instance->coin - before, double(float(Experience::MoneyGift(1))), 1.0);
}

// The level is saved as reached while its gifts are still owed. The second start must show the
// panel again and pay on closing, without raising the level a second time.
TEST_F(ProgressTest, QuittingWithTheLevelUpPanelOpenShowsItAgainAtTheNextStart) {
    {
        // A new game holds 1 point, so 9 more reach the first threshold of 10. The inner block
        // ends this session before the next one opens the same save.
        auto s = Start();
        Experience::instance->Increase(9);
        s->RunSeconds(0.2);
        ASSERT_TRUE(PanelOpen(*s, "ExperiencePanel"));
        s->Quit();
    }
    auto s = Start();
    s->RunSeconds(1.2);
    EXPECT_TRUE(PanelOpen(*s, "ExperiencePanel")) << "the tile of level 2 is still to be given";
    // Counted with the panel already up again, so the extra tile below can only come from closing
    // it and not from loading the save.
    const int tiles = s->Snapshot()["tiles_open"];
    Press(*s, "ExperienceOkButton", 0.5);
    EXPECT_EQ(s->Snapshot()["experience"]["level"], 2);
    EXPECT_EQ(s->Snapshot()["tiles_open"], tiles + 1);
}

TEST_F(ProgressTest, ADiscountLevelReplacesTheOneBeforeAndTheLaddersGoInOrder) {
    auto s = Start();
    Upgrades* up = Upgrades::Instance.get();
    ASSERT_GE(up->discounts.size(), 2u);
    // More than enough coins, so the refusal that follows comes from the order of the ladder and
    // not from the price.
    Coins::Instance->coin = 1e12;
    // Level 2 before level 1 is not for sale.
    EXPECT_FALSE(up->GetDiscount(up->discounts[1]));
    EXPECT_EQ(GameKernel::Instance->session.unitDiscountPercent, 0.0f);
    ASSERT_TRUE(up->BuyNextDiscount());
    EXPECT_EQ(GameKernel::Instance->session.unitDiscountPercent, float(up->discounts[0].discountPercentage));
    // Read after the first purchase, so the difference below is the price of level 2 alone.
    const double before = Coins::Instance->coin;
    ASSERT_TRUE(up->GetDiscount(up->discounts[1]));
    EXPECT_EQ(GameKernel::Instance->session.unitDiscountPercent, float(up->discounts[1].discountPercentage))
        << "not the sum";
    EXPECT_EQ(before - Coins::Instance->coin, double(up->discounts[1].discountPrice));
    // The price is reduced by the second level's percentage only: at 10 percent, for example, 1000
    // would become 900.
    EXPECT_FLOAT_EQ(UnitPrice::CostOf(1000.0f),
                    1000.0f * float(100 - up->discounts[1].discountPercentage) / 100);
    EXPECT_EQ(s->Snapshot()["upgrades"], (json{{"discount", 2}, {"looting", 0}}));

    // Too few coins: nothing taken, nothing changed, the message.
    Coins::Instance->coin = 1;
    EXPECT_FALSE(up->BuyNextLooting());
    s->RunSeconds(0.1);
    EXPECT_EQ(Coins::Instance->coin, 1.0);
    EXPECT_EQ(ZombieSpawner::Instance->lootingCoefficient, 0);
    EXPECT_TRUE(OnScreenMessage::Instance->messageIsVisible);
    s->RunSeconds(1.5);

    // The last looting level unlocks nothing and raises nothing.
    Coins::Instance->coin = 1e18;
    // Any refusal ends the loop, for want of coins as well as at the ladder's end. The huge wallet
    // is there to leave only the second, and the looting count after the restart confirms that
    // every level was bought.
    while (up->BuyNextLooting()) {
    }
    EXPECT_EQ(ZombieSpawner::Instance->lootingCoefficient, up->lootings.back().lootingPercentage);
    s->Quit();
    // The old session has to be gone before Start() builds another over the same folder, since
    // both variables share this scope.
    s.reset();

    // The owners saved the effects; the marks come back from them.
    auto again = Start();
    EXPECT_EQ(again->Snapshot()["upgrades"],
              (json{{"discount", 2}, {"looting", int(Upgrades::Instance->lootings.size())}}));
    Upgrades::Instance->MarkFromSavedEffects();
    // With two discounts bought, index 1 is owned, index 2 is the next for sale and index 3 stays
    // locked behind it.
    EXPECT_TRUE(Upgrades::Instance->discounts[1].owned);
    EXPECT_FALSE(Upgrades::Instance->discounts[2].lock);
    EXPECT_TRUE(Upgrades::Instance->discounts[3].lock);
}

TEST_F(ProgressTest, BlocksStackUpToTheBarsFieldsAndDoubleTheEarning) {
    auto s = Start();
    Diamonds::Instance->diamond = 100;
    Press(*s, "DoubleSpeedButton", 0.1);
    ASSERT_TRUE(PanelOpen(*s, "DoubleSpeedTemplate"));
    Press(*s, "BoostDiamondsButton", 0.1);
    json j = s->Snapshot();
    EXPECT_EQ(j["boost"]["coefficient"], 2.0);
    EXPECT_EQ(j["diamonds"], 97);
    EXPECT_TRUE(DoubleSpeed::Instance->showJumper) << "the first block from nothing";
    // The baseline is taken with the boost already running, so the one second that follows must
    // add twice the plain earning per second.
    const uint64_t buffer = EarningRate::Instance->bufferMoney;
    s->RunSeconds(1.0);
    EXPECT_EQ(EarningRate::Instance->bufferMoney - buffer,
              2 * GameKernel::Instance->session.earningPerSecond);
    // One field is already lit, so nine of these twelve presses buy a block at 3 diamonds each and
    // the last three are refused without charge: 97 - 27 = 70.
    for (int i = 0; i < 12; ++i)
        Press(*s, "BoostDiamondsButton", 0.02);
    j = s->Snapshot();
    EXPECT_EQ(j["diamonds"], 97 - 9 * 3) << "ten fields in all";
    // Ten blocks of 150 seconds make 1500. The lower bound leaves room for the second or so that
    // has run since the first block.
    EXPECT_LE(j["boost"]["seconds_left"].get<int>(), 1500);
    EXPECT_GT(j["boost"]["seconds_left"].get<int>(), 1490);
    EXPECT_EQ(DoubleSpeed::Instance->sliderField.size(), 10u);
    // Closing keeps the panel for the next opening and brings Daz Eruv.
    Press(*s, "BoostCloseButton", 0.2);
    EXPECT_FALSE(PanelOpen(*s, "DoubleSpeedTemplate"));
    EXPECT_TRUE(s->scene().Find("Jumper"));
    // The last press's "no more boost" message holds the board for its second.
    EXPECT_TRUE(s->Snapshot()["message_visible"]);
    s->RunSeconds(3.5);
    EXPECT_FALSE(InputGate::Blocked());
    EXPECT_FALSE(s->scene().Find("Jumper"));
}

TEST_F(ProgressTest, AddingABlockBringsTheJumperOnlyOnAWholeMinute) {
    // The time left before the block decides, not the sum after it: 120 is two whole minutes and
    // brings the jumper although 270 is not whole, while 150 and 200 leave 30 and 20 seconds over.
    const struct {
        int left;
        bool comes;
    } cases[] = {{0, true}, {120, true}, {150, false}, {200, false}};
    for (const auto& c : cases) {
        // A fresh folder for each case keeps one case's saved boost out of the next. The case of 0
        // stores nothing and starts without a boost.
        test::TempFolder saves;
        if (c.left > 0)
            StoreIn(saves, [&](SaveStore& st) { st.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, c.left + 1); });
        auto s = StartIn(saves);
        // The saved second over the case is spent in the start's first second.
        s->RunSeconds(0.5);
        ASSERT_EQ(DoubleSpeed::Instance->time, c.left) << c.left;
        DoubleSpeed::Instance->BoostDoubleSpeed();
        EXPECT_EQ(DoubleSpeed::Instance->showJumper, c.comes) << c.left;
        EXPECT_EQ(DoubleSpeed::Instance->time, c.left + 150) << c.left;
    }
}

TEST_F(ProgressTest, TheBoostRunsDownOnlyWhileTheGameRuns) {
    StoreBefore([](SaveStore& st) { st.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, 100); });
    {
        auto s = Start();
        EXPECT_EQ(s->Snapshot()["boost"], (json{{"seconds_left", 100}, {"coefficient", 2.0}}));
        // A day in the background costs nothing.
        s->SendToBackground();
        // 24 frames of 3600 seconds each make the day of 86400 seconds, far more than the 100
        // seconds left.
        for (int i = 0; i < 24; ++i)
            s->Frame(3600.0);
        s->BringToForeground();
        s->RunSeconds(0.1);
        EXPECT_EQ(s->Snapshot()["boost"]["seconds_left"], 100);
        s->Quit();
    }
    // The fallback of 0 makes a missing key fail the check instead of passing unnoticed.
    EXPECT_EQ(SaveStore::Open(folder.String())->LoadInt(SaveKeys::DoubleSpeedSecondsLeft).ValueOr(0), 100);
    {
        auto s = Start();
        EXPECT_EQ(s->Snapshot()["boost"]["seconds_left"], 100) << "the restart itself costs nothing";
        s->RunSeconds(10.0);
        EXPECT_EQ(s->Snapshot()["boost"]["seconds_left"], 90);
        // Five seconds more than the 90 left, so the count has to stop at 0 instead of going
        // negative, and the coefficient has to drop back to 1.
        s->RunSeconds(95.0);
        EXPECT_EQ(s->Snapshot()["boost"], (json{{"seconds_left", 0}, {"coefficient", 1.0}}));
        s->Quit();
    }
    auto s = Start();
    EXPECT_EQ(s->Snapshot()["boost"]["coefficient"], 1.0) << "a save of 0 starts no boost";
}

TEST_F(ProgressTest, TheStoreGrantsReplaceTheRemainingTime) {
    auto s = Start();
    DoubleSpeed* boost = DoubleSpeed::Instance.get();
    boost->BoostDoubleSpeed();
    boost->BoostDoubleSpeed();
    s->RunSeconds(1.0);
    // About 299 seconds remain from the two blocks. Exactly 86400 afterwards shows that the grant
    // sets the time and does not add to it; the week's grant is checked the same way.
    boost->GetExtraBoost24h();
    EXPECT_EQ(boost->time, 86400);
    s->RunSeconds(3.0);
    boost->GetExtraBoost1Week();
    EXPECT_EQ(s->Snapshot()["boost"], (json{{"seconds_left", 604800}, {"coefficient", 2.0}}));
    // A week is beyond the bar: no block goes on top of it.
    EXPECT_FALSE(boost->FieldIsFree());
    EXPECT_EQ(DoubleSpeed::TimeText(604800, true), "7 Days 0h:0m:0s");
    // Exactly one day already shows its day count in front of the clock, while the week above
    // takes the worded form.
    EXPECT_EQ(DoubleSpeed::TimeText(86400, true), "1.00:00:00");
    EXPECT_EQ(DoubleSpeed::TimeText(150, false), "00:02:30");
}

TEST_F(ProgressTest, AWarpOfFourHoursAtAHundredASecondPays1440000) {
    auto s = Start();
    GameKernel::Instance->session.earningPerSecond = 100;
    // One short of the price of 45, so the first press must leave the panel open and the coins
    // untouched.
    Diamonds::Instance->diamond = 44;
    Press(*s, "TimeWarpButton", 0.1);
    ASSERT_TRUE(PanelOpen(*s, "timeWarp"));
    const double coins = Coins::Instance->coin;
    Press(*s, "TimeWarpFirstButton", 0.1);
    EXPECT_TRUE(PanelOpen(*s, "timeWarp")) << "44 diamonds are too few";
    EXPECT_EQ(Coins::Instance->coin, coins);
    s->RunSeconds(1.5);
    Diamonds::Instance->diamond = 50;
    Press(*s, "TimeWarpFirstButton", 0.1);
    EXPECT_FALSE(PanelOpen(*s, "timeWarp"));
    // 100 a second for 4 hours of 3600 seconds is 1440000, and 50 - 45 leaves the 5 diamonds
    // checked next.
    EXPECT_EQ(Coins::Instance->coin, coins + 1440000.0);
    EXPECT_EQ(s->Snapshot()["diamonds"], 5);
    EXPECT_FALSE(InputGate::Blocked());
}

TEST_F(ProgressTest, EachNewUnitLevelIsReportedOnceOnTheGamesClock) {
    ReturningPlayer(folder);
    // The session is built by hand because the test needs its own start time, which the event
    // stamps are compared with at the end.
    Options o = GameOptions(folder);
    o.now = "2026-12-23T08:30:00Z";
    auto s = std::make_unique<Session>(o, GameSceneBuilder::Make(Quiet));
    ASSERT_TRUE(s->ok()) << s->error();
    s->RunSeconds(0.6);
    // Two merges onto tile 1, each to a level not reached before: each announced, each reported once.
    Put("First", 1);
    // The order matters: First on First leaves a Second on tile 1, which is then the partner for
    // the Second put down in the next round. That ends at level 3.
    for (const char* type : {"First", "Second"}) {
        SCOPED_TRACE(type);
        Put(type, 0);
        Drag(*s, TileCentre(0), TileCentre(1));
        ASSERT_TRUE(PanelOpen(*s, "UnlockedItem"));
        Press(*s, "QuitButton", 0.2);
        ASSERT_FALSE(PanelOpen(*s, "UnlockedItem"));
    }
    ASSERT_EQ(s->Snapshot()["reach_level"], 3);
    s->Quit();
    std::vector<json> reached;
    std::istringstream lines(test::ReadFile(folder / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const json event = json::parse(line);
        // The log holds one JSON object per line; only the level events are kept, so other events
        // do not disturb the count.
        if (event["event"] == "fb_mobile_level_achieved") reached.push_back(event);
    }
    ASSERT_EQ(reached.size(), 2u) << "two levels reached, two events";
    for (const json& e : reached) {
        // Stamped by the device clock the game runs on: --now and the few seconds played since.
        const std::optional<DateTime> at = DateTime::ParseIso8601(e["time"].get<std::string>());
        ASSERT_TRUE(at) << e;
        // The ten-second window is measured from the fixed start time, so a stamp taken from the
        // machine's own clock would fall outside it.
        EXPECT_GE(at->SecondsSince(*DateTime::ParseIso8601(o.now)), 0.0) << e;
        EXPECT_LE(at->SecondsSince(*DateTime::ParseIso8601(o.now)), 10.0) << e;
    }
}
