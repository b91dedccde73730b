// The whole fight played by a seeded player through the real scene, headless: it buys, merges,
// fills the house and swaps its shooters while the street sends zombies, and every frame the
// board, the house and the street must agree with each other.
#include "board/EarningRate.h"
#include "board/Tile.h"
#include "board/UnitCatalog.h"
#include "board/UnitPlaceholder.h"
#include "defence/House.h"
#include "defence/HouseWindow.h"
#include "defence/ZombieSpawner.h"
#include "platform/core/GameObject.h"
#include "state/Coins.h"
#include "support/FightRules.h"
#include "support/GameFixture.h"
#include "support/ScriptedPlayer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>

using namespace mf;
using nlohmann::json;

namespace {
const Vec2 HousePoint{210, 640};

class FightTest : public test::GameFixture {
  protected:
    // Plays seconds of game time; stops at the first broken rule and says which and when.
    static std::string Play(Session& s, test::ScriptedPlayer& player, double seconds,
                            test::WaveRules* waves = nullptr) {
        const double end = s.runSeconds() + seconds;
        while (s.runSeconds() < end) {
            player.Act(s);
            s.Frame(0.01);
            std::string b = test::BrokenFight(s.scene());
            if (b.empty() && waves) b = waves->Check(s.scene(), s.runSeconds());
            if (!b.empty()) return b + " at " + std::to_string(s.runSeconds()) + " s";
        }
        return {};
    }
};
} // namespace

TEST_F(FightTest, AnHourOfPlayKeepsBoardHouseAndStreetConsistent) {
    auto s = Start([](GameData&) {}, 11); // with the free boxes
    test::ScriptedPlayer player(HousePoint);
    EXPECT_EQ(Play(*s, player, 3600.0), "");
    const json j = s->Snapshot();
    EXPECT_GT(j["stats"]["kills"].get<int>(), 100);
    // Five open tiles and a two-window house take a player to the fifth level in an hour.
    EXPECT_GE(j["reach_level"].get<int>(), 5);
    EXPECT_GT(player.decisions(), 1000);
    EXPECT_EQ(j["stats"]["passes"], 0);
}

TEST_F(FightTest, TwoHoursOfWavesKeepTheFightAndTheWavesInOrder) {
    // The shipped game (free boxes, the spawner, the waves) with zombies of four times their
    // health, so that a player keeping one shooter in the house meets waves it loses and the calls
    // for help (the street holds still under the ad breaks, the shooters lead a walking zombie
    // truly and the helicopter's bombs lose no wave, so only a strong wave gets through).
    auto s = Start(
        [](GameData& d) {
            for (ZombieTemplateData& z : d.zombies.templates)
                z.health *= 4;
        },
        23);
    test::ScriptedPlayer player(HousePoint, true, 1);
    test::WaveRules waves;
    EXPECT_EQ(Play(*s, player, 7200.0, &waves), "");
    const json j = s->Snapshot();
    // A player who merges wins the first waves; the ones built for a house stronger than its one
    // shooter are lost and come back sooner, again and again.
    EXPECT_GE(j["stats"]["waves_won"].get<int>(), 10);
    EXPECT_GE(j["stats"]["waves_lost"].get<int>(), 1);
    EXPECT_EQ(j["stats"]["waves_won"].get<int64_t>() + j["stats"]["waves_lost"].get<int64_t>(),
              waves.started() - (j["wave"]["running"].get<bool>() ? 1 : 0));
    EXPECT_GE(j["stats"]["sos_calls"].get<int>(), 1);
    EXPECT_EQ(j["stats"]["bombings"],
              j["stats"]["sos_calls"].get<int>() - (j["sos"]["active"].get<bool>() ? 1 : 0));
    EXPECT_GT(player.helps(), 0) << "the player called the helicopter with diamonds";
}

TEST_F(FightTest, ANewPlayerWhoFillsTheHouseHoldsTheStreetAndOneWhoDoesNotPays) {
    struct Result {
        int64_t kills, passes;
        double coins, coinsFromKills;
    };
    auto play = [](bool usesHouse) {
        test::TempFolder own;
        auto s = StartIn(
            own, [](GameData&) {}, 5);
        test::ScriptedPlayer player(HousePoint, usesHouse);
        EXPECT_EQ(Play(*s, player, 300.0), "");
        const FightStats& st = ZombieSpawner::Instance->stats;
        return Result{st.kills, st.passes, Coins::Instance->coin, st.coinsFromKills};
    };
    const Result defended = play(true);
    const Result open = play(false);
    // Five minutes in: the street is held, and kills pay for the board.
    EXPECT_GT(defended.kills, 10 * std::max<int64_t>(defended.passes, 1));
    // Without shooters the zombies reach the house and cost two and a half times their price;
    // the helicopters their passing calls kill some, and pay for none.
    EXPECT_EQ(open.coinsFromKills, 0.0);
    EXPECT_GT(open.passes, 10);
    EXPECT_LT(open.coins, defended.coins);
}
