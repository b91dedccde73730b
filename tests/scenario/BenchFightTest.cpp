// The fights the benchmarks play (bench/FullFight.h) are the fights their names say: a returning
// player's street with no tutorial over it, a wave that walks in when the bench sends one, and a
// realistic hour that goes on playing past the ad break's video.
#include "../../bench/FullFight.h"
#include "defence/FightStats.h"
#include "state/GamePause.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace mf;
using nlohmann::json;

TEST(BenchFightTest, IsAReturningPlayersStreetWithNoTutorialOverIt) {
    bench::Fight f;
    f.TopUp();
    const json state = f.session->Snapshot();
    EXPECT_TRUE(state["tutorial"]["finished"].get<bool>());
    EXPECT_FALSE(state["tutorial"]["active"].get<bool>());
    EXPECT_GE(ZombieSpawner::Instance->CountLiveZombies(), 40);
    EXPECT_GT(ZombieSpawner::Instance->stats.shots, 0) << "the house fires";
}

TEST(BenchFightTest, AWaveSentWalksInOnTopOfTheStreet) {
    bench::Fight f;
    ASSERT_TRUE(f.BringWave(3)) << "the wave timer never ran out";
    EXPECT_TRUE(WaveManager::Instance->WaveIsRunning());
    EXPECT_GE(ZombieSpawner::Instance->CountLiveZombies(), 43) << "forty of the street and the wave's";
}

// Waves 1 to 3 take about five minutes; then the ad break's video holds the game until it is
// closed, and the realistic hour must go on past it.
TEST(BenchFightTest, TheRealisticFightGoesOnPastTheAdBreak) {
    bench::RealisticGame g(true);
    g.Play(330);
    const FightStats& s = ZombieSpawner::Instance->stats;
    EXPECT_GE(g.videosClosed, 1);
    EXPECT_FALSE(GamePause::Instance->pause);
    EXPECT_GE(s.wavesWon, 3);
    EXPECT_EQ(s.wavesLost, 0) << "six strong units hold the house";
    const int64_t kills = s.kills;
    g.Play(30);
    EXPECT_GT(s.kills, kills) << "the spawner's zombies keep coming";
}

TEST(BenchFightTest, TheQuietGameHasNothingComing) {
    bench::RealisticGame g(false);
    g.Play(600);
    EXPECT_EQ(ZombieSpawner::Instance->CountLiveZombies(), 0);
    EXPECT_EQ(ZombieSpawner::Instance->stats.kills, 0);
    EXPECT_FALSE(WaveManager::Instance->WaveIsRunning());
    EXPECT_EQ(g.session->Snapshot()["house"]["windows"].size(), 6u);
}
