// The whole fight played by a seeded player through the real scene, headless: it buys, merges,
// fills the house and swaps its shooters while the street sends zombies, and every frame the
// board, the house and the street must agree with each other.
#include "board/Tile.h"
#include "board/UnitCloneScript.h"
#include "board/UnitManager.h"
#include "defence/CombatTile.h"
#include "defence/Spawner.h"
#include "defence/UnitsFieldCombat.h"
#include "economy/BufferPrice.h"
#include "platform/core/GameObject.h"
#include "state/Coins.h"
#include "support/GameFixture.h"
#include "support/ScriptedPlayer.h"

#include <map>
#include <set>
#include <string>

using namespace mf;
using nlohmann::json;

namespace {
const Vec2 House{210, 640};

class FightTest : public test::GameFixture {
  protected:
    // Every rule that must hold between two frames; the first broken one, named.
    static std::string Broken(Scene& s) {
        if (Spawner::Instance->CountLiveZombies() > 40) return "more than 40 zombies in the street";
        if (Coins::Instance->_coin < 0) return "coins below 0";
        std::map<const Tile*, int> onTile;
        std::map<const GameObject*, int> inWindow;
        uint64_t earning = BufferPrice::BaseEarningPerSecond;
        std::set<const UnitScript*> placeheld;
        for (GameObject* c : s.FindAllWithTag("UnitClone"))
            if (auto* clone = c->GetComponent<UnitCloneScript>(); clone && clone->Parent)
                if (clone->Parent->Tile && c->parent() == clone->Parent->Tile->gameObject())
                    placeheld.insert(clone->Parent.get());
        for (const auto& ref : UnitSpawner::Instance->UnitsExist) {
            const UnitScript* u = ref.get();
            if (!u || u->gameObject()->IsDestroyed()) continue;
            if (u->EarningCounted()) earning += u->UnitStats->EarningPerSecond;
            if (u->Tile && ++onTile[u->Tile.get()] > 1) return "two units on one tile";
            if (GameObject* w = u->IamOnCombatTile.get()) {
                if (++inWindow[w] > 1) return "two units in one window";
                if (w->GetComponent<CombatTile>()->Unit.get() != u->gameObject())
                    return "a window does not know its unit";
                if (!placeheld.count(u)) return "a unit in a window has no placeholder on its tile";
            }
        }
        if (earning != BufferPrice::EarningPerSecond) return "the earning is not 5 + the opened units' rates";
        return {};
    }

    // Plays seconds of game time; stops at the first broken rule and says which and when.
    static std::string Play(Session& s, test::ScriptedPlayer& player, double seconds) {
        const double end = s.runSeconds() + seconds;
        while (s.runSeconds() < end) {
            player.Act(s);
            s.Frame(0.01);
            if (std::string b = Broken(s.scene()); !b.empty())
                return b + " at " + std::to_string(s.runSeconds()) + " s";
        }
        return {};
    }
};
} // namespace

TEST_F(FightTest, AnHourOfPlayKeepsBoardHouseAndStreetConsistent) {
    auto s = Start([](GameData&) {}, 11); // with the free boxes
    test::ScriptedPlayer player(House);
    EXPECT_EQ(Play(*s, player, 3600.0), "");
    const json j = s->Snapshot();
    EXPECT_GT(j["stats"]["kills"].get<int>(), 100);
    // Five open tiles and a two-window house take a player to the fifth level in an hour.
    EXPECT_GE(j["reach_level"].get<int>(), 5);
    EXPECT_GT(player.decisions(), 1000);
    EXPECT_EQ(j["stats"]["passes"], 0);
}

TEST_F(FightTest, ANewPlayerWhoFillsTheHouseHoldsTheStreetAndOneWhoDoesNotPays) {
    struct Result {
        int64_t kills, passes;
        double coins, coins_from_kills;
    };
    auto play = [this](bool usesHouse) {
        test::TempFolder own;
        auto s = StartIn(
            own, [](GameData&) {}, 5);
        test::ScriptedPlayer player(House, usesHouse);
        EXPECT_EQ(Play(*s, player, 300.0), "");
        const FightStats& st = Spawner::Instance->stats;
        return Result{st.kills, st.passes, Coins::Instance->_coin, st.coins_from_kills};
    };
    const Result defended = play(true);
    const Result open = play(false);
    // Five minutes in: the street is held, and kills pay for the board.
    EXPECT_GT(defended.kills, 10 * std::max<int64_t>(defended.passes, 1));
    // Without shooters the zombies reach the house and cost two and a half times their price;
    // the helicopters their passing calls kill some, and pay for none.
    EXPECT_EQ(open.coins_from_kills, 0.0);
    EXPECT_GT(open.passes, 10);
    EXPECT_LT(open.coins, defended.coins);
}
