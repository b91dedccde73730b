// Ad breaks and the membership's ad removal, played through the real scene with the ad stand-in.
#include "ads/AdMediation.h"
#include "ads/RewardVideoSystem.h"
#include "board/EarningRate.h"
#include "board/ReachedLevel.h"
#include "defence/WaveManager.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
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
    EXPECT_EQ(AdMediation::Instance->appKey, test::ShippedData().shop.appKeyAndroid);
    EXPECT_TRUE(AdMediation::Instance->PlayVideo());
    EXPECT_TRUE(Ads().Video().showing);
    Ads().Close();
    Ads().SetAvailable(false);
    EXPECT_FALSE(AdMediation::Instance->PlayVideo());
    EXPECT_FALSE(Ads().Video().showing);
    EXPECT_NE(test::ReadFile(folder / "analytics.jsonl").find("fb_mobile_content_view"), std::string::npos);
}

TEST_F(AdBreaks, ABreakComesOnlyAfter250SecondsOfPlayAtTheClosingOfAFeaturePanel) {
    auto s = Play();
    EXPECT_EQ(s->Snapshot()["ads"]["available"], true);
    Run(*s, 100);
    OpenAndClose(*s, "SpinButton");
    EXPECT_FALSE(Ads().Video().showing) << "not yet due";
    EXPECT_NEAR(ToBreak(*s), 250 - 100.8, 0.5);
    Run(*s, 150);
    EXPECT_EQ(ToBreak(*s), 0.0) << "due, waiting for a panel to close";
    // The diamond shop does not show one.
    OpenAndClose(*s, "DiamondShopButton");
    EXPECT_FALSE(Ads().Video().showing);
    OpenAndClose(*s, "TimeWarpButton");
    EXPECT_TRUE(Ads().Video().showing);
    const double coins = Coins::Instance->coin;
    Press(*s, "VideoCloseButton", 0.1);
    EXPECT_FALSE(RewardVideoSystem::Instance->videoIsReady);
    EXPECT_FLOAT_EQ(Coins::Instance->coin, coins) << "an ad break gives nothing";
    // Counting again, from nothing.
    EXPECT_NEAR(ToBreak(*s), 250, 0.5);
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
    auto s = Play([](GameData& d) {
        d.waves.timeToNextWave = {5};
        d.waves.timeCoefficient = {1.0f};
        WaveTemplateData wave;
        wave.parts.push_back({{{"zombie_01", 1, 620.0f, 95.0f}}});
        d.waves.waves.assign(1, wave);
        for (ZombieTemplateData& z : d.zombies.templates)
            z.speed = 0.02f;
    });
    Run(*s, 251);
    ASSERT_TRUE(RewardVideoSystem::Instance->videoIsReady);
    ASSERT_TRUE(WaveManager::Instance->WaveIsRunning());
    for (const Ref<GameObject>& z : ZombieSpawner::Instance->liveZombies)
        if (auto* script = z ? z->GetComponent<Zombie>() : nullptr; script && script->thisIsWaveZombie)
            script->DecreaseHealth(1e9f, script->gameObject()->position(), nullptr);
    Run(*s, 0.1);
    EXPECT_EQ(s->Snapshot()["stats"]["waves_won"], 1);
    EXPECT_TRUE(Ads().Video().showing);
}

TEST_F(AdBreaks, TheTutorialHoldsTheClock) {
    StoreBefore([](SaveStore& store) { store.SaveBool(SaveKeys::TutorialIsFinished, false); });
    auto s = Play();
    Run(*s, 300);
    EXPECT_NEAR(ToBreak(*s), 250, 0.01);
}

TEST_F(AdBreaks, TheMembershipBoughtOnDayZeroRemovesThemUntilTheFirstStartAfterDaySeven) {
    server.SetNow(Day0);
    {
        auto s = Play();
        // What the membership's purchase grants of the ads and the earnings.
        RewardVideoSystem::Instance->RemoveAds();
        EarningRate::Instance->IncreaseEarningMembership();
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
    for (const Start start : {Start{3, true}, Start{6.9, true}, Start{7.1, false}, Start{8, false}}) {
        SCOPED_TRACE(start.day);
        server.SetNow(Day0.AddSeconds(start.day * 86400));
        auto s = Play();
        const json j = s->Snapshot();
        EXPECT_EQ(j["ads"]["available"], !start.removed);
        EXPECT_EQ(j["membership"], start.removed);
        EXPECT_FLOAT_EQ(GameKernel::Instance->session.membershipEarningFactor, start.removed ? 1.2f : 1.0f);
        if (start.removed) {
            Run(*s, 260);
            OpenAndClose(*s, "SpinButton");
            EXPECT_FALSE(Ads().Video().showing) << "no ad breaks while it lasts";
            EXPECT_NEAR(ToBreak(*s), 250, 0.01);
        }
        s->Quit();
    }
}

TEST_F(AdBreaks, TheRemovalEndsAtAUtcInstantWhateverTheDevicesTimeZone) {
    // Nine hours east of UTC, an hour before the end: the local clock already reads eight hours
    // past it, and the removal must still hold.
    const DateTime end = Day0.AddSeconds(7 * 86400);
    struct Case {
        double utcBeforeEnd;
        double localOffset;
        bool removed;
    };
    for (const Case c : {Case{3600, 9 * 3600, true}, Case{-3600, -9 * 3600, false}}) {
        test::TempFolder own;
        StoreIn(own, [&](SaveStore& st) {
            st.SaveBool(SaveKeys::AdsAreAvailable, false);
            st.SaveDateTime(SaveKeys::AdRemovalExpiry, end);
            st.SaveFloat(SaveKeys::MembershipEarningFactor, 1.2f);
        });
        const DateTime deviceUtc = end.AddSeconds(-c.utcBeforeEnd);
        server.SetNow(deviceUtc);
        auto clock = std::make_shared<ManualClock>(deviceUtc, c.localOffset);
        SceneBuild game = GameSceneBuilder::Make(Quiet);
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

// ---- the videos of the feature panels, the ad breaks over them, and the game under them ----

namespace {
// A feature panel that offers a rewarded video, opened as a player opens it.
struct Place {
    const char* name;
    const char* opener; // null: the offline-earnings panel, open from the start
    const char* video;  // its video button
};
const Place Places[] = {
    {"double speed", "DoubleSpeedButton", "BoostVideoButton"},
    {"wheel", "SpinButton", "SpinVideoButton"},
    {"shop", "ShopButton", "ShopVideoButton2"},
    {"offline earnings", nullptr, "OfflineVideoButton"},
};

class PanelVideos : public AdBreaks {
  protected:
    // A fresh game with the place's panel open: back from ten minutes away for the offline
    // earnings, the shop with its video row at level 2.
    std::unique_ptr<Session> Open(const test::TempFolder& own, const Place& place) {
        StoreIn(own, [](SaveStore& st) {
            st.SaveString(SaveKeys::LastTime, test::HttpDate(Day0));
            test::HundredASecondBoard(st);
        });
        server.SetNow(Day0.AddSeconds(600));
        auto s = PlayIn(own);
        if (!place.opener) {
            EXPECT_EQ(s->Snapshot()["offline"]["panel"], true);
            offered = s->Snapshot()["offline"]["amount"].get<float>();
            return s;
        }
        // Collected first, so that the panel under test is the only one.
        Press(*s, "OfflineCollectButton", 0.1);
        if (std::string(place.opener) == "ShopButton") GameKernel::Instance->session.reachLevel = 5;
        Press(*s, place.opener, 0.6);
        EXPECT_FALSE(s->Snapshot()["panels"].empty()) << place.opener;
        units = s->Snapshot()["units"].size();
        return s;
    }
    // What the place pays for its video.
    bool Paid(Session& s, const Place& place) const {
        const std::string name = place.name;
        const json j = s.Snapshot();
        if (name == "double speed") return j["boost"]["seconds_left"].get<double>() > 0;
        if (name == "wheel") return j["wheel"]["video_spins_today"] == 1;
        if (name == "shop") return j["units"].size() > units;
        return Coins::Instance->coin >= 20000.0 + 2 * offered - 1;
    }
    static bool NoRewardSaid(Session& s) { return s.scene().Find("VideoNoRewardNotice") != nullptr; }
    static std::string VideoTitle(Session& s) {
        const GameObject* title = s.scene().Find("VideoTitle");
        return title ? title->GetComponent<Text>()->text : "";
    }
    float offered = 0;
    size_t units = 0;
};
} // namespace

TEST_F(PanelVideos, AVideoPaysOnlyWhenWatchedToItsEndAndAnEarlyCloseSaysSo) {
    for (const Place& place : Places) {
        SCOPED_TRACE(place.name);
        test::TempFolder own;
        auto s = Open(own, place);
        Press(*s, place.video, 0.1);
        ASSERT_TRUE(Ads().Video().showing);
        EXPECT_EQ(VideoTitle(*s), "Rewarded video");
        Run(*s, 1.0);
        Press(*s, "VideoCloseButton", 0.3);
        EXPECT_FALSE(Paid(*s, place)) << "closed after a second";
        EXPECT_TRUE(NoRewardSaid(*s));
        EXPECT_FALSE(s->Snapshot()["panels"].empty()) << "the panel stays";
        Run(*s, 2.0);
        EXPECT_FALSE(NoRewardSaid(*s)) << "said for a while";
        // Asked again and watched to its end, it pays, and nothing is said.
        Press(*s, place.video, 0.1);
        ASSERT_TRUE(Ads().Video().showing);
        Run(*s, 5.1);
        Press(*s, "VideoCloseButton", 0.3);
        EXPECT_TRUE(Paid(*s, place));
        EXPECT_FALSE(NoRewardSaid(*s));
    }
}

TEST_F(PanelVideos, AnAdBreakClosingOverAPanelGivesNothingThere) {
    for (const Place& place : Places) {
        SCOPED_TRACE(place.name);
        test::TempFolder own;
        auto s = Open(own, place);
        // A break falls due and shows over the open panel (a won wave, a panel under it closing).
        RewardVideoSystem::Instance->videoIsReady = true;
        RewardVideoSystem::Instance->StartVideo();
        Run(*s, 0.1);
        ASSERT_TRUE(Ads().Video().showing);
        EXPECT_EQ(VideoTitle(*s), "Advertisement");
        // Watched to its end even: an ad break is nobody's reward.
        Run(*s, 5.1);
        Press(*s, "VideoCloseButton", 0.3);
        EXPECT_FALSE(RewardVideoSystem::Instance->videoIsReady);
        EXPECT_FALSE(Paid(*s, place));
        EXPECT_FALSE(NoRewardSaid(*s)) << "nothing was promised";
        EXPECT_FALSE(s->Snapshot()["panels"].empty()) << "the panel stays";
    }
}

TEST_F(PanelVideos, TheGameHoldsStillUnderEveryVideoAndAPanelsOwnHoldOutlastsIt) {
    struct Case {
        const char* name;
        const char* opener; // null: the offline-earnings panel; "" nothing open
        const char* video;  // null: an ad break
        bool heldAfter;     // the panel the video closed over holds the game itself
    };
    const Case cases[] = {
        {"an ad break over the street", "", nullptr, false},
        {"the double-speed panel's video", "DoubleSpeedButton", "BoostVideoButton", false},
        {"the offline panel's video", nullptr, "OfflineVideoButton", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder own;
        auto s = Open(own, Place{c.name, c.opener && *c.opener ? c.opener : nullptr, c.video});
        if (c.opener && !*c.opener) Press(*s, "OfflineCollectButton", 0.1);
        ASSERT_EQ(GamePause::Instance->pause, c.heldAfter);
        // A zombie walking in the street, which the video must not let through.
        ZombieSpawner& spawner = *ZombieSpawner::Instance;
        const Vec2 line = spawner.objectForGettingPosition->position();
        GameObject* z = spawner.SpawnZombie(*spawner.FindZombieByName("zombie_01"), {line.x, line.y, 0}, 0);
        z->localPosition.x = 300;
        Ref<GameObject> zombie = z;
        if (c.video) {
            Press(*s, c.video, 0.1);
        } else {
            RewardVideoSystem::Instance->videoIsReady = true;
            RewardVideoSystem::Instance->StartVideo();
            Run(*s, 0.1);
        }
        ASSERT_TRUE(Ads().Video().showing);
        EXPECT_TRUE(GamePause::Instance->pause);
        const float x = zombie->localPosition.x;
        const double coins = Coins::Instance->coin;
        Run(*s, 3.0);
        EXPECT_FLOAT_EQ(zombie->localPosition.x, x) << "nothing walks under the video";
        EXPECT_DOUBLE_EQ(Coins::Instance->coin, coins) << "nothing is earned under it";
        Press(*s, "VideoCloseButton", 0.3);
        EXPECT_EQ(GamePause::Instance->pause, c.heldAfter);
        Run(*s, 1.0);
        EXPECT_EQ(zombie->localPosition.x < x, !c.heldAfter) << "the street goes on with the game";
        if (c.heldAfter) {
            // The panel lets go of its own hold as it closes.
            Press(*s, "OfflineCollectButton", 0.3);
            EXPECT_FALSE(GamePause::Instance->pause);
        }
    }
}

TEST_F(AdBreaks, NoTapMadeAsAVideoClosesReachesTheGame) {
    auto s = Play();
    const GameObject* warp = s->scene().Find("TimeWarpButton");
    ASSERT_NE(warp, nullptr);
    const Rect r = warp->rectTransform()->ScreenRect();
    const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    RewardVideoSystem::Instance->videoIsReady = true;
    RewardVideoSystem::Instance->StartVideo();
    Run(*s, 0.1);
    ASSERT_TRUE(Ads().Video().showing);
    Press(*s, "VideoCloseButton", 0.02);
    ASSERT_FALSE(Ads().Video().showing);
    // The player's next taps, meant for the video, come as it goes.
    for (int i = 0; i < 2; ++i) {
        Tap(*s, at, 0.1);
        EXPECT_EQ(s->Snapshot()["panels"], json::array()) << "tap " << i;
    }
    Run(*s, 0.3);
    Tap(*s, at, 0.2);
    EXPECT_EQ(s->Snapshot()["panels"], json::array({"timeWarp"})) << "the game takes taps again";
}
