// Waves and the call for help through the real scene, headless: the timer and its lengths after
// a win and after losses, parts walking in 7.5 s apart, the win on the last death, the timer and a
// running wave across a restart, the call's banner, countdown and help button, and the helicopter
// with its bombs.
#include "board/EarningRate.h"
#include "defence/RescueCall.h"
#include "defence/WaveManager.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Canvas.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/OnScreenMessage.h"
#include "state/SaveKeys.h"
#include "state/SceneController.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
// The fixture runs the game's own wave manager, spawner and rescue call on data from Waves, and
// the tests decide each fight by hand: Until steps frames to a moment, then Kill or Pass settles a
// zombie. What follows from that shows once frames have run, so a Frame or an Until comes before
// the checks. The helpers reach the session through Instance pointers and need one that is alive.
class WaveTest : public test::GameFixture {
  protected:
    // Waves of zombie_01 only, each part `sizes[p]` of them in a row from x 620; the walkers are
    // slowed to a crawl so that none reaches the house unless a test puts it there.
    static GameSceneBuilder::Adjust Waves(const std::vector<int32_t>& timers,
                                          const std::vector<float>& coefficients,
                                          const std::vector<int>& sizes) {
        // The lists are captured by copy, so the returned function does not depend on how long the
        // arguments live. Waves({60, 90}, {1.0f, 0.5f}, {1}) makes two equal waves of one zombie,
        // with timers of 60 and 90 s.
        return [timers, coefficients, sizes](GameData& d) {
            Quiet(d);
            d.waves.timeToNextWave = timers;
            d.waves.timeCoefficient = coefficients;
            WaveTemplateData wave;
            for (int n : sizes)
                wave.parts.push_back({{{"zombie_01", n, 620.0f, 95.0f}}});
            d.waves.waves.assign(timers.size(), wave);
            // At 0.02 world units a second, 2 px, the walk from 620 to -540, where Pass puts a
            // zombie, would take about 580 s.
            for (ZombieTemplateData& z : d.zombies.templates)
                z.speed = 0.02f;
        };
    }
    static WaveManager& W() { return *WaveManager::Instance; }
    static RescueCall& Sos() { return *RescueCall::Instance; }
    static FightStats& Stats() { return ZombieSpawner::Instance->stats; }

    // Frames until the condition holds (at most `limit` seconds); the seconds it took.
    static double Until(Session& s, const std::function<bool()>& done, double limit = 400) {
        // The condition is tested before the first frame, so one that already holds gives 0.
        // Running into the limit is no failure by itself: the caller has to check the returned
        // time or the state it waited for.
        const double start = s.runSeconds();
        while (!done() && s.runSeconds() - start < limit)
            s.Frame();
        return s.runSeconds() - start;
    }
    static std::vector<Zombie*> WaveZombies() {
        std::vector<Zombie*> out;
        // Empty references are skipped. Zombies left over from a lost wave are still in the live
        // list and still marked, so the result is not limited to the wave now running.
        for (const Ref<GameObject>& z : ZombieSpawner::Instance->liveZombies)
            if (auto* script = z ? z->GetComponent<Zombie>() : nullptr; script && script->thisIsWaveZombie)
                out.push_back(script);
        return out;
    }
    static void Kill(Zombie* z) { z->DecreaseHealth(1e9f, z->gameObject()->position(), nullptr); }
    // The zombie reaches the house at the next frame (standing, so its walk does not take it back).
    static void Pass(Zombie* z) {
        z->walk = false;
        z->gameObject()->localPosition.x = -540.0f;
    }
    static Zombie* StreetZombie() {
        // Spawned directly and not as part of a wave, then moved to 300 px along the street so
        // that the random position does not decide where it starts.
        ZombieSpawner& sp = *ZombieSpawner::Instance;
        GameObject* z = sp.SpawnZombie(*sp.FindZombieByName("zombie_01"), sp.GetRandomPosition(), 0.0f);
        z->localPosition.x = 300.0f;
        return z->GetComponent<Zombie>();
    }
    static std::string Banner(Session& s) {
        GameObject* text = s.scene().FindIncludingInactive("SOSCallText");
        return text && text->activeInHierarchy() ? text->GetComponent<Text>()->text : "";
    }
    static bool Shown(Session& s, const char* name) {
        GameObject* o = s.scene().FindIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
};
} // namespace

// The timers are 60 x 1.0, then 90 x 1.0 = 90 after the win and 90 x 0.5 = 45 after the loss. A
// second loss is past the end of the coefficient list, and its last value, 0.5, stays in force.
// The level moves on with a win and stays with a loss.
TEST_F(WaveTest, TheTimerRunsInFullAfterAWinAndShorterAfterEachLossInARow) {
    auto s = Start(Waves({60, 90}, {1.0f, 0.5f}, {1}));
    // The timer started with the hand-over, 0.6 s ago.
    EXPECT_NEAR(Until(*s, [] { return W().WaveIsRunning(); }) + 0.6, 60.0, 0.03);
    s->Frame();
    ASSERT_EQ(WaveZombies().size(), 1u);
    Kill(WaveZombies()[0]);
    s->Frame();
    EXPECT_EQ(s->Snapshot()["wave"]["level"], 2);
    EXPECT_EQ(Stats().wavesWon, 1);
    EXPECT_NEAR(Until(*s, [] { return W().WaveIsRunning(); }), 90.0, 0.03) << "after a win";
    s->Frame();
    Pass(WaveZombies()[0]);
    EXPECT_NEAR(Until(*s, [] { return W().lostCurrentWave; }), 0.0, 0.03);
    EXPECT_NEAR(Until(*s, [] { return W().WaveIsRunning(); }), 45.0, 0.03) << "after a loss";
    s->Frame();
    // A zombie that has passed leaves the live list, so the first entry is the new wave's.
    Pass(WaveZombies()[0]);
    s->Frame();
    EXPECT_NEAR(Until(*s, [] { return W().WaveIsRunning(); }), 45.0, 0.03) << "after a second loss";
    const json j = s->Snapshot();
    EXPECT_EQ(j["wave"]["level"], 2);
    EXPECT_EQ(j["stats"]["waves_won"], 1);
    EXPECT_EQ(j["stats"]["waves_lost"], 2);
    EXPECT_EQ(W().TimersRunning(), 0);
}

TEST_F(WaveTest, PartsWalkIn7AndAHalfSecondsApartAndAPauseHoldsThem) {
    struct Case {
        double pauseAt, pauseFor;
        double second, third; // seconds after the start of the wave
    };
    // A pause holds a part that falls due while it lasts, and the next counts from its release.
    const Case cases[] = {{-1, 0, 7.5, 15.0}, {14.0, 2.0, 7.5, 16.0}, {5.0, 4.0, 9.0, 16.5}};
    // With parts due at 7.5 and 15 s, the pause from 14 to 16 s holds only the third, which comes
    // at 16. The pause from 5 to 9 s holds the second until 9, and the third follows at 9 + 7.5 =
    // 16.5. A pauseAt of -1 means no pause.
    for (const Case& c : cases) {
        test::TempFolder own;
        auto s = StartIn(own, Waves({5}, {1.0f}, {2, 3, 4}));
        Until(*s, [] { return W().WaveIsRunning(); });
        const double start = s->runSeconds();
        std::vector<double> released;
        size_t live = 0;
        bool paused = false;
        while (released.size() < 3 && s->runSeconds() - start < 30) {
            const double t = s->runSeconds() - start;
            if (c.pauseAt >= 0 && !paused && t >= c.pauseAt) {
                GamePause::Instance->Pause();
                paused = true;
            }
            if (paused && GamePause::Instance->pause && t >= c.pauseAt + c.pauseFor)
                GamePause::Instance->Continue();
            // A part is recognised by the growing number of live zombies, which works because none
            // is killed or let through in this test. The count is read before the frame, so the
            // first part, there when the wave starts, is timed at 0.
            const size_t now = WaveZombies().size();
            if (now > live) released.push_back(t);
            live = now;
            s->Frame();
        }
        ASSERT_EQ(released.size(), 3u);
        EXPECT_NEAR(released[0], 0.0, 0.02);
        EXPECT_NEAR(released[1], c.second, 0.03) << "paused for " << c.pauseFor;
        EXPECT_NEAR(released[2], c.third, 0.03) << "paused for " << c.pauseFor;
        const json j = s->Snapshot();
        EXPECT_EQ(j["wave"]["size"], 9);
        EXPECT_EQ(j["wave"]["parts_left"], 0);
        EXPECT_EQ(j["zombies_live"], 9);
    }
}

TEST_F(WaveTest, AWaveOfTwelveIsWonOnTheTwelfthDeathByProjectileOrBomb) {
    for (const bool lastByBomb : {false, true}) {
        test::TempFolder own;
        auto s = StartIn(own, Waves({5, 600}, {1.0f}, {4, 4, 4}));
        Until(*s, [] { return W().WaveIsRunning(); });
        Until(
            *s, [] { return WaveZombies().size() == 12; }, 20);
        std::vector<Zombie*> wave = WaveZombies();
        ASSERT_EQ(wave.size(), 12u);
        EXPECT_EQ(s->Snapshot()["wave"]["size"], 12);
        for (size_t i = 0; i < 11; ++i)
            Kill(wave[i]);
        s->Frame();
        json j = s->Snapshot();
        EXPECT_EQ(j["wave"]["killed"], 11);
        EXPECT_TRUE(j["wave"]["running"]);
        EXPECT_EQ(s->scene().Find("Killed")->GetComponent<Text>()->text, "11") << "the widget counts";
        if (lastByBomb) {
            // A bomb over the last one: it dies without pay, and still counts for the wave.
            const double coins = Coins::Instance->coin;
            GameObject* bomb = s->scene().Instantiate(SceneController::Instance->bomb,
                                                      wave[11]->gameObject()->position() + Vec2{0.5f, 2.0f});
            // The bomb hangs still until its body is made dynamic; then it falls from 2 units
            // above the zombie.
            bomb->GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Dynamic);
            Until(
                *s, [&] { return !W().WaveIsRunning(); }, 3);
            EXPECT_FLOAT_EQ(Coins::Instance->coin, coins);
        } else {
            Kill(wave[11]);
            s->Frame();
        }
        j = s->Snapshot();
        EXPECT_FALSE(j["wave"]["running"]) << (lastByBomb ? "bomb" : "projectile");
        EXPECT_EQ(j["wave"]["level"], 2);
        EXPECT_EQ(j["stats"]["waves_won"], 1);
        EXPECT_EQ(W().TimersRunning(), 1);
        // A fresh timer of 600 s reads 599, as the widget shows the whole seconds left after the
        // one under way.
        EXPECT_EQ(j["wave"]["seconds_left"], 599);
        EXPECT_TRUE(EarningRate::Instance->EarningRuns());
    }
}

TEST_F(WaveTest, OnlyTheRunningWavesOwnZombiesCountTowardItsWin) {
    auto s = Start(Waves({5, 5}, {1.0f}, {2}));
    Until(*s, [] { return W().WaveIsRunning(); });
    s->Frame();
    std::vector<Zombie*> first = WaveZombies();
    ASSERT_EQ(first.size(), 2u);
    Pass(first[0]); // lost; first[1] stays on the street
    s->Frame();
    Until(*s, [] { return W().WaveIsRunning(); });
    s->Frame();
    std::vector<Zombie*> second;
    // Both waves' zombies are marked alike, so the leftover is told apart by its pointer, which
    // stays valid because it is still walking. first[0] needs no such test: having passed, it is
    // no longer in the list.
    for (Zombie* z : WaveZombies())
        if (z != first[1]) second.push_back(z);
    ASSERT_EQ(second.size(), 2u);
    Kill(first[1]); // a leftover of the lost wave
    Kill(second[0]);
    s->Frame();
    EXPECT_TRUE(W().WaveIsRunning()) << "one of its two is still walking";
    EXPECT_EQ(s->Snapshot()["wave"]["killed"], 1);
    Kill(second[1]);
    s->Frame();
    EXPECT_FALSE(W().WaveIsRunning());
    EXPECT_EQ(Stats().wavesWon, 1);
}

TEST_F(WaveTest, TheTimerAndARunningWaveOutlastARestart) {
    {
        // The three sessions share the fixture's folder, and each block destroys its session
        // before the next one starts on the same save.
        auto s = Start(Waves({60, 60}, {1.0f}, {1, 1}));
        Until(*s, [] { return W().countdownSeconds == 37; });
        s->Quit();
        EXPECT_EQ(s->store().LoadString(SaveKeys::WaveManagerCurrentTime).ValueOr(""), "37");
        // ValueOr gives the opposite of the expected value, so a missing entry fails the check
        // instead of passing unnoticed.
        EXPECT_FALSE(s->store().LoadBool(SaveKeys::WaveWasRunning).ValueOr(true));
    }
    {
        auto s = Start(Waves({60, 60}, {1.0f}, {1, 1}));
        // The widget reads what is left of the second under way; the wave comes 37 s after the start.
        EXPECT_EQ(s->Snapshot()["wave"]["seconds_left"], 36);
        EXPECT_EQ(s->scene().Find("Seconds")->GetComponent<Text>()->text, "36");
        EXPECT_NEAR(Until(*s, [] { return W().WaveIsRunning(); }) + 0.6, 37.0, 0.03);
        Until(
            *s, [] { return WaveZombies().size() == 1; }, 2);
        s->Quit();
        EXPECT_TRUE(s->store().LoadBool(SaveKeys::WaveWasRunning).ValueOr(false));
    }
    {
        // Quit during a wave: it comes again about a second after the start, from its first part.
        auto s = Start(Waves({60, 60}, {1.0f}, {1, 1}));
        EXPECT_NEAR(Until(*s, [] { return W().WaveIsRunning(); }) + 0.6, 1.0, 0.03);
        s->Frame();
        const json j = s->Snapshot();
        EXPECT_EQ(j["wave"]["level"], 1);
        // One of the two parts has walked in and one is left, which shows that the wave started
        // over with its first part.
        EXPECT_EQ(j["wave"]["parts_left"], 1);
        EXPECT_EQ(WaveZombies().size(), 1u) << "the saved wave's zombies did not come back";
    }
}

TEST_F(WaveTest, AScreenWiderThan1080MovesThePartsRight) {
    struct Case {
        int width;
        float x; // where the first zombie walks from, in the street's px
    };
    // At 1080 the zombie keeps its 620. The other two fit a shift of a quarter of the width: 1081
    // / 4 is about 270, giving 890, and 1440 / 4 = 360, giving 980.
    for (const Case& c : {Case{1080, 620.0f}, Case{1081, 890.0f}, Case{1440, 980.0f}}) {
        test::TempFolder own;
        auto s = StartIn(own, Waves({5}, {1.0f}, {1}));
        // Has to be set before the wave begins, since the first part is placed at that moment.
        W().screenWidth = c.width;
        Until(*s, [] { return W().WaveIsRunning(); });
        ASSERT_EQ(WaveZombies().size(), 1u);
        EXPECT_NEAR(WaveZombies()[0]->gameObject()->localPosition.x, c.x, 0.5f) << c.width;
    }
}

TEST_F(WaveTest, AWaveHoldsTheBoardsEarningButForTheTickAlreadyDue) {
    auto s = Start(Waves({5, 5}, {1.0f}, {1, 1}));
    Until(*s, [] { return W().WaveIsRunning(); });
    const uint64_t atStart = EarningRate::Instance->bufferMoney;
    s->RunSeconds(1.0);
    // The first second may still bring in one tick; from here on the buffer has to stand still,
    // through the pause and the 4 s after it.
    const uint64_t afterTick = EarningRate::Instance->bufferMoney;
    EXPECT_LE(afterTick - atStart, GameKernel::Instance->session.earningPerSecond)
        << "at most the tick already due";
    // A panel opened and closed meanwhile does not start the earning again.
    GamePause::Instance->Pause();
    s->Frame();
    GamePause::Instance->Continue();
    s->RunSeconds(4.0);
    EXPECT_EQ(EarningRate::Instance->bufferMoney, afterTick);
    EXPECT_FALSE(ZombieSpawner::Instance->spawnerIsActive);
    // Lost within the tick: one earning run again, a tick a second.
    Pass(WaveZombies()[0]);
    s->Frame();
    ASSERT_TRUE(W().lostCurrentWave);
    const uint64_t lost = EarningRate::Instance->bufferMoney;
    s->RunSeconds(3.0);
    // Three seconds give three ticks; a second earning run going beside the first would give six.
    EXPECT_EQ(EarningRate::Instance->bufferMoney, lost + 3 * GameKernel::Instance->session.earningPerSecond);
    EXPECT_TRUE(ZombieSpawner::Instance->spawnerIsActive);
}

TEST_F(WaveTest, AStreetZombieBetweenWavesBringsTheHelicopterAfterTheSweepAndTheCountdown) {
    auto s = Start(Waves({600}, {1.0f}, {1}));
    Pass(StreetZombie());
    s->Frame();
    json j = s->Snapshot();
    EXPECT_EQ(Banner(*s), "ZOMBIES PASS BARRIERS");
    EXPECT_TRUE(Shown(*s, "HelicopterBackground"));
    EXPECT_FALSE(Shown(*s, "SosCallPanel"));
    EXPECT_TRUE(j["sos"]["active"]);
    EXPECT_EQ(j["stats"]["sos_calls"], 1);
    // The silhouette sweeps for 3.5 s; then the call panel counts 10, 9, ... 1.
    EXPECT_NEAR(Until(*s, [&] { return Shown(*s, "SosCallPanel"); }), 3.5, 0.03);
    EXPECT_FALSE(Shown(*s, "HelicopterBackground"));
    EXPECT_EQ(Banner(*s), "");
    EXPECT_EQ(s->Snapshot()["sos"]["seconds_left"], 10);
    s->RunSeconds(5.0);
    EXPECT_EQ(s->scene()
                  .Find("SosCallPanel")
                  ->FindChild("Countdown")
                  ->FindChild("Seconds")
                  ->GetComponent<Text>()
                  ->text,
              "5");
    // Half of the ten seconds were used up above, so the helicopter comes about 3.5 + 10 = 13.5 s
    // after the zombie got through.
    EXPECT_NEAR(Until(*s, [] { return bool(Sos().helicopterShown); }), 5.0, 0.03);
    j = s->Snapshot();
    EXPECT_TRUE(j["sos"]["helicopter"]);
    EXPECT_FALSE(Shown(*s, "SOSObject"));
    EXPECT_EQ(j["stats"]["bombings"], 1);
    EXPECT_EQ(j["stats"]["waves_lost"], 0) << "no wave is touched";
    EXPECT_EQ(j["wave"]["level"], 1);
    EXPECT_EQ(W().TimersRunning(), 1);
    // The bombing ends and the call is available again.
    Until(
        *s, [] { return Sos().rescuePanelAvailable; }, 10);
    j = s->Snapshot();
    EXPECT_FALSE(j["sos"]["active"]);
    EXPECT_FALSE(j["sos"]["helicopter"]);
}

TEST_F(WaveTest, AWaveZombieThroughLosesTheWaveOnceAndASecondOneRaisesNoSecondCall) {
    auto s = Start(Waves({5, 5}, {1.0f}, {3}));
    Until(*s, [] { return W().WaveIsRunning(); });
    s->Frame();
    std::vector<Zombie*> wave = WaveZombies();
    ASSERT_EQ(wave.size(), 3u);
    Pass(wave[0]);
    s->Frame();
    EXPECT_EQ(Banner(*s), "YOU'VE BEEN DEFEATED BY ZOMBIE WAVE");
    EXPECT_EQ(Stats().wavesLost, 1) << "the call and the banner both ask; the wave is lost once";
    EXPECT_EQ(W().TimersRunning(), 1);
    json j = s->Snapshot();
    EXPECT_TRUE(j["wave"]["lost"]);
    EXPECT_FALSE(j["wave"]["running"]);
    // During the countdown another gets through: no second panel, no second loss.
    Until(
        *s, [&] { return Shown(*s, "SosCallPanel"); }, 5);
    // The next wave's timer is 5 s and the panel is up after 3.5, so no new wave has begun yet
    // that another zombie through could lose.
    Pass(wave[1]);
    s->Frame();
    Pass(StreetZombie());
    s->Frame();
    j = s->Snapshot();
    EXPECT_EQ(j["stats"]["sos_calls"], 1);
    EXPECT_EQ(j["stats"]["waves_lost"], 1);
    // Each zombie through is counted, two of the wave and one from the street, though together
    // they raise one call and one loss.
    EXPECT_EQ(j["stats"]["passes"], 3);
    EXPECT_EQ(W().TimersRunning(), 1);
}

TEST_F(WaveTest, HelpWithFiveDiamondsBringsTheHelicopterAtOnceAndWithFewerShowsTheMessage) {
    struct Case {
        int32_t diamonds;
        int32_t left;
        bool atOnce;
    };
    // Help costs 5 diamonds: 7 leave 2, while 4 are too few and stay 4.
    for (const Case& c : {Case{7, 2, true}, Case{4, 4, false}}) {
        test::TempFolder own;
        StoreIn(own, [&](SaveStore& st) { st.SaveInt(SaveKeys::Diamonds, c.diamonds); });
        auto s = StartIn(own, Waves({600}, {1.0f}, {1}));
        Pass(StreetZombie());
        Until(
            *s, [&] { return Shown(*s, "SosCallPanel"); }, 5);
        s->RunSeconds(2.0);
        ScriptLine press;
        press.kind = ScriptLine::Kind::Button;
        press.word = "HelpButton";
        Gesture(*s, press, 0.05);
        EXPECT_EQ(Diamonds::Instance->diamond, c.left) << c.diamonds;
        EXPECT_EQ(bool(Sos().helicopterShown), c.atOnce) << c.diamonds;
        EXPECT_EQ(OnScreenMessage::Instance->messageIsVisible, !c.atOnce) << c.diamonds;
        if (!c.atOnce) {
            // The countdown goes on and ends in the free helicopter.
            EXPECT_TRUE(Shown(*s, "SosCallPanel"));
            // Two of the ten seconds had gone when the button was pressed, so a refused request
            // leaves 8 s to wait.
            EXPECT_NEAR(Until(*s, [] { return bool(Sos().helicopterShown); }), 8.0, 0.06);
        }
        EXPECT_EQ(Stats().bombings, 1);
    }
}

TEST_F(WaveTest, EightBombsLeaveTheHelicopter0Point13SecondsApart) {
    auto s = Start(Waves({600}, {1.0f}, {1}));
    ASSERT_EQ(test::ShippedData().helicopter.bombs.size(), 8u);
    RescueCall& sos = Sos();
    sos.StartRoutine(sos.HelicopterBombing([] {}));
    std::vector<double> dropped;
    std::vector<Ref<GameObject>> bombs(sos.bombs.begin(), sos.bombs.end());
    ASSERT_EQ(bombs.size(), 8u);
    EXPECT_EQ(s->Snapshot()["sos"]["bombs_left"], 7) << "the first one went at once";
    const double start = s->runSeconds();
    std::vector<bool> seen(bombs.size(), false);
    while (dropped.size() < bombs.size() && s->runSeconds() - start < 3) {
        // A bomb has dropped once its body is dynamic. One that is already gone must have dropped
        // too, and that test comes first because there is no body left to ask.
        for (size_t i = 0; i < bombs.size(); ++i)
            if (!seen[i] &&
                (!bombs[i] || bombs[i]->GetComponent<Rigidbody2D>()->bodyType() == BodyType::Dynamic)) {
                seen[i] = true;
                dropped.push_back(s->runSeconds() - start);
            }
        s->Frame();
    }
    ASSERT_EQ(dropped.size(), 8u);
    // Eight bombs have seven gaps between them: 7 x 0.13 = 0.91 s.
    EXPECT_NEAR(dropped.back() - dropped.front(), 0.91, 0.015);
    // They land and blow up, and the helicopter flies off.
    Until(
        *s, [] { return !Sos().BombingRuns(); }, 5);
    for (const Ref<GameObject>& b : bombs)
        EXPECT_FALSE(b) << "every bomb has landed";
    EXPECT_FALSE(Sos().helicopterShown);
}

TEST_F(WaveTest, HelpPressedLateNeverBringsASecondHelicopter) {
    auto s = Start(Waves({600}, {1.0f}, {1}));
    Diamonds::Instance->diamond = 20;
    Pass(StreetZombie());
    Until(
        *s, [&] { return Shown(*s, "SosCallPanel"); }, 5);
    s->RunSeconds(9.5); // one second left on the countdown, less than a bombing lasts
    ScriptLine press;
    press.kind = ScriptLine::Kind::Button;
    press.word = "HelpButton";
    // The helicopter is bought about half a second before the countdown would run out. If the
    // countdown then still sent its free one, a second would arrive while the first is bombing.
    Gesture(*s, press, 0.0);
    int most = 0;
    const double start = s->runSeconds();
    while (s->runSeconds() - start < 8) {
        // Counted in each frame over 8 s, because a second helicopter might be there for a short
        // time only. Objects already destroyed but still among the roots are left out.
        int helicopters = 0;
        for (GameObject* root : s->scene().roots())
            if (root->name == "Helicopter" && !root->IsDestroyed()) ++helicopters;
        most = std::max(most, helicopters);
        s->Frame();
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(Stats().bombings, 1);
    EXPECT_EQ(Diamonds::Instance->diamond, 15);
    EXPECT_TRUE(Sos().rescuePanelAvailable);
}

TEST_F(WaveTest, ADeveloperCallAndResetComeOnlyWithDev) {
    for (const bool dev : {false, true}) {
        test::TempFolder own;
        auto s = StartIn(own, Waves({600}, {1.0f, 0.5f}, {1}));
        s->scene().input.SetDevKeysEnabled(dev);
        // Moved away from 0 first, as the reset puts the coefficient back to 0 and would otherwise
        // leave no trace.
        W().currentTimeCoefficient = 0.5f;
        // Between them the two keys raise one call and reset the coefficient; with the dev keys
        // off both presses must do nothing.
        for (const char* key : {"v", "i"}) {
            ScriptLine l;
            l.kind = ScriptLine::Kind::Key;
            l.word = key;
            Gesture(*s, l, 0.1);
        }
        EXPECT_EQ(Stats().sosCalls, dev ? 1 : 0);
        EXPECT_EQ(W().currentTimeCoefficient, dev ? 0.0f : 0.5f);
    }
}

TEST_F(WaveTest, AStreetZombiesCallAndItsBombsLeaveTheRunningWaveToBeWon) {
    // The call raised just before the wave begins, its bombs falling on the running wave; or
    // raised while the wave runs.
    for (const bool duringWave : {false, true}) {
        test::TempFolder own;
        auto s = StartIn(own, Waves({5, 600}, {1.0f}, {3}));
        // In the first round the wave begins about 4.4 s after the call, while the helicopter
        // needs about 13.5 s, so its bombs fall on the running wave. In the second round the later
        // wait for the wave returns at once.
        if (duringWave) Until(*s, [] { return W().WaveIsRunning(); });
        Pass(StreetZombie());
        s->Frame();
        EXPECT_EQ(Stats().sosCalls, 1) << duringWave;
        Until(*s, [] { return W().WaveIsRunning(); });
        // The bombing is already counted when the helicopter arrives, so the wait also needs the
        // panel to be available again, which marks its end.
        Until(
            *s, [] { return Stats().bombings == 1 && Sos().rescuePanelAvailable; }, 30);
        ASSERT_EQ(Stats().bombings, 1) << duringWave;
        EXPECT_EQ(Stats().wavesLost, 0) << duringWave;
        EXPECT_FALSE(W().lostCurrentWave) << duringWave;
        // The wave is still there to win: its zombies still on the street die, and it is won.
        for (Zombie* z : WaveZombies())
            Kill(z);
        // Deaths by bomb count for the wave as well, so killing those that are left completes the
        // three.
        s->Frame();
        const json j = s->Snapshot();
        EXPECT_EQ(j["stats"]["waves_won"], 1) << duringWave;
        EXPECT_EQ(j["stats"]["waves_lost"], 0) << duringWave;
        EXPECT_EQ(j["wave"]["level"], 2) << duringWave;
        EXPECT_EQ(W().TimersRunning(), 1) << duringWave;
    }
}
