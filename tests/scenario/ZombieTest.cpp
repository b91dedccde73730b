// The street played through the real scene, headless: zombies sent by the spawner or put on the
// street by hand, hit as a projectile hits them, passing the house, paused, saved and restored.
#include "defence/Zombie.h"
#include "app/Session.h"
#include "board/EarningRate.h"
#include "board/ReachedLevel.h"
#include "defence/DamageTexts.h"
#include "defence/RescueCall.h"
#include "defence/ZombieSpawner.h"
#include "platform/Device.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RagdollLauncher.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "presentation/CoinBursts.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/Coins.h"
#include "state/GamePause.h"
#include "state/SaveKeys.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
// Plays the street through a Session on one fixed seed and reads the results back through the
// scene's singletons and Snapshot. The helpers go through ZombieSpawner::Instance,
// DamageTexts::Instance and Coins::Instance, so a test has to call Start, or build a Session
// itself, before it uses them.
class ZombieTest : public test::GameFixture {
  protected:
    // The street's own seed; quiet as every fixture is: no free boxes, no spawner countdown that
    // ends, no wave, so the street holds the zombies a test puts there.
    std::unique_ptr<Session> Start(const GameSceneBuilder::Adjust& adjust = Quiet) {
        return GameFixture::Start(adjust, 11);
    }
    std::string Log() const { return test::ReadFile(folder / "mergefront.log"); }

    // A zombie standing still at x (the zombie parent's units, the logical pixels of the street),
    // lift world units above the walk line; started (one frame run) unless asked not to.
    static Zombie* Put(Session& s, const char* kind, float x, float lift = 0.0f, bool start = true) {
        ZombieSpawner& spawner = *ZombieSpawner::Instance;
        const ZombieTemplate* t = spawner.FindZombieByName(kind);
        // ASSERT_TRUE needs a function that returns void, so a missing kind is recorded with
        // EXPECT_TRUE and handed back as null.
        EXPECT_TRUE(t) << kind;
        if (!t) return nullptr;
        // The spawner's walk line gives the zombie its height; lift is added in the same world
        // units before the spawn.
        const Vec2 line = spawner.objectForGettingPosition->position();
        GameObject* z = spawner.SpawnZombie(*t, {line.x, line.y + lift, 0.0f}, 0.0f);
        // Set after the spawn as a local coordinate, replacing the x that came from the world
        // position. Tests can then speak in the units of the house line at -540.
        z->localPosition.x = x;
        auto* script = z->GetComponent<Zombie>();
        // Switched off before a frame can run, or the zombie would have left x by the time the
        // caller looks at it.
        script->walk = false;
        if (start) s.Frame();
        return script;
    }
    // Keeps the order of the pool's fields, which the exact vector comparisons in the tests rely
    // on. Whether a field is active decides, not the string it holds.
    static std::vector<std::string> Texts() {
        std::vector<std::string> shown;
        for (const Ref<Text>& t : DamageTexts::Instance->textFields)
            if (t && t->gameObject()->activeSelf()) shown.push_back(t->text);
        return shown;
    }
    // The function shares its name with the class. Before :: the compiler looks for types and
    // namespaces and passes over functions, so Coins::Instance still finds the class.
    static double Coins() { return Coins::Instance->coin; }
};
} // namespace

TEST_F(ZombieTest, TheHouseLineAtMinus540PassesWithItsLossAndAHairBeforeItWalksOn) {
    auto s = Start();
    const double coins = Coins();
    const int vibrations = Device::Vibrations();
    // Both are put without a frame in between, so they start in the same one and the tenth of a
    // pixel between them decides who passes.
    Zombie* at = Put(*s, "zombie_02", -540.0f, 0.0f, false);
    Zombie* before = Put(*s, "zombie_02", -539.9f, 0.0f, false);
    // A price set by hand makes a round loss: 2.5 x 1000 = 2500. The other zombie keeps its
    // template's price of 115, which the last check uses.
    at->property.price = 1000;
    s->Frame();
    EXPECT_FLOAT_EQ(Coins(), coins - 2500.0f);
    EXPECT_EQ(Texts(), std::vector<std::string>{"-2.5K"});
    EXPECT_EQ(s->scene().Find("Main Camera")->GetComponent<Animator>()->CurrentState(), "Shake");
    // Compared with the count taken at the start, because Device counts through a static function
    // that earlier tests may have raised.
    EXPECT_EQ(Device::Vibrations(), vibrations + 1);
    EXPECT_EQ(RescueCall::Instance->calls, 1);
    json j = s->Snapshot();
    // The zombie at -540.0 leaves the live count and the list in the same frame; the one at -539.9
    // stays in both.
    EXPECT_EQ(j["zombies_live"], 1);
    EXPECT_EQ(j["stats"]["passes"], 1);
    ASSERT_EQ(j["zombies"].size(), 1u);
    EXPECT_FLOAT_EQ(j["zombies"][0]["x"].get<float>(), -539.9f);
    EXPECT_EQ(j["zombies"][0]["kind"], "zombie_02");

    // Walking on, it crosses the line within a physics step or two, once.
    before->walk = true;
    s->RunSeconds(0.1);
    j = s->Snapshot();
    EXPECT_EQ(j["zombies_live"], 0);
    EXPECT_EQ(j["stats"]["passes"], 2);
    EXPECT_EQ(RescueCall::Instance->calls, 2);
    // The second loss is 2.5 x 115 = 287.5, so the two passes together cost 2787.5.
    EXPECT_FLOAT_EQ(Coins(), coins - 2500.0f - 2.5f * 115.0f);
}

TEST_F(ZombieTest, TheKillPaysThePriceTimesTheCoefficientAndTheLooting) {
    struct Case {
        int reachLevel;
        int looting;
        uint64_t price;
        float paid;
        const char* text;
    };
    // paid is price x coefficient x looting. At reach level 1 the coefficient is 1.6 - 1/14 =
    // 1.5286, so 1000 pays 1528.57, shown as 1.53K. At level 9 a coefficient of 1 is expected,
    // although 1.6 - 9/14 would be 0.957. A saved looting of 0 means no multiplier, not a payout
    // of nothing: 500 stays 500.
    const Case cases[] = {
        {10, 3, 500, 1500.0f, "+$1.5K"}, // 1 x 3 x 500
        {10, 0, 500, 500.0f, "+$500"},
        {9, 2, 1000, 2000.0f, "+$2K"},
        {1, 0, 1000, (1.6f - 1.0f / 14.0f) * 1000.0f, "+$1.53K"},
    };
    for (const Case& c : cases) {
        // The levels must be in the save before a session reads it, so each row builds its own
        // folder and Session instead of calling Start.
        test::TempFolder own;
        {
            // The inner scope drops the store before the session opens the same folder.
            auto store = SaveStore::Open(own.String());
            store->SaveInt(SaveKeys::ReachLevel, c.reachLevel);
            store->SaveInt(SaveKeys::LootingCoefficientKey, c.looting);
        }
        Options o;
        o.headless = true;
        o.offline = true; // no test reaches out to the shipped time server
        o.saveDir = own.String();
        test::ReturningPlayerIn(o.saveDir);
        Session s(o, GameSceneBuilder::Make(Quiet));
        ASSERT_TRUE(s.ok());
        s.RunSeconds(0.6);
        Zombie* z = Put(s, "zombie_03", 100.0f);
        z->property.price = c.price;
        const double coins = Coins();
        // Far more damage than the kill needs: the payout follows the price, not the size of the
        // hit.
        z->DecreaseHealth(1e6f, z->gameObject()->position(), nullptr);
        EXPECT_NEAR(Coins(), coins + c.paid, 0.01f) << c.text;
        EXPECT_EQ(Texts(), std::vector<std::string>{c.text});
        const json stats = s.Snapshot()["stats"];
        EXPECT_EQ(stats["kills"], 1) << c.text;
        EXPECT_NEAR(stats["coins_from_kills"].get<double>(), c.paid, 0.01) << c.text;
    }
}

TEST_F(ZombieTest, HealthHundredHitBySeventyTwiceDiesOnTheSecondWithThePayoutText) {
    auto s = Start();
    Zombie* z = Put(*s, "zombie_03", 0.0f);
    z->property.health = 100.0f;
    z->property.price = 1000;
    GameObject* o = z->gameObject();
    // 100 - 70 leaves 30, so this hit shows its damage and starts no ragdoll.
    z->DecreaseHealth(70.0f, o->position(), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{"-70"});
    EXPECT_FALSE(z->enableRagdollCalled);
    // Read after the first hit, so the difference checked below belongs to the kill alone.
    const double coins = Coins();
    auto* collider = o->GetComponent<Collider2D>();
    // 30 - 70 = -40 kills. The payout text takes the place of a second "-70"; the first text is
    // still up because no time has run between the hits.
    z->DecreaseHealth(70.0f, o->position(), collider);
    EXPECT_TRUE(z->enableRagdollCalled);
    EXPECT_FALSE(collider->enabled()) << "the touched collider is off";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"-70", "+$1.53K"}));
    EXPECT_NEAR(Coins(), coins + 1528.57f, 0.01f);
    EXPECT_EQ(o->layer, Zombie::DyingLayer);
    EXPECT_EQ(o->GetComponent<Skeleton>()->sortingOrder(), Zombie::DyingSortingOrder);
    EXPECT_TRUE(o->GetComponent<Skeleton>()->isRagdoll());

    // Hit while it falls: nothing more comes off, nothing is shown, nothing is paid.
    s->Frame();
    z->DecreaseHealth(50.0f, o->position(), nullptr);
    z->Hit();
    // Health stays below zero and is not clamped: 100 - 70 - 70 = -40. Had the 50 come off after
    // death, it would read -90.
    EXPECT_FLOAT_EQ(z->property.health, -40.0f);
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_NEAR(Coins(), coins + 1528.57f, 0.01f);
    json j = s->Snapshot();
    // A dying zombie leaves the live count at once but stays in the list, marked dying, until it
    // is removed.
    EXPECT_EQ(j["zombies_live"], 0);
    ASSERT_EQ(j["zombies"].size(), 1u);
    EXPECT_TRUE(j["zombies"][0]["dying"]);
    EXPECT_EQ(j["stats"]["kills"], 1);
    // Faded by 1.38 s, gone at 2 s.
    s->RunSeconds(1.4);
    EXPECT_LT(o->GetComponent<Skeleton>()->color().a, 0.01f);
    // 1.4 + 0.7 brings the clock to 2.1 s after the kill, just past the removal.
    s->RunSeconds(0.7);
    EXPECT_TRUE(s->Snapshot()["zombies"].empty());
}

TEST_F(ZombieTest, WithFortyLiveNoCountdownBeginsAndTheFrameAfterADeathOneDoes) {
    auto s = Start();
    std::vector<Zombie*> street;
    street.reserve(40);
    // Standing zombies from x = 500 down to 500 - 39 x 20 = -280, clear of the house line, so none
    // passes and the count holds at forty.
    for (int i = 0; i < 40; ++i)
        street.push_back(Put(*s, "zombie_01", 500.0f - 20.0f * float(i)));
    ZombieSpawner& spawner = *ZombieSpawner::Instance;
    EXPECT_TRUE(spawner.wait);
    s->RunSeconds(0.5);
    EXPECT_TRUE(spawner.wait) << "forty live: no countdown";
    EXPECT_EQ(s->Snapshot()["zombies_live"], 40);
    street[7]->DecreaseHealth(1000.0f, {}, nullptr);
    // The death itself leaves the flag alone; the spawner takes note of the free place on its next
    // frame.
    EXPECT_TRUE(spawner.wait);
    s->Frame();
    EXPECT_FALSE(spawner.wait) << "thirty-nine: a countdown began";
}

TEST_F(ZombieTest, ACountdownWaitsOutAWaveAndSpawnsAfterIt) {
    auto s = Start([](GameData& d) {
        // Quiet comes first so that the three curves below replace what it sets for the countdown.
        // Each has a single key and is therefore constant, which leaves a countdown of 5 s.
        Quiet(d);
        d.zombies.spawnInterval = Curve({{0, 5}});
        d.zombies.spawnIntervalByLiveZombies = Curve({{0, 0}});
        d.zombies.minOffset = Curve({{0, 0}});
    });
    // The first countdown began on the first frame, 0.6 s ago.
    s->RunSeconds(2.4);
    ZombieSpawner::Instance->waveIsCalled = true;
    // A minute is far longer than the 2 s left: the countdown has to stand still, not run out
    // during the wave.
    s->RunSeconds(60);
    EXPECT_EQ(s->Snapshot()["zombies_live"], 0);
    ZombieSpawner::Instance->waveIsCalled = false;
    // 3 + 1.8 = 4.8 s counted, so still nobody. The 0.4 s after that reaches 5.2 s and the zombie
    // is there. Had the wave restarted the countdown, these 2.2 s would not be enough.
    s->RunSeconds(1.8);
    EXPECT_EQ(s->Snapshot()["zombies_live"], 0);
    s->RunSeconds(0.4);
    EXPECT_EQ(s->Snapshot()["zombies_live"], 1);
}

TEST_F(ZombieTest, AnEmptyBufferSendsTheCheapestForNothing) {
    auto s = Start();
    ZombieSpawner& spawner = *ZombieSpawner::Instance;
    ASSERT_EQ(spawner.allZombies.size(), 13u);
    EXPECT_EQ(spawner.allZombies[0].name(), "zombie_01");
    for (size_t i = 1; i < spawner.allZombies.size(); ++i)
        EXPECT_GE(spawner.allZombies[i].values.price, spawner.allZombies[i - 1].values.price);
    EarningRate::Instance->bufferMoney = 0;
    for (int i = 0; i < 20; ++i) {
        const ZombieTemplate* z = spawner.FindCurrentZombie();
        ASSERT_TRUE(z);
        EXPECT_EQ(z->name(), "zombie_01");
    }
    // The buffer is unsigned, so taking a price from zero would wrap to a huge number and show up
    // here.
    EXPECT_EQ(EarningRate::Instance->bufferMoney, 0u);
    // With enough for the next one up it is bought, and paid for.
    EarningRate::Instance->bufferMoney = 116;
    const ZombieTemplate* bought = nullptr;
    // The draw can still give zombie_01, so it is repeated up to twenty times until another kind
    // comes.
    for (int i = 0; i < 20 && !bought; ++i)
        if (const ZombieTemplate* z = spawner.FindCurrentZombie(); z->name() != "zombie_01") bought = z;
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->name(), "zombie_02");
    // 116 - 115 = 1. A zombie_01 drawn on the way must have cost nothing, or a different sum would
    // be left.
    EXPECT_EQ(EarningRate::Instance->bufferMoney, 1u);
}

TEST_F(ZombieTest, LowerOnTheStreetIsDrawnInFront) {
    auto s = Start();
    Skeleton* higher = Put(*s, "zombie_02", 0.0f, 0.30f)->skAnimation.get();
    Skeleton* lower = Put(*s, "zombie_02", 100.0f, 0.10f)->skAnimation.get();
    s->Frame();
    // The order is the height above the walk line times -100: 0.30 gives -30 and 0.10 gives -10.
    // The larger number is drawn later, on top.
    EXPECT_EQ(higher->sortingOrder(), -30);
    EXPECT_EQ(lower->sortingOrder(), -10);
}

TEST_F(ZombieTest, APauseHoldsTheStreetAndContinueLetsItWalkOnAtItsPace) {
    auto s = Start();
    Zombie* z = Put(*s, "zombie_02", 300.0f);
    z->walk = true;
    Skeleton* legs = z->skAnimation.get();
    // The animation speed before the pause. Continue has to bring back this value after the pause
    // has set it to 0.
    const float pace = legs->timeScale;
    s->RunSeconds(0.5);
    GamePause::Instance->Pause();
    // Gives the pause a moment to take hold before the position is noted.
    s->RunSeconds(0.1);
    const float x = z->gameObject()->localPosition.x;
    s->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(z->gameObject()->localPosition.x, x);
    EXPECT_EQ(legs->timeScale, 0.0f);
    GamePause::Instance->Continue();
    s->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(legs->timeScale, pace);
    // 0.5 x 1.4 world units a second, in the parent's pixels.
    EXPECT_NEAR(x - z->gameObject()->localPosition.x, 70.0f, 3.0f);
}

TEST_F(ZombieTest, StreetZombiesComeBackAfterARestartWithTheirHealthAndWaveZombiesDoNot) {
    {
        auto s = Start();
        Zombie* hurt = Put(*s, "zombie_03", 120.0f);
        hurt->DecreaseHealth(200.0f, {}, nullptr);
        Put(*s, "zombie_02", -250.0f);
        // Nothing but this flag sets it apart from the other two, and the flag has to keep it out
        // of the save.
        Put(*s, "zombie_04", 40.0f)->thisIsWaveZombie = true;
        s->SendToBackground();
        s->BringToForeground();
        s->Quit();
    }
    {
        auto store = SaveStore::Open(folder.String());
        // The fallback of -1 tells a missing key from a saved 0.
        EXPECT_EQ(store->LoadInt(SaveKeys::SpawnerCountNumberOfZombies).ValueOr(-1), 2);
    }
    auto s = Start();
    json zombies = s->Snapshot()["zombies"];
    ASSERT_EQ(zombies.size(), 2u);
    // The test does not depend on the order of the list. After the sort, index 0 is the zombie
    // left at -250 and index 1 the one left at 120.
    std::sort(zombies.begin(), zombies.end(), [](const json& a, const json& b) { return a["x"] < b["x"]; });
    EXPECT_EQ(zombies[0]["kind"], "zombie_02");
    EXPECT_EQ(zombies[0]["health"], 75.0f);
    EXPECT_EQ(zombies[1]["kind"], "zombie_03");
    // 742 is the full health of a zombie_03, so 542 shows that the wound came back and the
    // template did not heal it.
    EXPECT_EQ(zombies[1]["health"], 742.0f - 200.0f);
    EXPECT_FALSE(zombies[1]["wave"]);
    // They walked on from where they stood for the tenth of a second since the reveal.
    EXPECT_NEAR(zombies[0]["x"].get<float>(), -250.0f, 15.0f);
    // At zombie_02's 70 px a second, a tenth of a second is about 7 px, well inside the 15 px
    // allowed.
    EXPECT_NEAR(zombies[1]["x"].get<float>(), 120.0f, 15.0f);
    // The entries are used up; the count stays.
    EXPECT_EQ(s->store().LoadInt(SaveKeys::SpawnerCountNumberOfZombies).ValueOr(-1), 2);
    EXPECT_FALSE(s->store().KeyExists(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieName, 0)));
    EXPECT_FALSE(s->store().KeyExists(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieHealth, 1)));
}

TEST_F(ZombieTest, AQuitBeforeTheFirstSaveBeatKeepsTheStreetItRestored) {
    {
        auto s = Start();
        Put(*s, "zombie_03", 120.0f)->DecreaseHealth(200.0f, {}, nullptr);
        s->SendToBackground();
        s->Quit();
    }
    // Two short runs, each closed well inside the save beat with no pause: the second restores
    // the street and, having used its entries up, writes them again as it quits.
    for (int run = 0; run < 2; ++run) {
        auto s = Start();
        s->RunSeconds(0.3);
        s->Quit();
    }
    auto s = Start();
    const json zombies = s->Snapshot()["zombies"];
    ASSERT_EQ(zombies.size(), 1u);
    EXPECT_EQ(zombies[0]["kind"], "zombie_03");
    // The wound has come through three restores by now. The position is left out because the
    // zombie walks on during the runs.
    EXPECT_EQ(zombies[0]["health"], 742.0f - 200.0f);
}

TEST_F(ZombieTest, ASavedCountBeyondWhatTheGameWritesReadsFortyAndSaysSoOnce) {
    struct Case {
        int32_t count;
        size_t restored;
        const char* logged;
    };
    // 2000000000 fits an int32 but is far beyond forty: reading stops at forty entries, of which
    // two exist. A count of -5 restores nobody, although entries 0 and 1 are there.
    for (const Case c : {Case{2000000000, 2, "damaged"}, Case{-5, 0, "No street zombies saved (count -5)"}}) {
        test::TempFolder own;
        {
            auto store = SaveStore::Open(own.String());
            store->SaveInt(SaveKeys::SpawnerCountNumberOfZombies, c.count);
            for (int i = 0; i < 2; ++i) {
                store->SaveString(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieName, i), "zombie_02");
                store->SaveVector3(SaveKeys::IndexedKey(SaveKeys::SpawnerZombiePosition, i),
                                   {100.0f * float(i), 170.0f, 0.0f});
                store->SaveFloat(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieHealth, i), 50.0f);
                store->SaveFloat(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieSpeedAnimation, i), 1.0f);
            }
            // Entry 39 is read; entry 40 lies beyond what the game could have written.
            store->SaveString(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieName, 40), "zombie_02");
        }
        Options o;
        o.headless = true;
        o.offline = true; // no test reaches out to the shipped time server
        o.saveDir = own.String();
        test::ReturningPlayerIn(o.saveDir);
        Session s(o, GameSceneBuilder::Make(Quiet));
        ASSERT_TRUE(s.ok());
        // No time is run first: the street is restored while the session is being built.
        EXPECT_EQ(s.Snapshot()["zombies"].size(), c.restored) << c.count;
        const std::string log = test::ReadFile(own / "mergefront.log");
        // One line for the whole save, not one for each missing entry.
        EXPECT_EQ(test::CountOf(log, c.logged), 1) << c.count << "\n" << log;
        // Entries that are read are removed, so a key still present at 40 shows that reading
        // stopped before it.
        EXPECT_EQ(s.store().KeyExists(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieName, 40)), true)
            << c.count;
    }
}

TEST_F(ZombieTest, WithFortyFiveBurstsBusyAKillShowsNoneButStillPays) {
    auto s = Start();
    auto* pool = s->scene().Find("ParticleSystemCoins")->GetComponent<CoinBursts>();
    Zombie* first = Put(*s, "zombie_02", 0.0f);
    first->DecreaseHealth(1000.0f, {}, nullptr);
    ASSERT_EQ(pool->Busy(), 1);
    // Played at the zombie, 0.4 above it.
    const GameObject* burst = nullptr;
    // One burst is busy, so the active system found here is the one this kill started.
    for (const Ref<ParticleSystem>& p : pool->particles)
        if (p && p->gameObject()->activeSelf()) burst = p->gameObject();
    ASSERT_TRUE(burst);
    EXPECT_NEAR(burst->position().y, first->gameObject()->position().y + 0.4f, 1e-4f);
    // With one busy already, 60 more would make 61. The pool has to stop at 45 and let the other
    // requests go without a burst.
    for (int i = 0; i < 60; ++i)
        pool->FindAvailableParticles({0.0f, 2.0f});
    EXPECT_EQ(pool->particles.size(), CoinBursts::MaxPool);
    EXPECT_EQ(pool->Busy(), 45);
    Zombie* z = Put(*s, "zombie_02", 200.0f);
    const double coins = Coins();
    z->DecreaseHealth(1000.0f, {}, nullptr);
    EXPECT_EQ(pool->particles.size(), CoinBursts::MaxPool);
    EXPECT_GT(Coins(), coins);
    s->RunSeconds(1.1);
    EXPECT_EQ(pool->Busy(), 0) << "each burst lasts a second";
}

TEST_F(ZombieTest, TheSpawnerSendsZombiesThatAnEmptyHouseLetsThrough) {
    // The shipped pace: zombies come, walk the street, and with nobody in the house they cost
    // the player; the helicopter their passing calls kills some of them, and pays for none.
    auto s = Start([](GameData& d) {
        // Quiet is not called here, so the spawner keeps its pace. Boxes due after 10000 s and
        // waves after 86400 s lie far past the 60 s played, which leaves the house empty.
        d.unitSpawner.minimumInterval = 10000;
        d.unitSpawner.maximumInterval = 10001;
        d.waves.timeToNextWave.assign(d.waves.waves.size(), 86400);
    });
    const double coins = Coins();
    s->RunSeconds(60);
    const json j = s->Snapshot();
    EXPECT_GE(j["stats"]["passes"].get<int>(), 5);
    EXPECT_EQ(j["stats"]["coins_from_kills"], 0.0);
    EXPECT_GE(j["stats"]["bombings"].get<int>(), 1);
    EXPECT_LT(Coins(), coins);
    EXPECT_EQ(RescueCall::Instance->calls, j["stats"]["passes"].get<int>());
    for (const json& z : j["zombies"]) {
        // A zombie at -540 or beyond has passed and is gone from the list, so the bound is strict.
        EXPECT_GT(z["x"].get<float>(), -540.0f);
        EXPECT_LE(z["x"].get<float>(), 620.0f);
    }
}

// A fallen zombie is five boxes, and 0.7 s after its death it leaves physics altogether (its own
// body too) while it fades on; shot, it lies still; thrown by a bomb, it flies on along its arc.
TEST_F(ZombieTest, AFallenZombieLeavesPhysicsSoonAfterItsDeathAndFadesOnAsAPicture) {
    struct Case {
        const char* how;
        bool bombed;
    };
    for (const Case c : {Case{"shot", false}, Case{"bombed", true}}) {
        auto s = Start();
        s->RunSeconds(0.6);
        Zombie* z = Put(*s, "zombie_05", 100.0f);
        PhysicsWorld& physics = PhysicsWorld::Of(s->scene());
        s->RunSeconds(0.2);
        // Counted while the zombie lives, so its own body is among them; that is why the end state
        // is alive - 1.
        const size_t alive = physics.BodyCount();
        GameObject* o = z->gameObject();
        auto* skeleton = o->GetComponent<Skeleton>();
        const float street = o->position().y;
        if (c.bombed) {
            // A bomb's death goes straight to the ragdoll and the launcher, without
            // DecreaseHealth.
            z->EnableRagdoll(false);
            o->GetComponent<RagdollLauncher>()->Launch();
        } else {
            z->DecreaseHealth(1e6f, o->position(), o->GetComponent<Collider2D>());
        }
        s->RunSeconds(0.1);
        EXPECT_EQ(skeleton->ragdollBodies().size(), 5u) << c.how;
        // Shot, it still has its own body beside the five boxes: alive + 5. Thrown, it has lost
        // that body already: alive + 4.
        EXPECT_EQ(physics.BodyCount(), alive + 5 - (c.bombed ? 1 : 0)) << c.how;
        // With a limit of 0.7 s this runs 0.55 s and ends 0.65 s after the death, just before the
        // corpse settles. The next 0.1 s passes the limit.
        s->RunSeconds(Zombie::CorpseSettleSeconds - 0.15);
        EXPECT_FALSE(skeleton->ragdollSettled()) << c.how;
        s->RunSeconds(0.1);
        EXPECT_TRUE(skeleton->ragdollSettled()) << c.how;
        EXPECT_EQ(physics.BodyCount(), alive - 1) << c.how << ": nothing of it is left in physics";
        EXPECT_GT(skeleton->color().a, 0.5f) << c.how << ": still seen, fading";
        const Vec2 head = skeleton->Bone("head")->position();
        s->RunSeconds(0.2);
        // Settled means out of physics, not motionless: the head of the bombed zombie keeps
        // moving, that of the shot one stays where it was.
        EXPECT_EQ(skeleton->Bone("head")->position() != head, c.bombed) << c.how;
        for (GameObject* bone : skeleton->bones())
            EXPECT_GT(bone->position().y, street - 0.3f) << c.how << ": " << bone->name;
        // A Ref reads as empty once its object is destroyed, while the raw pointer would dangle.
        // By the last check 0.1 + 0.55 + 0.1 + 0.2 + 1.2 = 2.15 s have passed.
        const Ref<GameObject> corpse(o);
        s->RunSeconds(1.2);
        EXPECT_FALSE(corpse) << c.how << ": gone 2 s after its death";
    }
}

// A bombing in a street packed past play: no more than MaxTumblingCorpses ragdolls tumble at
// once; each death beyond that settles the oldest early, and those still come down on the
// street and fade like the others.
TEST_F(ZombieTest, DeathsBeyondTheTumblingCapSettleTheOldestCorpsesEarly) {
    auto s = Start();
    s->RunSeconds(0.6);
    constexpr size_t Extra = 4;
    std::vector<Zombie*> zombies;
    // Put without a frame each, so they all start together in the short run below.
    for (size_t i = 0; i < Zombie::MaxTumblingCorpses + Extra; ++i)
        zombies.push_back(Put(*s, "zombie_05", -300.0f + float(i) * 12.0f, 0.0f, false));
    s->RunSeconds(0.05);
    PhysicsWorld& physics = PhysicsWorld::Of(s->scene());
    const size_t before = physics.BodyCount();
    const float street = zombies.front()->gameObject()->position().y;
    // No frame runs between these deaths; the order of the loop alone makes the first corpses the
    // oldest.
    for (Zombie* z : zombies) {
        GameObject* o = z->gameObject();
        z->EnableRagdoll(false);
        o->GetComponent<RagdollLauncher>()->Launch();
    }
    s->RunSeconds(0.1);
    std::vector<Ref<Skeleton>> figures;
    figures.reserve(zombies.size());
    for (Zombie* z : zombies)
        figures.emplace_back(z->gameObject()->GetComponent<Skeleton>());
    size_t tumbling = 0;
    for (size_t i = 0; i < figures.size(); ++i) {
        // Four over the cap: corpses 0 to 3 have settled after 0.1 s, well before their 0.7 s, and
        // the rest still tumble.
        EXPECT_EQ(figures[i]->ragdollSettled(), i < Extra) << "corpse " << i;
        tumbling += !figures[i]->ragdollSettled();
    }
    EXPECT_EQ(tumbling, Zombie::MaxTumblingCorpses);
    EXPECT_EQ(physics.BodyCount(), before - zombies.size() + 5 * Zombie::MaxTumblingCorpses)
        << "five boxes for each tumbling corpse instead of its own body; none for a settled one";
    EXPECT_EQ(ZombieSpawner::Instance->tumblingCorpses.size(), Zombie::MaxTumblingCorpses);
    const Vec2 thrown = figures.front()->Bone("head")->position();
    // 0.1 + 0.7 s is past the settling of the last corpse but short of the removal at 2 s, so the
    // figures can still be read.
    s->RunSeconds(Zombie::CorpseSettleSeconds);
    EXPECT_NE(figures.front()->Bone("head")->position(), thrown) << "settled early, it flies on";
    for (const Ref<Skeleton>& f : figures) {
        EXPECT_TRUE(f->ragdollSettled());
        for (GameObject* bone : f->bones())
            EXPECT_GT(bone->position().y, street - 0.3f) << bone->name;
    }
    // Corpses that settle on time must leave this list too, or they would go on counting against
    // the cap.
    EXPECT_TRUE(ZombieSpawner::Instance->tumblingCorpses.empty());
    EXPECT_EQ(physics.BodyCount(), before - zombies.size());
}
