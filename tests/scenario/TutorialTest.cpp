// The opening tutorial and the lessons on the real scene, headless, played as a player would: by
// the hand's gestures and the tap-to-continue button, or by script's follow-hand lines.
#include "tutorial/Tutorial.h"
#include "board/EarningRate.h"
#include "board/ReachedLevel.h"
#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"
#include "defence/RescueCall.h"
#include "defence/TutorialZombie.h"
#include "defence/WaveManager.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/OpenPanels.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace mf;
using nlohmann::json;
using test::TileCentre;
using Hand = Tutorial::Gesture;

namespace {
const Vec2 HousePoint{210, 640};

class TutorialTest : public test::GameFixture {
  protected:
    static Tutorial& T() { return *Tutorial::Instance; }
    static std::string Step() { return T().Step(); }

    // What the tutorial waits for, done the way the test asks: a follow-hand line, or the same
    // as a player's taps and drags (a tap anywhere on the tap-to-continue button's screen).
    static bool Act(Session& s, bool followHand) {
        const Tutorial::Awaited w = T().WaitsFor();
        if (w.gesture == Hand::None) return false;
        ScriptLine l;
        if (followHand) {
            l.kind = ScriptLine::Kind::FollowHand;
        } else if (w.gesture == Hand::Drag) {
            l.kind = ScriptLine::Kind::Drag;
            l.from = w.from;
            l.to = w.to;
            l.seconds = 0.4;
        } else {
            l.kind = ScriptLine::Kind::Tap;
            l.from = l.to = w.gesture == Hand::Continue ? Vec2{540, 1000} : w.from;
        }
        l.at = s.runSeconds() + 0.005;
        s.SetScript({l});
        return true;
    }
    // Plays on, doing what is waited for once a second, until the step comes (or the time is up).
    static bool PlayUntil(Session& s, const std::string& step, double limit = 60, bool followHand = true) {
        return PlayUntil(
            s, [&step] { return Step() == step; }, limit, followHand);
    }
    static bool PlayToTheHandOver(Session& s, double limit = 120) {
        return PlayUntil(
            s, [] { return T().OpeningIsFinished(); }, limit, true);
    }
    static bool PlayUntil(Session& s, const std::function<bool()>& reached, double limit, bool followHand) {
        const double end = s.runSeconds() + limit;
        double next = s.runSeconds();
        while (s.runSeconds() < end) {
            if (reached()) return true;
            // A new level's announcement is closed as a player would.
            if (GameObject* ok = InputGate::Blocked() ? s.scene().Find("QuitButton") : nullptr)
                ok->GetComponent<Button>()->Press();
            if (s.runSeconds() >= next) {
                Act(s, followHand);
                next = s.runSeconds() + 1.0;
            }
            s.Frame(0.01);
        }
        return reached();
    }
    static std::vector<std::string> StreetZombies(const Session& s) {
        std::vector<std::string> kinds;
        const json j = s.Snapshot();
        for (const json& z : j["zombies"])
            kinds.push_back(z["kind"]);
        return kinds;
    }
    static float TutorialZombieX() {
        const GameObject* z = T().ZombieInStreet();
        return z ? z->position().x : 0.0f;
    }
};
} // namespace

TEST_F(TutorialTest, ANewPlayerFollowsTheHandToTheHandOverAndNothingMovesBeforeIt) {
    struct Case {
        const char* how;
        bool followHand;
    };
    for (const Case c : {Case{"follow-hand lines", true}, Case{"taps and drags", false}}) {
        SCOPED_TRACE(c.how);
        test::TempFolder own;
        // The shipped game: free boxes, the street's spawner and the waves would all run.
        auto s = StartIn(
            own, [](GameData&) {}, 7, Player::New);
        std::vector<std::string> steps;
        std::string broken;
        double next = 0;
        const double end = s->runSeconds() + 120;
        while (!T().OpeningIsFinished() && s->runSeconds() < end) {
            if (steps.empty() || steps.back() != Step()) steps.push_back(Step());
            if (GameObject* ok = InputGate::Blocked() ? s->scene().Find("QuitButton") : nullptr)
                ok->GetComponent<Button>()->Press();
            if (s->runSeconds() >= next) {
                Act(*s, c.followHand);
                next = s->runSeconds() + 1.0;
            }
            s->Frame(0.01);
            // Nothing of normal play moves before the hand-over.
            if (broken.empty() && !T().OpeningIsFinished()) {
                for (const std::string& kind : StreetZombies(*s))
                    if (kind != "FirstZombie") broken = "a street zombie at " + Step();
                if (EarningRate::Instance->startEarning) broken = "the earning at " + Step();
                if (UnitSpawner::Instance->spawningCubesAreActivated) broken = "the free boxes at " + Step();
                if (WaveManager::Instance->TimersRunning() > 0) broken = "the wave timer at " + Step();
            }
        }
        ASSERT_TRUE(T().OpeningIsFinished()) << "stuck at " << Step();
        EXPECT_EQ(broken, "");
        // (The narrator's entrance is over by the time the device check reveals the scene.)
        EXPECT_EQ(steps,
                  (std::vector<std::string>{"welcome", "weapons_earn", "follow_the_hand", "first_purchase",
                                            "into_house_message", "first_unit_up", "zombie_coming",
                                            "zombie_walks_in", "first_hit", "second_purchase", "recall",
                                            "merge", "merged_unit_up", "hand_over"}));
        // The merged unit stands in the house; the tutorial holds nothing any more.
        json j = s->Snapshot();
        ASSERT_EQ(j["units"].size(), 1u);
        EXPECT_EQ(j["units"][0]["type"], "Second");
        EXPECT_GE(j["units"][0]["window"].get<int>(), 0);
        EXPECT_EQ(j["tutorial"]["active"], false);
        EXPECT_EQ(j["tutorial"]["hand"]["visible"], false);
        EXPECT_FALSE(T().IsNarrating() || !T().MayPlaceInHouse() || GamePause::Instance->pause);
        // Normal play: earning, boxes, the wave timer and the street's zombies.
        EXPECT_TRUE(EarningRate::Instance->startEarning && UnitSpawner::Instance->spawningCubesAreActivated);
        EXPECT_EQ(WaveManager::Instance->TimersRunning(), 1);
        const double coins = j["coins"].get<double>();
        s->RunSeconds(150);
        j = s->Snapshot();
        EXPECT_GT(j["coins"].get<double>(), coins);
        EXPECT_GT(j["stats"]["kills"].get<int>() + j["zombies_live"].get<int>(), 1)
            << "no street zombie came";
    }
}

TEST_F(TutorialTest, TheTwoPurchasesTakeTheFirstAndTheFifthOpenTile) {
    auto s = Start(Quiet, 7, Player::New);
    ASSERT_TRUE(PlayUntil(*s, "into_house_message"));
    EXPECT_TRUE(!TileNo(0)->IsFree());
    ASSERT_TRUE(PlayUntil(*s, "recall"));
    s->RunSeconds(0.1);
    EXPECT_TRUE(!TileNo(4)->IsFree());
    EXPECT_EQ(s->Snapshot()["coins"], 20000 - 1000 - 1150);
}

TEST_F(TutorialTest, OneTapRunsOneStepHoweverFastTheTapsCome) {
    auto s = Start(Quiet, 7, Player::New);
    ASSERT_TRUE(PlayUntil(*s, "welcome", 5, false) || Step() == "welcome");
    while (T().WaitsFor().gesture != Hand::Continue)
        s->Frame(0.01);
    std::vector<ScriptLine> taps;
    for (int i = 0; i < 6; ++i) {
        ScriptLine l;
        l.kind = ScriptLine::Kind::Button;
        l.word = "TapToContinueButton";
        l.at = s->runSeconds() + 0.005;
        taps.push_back(l);
    }
    s->SetScript(taps);
    s->RunSeconds(3);
    EXPECT_EQ(Step(), "weapons_earn");
}

TEST_F(TutorialTest, TheBoardTakesOnlyWhatTheStepWaitsFor) {
    auto s = Start(Quiet, 7, Player::New);
    // While the narrator talks after the first purchase, a drag into the house does nothing.
    ASSERT_TRUE(PlayUntil(*s, "into_house_message"));
    Drag(*s, TileCentre(0), HousePoint, 1.5);
    EXPECT_EQ(Step(), "into_house_message");
    EXPECT_EQ(s->Snapshot()["units"][0]["window"], -1);
    // At the merge step a drop on the house or on an empty tile goes back; only the merge goes on.
    ASSERT_TRUE(PlayUntil(*s, "merge"));
    s->RunSeconds(0.5);
    for (const Vec2 to : {HousePoint, TileCentre(2)}) {
        Drag(*s, TileCentre(0), to, 1.5);
        EXPECT_EQ(Step(), "merge");
        EXPECT_TRUE(!TileNo(0)->IsFree()) << to.x;
        EXPECT_EQ(s->Snapshot()["units"][0]["window"], -1);
    }
    Drag(*s, TileCentre(0), TileCentre(4), 1.5);
    EXPECT_EQ(Step(), "merged_unit_up");
}

TEST_F(TutorialTest, TheZombieStopsAfterItsFirstHitAndWaitsForTheMergedUnit) {
    auto s = Start(Quiet, 7, Player::New);
    ASSERT_TRUE(PlayUntil(*s, "first_hit"));
    s->RunSeconds(0.8); // the 0.7 s after the hit
    const float x = TutorialZombieX();
    const int shots = s->Snapshot()["stats"]["shots"];
    ASSERT_TRUE(PlayUntil(*s, "merged_unit_up"));
    s->RunSeconds(2);
    EXPECT_FLOAT_EQ(TutorialZombieX(), x);
    EXPECT_EQ(s->Snapshot()["stats"]["shots"], shots) << "the shooters hold fire";
    EXPECT_TRUE(GamePause::Instance->pause);
    // The merged unit goes up: the zombie walks on and is shot down.
    ASSERT_TRUE(PlayUntil(*s, "hand_over", 30));
    EXPECT_FALSE(GamePause::Instance->pause);
    EXPECT_GT(s->Snapshot()["stats"]["shots"].get<int>(), shots);
}

TEST_F(TutorialTest, ARestartBeforeTheHandOverBeginsAgainAtTheNarratorOnAnEmptyBoard) {
    {
        auto s = Start(Quiet, 7, Player::New);
        ASSERT_TRUE(PlayUntil(*s, "first_hit"));
        s->SendToBackground();
    }
    auto s = Start(Quiet, 7, Player::New);
    s->RunSeconds(0.2);
    const json j = s->Snapshot();
    EXPECT_EQ(j["tutorial"]["step"], "welcome");
    EXPECT_EQ(T().Parts().text->text, T().MessageText(TutorialMessage::Welcome));
    EXPECT_EQ(j["tutorial"]["finished"], false);
    EXPECT_EQ(j["units"], json::array());
    EXPECT_EQ(j["zombies"], json::array());
    ASSERT_TRUE(PlayUntil(*s, "hand_over", 90)) << "the second go runs to its end too";
}

TEST_F(TutorialTest, TheShopLessonWaitsForThePanelAndAFreeTileAndGivesASecondInABox) {
    auto s = Start();
    // Level 4 from two Thirds; the new level's announcement opens; the other tiles are full.
    Put("Third", 0);
    Put("Third", 1);
    for (int t : {2, 3, 4})
        Put("First", t);
    Drag(*s, TileCentre(0), TileCentre(1), 1.5);
    Put("First", 0);
    ASSERT_TRUE(InputGate::Blocked());
    s->RunSeconds(1);
    EXPECT_EQ(T().Lesson(), "");
    Press(*s, "QuitButton", 1);
    EXPECT_EQ(T().Lesson(), "") << "no tile is free";
    const ScreenPoint trash = test::ShippedData().board.trash;
    Drag(*s, TileCentre(2), {trash.x, trash.y}, 1.5);
    ASSERT_EQ(T().Lesson(), "shop");
    EXPECT_EQ(s->Snapshot()["tutorial"]["step"], "shop_lesson");
    EXPECT_TRUE(T().IsGuiding() && GamePause::Instance->pause);
    EXPECT_FALSE(UnitSpawner::Instance->createButton->interactable);
    s->RunSeconds(1.5);
    // The hand shows the shop button; the shop opens in its lesson, the overlay goes, the buy
    // button works again and the shop's own pointer shows its video.
    ASSERT_EQ(T().WaitsFor().gesture, Hand::Tap);
    Act(*s, true);
    s->RunSeconds(0.5);
    ASSERT_TRUE(PanelOpen(*s, "Shop"));
    EXPECT_FALSE(T().Parts().overlay->activeSelf());
    EXPECT_TRUE(UnitSpawner::Instance->createButton->interactable);
    EXPECT_TRUE(T().HandVisible());
    Act(*s, true);
    s->RunSeconds(6);
    Press(*s, "VideoCloseButton", 1);
    const json j = s->Snapshot();
    EXPECT_EQ(j["tutorial"]["lesson"], nullptr);
    EXPECT_FALSE(T().IsGuiding() || T().Teaches(Guide::Lesson::Shop) || GamePause::Instance->pause);
    EXPECT_FALSE(PanelOpen(*s, "Shop"));
    bool secondInABox = false;
    for (const json& u : j["units"])
        secondInABox = secondInABox || (u["type"] == "Second" && u["boxed"] == true);
    EXPECT_TRUE(secondInABox) << j["units"].dump();
}

// A call for help open when level 4 comes: the lesson's pause would hold the call's countdown
// and the shop button opens nothing over it, so the lesson waits for the call to end.
TEST_F(TutorialTest, TheShopLessonWaitsForACallForHelpToEnd) {
    auto s = Start();
    RescueCall::Instance->ShowSOSpanel(false);
    s->RunSeconds(3.7); // the helicopter's sweep, then the call panel
    ASSERT_TRUE(OpenPanels::Any());
    T().StartRoutine(T().ShopTutorial());
    s->RunSeconds(2);
    EXPECT_EQ(T().Lesson(), "") << "the lesson began under the call";
    EXPECT_FALSE(GamePause::Instance->pause);
    while (OpenPanels::Any() && s->runSeconds() < 120)
        s->Frame(0.01);
    ASSERT_FALSE(OpenPanels::Any()) << "the call's countdown ends it";
    s->RunSeconds(0.1);
    ASSERT_EQ(T().Lesson(), "shop");
    s->RunSeconds(1.5);
    Act(*s, true);
    s->RunSeconds(0.5);
    EXPECT_TRUE(PanelOpen(*s, "Shop"));
}

// A call for help that comes in as the lesson begins is held by the lesson's pause: the shop
// still opens over it, and the call goes on once the lesson is over.
TEST_F(TutorialTest, TheShopLessonsShopOpensOverACallForHelpThatCameInMeanwhile) {
    auto s = Start();
    GameKernel::Instance->session.reachLevel = 4; // the video row of the lesson is level 2's
    T().StartRoutine(T().ShopTutorial());
    s->RunSeconds(0.2);
    ASSERT_EQ(T().Lesson(), "shop");
    RescueCall::Instance->ShowSOSpanel(false);
    s->RunSeconds(3.7);
    ASSERT_TRUE(OpenPanels::Any());
    Act(*s, true);
    s->RunSeconds(0.5);
    ASSERT_TRUE(PanelOpen(*s, "Shop")) << "the lesson's shop did not open over the call";
    Act(*s, true);
    s->RunSeconds(6);
    Press(*s, "VideoCloseButton", 1);
    EXPECT_FALSE(T().Teaches(Guide::Lesson::Shop));
    EXPECT_FALSE(GamePause::Instance->pause);
    while (OpenPanels::Any() && s->runSeconds() < 120)
        s->Frame(0.01);
    EXPECT_FALSE(OpenPanels::Any()) << "the call's countdown goes on after the lesson";
}

TEST_F(TutorialTest, TheWaveLessonSpeaksAtSixSecondsLeftAndOnceAfterTheFirstWin) {
    StoreBefore([](SaveStore& st) { st.SaveBool(SaveKeys::StartWaveTutorial, true); });
    auto s = Start([](GameData& d) {
        Quiet(d);
        d.waves.timeToNextWave[0] = 20;
    });
    // A house that wins the first wave quickly.
    Put("Tenth", 0);
    Drag(*s, TileCentre(0), HousePoint, 2);
    while (T().Lesson().empty() && s->runSeconds() < 30)
        s->Frame(0.01);
    ASSERT_EQ(Step(), "wave_coming");
    // The beat comes once the timer has shown 6 for its second; the timer takes that second off
    // and holds there while the lesson talks.
    EXPECT_EQ(s->Snapshot()["wave"]["seconds_left"], 5);
    s->RunSeconds(5);
    EXPECT_EQ(s->Snapshot()["wave"]["seconds_left"], 5) << "the lesson holds the timer";
    ASSERT_TRUE(PlayUntil(*s, "wave_clock", 5));
    s->RunSeconds(1);
    Act(*s, true);
    s->RunSeconds(0.5);
    EXPECT_EQ(T().Lesson(), "");
    EXPECT_FALSE(T().IsNarrating() || InputGate::Blocked());
    s->RunSeconds(5.5);
    EXPECT_TRUE(WaveManager::Instance->WaveIsRunning()) << "the wave comes when the timer runs out";
    while (T().Lesson().empty() && s->runSeconds() < 300)
        s->Frame(0.01);
    ASSERT_EQ(Step(), "wave_won");
    EXPECT_FALSE(T().WaveLessonPending());
    s->RunSeconds(1.5);
    EXPECT_EQ(T().Parts().text->text, T().MessageText(TutorialMessage::WaveBeaten));
    Act(*s, true);
    s->RunSeconds(0.5);
    EXPECT_EQ(T().Lesson(), "");
    EXPECT_FALSE(T().IsNarrating() || GamePause::Instance->pause);
}

TEST_F(TutorialTest, TheBoostLessonRunsOnItsDeveloperKeyAndEndsWithThePurchase) {
    auto s = Start();
    s->scene().input.SetDevKeysEnabled(true);
    ScriptLine key;
    key.kind = ScriptLine::Kind::Key;
    key.word = "b";
    GameFixture::Gesture(*s, key, 1.5);
    ASSERT_EQ(T().Lesson(), "boost");
    EXPECT_EQ(s->Snapshot()["tutorial"]["step"], "boost_lesson");
    EXPECT_TRUE(T().Teaches(Guide::Lesson::Boost) && GamePause::Instance->pause);
    Act(*s, true); // the hand shows the double-speed button
    s->RunSeconds(1);
    Press(*s, "BoostDiamondsButton", 1);
    EXPECT_FALSE(T().IsGuiding() || T().Teaches(Guide::Lesson::Boost) || T().IsNarrating());
    EXPECT_GT(s->Snapshot()["boost"]["seconds_left"].get<double>(), 0);
    EXPECT_TRUE(UnitSpawner::Instance->createButton->interactable) << "the buy button works again";
}

TEST_F(TutorialTest, QuittingAtEveryStepManyTimesStillEndsInTheHandOverWithTheCoinsOfAFirstRun) {
    // What a first run has at the hand-over, in a folder of its own.
    double firstCoins = 0;
    float firstPrice = 0;
    {
        test::TempFolder own;
        auto s = StartIn(own, Quiet, 7, Player::New);
        ASSERT_TRUE(PlayToTheHandOver(*s));
        firstCoins = s->Snapshot()["coins"].get<double>();
        firstPrice = UnitCatalog::Instance->units[0].stats->price;
    }
    const std::vector<std::string> steps{
        "welcome",       "weapons_earn",  "follow_the_hand", "first_purchase", "into_house_message",
        "first_unit_up", "zombie_coming", "zombie_walks_in", "first_hit",      "second_purchase",
        "recall",        "merge",         "merged_unit_up",  "hand_over"};
    // Every step left once, every third by the game's quit and the others by the trip to the
    // background a phone's game ends in; fourteen starts in all.
    for (size_t i = 0; i < steps.size(); ++i) {
        const bool quit = i % 3 == 0;
        SCOPED_TRACE(steps[i] + (quit ? ", quit" : ", background"));
        auto s = Start(Quiet, 7, Player::New);
        // Every start is the tutorial's first: its coins, its prices, its reached level.
        EXPECT_EQ(Step(), "welcome");
        EXPECT_EQ(s->Snapshot()["coins"], 20000);
        EXPECT_FLOAT_EQ(UnitCatalog::Instance->units[0].stats->price, 1000.0f);
        EXPECT_EQ(GameKernel::Instance->session.reachLevel, 1);
        ASSERT_TRUE(PlayUntil(*s, steps[i], 90));
        s->RunSeconds(0.5);
        if (quit)
            s->Quit();
        else
            s->SendToBackground();
    }
    auto s = Start(Quiet, 7, Player::New);
    ASSERT_TRUE(PlayToTheHandOver(*s)) << "stuck at " << Step();
    EXPECT_EQ(s->Snapshot()["coins"].get<double>(), firstCoins);
    EXPECT_FLOAT_EQ(UnitCatalog::Instance->units[0].stats->price, firstPrice);
    // From the hand-over on, what the player has is kept.
    s->RunSeconds(0.5);
    const double coins = s->Snapshot()["coins"].get<double>();
    s->Quit();
    s.reset();
    s = Start(Quiet, 7, Player::New);
    EXPECT_TRUE(T().OpeningIsFinished());
    EXPECT_EQ(s->Snapshot()["coins"].get<double>(), coins);
    EXPECT_FLOAT_EQ(UnitCatalog::Instance->units[0].stats->price, firstPrice);
}

TEST_F(TutorialTest, TheWaveLessonsFirstBeatIsToldOnceThoughTheFirstWaveIsLostAndTheGameStartsAgain) {
    StoreBefore([](SaveStore& st) { st.SaveBool(SaveKeys::StartWaveTutorial, true); });
    auto quick = [](GameData& d) {
        Quiet(d);
        d.waves.timeToNextWave[0] = 20;
    };
    auto s = Start(quick);
    while (T().Lesson().empty() && s->runSeconds() < 30)
        s->Frame(0.01);
    ASSERT_EQ(Step(), "wave_coming");
    ASSERT_TRUE(PlayUntil(*s, "wave_clock", 5));
    s->RunSeconds(1);
    Act(*s, true);
    // An empty house loses the wave; its timer runs down again, past 6 s, with no lesson.
    while (s->Snapshot()["stats"]["waves_lost"] == 0 && s->runSeconds() < 300)
        s->Frame(0.05);
    ASSERT_EQ(s->Snapshot()["stats"]["waves_lost"], 1);
    const auto lessonUntilTheWave = [&s] {
        std::string lesson;
        while (!WaveManager::Instance->WaveIsRunning() && s->runSeconds() < 600) {
            if (lesson.empty()) lesson = T().Lesson();
            s->Frame(0.05);
        }
        return lesson;
    };
    EXPECT_EQ(lessonUntilTheWave(), "") << "the timer after the lost wave";
    EXPECT_TRUE(WaveManager::Instance->WaveIsRunning());
    // Nor after a start again, with the timer saved above 6 s: the beat after the win still waits.
    while (WaveManager::Instance->WaveIsRunning() && s->runSeconds() < 900)
        s->Frame(0.05);
    s->RunSeconds(1);
    ASSERT_GT(s->Snapshot()["wave"]["seconds_left"].get<int>(), 6);
    s->Quit();
    s.reset();
    s = Start(quick);
    EXPECT_TRUE(T().WaveLessonPending());
    EXPECT_EQ(lessonUntilTheWave(), "") << "the timer after a start again";
}

TEST_F(TutorialTest, EveryWayOutOfTheBoostLessonClearsItAndTheGameGoesOnWithOneWaveTimer) {
    struct Case {
        const char* how;
        int diamonds;
        int boostSeconds;                 // already running when the lesson starts
        std::vector<const char*> presses; // on the lesson's panel, in order
        bool boosted;                     // a block bought or already running at the end
    };
    const Case cases[] = {
        {"the diamonds buy a block", 10, 0, {"BoostDiamondsButton"}, true},
        {"a boost already running", 10, 300, {}, true},
        {"short of diamonds, the video",
         2,
         0,
         {"BoostDiamondsButton", "BoostVideoButton", "watch", "VideoCloseButton"},
         true},
        {"short of diamonds, the close", 2, 0, {"BoostDiamondsButton", "BoostCloseButton"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        test::TempFolder own;
        StoreIn(own, [&c](SaveStore& st) {
            st.SaveInt(SaveKeys::Diamonds, c.diamonds);
            st.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, c.boostSeconds);
        });
        auto s = StartIn(own);
        s->scene().input.SetDevKeysEnabled(true);
        ScriptLine key;
        key.kind = ScriptLine::Kind::Key;
        key.word = "b";
        GameFixture::Gesture(*s, key, 1.5);
        ASSERT_EQ(T().Lesson(), "boost");
        ASSERT_EQ(WaveManager::Instance->TimersRunning(), 1);
        Act(*s, true); // the hand shows the double-speed button
        s->RunSeconds(0.5);
        ASSERT_TRUE(PanelOpen(*s, "DoubleSpeedTemplate"));
        if (c.boostSeconds == 0) {
            // The panel's own pointer shows its diamonds button; the x2 frame has gone.
            EXPECT_EQ(T().Lesson(), "boost");
            EXPECT_TRUE(T().HandVisible());
            const GameObject* diamonds = s->scene().Find("BoostDiamondsButton");
            ASSERT_NE(diamonds, nullptr);
            EXPECT_LT((T().Hand().from - WorldToScreen(diamonds->position())).Length(), 60.0f);
            EXPECT_FALSE(T().Parts().boostFrame->activeSelf());
        }
        for (const char* button : c.presses) {
            if (std::string_view(button) == "watch")
                s->RunSeconds(5.1); // a video pays only when watched to its end
            else
                Press(*s, button, 0.5);
        }
        s->RunSeconds(1);
        EXPECT_EQ(T().Lesson(), "");
        EXPECT_FALSE(T().IsGuiding() || T().Teaches(Guide::Lesson::Boost) || T().IsNarrating());
        EXPECT_FALSE(GamePause::Instance->pause) << "the game goes on";
        EXPECT_FALSE(T().HandVisible());
        EXPECT_FALSE(T().Parts().boostFrame->activeSelf());
        EXPECT_TRUE(UnitSpawner::Instance->createButton->interactable);
        EXPECT_EQ(WaveManager::Instance->TimersRunning(), 1) << "no second hand-over, no second timer";
        EXPECT_EQ(s->Snapshot()["boost"]["seconds_left"].get<double>() > 0, c.boosted);
        if (PanelOpen(*s, "DoubleSpeedTemplate")) Press(*s, "BoostCloseButton", 0.5);
        EXPECT_FALSE(InputGate::Blocked());
        EXPECT_TRUE(EarningRate::Instance->startEarning);
    }
}
