// Ten game hours of a greedy player on the shipped game, seeded. Nothing here asserts a balance
// (mergefront_balance writes the economy's table, hour by hour: `make balance`); the run has to
// keep every rule of the fight and the waves on every frame, and the player has to be able to go on.
#include "support/FightRules.h"
#include "support/GameFixture.h"
#include "support/ScriptedPlayer.h"

using namespace mf;

namespace {
#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers a frame costs some twenty times more: two hours keep the same rules.
constexpr int Hours = 2;
#else
constexpr int Hours = 10;
#endif
const Vec2 HousePoint{210, 640};

class BalanceTest : public test::GameFixture {};
} // namespace

TEST_F(BalanceTest, TenGameHoursOfAGreedyPlayerKeepEveryRule) {
    auto s = Start([](GameData&) {}, 1); // the shipped game: free boxes, the spawner, the waves
    test::ScriptedPlayer player(HousePoint);
    player.Spender();
    test::WaveRules waves;
    while (s->runSeconds() < Hours * 3600.0) {
        player.Act(*s);
        s->Frame(0.01);
        std::string broken = test::BrokenFight(s->scene());
        if (broken.empty()) broken = waves.Check(s->scene(), s->runSeconds());
        ASSERT_EQ(broken, "") << "at " << s->runSeconds() << " s";
    }
    EXPECT_GT(player.decisions(), 1000);
}
