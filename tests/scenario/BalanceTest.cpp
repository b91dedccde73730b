// Ten game hours of a greedy player on the shipped game, seeded: the economy's table, hour by hour,
// printed for data/README.md. Nothing here asserts a balance; the run has to keep every rule of
// the fight and the waves on every frame, and the player has to be able to go on.
#include "support/FightRules.h"
#include "support/GameFixture.h"
#include "support/ScriptedPlayer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>

using namespace mf;
using nlohmann::json;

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

TEST_F(BalanceTest, TenGameHoursOfAGreedyPlayerKeepEveryRuleAndPrintTheEconomy) {
    auto s = Start([](GameData&) {}, 1); // the shipped game: free boxes, the spawner, the waves
    test::ScriptedPlayer player(HousePoint);
    player.Spender();
    test::WaveRules waves;
    std::string table = "hour  reach  xp  coins       diamonds  wave  earning/s  kills   won  lost  boost  "
                        "from kills  discount  looting\n";
    for (int hour = 1; hour <= Hours; ++hour) {
        while (s->runSeconds() < hour * 3600.0) {
            player.Act(*s);
            s->Frame(0.01);
            std::string broken = test::BrokenFight(s->scene());
            if (broken.empty()) broken = waves.Check(s->scene(), s->runSeconds());
            ASSERT_EQ(broken, "") << "at " << s->runSeconds() << " s";
        }
        const json j = s->Snapshot();
        table +=
            fmt::format("{:>4}  {:>5}  {:>2}  {:<10.3g}  {:>8}  {:>4}  {:>9}  {:>6}  {:>3}  {:>4}  {:>5}  "
                        "{:<10.3g}  {:>8}  {:>7}\n",
                        hour, j["reach_level"].get<int>(), j["experience"]["level"].get<int>(),
                        j["coins"].get<double>(), j["diamonds"].get<int>(), j["wave"]["level"].get<int>(),
                        j["earning_per_second"].get<uint64_t>(), j["stats"]["kills"].get<int64_t>(),
                        j["stats"]["waves_won"].get<int64_t>(), j["stats"]["waves_lost"].get<int64_t>(),
                        j["boost"]["seconds_left"].get<int>(), j["stats"]["coins_from_kills"].get<double>(),
                        j["upgrades"]["discount"].get<int>(), j["upgrades"]["looting"].get<int>());
    }
    std::fputs(table.c_str(), stdout);
    EXPECT_GT(player.decisions(), 1000);
}
