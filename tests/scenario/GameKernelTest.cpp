// The kernel the features stand on, in the real scene: the pause heard as a broadcast by each
// feature, the application's trips to the background, the session's values starting afresh with
// every scene, and the developer keys gathered in one place.
#include "state/GameKernel.h"
#include "app/Script.h"
#include "app/Session.h"
#include "board/EarningRate.h"
#include "defence/House.h"
#include "defence/WaveManager.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "state/Coins.h"
#include "state/GamePause.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace mf;
using nlohmann::json;

namespace {
// Counts what the kernel's pause and application events and the save broadcast said.
class KernelProbe : public Component {
  public:
    // Each hold counts here, even when another hold already stands, so two holds give 2 while only
    // the last release moves resumed.
    int paused = 0;
    int resumed = 0;
    int left = 0;
    int returned = 0;
    int saves = 0;
    // The counters stay at zero until this has run, so a test must let the scene tick after adding
    // the probe and before it raises an event.
    void Start() override {
        GameEvents& events = GameKernel::Instance->events;
        events.gamePaused.Subscribe(this, [this] { ++paused; });
        events.gameResumed.Subscribe(this, [this] { ++resumed; });
        events.applicationLeft.Subscribe(this, [this] { ++left; });
        events.applicationReturned.Subscribe(this, [this] { ++returned; });
        // Saves are heard from SaveBeat and not from the kernel's events, so a test can tell a
        // background trip that was announced from one that also saved.
        SaveBeat::Instance->saving.Subscribe(this, [this] { ++saves; });
    }
};

class GameKernelTest : public test::GameFixture {
  protected:
    // The short run lets the probe's Start subscribe; without it the first pause or save of a test
    // would go uncounted.
    static KernelProbe* Probe(Session& s) {
        auto* probe = s.scene().CreateObject("KernelProbe")->AddComponent<KernelProbe>();
        s.RunSeconds(0.05);
        return probe;
    }
    // Returns void because ASSERT_TRUE needs it. A script that fails to parse ends only this
    // helper: the test is marked failed, but its caller carries on.
    static void Play(Session& s, const std::string& script, double seconds) {
        ScriptParse p = ParseScript(script, "test");
        ASSERT_TRUE(p.error.empty()) << p.error;
        s.SetScript(p.lines);
        s.RunSeconds(seconds);
    }
    // True only when the pause flag is up and both features have stopped. A false result may mean
    // that just one of them runs, so a resume is checked field by field.
    static bool Frozen() {
        return GamePause::Instance->pause && !EarningRate::Instance->startEarning &&
               !ZombieSpawner::Instance->spawnerIsActive;
    }
};
} // namespace

TEST_F(GameKernelTest, EveryHoldIsHeardAndOnlyTheLastReleaseResumesTheFeatures) {
    auto s = Start();
    KernelProbe* probe = Probe(*s);
    int a = 0, b = 0;
    // A hold is known by its owner's address; a and b only lend two distinct addresses and their
    // values are never read.
    GamePause::Instance->Pause(&a);
    GamePause::Instance->Pause(&b);
    EXPECT_EQ(probe->paused, 2) << "each hold freezes again what started meanwhile";
    EXPECT_TRUE(Frozen());
    GamePause::Instance->Continue(&a);
    // Gives a wrongly early resume some frames to show itself before the count is read.
    s->RunSeconds(0.1);
    EXPECT_EQ(probe->resumed, 0);
    EXPECT_TRUE(Frozen()) << "the other hold remains";
    GamePause::Instance->Continue(&b);
    EXPECT_EQ(probe->resumed, 1);
    EXPECT_FALSE(GamePause::Instance->pause);
    EXPECT_TRUE(EarningRate::Instance->startEarning);
    EXPECT_TRUE(ZombieSpawner::Instance->spawnerIsActive);
}

TEST_F(GameKernelTest, LeavingForTheBackgroundWritesTheLeavingMomentAndSavesOnce) {
    auto s = Start();
    KernelProbe* probe = Probe(*s);
    s->scene().SendApplicationPause(true);
    EXPECT_EQ(probe->left, 1);
    EXPECT_EQ(probe->saves, 1);
    EXPECT_TRUE(s->store().KeyExists(SaveKeys::LastTime));
    EXPECT_TRUE(s->store().KeyExists(SaveKeys::Coin));
    s->scene().SendApplicationPause(false);
    EXPECT_EQ(probe->returned, 1);
    EXPECT_EQ(probe->saves, 1) << "coming back saves nothing";
}

TEST_F(GameKernelTest, ASceneStartsFromTheSessionDefaultsWhateverTheLastOneLeft) {
    {
        // The inner block ends the first session before the second one starts, so only values that
        // outlive a scene could leak across.
        auto s = Start();
        SessionState& session = GameKernel::Instance->session;
        session.boostFactor = 2.0f;
        session.unitIsMoving = true;
        session.earningPerSecond = 999;
        session.unitDiscountPercent = 50.0f;
    }
    // A fresh folder keeps the first session's saves out of the second.
    test::TempFolder other;
    auto s = StartIn(other);
    const SessionState& session = GameKernel::Instance->session;
    EXPECT_EQ(session.boostFactor, 1.0f);
    EXPECT_FALSE(session.unitIsMoving);
    EXPECT_EQ(session.earningPerSecond, SessionState::BaseEarningPerSecond) << "an empty board";
    EXPECT_EQ(session.unitDiscountPercent, 0.0f);
    EXPECT_EQ(session.reachLevel, 1);
}

TEST_F(GameKernelTest, DeveloperKeysAnswerOnlyInDevRunsEachAsItsFeatureDoes) {
    struct Case {
        const char* key;
        std::function<void()> before;
        // Must be false when the key is ignored, since the same check also serves the runs without
        // developer keys.
        std::function<bool(const json& was, const json& now)> done;
    };
    const Case cases[] = {
        {"o", nullptr,
         [](const json& was, const json& now) {
             // Exact equality: any other income or spending during the two seconds played would
             // break it.
             return now["coins"].get<double>() - was["coins"].get<double>() == 10000000.0;
         }},
        {"u", nullptr,
         [](const json& was, const json& now) {
             return now["house_level"] == was["house_level"].get<int>() + 1;
         }},
        {"t", nullptr,
         [](const json&, const json& now) { return now["boost"]["seconds_left"].get<int>() > 6 * 86400; }},
        {"i", [] { WaveManager::Instance->currentTimeCoefficient = 5.0f; },
         [](const json&, const json&) { return WaveManager::Instance->currentTimeCoefficient == 0.0f; }},
        {"y", nullptr,
         [](const json& was, const json& now) { return now["units"].size() == was["units"].size() + 1; }},
    };
    // Two modes by five keys make ten separate sessions, so no key sees what another one changed.
    for (const bool dev : {false, true})
        for (const Case& c : cases) {
            // Declared before the session so that the folder outlives it.
            test::TempFolder saves;
            auto s = StartIn(saves);
            s->scene().input.SetDevKeysEnabled(dev);
            if (c.before) c.before();
            // Taken after the case's preparation, so the difference holds only what the key and
            // the two seconds of play did.
            const json was = s->Snapshot();
            // The new house comes after its white flash.
            Play(*s, "at " + std::to_string(s->runSeconds() + 0.05) + " key " + c.key + "\n", 2.0);
            // One comparison covers both modes: the effect must appear with dev true and be absent
            // with dev false. For "i", the coefficient set to 5 must fall to 0 in the first and
            // stay off 0 in the second.
            EXPECT_EQ(c.done(was, s->Snapshot()), dev) << c.key << (dev ? " with --dev" : " without --dev");
        }
}
