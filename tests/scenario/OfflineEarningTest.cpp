// The offline earnings as a returning player meets them: the real scene, headless, timed by a time
// server of the test's own, the device clock wound as a player could wind it.
#include "economy/OfflineEarning.h"
#include "board/EarningRate.h"
#include "economy/NetworkTime.h"
#include "economy/TimeController.h"
#include "platform/core/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationsCommand.h"
#include "platform/storage/Paths.h"
#include "platform/ui/Canvas.h"
#include "scene/MenuSceneBuilder.h"
#include "state/Coins.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/NumberFormat.h"
#include "support/GameFixture.h"
#include "support/NetworkGame.h"
#include "tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace mf;
using nlohmann::json;

namespace {
const DateTime Left = DateTime::FromCivil(2026, 12, 23, 8, 0, 0);

// The offline earnings' cap of the shipped data, in seconds away: a hundred a second pays this
// many hundreds at most.
double Cap() {
    return double(test::ShippedData().economy.timeController.maxOfflineEarningPerSecond);
}
std::string Shown(double amount) {
    return "+ " + ToKMB(amount);
}

class OfflineEarnings : public test::NetworkGameFixture {
  protected:
    // A player who left at `Left` from a board earning 100 a second, back `away` seconds later.
    std::unique_ptr<Session> BackAfter(double away, const GameSceneBuilder::Adjust& more = {},
                                       const std::function<void(SaveStore&)>& alsoStored = {}) {
        StoreBefore([&](SaveStore& s) {
            s.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
            test::HundredASecondBoard(s);
            if (alsoStored) alsoStored(s);
        });
        server.SetNow(Left.AddSeconds(away));
        return Play(more);
    }
    static std::string AmountText(Session& s) {
        GameObject* text = s.scene().Find("AmountText");
        return text ? text->GetComponent<Text>()->text : std::string();
    }
    static float Offered(Session& s) { return s.Snapshot()["offline"]["amount"].get<float>(); }
};

// The game as the binary starts it, both scenes, the network clock at the test's server.
class OfflineEarningsAndTheMenu : public OfflineEarnings {
  protected:
    std::unique_ptr<Session> OpenIn(const test::TempFolder& saves, const std::string& scene) {
        ReturningPlayer(saves);
        Options o = test::OnlineOptions(saves.String(), server.Now());
        o.seed = 7;
        o.scene = scene;
        const GameSceneBuilder::Adjust network = test::ClockAtServer(server, 0.5);
        auto s = std::make_unique<Session>(o, GameSceneBuilder::Make([network](GameData& d) {
                                               Quiet(d);
                                               network(d);
                                           }),
                                           MenuSceneBuilder::Make(DataDir(), network));
        EXPECT_TRUE(s->ok()) << s->error();
        Run(*s, 0.6);
        return s;
    }
    // Long stretches in a few big frames: the menu has nothing that needs small ones.
    void Stay(Session& s, double seconds) {
        for (int i = 0; i < 10; ++i) {
            s.Frame(seconds / 10);
            server.Advance(seconds / 10);
        }
    }
    static void Back(Session& s) {
        ScriptLine back;
        back.kind = ScriptLine::Kind::Back;
        back.at = s.runSeconds() + 0.005;
        s.SetScript({back});
    }
    static std::string SceneOf(const Session& s) { return s.Snapshot()["scene"]; }
};

// What measuring by the network may cost: it pays a little less, never more. A date header counts
// whole seconds, so each end of an absence may lose up to a second, and the frames a request takes.
constexpr float Slack = 100.0f * 2.1f;
} // namespace

TEST_F(OfflineEarnings, AFirstStartOpensNoPanel) {
    auto s = Play();
    const json offline = s->Snapshot()["offline"];
    EXPECT_EQ(offline, (json{{"last_time", nullptr}, {"panel", false}, {"amount", 0.0f}}));
    EXPECT_EQ(s->Snapshot()["panels"], json::array());
    const json ads = s->Snapshot()["ads"];
    EXPECT_EQ(ads["available"], true);
    EXPECT_EQ(ads["ad_removal_until"], nullptr);
    EXPECT_GT(ads["seconds_to_ad_break"].get<double>(), 248.0);
    EXPECT_EQ(s->Snapshot()["membership"], false);
    // The network's moment starts the still-running clock, so a game killed now is measured from it.
    EXPECT_TRUE(s->store().KeyExists(SaveKeys::LastTimeStillRunning));
}

TEST_F(OfflineEarnings, TheTimeAwayTimesTheRateIsOfferedUpToTheCapAndAMemberGetsAFifthMore) {
    struct Case {
        const char* name;
        double away;
        bool member;
        float offered;
        std::string shown;
    };
    const Case cases[] = {
        {"30 minutes", 1800, false, 180000.0f, "+ 180K"},
        {"an hour past the cap, capped", Cap() + 3600, false, float(100 * Cap()), Shown(100 * Cap())},
        {"an hour past the cap, a member", Cap() + 3600, true, float(120 * Cap()), Shown(120 * Cap())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder own;
        StoreIn(own, [&](SaveStore& st) {
            st.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
            test::HundredASecondBoard(st);
            if (c.member) {
                st.SaveFloat(SaveKeys::MembershipEarningFactor, 1.2f);
                st.SaveBool(SaveKeys::AdsAreAvailable, false);
                st.SaveDateTime(SaveKeys::AdRemovalExpiry, Left.AddSeconds(3 * 86400));
            }
        });
        server.SetNow(Left.AddSeconds(c.away));
        auto s = PlayIn(own);
        ASSERT_EQ(s->Snapshot()["earning_per_second"], 100);
        const json offline = s->Snapshot()["offline"];
        EXPECT_EQ(offline["panel"], true);
        EXPECT_LE(offline["amount"].get<float>(), c.offered * (1 + 1e-6f)); // float32, as paid
        EXPECT_GE(offline["amount"].get<float>(), c.offered - Slack);
        EXPECT_EQ(AmountText(*s), c.shown);
        EXPECT_EQ(s->Snapshot()["panels"], json::array({"OfflineEarnings"}));
        // Collected once, it is gone.
        const float amount = Offered(*s);
        Press(*s, "OfflineCollectButton", 1.0);
        EXPECT_FLOAT_EQ(Coins::Instance->coin, 20000.0f + amount);
        EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
    }
}

TEST_F(OfflineEarnings, ThePanelHoldsTheGameAndEveryWayOfClosingItPaysOnceAndLetsItGoOn) {
    struct Case {
        const char* button;
        float factor;
    };
    for (const Case c : {Case{"OfflineCollectButton", 1}, Case{"OfflineCloseButton", 1},
                         Case{"OfflineTripleButton", 3}, Case{"OfflineMembershipButton", 1}}) {
        SCOPED_TRACE(c.button);
        test::TempFolder own;
        StoreIn(own, [](SaveStore& st) {
            st.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
            test::HundredASecondBoard(st);
        });
        server.SetNow(Left.AddSeconds(600));
        auto s = PlayIn(own, [](GameData& d) { d.sceneController.offlineEarningsTripleButton = true; });
        ASSERT_EQ(s->Snapshot()["offline"]["panel"], true);
        EXPECT_TRUE(GamePause::Instance->pause);
        EXPECT_FALSE(EarningRate::Instance->startEarning);
        EXPECT_TRUE(InputGate::Blocked());
        const float amount = Offered(*s);
        Press(*s, c.button, 1.0);
        EXPECT_FLOAT_EQ(Coins::Instance->coin, 20000.0f + c.factor * amount);
        EXPECT_FALSE(GamePause::Instance->pause);
        EXPECT_TRUE(EarningRate::Instance->startEarning && EarningRate::Instance->EarningRuns());
        const bool member = std::string(c.button) == "OfflineMembershipButton";
        // The membership offer opens once the offline panel has gone, holding the board in turn.
        EXPECT_EQ(s->Snapshot()["panels"], member ? json::array({"Membership"}) : json::array());
        EXPECT_EQ(InputGate::Blocked(), member);
        EXPECT_FLOAT_EQ(TimeController::Instance->Offer(), 0.0f);
    }
}

TEST_F(OfflineEarnings, TheVideoDoublesOnlyWhenWatchedToItsEndWhileThePanelIsOpen) {
    struct Case {
        const char* name;
        double watch;      // seconds of video before the close button
        bool collectFirst; // the panel is collected while the video still shows
        bool videoAvailable;
        float factor;
    };
    // Closed early, the video pays nothing and the panel stays with its other ways to take it.
    const Case cases[] = {
        {"watched to its end", 5.5, false, true, 2},
        {"closed after a second", 1.0, false, true, 0},
        {"the panel collected before the video closed", 1.0, true, true, 1},
        {"no video to show", 1.0, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder own;
        StoreIn(own, [](SaveStore& st) {
            st.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
            test::HundredASecondBoard(st);
        });
        server.SetNow(Left.AddSeconds(600));
        auto s = PlayIn(own);
        ASSERT_EQ(s->Snapshot()["offline"]["panel"], true);
        const float amount = Offered(*s);
        Ads().SetAvailable(c.videoAvailable);
        Press(*s, "OfflineVideoButton", 0.1);
        EXPECT_EQ(Ads().Video().showing, c.videoAvailable);
        if (c.collectFirst) Press(*s, "OfflineCollectButton", 0.1);
        Run(*s, c.watch);
        if (c.videoAvailable) Press(*s, "VideoCloseButton", 0.5);
        EXPECT_FLOAT_EQ(Coins::Instance->coin, 20000.0f + c.factor * amount);
        EXPECT_EQ(s->Snapshot()["offline"]["panel"], c.factor == 0);
    }
}

TEST_F(OfflineEarnings, WindingTheDeviceClockForwardGainsNothingWhileTheNetworkAnswers) {
    StoreBefore(test::HundredASecondBoard);
    auto s = Play();
    ASSERT_EQ(s->Snapshot()["offline"]["panel"], false);
    // Ten minutes away, the device clock wound a day ahead meanwhile.
    s->SendToBackground();
    Device(*s).Advance(86400);
    server.Advance(600);
    s->Frame(600);
    s->BringToForeground();
    Run(*s, 0.3);
    EXPECT_LE(Offered(*s), 100.0f * 600);
    EXPECT_GE(Offered(*s), 100.0f * 600 - Slack);
    Press(*s, "OfflineCollectButton", 0.5);
    const double coins = Coins::Instance->coin;
    s->Quit();
    s.reset();
    // Quit, and started again with the device a week ahead but the world a minute on.
    server.Advance(60);
    auto again = Play({}, server.Now().AddSeconds(7 * 86400));
    EXPECT_FLOAT_EQ(Coins::Instance->coin, coins);
    EXPECT_LE(Offered(*again), 100.0f * 60);
    EXPECT_GE(Offered(*again), 100.0f * 60 - Slack);
}

TEST_F(OfflineEarnings, NoNetworkOnReturnPaysNothingKeepsTheOldMomentAndALaterReturnPaysIt) {
    StoreBefore(test::HundredASecondBoard);
    auto s = Play();
    s->SendToBackground();
    const std::string leftAt = s->store().LoadString(SaveKeys::LastTime).ValueOr("");
    ASSERT_FALSE(leftAt.empty());
    server.ProbeDown();
    server.Advance(1800);
    s->Frame(1800);
    s->BringToForeground();
    Run(*s, 0.3);
    EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
    EXPECT_EQ(s->store().LoadString(SaveKeys::LastTime).ValueOr(""), leftAt);
    EXPECT_EQ(s->Snapshot()["offline"]["last_time"], leftAt);
    // Played a minute offline (the board earned it), then away again with the network back.
    Run(*s, 60);
    server.ProbeUp();
    Away(*s, 120);
    // Both absences, and not the minute played between them.
    EXPECT_LE(Offered(*s), 100.0f * (1800 + 120));
    EXPECT_GE(Offered(*s), 100.0f * (1800 + 120) - 2 * Slack);
}

TEST_F(OfflineEarnings, WithoutADateFromTheTimeServerNothingIsPaidFromTheDeviceClock) {
    StoreBefore(test::HundredASecondBoard);
    auto s = Play();
    // The probe answers but the time server gives no date: the device's clock, wound a day ahead,
    // would be all there is.
    server.SetDate(test::TimeServer::Date::Missing);
    s->SendToBackground();
    Device(*s).Advance(86400);
    server.Advance(600);
    s->Frame(600);
    s->BringToForeground();
    Run(*s, 0.3);
    EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
    // With a date again, the absence is measured by the network, and paid once.
    server.SetDate(test::TimeServer::Date::Now);
    Away(*s, 60);
    EXPECT_LE(Offered(*s), 100.0f * (600 + 60));
    EXPECT_GE(Offered(*s), 100.0f * (600 + 60) - 2 * Slack);
}

TEST_F(OfflineEarnings, AReturnWhoseLeavingIsAheadOfTheNetworkPaysNothing) {
    // The leaving moment came from a device clock that was an hour ahead.
    StoreBefore([](SaveStore& st) {
        st.SaveString(SaveKeys::LastTime, NetworkTime::DeviceText(Left.AddSeconds(3600)));
        test::HundredASecondBoard(st);
    });
    server.SetNow(Left.AddSeconds(1800));
    auto s = Play();
    EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
    EXPECT_FLOAT_EQ(TimeController::Instance->totalEarning, 0.0f);
}

TEST_F(OfflineEarnings, AnUnreadableLeavingMomentPaysNothing) {
    StoreBefore([](SaveStore& st) {
        st.SaveString(SaveKeys::LastTime, "the day before yesterday");
        test::HundredASecondBoard(st);
    });
    server.SetNow(Left.AddSeconds(1800));
    auto s = Play();
    EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
    // Damaged: it reads as absent, as if never written.
    EXPECT_TRUE(s->Snapshot()["offline"]["last_time"].is_null());
}

TEST_F(OfflineEarnings, ATimeServerThatLiesYearsAheadPaysTheCapOnceAndNeverAgainForThatTime) {
    StoreBefore([](SaveStore& st) {
        st.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
        test::HundredASecondBoard(st);
    });
    server.SetNow(Left.AddSeconds(600));
    server.QueueDate(test::TimeServer::Date::Text, "Tue, 23 Dec 2036 08:00:00 GMT");
    auto s = Play();
    // As an absence past the cap would: the cap.
    EXPECT_FLOAT_EQ(Offered(*s), float(100 * Cap()));
    Press(*s, "OfflineCollectButton", 0.5);
    // Honest again: what lay beyond the lie is not paid a second time.
    Away(*s, 600);
    EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
}

TEST_F(OfflineEarnings, AfterALieYearsAheadTheNextHonestAbsencesArePaidAgain) {
    StoreBefore([](SaveStore& st) {
        st.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
        test::HundredASecondBoard(st);
    });
    server.SetNow(Left.AddSeconds(600));
    server.QueueDate(test::TimeServer::Date::Text, "Tue, 23 Dec 2036 08:00:00 GMT");
    auto s = Play();
    EXPECT_FLOAT_EQ(Offered(*s), float(100 * Cap()));
    Press(*s, "OfflineCollectButton", 0.5);
    // The first honest return finds the moments the lie left ten years ahead: it pays nothing and
    // drops them, so the absences from here on are measured from the truth.
    Away(*s, 600);
    EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
    EXPECT_NE(Log().find("it is dropped and the time away counts from now on"), std::string::npos);
    const struct {
        const char* name;
        double away;
        float offered;
    } cases[] = {
        {"half an hour", 1800, 180000.0f},
        {"the cap", Cap(), float(100 * Cap())},
        {"thirty days", 30 * 86400.0, float(100 * Cap())},
        {"a year", 365 * 86400.0, float(100 * Cap())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Away(*s, c.away);
        ASSERT_EQ(s->Snapshot()["offline"]["panel"], true);
        EXPECT_LE(Offered(*s), c.offered);
        EXPECT_GE(Offered(*s), c.offered - 2 * Slack);
        Press(*s, "OfflineCollectButton", 0.5);
    }
    // And a game started again after a year away pays it too.
    s->Quit();
    s.reset();
    server.Advance(365 * 86400.0);
    auto again = Play();
    EXPECT_GE(Offered(*again), float(100 * Cap()) - 2 * Slack);
}

TEST_F(OfflineEarnings, TheTutorialOpensNoPanelThoughTheAmountIsComputed) {
    auto s =
        BackAfter(1800, {}, [](SaveStore& store) { store.SaveBool(SaveKeys::TutorialIsFinished, false); });
    ASSERT_EQ(s->Snapshot()["tutorial"]["active"], true);
    EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
    EXPECT_GT(TimeController::Instance->totalEarning, 0.0f);
}

TEST_F(OfflineEarnings, AnAbsenceEndedWhileATutorialStepHoldsTheGameIsOfferedOnceItLetsGo) {
    struct Case {
        const char* name;
        bool quitWhileHeld; // the game ends before the tutorial lets go, and comes back after it
    };
    for (const Case c : {Case{"handed over in the same run", false}, Case{"quit while held", true}}) {
        SCOPED_TRACE(c.name);
        test::TempFolder own;
        StoreIn(own, [](SaveStore& st) {
            st.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
            test::HundredASecondBoard(st);
            st.SaveBool(SaveKeys::TutorialIsFinished, false);
        });
        server.SetNow(Left.AddSeconds(1800));
        auto s = PlayIn(own);
        ASSERT_EQ(s->Snapshot()["tutorial"]["active"], true);
        Run(*s, 1.0);
        EXPECT_EQ(s->Snapshot()["offline"]["panel"], false) << "no panel over a tutorial step";
        if (c.quitWhileHeld) {
            s->Quit();
            s.reset();
            StoreIn(own, [](SaveStore& st) { st.SaveBool(SaveKeys::TutorialIsFinished, true); });
            server.Advance(5);
            s = PlayIn(own);
        } else {
            Tutorial::Instance->ContinueAfterTutorial();
            Run(*s, 0.3);
        }
        ASSERT_EQ(s->Snapshot()["offline"]["panel"], true);
        EXPECT_LE(Offered(*s), 180000.0f * (1 + 1e-6f) + (c.quitWhileHeld ? 500.0f : 0.0f));
        EXPECT_GE(Offered(*s), 180000.0f - Slack);
        Press(*s, "OfflineCollectButton", 0.5);
        EXPECT_GE(Coins::Instance->coin, 20000.0f + 180000.0f - Slack);
    }
}

TEST_F(OfflineEarnings, AReturnTheNetworkClockCannotTimeSaysTheEarningsWaitForIt) {
    struct Case {
        const char* name;
        bool probeDown;  // no connection at all
        bool firstStart; // nothing to pay for yet: nothing to say
    };
    for (const Case c :
         {Case{"no connection", true, false}, Case{"no date from the time server", false, false},
          Case{"a first start", true, true}}) {
        SCOPED_TRACE(c.name);
        test::TempFolder own;
        if (!c.firstStart)
            StoreIn(own, [](SaveStore& st) {
                st.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
                test::HundredASecondBoard(st);
            });
        server.SetNow(Left.AddSeconds(1800));
        if (c.probeDown) server.ProbeDown();
        if (!c.probeDown) server.SetDate(test::TimeServer::Date::Missing);
        auto s = PlayIn(own);
        EXPECT_EQ(s->Snapshot()["offline"]["panel"], false);
        GameObject* notice = s->scene().Find("Notice");
        const GameObject* picture = notice ? notice->FindChild("Picture") : nullptr;
        const Image* image = picture ? picture->GetComponent<Image>() : nullptr;
        EXPECT_EQ(image ? image->sprite : "", c.firstStart ? "" : "msg_offline_earnings_later");
        // Said, not held: the board takes input meanwhile, and the note goes by itself.
        EXPECT_FALSE(InputGate::Blocked());
        EXPECT_FALSE(s->Snapshot()["message_visible"]);
        Put("First", 2);
        Drag(*s, test::TileCentre(2), test::TileCentre(3));
        bool moved = false;
        const json board = s->Snapshot();
        for (const json& u : board["units"])
            moved = moved || (u["type"].get<std::string>() == "First" && u["tile"].get<int>() == 3);
        EXPECT_TRUE(moved) << s->Snapshot()["units"];
        Run(*s, 2.5);
        EXPECT_FALSE(s->scene().Find("Notice"));
        server.ProbeUp();
        server.SetDate(test::TimeServer::Date::Now);
    }
}

TEST_F(OfflineEarnings, AnOfferNotCollectedWhenTheGameEndedIsMadeAgainNotMeasuredAgain) {
    auto s = BackAfter(1800);
    const float amount = Offered(*s);
    ASSERT_GT(amount, 0.0f);
    s->Quit(); // the panel still open
    s.reset();
    auto again = Play();
    EXPECT_EQ(again->Snapshot()["offline"]["panel"], true);
    EXPECT_LE(Offered(*again), amount + Slack); // the same offer, and the few seconds of the restart
    Press(*again, "OfflineCollectButton", 0.5);
    again->Quit();
    again.reset();
    auto third = Play();
    EXPECT_EQ(third->Snapshot()["offline"]["panel"], false);
}

TEST_F(OfflineEarnings, AQuitWithASilentNetworkStillEndsAndSavesTheLeavingMoment) {
    auto s = Play();
    server.SetProbe(0, ""); // the probe page never answers
    const DateTime device = s->scene().clock().UtcNow();
    s->Quit();
    const std::string lastTime = s->store().LoadString(SaveKeys::LastTime).ValueOr("");
    ASSERT_TRUE(NetworkTime::Parse(lastTime));
    // The device's time: the probe was given up on.
    EXPECT_LE(std::abs(NetworkTime::Parse(lastTime)->SecondsSince(device)), 1.0);
}

TEST_F(OfflineEarnings, ASilentNetworkIsAskedOnceAStartForTheReturnAndTheWheelAlike) {
    // Each request that times out holds the start for the time-out: asked once, it holds it once.
    const struct {
        const char* name;
        bool probeSilent;
        int probes, dates;
    } cases[] = {
        {"a time server that never answers", false, 1, 1},
        {"a probe page that never answers", true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TimeServer silent;
        if (c.probeSilent)
            silent.SetProbe(0, "");
        else
            silent.SetDate(test::TimeServer::Date::Hang);
        test::TempFolder saves;
        ReturningPlayer(saves);
        Session s(test::OnlineOptions(saves.String(), silent.Now()),
                  GameSceneBuilder::Make([clock = test::ClockAtServer(silent, 0.3)](GameData& d) {
                      Quiet(d);
                      clock(d);
                  }));
        ASSERT_TRUE(s.ok()) << s.error();
        // Well past both checks, however many time-outs they waited for.
        for (int i = 0; i < 250; ++i)
            s.Frame(0.01);
        EXPECT_EQ(s.Snapshot()["wheel"]["video_spin_available"], true) << "the wheel's check has decided";
        EXPECT_EQ(silent.probeRequests(), c.probes);
        EXPECT_EQ(silent.dateRequests(), c.dates);
    }
}

TEST_F(OfflineEarnings, TheShopVideoOfferComesBackTenSecondsLaterAndTheOpenShopRebuilds) {
    auto s = Play();
    Press(*s, "ShopButton", 0.2);
    GameObject* shop = s->scene().Find("Shop");
    ASSERT_TRUE(shop);
    int rebuilt = 0;
    TimeController::Instance->videoIsAvailable = false;
    TimeController::Instance->waitSecondsToUnlockVideo = 10;
    TimeController::Instance->StartTimeVideoShop(shop, [&rebuilt] { ++rebuilt; });
    TimeController::Instance->StartTimeVideoShop(nullptr,
                                                 [&rebuilt] { rebuilt += 100; }); // no shop: no rebuild
    Run(*s, 9.9);
    EXPECT_FALSE(TimeController::Instance->videoIsAvailable);
    EXPECT_EQ(rebuilt, 0);
    Run(*s, 0.2);
    EXPECT_TRUE(TimeController::Instance->videoIsAvailable);
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(OfflineEarnings, TheQuitSchedulesTheCallsBackAndTheNextStartCancelsThem) {
    auto s = Play();
    const DateTime quitAt = s->scene().clock().UtcNow();
    s->Quit();
    s.reset();
    const std::vector<ScheduledNotification> list = LocalNotifications(folder.String()).List();
    ASSERT_EQ(list.size(), 2u);
    // The cap replaced the 15-second one: one of each id.
    EXPECT_EQ(list[0].id, 1);
    EXPECT_EQ(list[0].channelId, "OfflineEarning");
    EXPECT_EQ(list[0].title, "Offline Earning");
    EXPECT_EQ(list[0].text, "You reach the maximum of earning, come back and grab your coins!");
    EXPECT_NEAR(list[0].fireTimeUtc.SecondsSince(quitAt), Cap(), 1);
    EXPECT_EQ(list[1].id, 3);
    EXPECT_EQ(list[1].channelId, "ComeBackAfterSevenDays");
    EXPECT_EQ(list[1].title, "Your tower is left without defence!");
    EXPECT_EQ(list[1].text, "Come back to fight beside your mates!");
    EXPECT_NEAR(list[1].fireTimeUtc.SecondsSince(quitAt), 604800, 1);
    {
        LocalNotifications n(folder.String());
        for (const NotificationChannel& c : n.Channels()) {
            EXPECT_EQ(c.name, "Default Channel");
            EXPECT_EQ(c.description, "Generic notifications");
            EXPECT_EQ(c.importance, 3);
            EXPECT_FALSE(c.canBypassDnd || c.canShowBadge || c.enableLights || c.enableVibration);
            EXPECT_EQ(c.lockScreenVisibility, LockScreenVisibility::Public);
        }
    }
    std::ostringstream listed;
    EXPECT_EQ(RunNotificationsCommand(folder.String(), listed), 0);
    EXPECT_NE(listed.str().find("Your tower is left without defence!"), std::string::npos);

    auto again = Play();
    std::ostringstream none;
    RunNotificationsCommand(folder.String(), none);
    EXPECT_EQ(none.str(), "No notifications scheduled.\n");
}

TEST_F(OfflineEarningsAndTheMenu, TimeInTheMenuIsPlayedNotAwayAndTimeAwayIsStillPaid) {
    struct Case {
        const char* name;
        double awayBefore; // away before this run, from a game that quit
        bool fromTheGame;  // the run starts in the game and goes back to the menu
        double background; // the menu sent away meanwhile, for so long
        float offered;     // what the game offers when Play brings it back
    };
    const Case cases[] = {
        {"started in the menu after an absence", 1800, false, 0, 180000.0f},
        {"back to the menu from the game", 0, true, 0, 0.0f},
        {"the menu sent to the background", 0, true, 600, 60000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder own;
        StoreIn(own, [&](SaveStore& st) {
            test::HundredASecondBoard(st);
            if (c.awayBefore > 0) st.SaveString(SaveKeys::LastTime, test::HttpDate(Left));
        });
        server.SetNow(Left.AddSeconds(c.awayBefore));
        auto s = OpenIn(own, c.fromTheGame ? "game" : "menu");
        if (c.fromTheGame) {
            ASSERT_EQ(s->Snapshot()["offline"]["panel"], false);
            Press(*s, "MenuButton");
            Press(*s, "MainMenuButton", 1.5);
        }
        ASSERT_EQ(SceneOf(*s), "menu");
        if (c.background > 0) {
            s->SendToBackground();
            server.Advance(c.background);
            s->Frame(c.background);
            s->BringToForeground();
        }
        Stay(*s, 600); // ten minutes in the menu, looking at the options
        Press(*s, "PlayButton", 1.5);
        ASSERT_EQ(SceneOf(*s), "game");
        const json offline = s->Snapshot()["offline"];
        if (c.offered == 0.0f) {
            EXPECT_EQ(offline["panel"], false) << offline;
            continue;
        }
        ASSERT_EQ(offline["panel"], true);
        EXPECT_LE(Offered(*s), c.offered * (1 + 1e-6f));
        EXPECT_GE(Offered(*s), c.offered - Slack);
    }
}

TEST_F(OfflineEarningsAndTheMenu, AQuitFromEitherSceneLeavesTheSameMomentAndCallsBack) {
    // 08:00 UTC, with the wheel's day running to the next midnight.
    const DateTime midnight = DateTime::FromCivil(2026, 12, 24, 0, 0, 0);
    struct Case {
        const char* scene;
        bool backKey; // else the window is closed (or the time is up)
    };
    for (const Case c : {Case{"game", false}, Case{"game", true}, Case{"menu", false}, Case{"menu", true}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.backKey ? ", the back key" : ", closed"));
        test::TempFolder own;
        StoreIn(own, [&](SaveStore& st) {
            st.SaveString(SaveKeys::WheelDayEnd, NetworkTime::DeviceText(midnight));
            st.SaveInt(SaveKeys::WheelVideoSpinsToday, 1);
        });
        server.SetNow(Left);
        auto s = OpenIn(own, c.scene);
        // The device clock an hour behind the world: the calls back go by the device's clock, the
        // leaving moment and the wheel's day by the network's.
        Device(*s).Advance(-3600);
        Run(*s, 0.5);
        if (c.backKey) {
            const int presses = std::string(c.scene) == "game" ? 2 : 1; // the game asks again
            for (int i = 0; i < presses; ++i) {
                Back(*s);
                Run(*s, 0.2);
            }
            for (int i = 0; i < 200 && !s->scene().quitRequested(); ++i)
                Run(*s, 0.01);
            ASSERT_TRUE(s->scene().quitRequested());
        }
        const DateTime world = server.Now();
        const DateTime device = s->scene().clock().UtcNow();
        s->Quit();
        const std::optional<DateTime> left =
            NetworkTime::Parse(s->store().LoadString(SaveKeys::LastTime).ValueOr(""));
        ASSERT_TRUE(left) << "the leaving moment is written";
        EXPECT_NEAR(left->SecondsSince(world), 0, 2) << "by the network clock";
        s.reset();
        const std::vector<ScheduledNotification> list = LocalNotifications(own.String()).List();
        ASSERT_EQ(list.size(), 3u);
        std::map<int, DateTime> at;
        for (const ScheduledNotification& n : list)
            at[n.id] = n.fireTimeUtc;
        EXPECT_NEAR(at[1].SecondsSince(device), Cap(), 2);
        EXPECT_NEAR(at[3].SecondsSince(device), 604800, 2);
        // The midnight by the network, on the device's clock: an hour earlier on its face.
        EXPECT_NEAR(at[2].SecondsSince(midnight.AddSeconds(-3600)), 0, 2);
    }
}
