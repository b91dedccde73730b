// Ad breaks and the membership's ad removal, played through the real scene with the ad stand-in.
#include "defence/Spawner.h"
#include "defence/WaveManager.h"
#include "defence/ZombieScript.h"
#include "economy/BufferPrice.h"
#include "platform/core/GameObject.h"
#include "shop/AdMediationScript.h"
#include "shop/RewardVideoSystem.h"
#include "state/Coins.h"
#include "support/NetworkGame.h"

#include <gtest/gtest.h>

using namespace mf;
using nlohmann::json;

namespace {
// The stored last visit, the server's clock and the removal's end are all counted from this
// instant. The membership test also spells out the date seven days later as text, so moving this
// day means changing that literal too.
const DateTime Day0 = DateTime::FromCivil(2026, 12, 23, 8, 0, 0);

class AdBreaks : public test::NetworkGameFixture {
  protected:
    // Opens a feature panel with its button on the main screen and closes it with its cross.
    void OpenAndClose(Session& s, const char* opener) {
        // Held as a string so that the comparisons below match text rather than pointers. An
        // opener not named here, such as DiamondShopButton or MembershipButton, falls through to
        // the plain CloseButton.
        const std::string o = opener;
        const char* close = o == "TimeWarpButton"      ? "TimeWarpCloseButton"
                            : o == "DoubleSpeedButton" ? "BoostCloseButton"
                            : o == "SpinButton"        ? "SpinCloseButton"
                                                       : "CloseButton";
        Press(s, opener, 0.1);
        Press(s, close, 0.1);
    }
    // Seconds of counted play still missing: near 250 when counting starts afresh, and exactly 0
    // once a break is due, however long it then waits.
    static double ToBreak(Session& s) { return s.Snapshot()["ads"]["seconds_to_ad_break"].get<double>(); }
};
} // namespace

TEST_F(AdBreaks, TheServiceStartsWithTheBuildsKeyAndAVideoIsAskedForThroughTheMediation) {
    auto s = Play();
    EXPECT_TRUE(Ads().IsInitialized());
    EXPECT_TRUE(Ads().IsInterstitialLoaded());
    EXPECT_EQ(AdMediationScript::appKey, test::ShippedData().shop.appKey_Android);
    EXPECT_TRUE(AdMediationScript::Instance->PlayVideo());
    EXPECT_TRUE(Ads().Video().showing);
    // The first video has to be closed before the second request, or the last check on showing
    // would see the old video instead of the refusal.
    Ads().Close();
    Ads().SetAvailable(false);
    EXPECT_FALSE(AdMediationScript::Instance->PlayVideo());
    EXPECT_FALSE(Ads().Video().showing);
    EXPECT_NE(test::TempFolder::ReadBytes(folder / "analytics.jsonl").find("fb_mobile_content_view"),
              std::string::npos);
}

TEST_F(AdBreaks, ABreakComesOnlyAfter250SecondsOfPlayAtTheClosingOfAFeaturePanel) {
    auto s = Play();
    EXPECT_EQ(s->Snapshot()["ads"]["available"], true);
    Run(*s, 100);
    OpenAndClose(*s, "SpinButton");
    EXPECT_FALSE(Ads().Video().showing) << "not yet due";
    // The two presses add a little play to the 100 seconds, taken here as 0.8, so about 149.2
    // seconds should remain. The next 150 seconds then carry the count just past 250.
    EXPECT_NEAR(ToBreak(*s), 250 - 100.8, 0.5);
    Run(*s, 150);
    EXPECT_EQ(ToBreak(*s), 0.0) << "due, waiting for a panel to close";
    // The diamond shop does not show one.
    OpenAndClose(*s, "DiamondShopButton");
    EXPECT_FALSE(Ads().Video().showing);
    OpenAndClose(*s, "TimeWarpButton");
    EXPECT_TRUE(Ads().Video().showing);
    // Read while the video is still up, so that a payment made by its closing would show as a
    // difference.
    const double coins = Coins::Instance->_coin;
    Press(*s, "VideoCloseButton", 0.1);
    EXPECT_FALSE(RewardVideoSystem::Instance->videoIsReady);
    EXPECT_FLOAT_EQ(Coins::Instance->_coin, coins) << "an ad break gives nothing";
    // Counting again, from nothing.
    EXPECT_NEAR(ToBreak(*s), 250, 0.5);
    // Nearly the whole 250 seconds lie ahead again, so this panel closes with no break due.
    OpenAndClose(*s, "MembershipButton");
    EXPECT_FALSE(Ads().Video().showing);
}

TEST_F(AdBreaks, ADueBreakWithNoVideoToShowStaysDueForTheNextPanel) {
    auto s = Play();
    Run(*s, 251);
    // No video can be had only while the first panel closes. The flag must survive that failed
    // try, since the second panel gets its break without another 250 seconds of play.
    Ads().SetAvailable(false);
    OpenAndClose(*s, "SpinButton");
    EXPECT_TRUE(RewardVideoSystem::Instance->videoIsReady);
    Ads().SetAvailable(true);
    OpenAndClose(*s, "DoubleSpeedButton");
    EXPECT_TRUE(Ads().Video().showing);
}

TEST_F(AdBreaks, AWonWaveShowsADueBreak) {
    // The level is cut down to one wave of a single zombie, so that one kill decides it. The low
    // speed keeps that zombie walking, and the wave running, past the 251 seconds the break needs.
    auto s = Play([](GameData& d) {
        d.waves.TimeToNextWave = {5};
        d.waves.TimeCoefficient = {1.0f};
        WaveTemplateData wave;
        wave.parts.push_back({{{"zombie_01", 1, 620.0f, 95.0f}}});
        d.waves.Waves.assign(1, wave);
        for (ZombieTemplateData& z : d.zombies.templates)
            z.Speed = 0.02f;
    });
    Run(*s, 251);
    ASSERT_TRUE(RewardVideoSystem::Instance->videoIsReady);
    ASSERT_TRUE(WaveManager::Instance->WaveIsRunning());
    // Entries may be null or lack the script, and zombies from outside the wave are left alone.
    // The damage is far beyond any health, so one call is enough.
    for (const Ref<GameObject>& z : Spawner::Instance->ZombiesAlredyExist)
        if (auto* script = z ? z->GetComponent<ZombieScript>() : nullptr; script && script->thisIsWaveZombie)
            script->DecreaseHealth(1e9f, script->gameObject()->position(), nullptr);
    Run(*s, 0.1);
    EXPECT_EQ(s->Snapshot()["stats"]["waves_won"], 1);
    EXPECT_TRUE(Ads().Video().showing);
}

TEST_F(AdBreaks, TheDoubleSpeedVideoPaysOnItsClosedEventClosedEarlyToo) {
    auto s = Play();
    Press(*s, "DoubleSpeedButton", 0.1);
    Press(*s, "BoostVideoButton", 0.1);
    ASSERT_TRUE(Ads().Video().showing);
    // One second in, the video is cut short, and the boost must still be running at double speed
    // afterwards.
    Run(*s, 1.0);
    Press(*s, "VideoCloseButton", 0.2);
    EXPECT_GT(s->Snapshot()["boost"]["seconds_left"].get<double>(), 0.0);
    EXPECT_EQ(s->Snapshot()["boost"]["coefficient"], 2.0);
}

TEST_F(AdBreaks, TheTutorialHoldsTheClock) {
    StoreBefore([](SaveStore& store) { store.SaveBool(Statics::TutorialIsFinished, false); });
    auto s = Play();
    // Longer than the 250 seconds a break takes, so a clock that ran during the tutorial would
    // read 0 here instead of 250.
    Run(*s, 300);
    EXPECT_NEAR(ToBreak(*s), 250, 0.01);
}

TEST_F(AdBreaks, OneCloseRunsEveryHandlerListeningThen) {
    StoreBefore([](SaveStore& st) {
        st.SaveString(Statics::LastTime, test::HttpDate(Day0));
        test::HundredASecondBoard(st);
    });
    // The save says the player left at Day0, so this start comes after ten minutes away and opens
    // the offline panel.
    server.SetNow(Day0.AddSeconds(600));
    auto s = Play();
    ASSERT_EQ(s->Snapshot()["offline"]["panel"], true);
    const float amount = s->Snapshot()["offline"]["amount"].get<float>();
    // Marks the break as due by hand, so its video can start while the offline panel is still open
    // and both are listening for the same close.
    RewardVideoSystem::Instance->videoIsReady = true;
    RewardVideoSystem::Instance->StartVideo();
    Run(*s, 0.1);
    ASSERT_TRUE(Ads().Video().showing);
    Press(*s, "VideoCloseButton", 0.5);
    // The ad break is over, and the offline panel, listening too, paid double.
    EXPECT_FALSE(RewardVideoSystem::Instance->videoIsReady);
    EXPECT_FLOAT_EQ(Coins::Instance->_coin, 20000.0f + 2 * amount);
}

TEST_F(AdBreaks, TheMembershipBoughtOnDayZeroRemovesThemUntilTheFirstStartAfterDaySeven) {
    server.SetNow(Day0);
    {
        // This session ends with its block, before the later starts load the same save.
        auto s = Play();
        // What the membership's purchase grants of the ads and the earnings.
        RewardVideoSystem::Instance->RemoveAds();
        BufferPrice::Instance->IncreaseEarningMembership();
        Run(*s, 0.5);
        const json j = s->Snapshot();
        EXPECT_EQ(j["ads"]["available"], false);
        EXPECT_EQ(j["membership"], true);
        const std::string until = j["ads"]["ad_removal_until"];
        EXPECT_EQ(until.substr(0, 10), "2026-12-30"); // seven days on from the network's day 0
        s->Quit();
    }
    struct Start {
        double day;
        bool removed;
    };
    // The starts share one save and run in order of time, each on what the last one left. 6.9 and
    // 7.1 days fall 2.4 hours either side of the end.
    for (const Start start : {Start{3, true}, Start{6.9, true}, Start{7.1, false}, Start{8, false}}) {
        SCOPED_TRACE(start.day);
        server.SetNow(Day0.AddSeconds(start.day * 86400));
        auto s = Play();
        const json j = s->Snapshot();
        EXPECT_EQ(j["ads"]["available"], !start.removed);
        EXPECT_EQ(j["membership"], start.removed);
        // The coefficient is static and outlives a session within this process, so the 1.0 after
        // day seven shows that a start sets it back from 1.2.
        EXPECT_FLOAT_EQ(BufferPrice::CoeficientForEarningPerSecondMembership, start.removed ? 1.2f : 1.0f);
        if (start.removed) {
            Run(*s, 260);
            OpenAndClose(*s, "SpinButton");
            EXPECT_FALSE(Ads().Video().showing) << "no ad breaks while it lasts";
            // After 260 seconds of play the count has not moved: the clock stands still during the
            // removal, so no overdue break is saved up.
            EXPECT_NEAR(ToBreak(*s), 250, 0.01);
        }
        s->Quit();
    }
}

TEST_F(AdBreaks, TheRemovalEndsAtAUtcInstantWhateverTheDevicesTimeZone) {
    // Nine hours east of UTC, an hour before the end: the local clock already reads eight hours
    // past it, and the removal must still hold.
    const DateTime end = Day0.AddSeconds(7 * 86400);
    // Both numbers are seconds, and a negative first one means the end has passed. The second case
    // mirrors the first: an hour after the end, a clock nine hours west still reads ten hours
    // before it, yet the removal must be over.
    struct Case {
        double utcBeforeEnd;
        double localOffset;
        bool removed;
    };
    for (const Case c : {Case{3600, 9 * 3600, true}, Case{-3600, -9 * 3600, false}}) {
        // Each case gets its own folder, so what one start writes back cannot reach the other.
        test::TempFolder own;
        StoreIn(own, [&](SaveStore& st) {
            st.SaveBool(Statics::adsAreAvailable, false);
            st.SaveDateTime(Statics::ExperiedTimeForADS, end);
            st.SaveFloat(Statics::CoeficientForEarningPerSecondMembership, 1.2f);
        });
        const DateTime deviceUtc = end.AddSeconds(-c.utcBeforeEnd);
        // Server and device agree on the UTC instant, which leaves the local offset as the only
        // thing that could mislead the check.
        server.SetNow(deviceUtc);
        auto clock = std::make_shared<ManualClock>(deviceUtc, c.localOffset);
        SceneBuild game = GameSceneBuilder::Make(Quiet);
        // The original builder is captured before it is replaced, and the wrapper sets the clock
        // ahead of calling it, so anything that reads the time while the scene is built already
        // gets this case's clock.
        game.build = [inner = game.build, clock](Scene& s, std::string* error) {
            s.SetClock(clock);
            return inner(s, error);
        };
        Options o;
        o.headless = true;
        o.offline = true;
        o.saveDir = own.String();
        Session s(o, game);
        ASSERT_TRUE(s.ok()) << s.error();
        s.RunSeconds(0.1);
        EXPECT_EQ(s.Snapshot()["ads"]["available"], !c.removed) << c.localOffset;
        EXPECT_EQ(s.Snapshot()["membership"], c.removed) << c.localOffset;
    }
}
