// A returning player's bought upgrades read back against a retuned ladder: the save keeps only
// the effect in force (the discount, the looting coefficient), and one that is no step of today's
// ladder reads as the step below it. The effect, the level bought and the shop's next row for sale
// must then agree, so the player neither loses what was paid for nor is sold a worse level.
#include "defence/ZombieSpawner.h"
#include "economy/Upgrades.h"
#include "state/GameKernel.h"
#include "support/DamagedSave.h"
#include "support/GameFixture.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

using namespace mf;
using nlohmann::json;

namespace {
enum class Ladder { Discount, Looting };

struct Case {
    const char* name;
    Ladder ladder;
    double stored;  // what the save holds
    int32_t effect; // what the game reads it as
    int32_t level;  // the level bought (0: none)
    bool damaged;   // one damaged entry logged
    bool mapped;    // the stored value is no step: the one line saying which step it reads as
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class UpgradeStepsTest : public test::GameFixture, public ::testing::WithParamInterface<Case> {
  protected:
    // Retuned ladders, with steps the shipped ones lack and ones they have: discount 8, 12, 20 %;
    // looting x2, x4, x5.
    static void RetunedLadders(GameData& d) {
        Quiet(d);
        d.economy.upgrades.discount = {{100, 8}, {200, 12}, {300, 20}};
        d.economy.upgrades.looting = {{1000, 2}, {2000, 4}, {3000, 5}};
    }
    // The level of that ladder the upgrade tab sells now (0: none of it is for sale).
    static int32_t LevelForSale(Session& s, Ladder ladder) {
        GameKernel::Instance->session.reachLevel = 1;
        Press(s, "ShopButton");
        Press(s, "ShopUpgradeTab");
        const json shop = s.Snapshot()["shop"];
        EXPECT_EQ(shop["tab"], "upgrades");
        const char* kind = ladder == Ladder::Discount ? "discount" : "looting";
        int32_t level = 0;
        for (const json& r : shop["rows"])
            if (r["kind"] == kind && r["state"] == "for_sale") {
                EXPECT_EQ(level, 0) << "one level of a ladder for sale at a time";
                level = r["level"].get<int32_t>();
            }
        Press(s, "ShopCloseButton");
        return level;
    }
};
} // namespace

TEST_P(UpgradeStepsTest, AStoredEffectReadsAsTheStepAtOrBelowItAndTheShopSellsTheStepAfter) {
    const Case& c = GetParam();
    const bool discount = c.ladder == Ladder::Discount;
    const char* key = discount ? SaveKeys::UnitDiscountPercent : SaveKeys::LootingCoefficientKey;
    const char* what = discount ? "the unit discount" : "the looting upgrade";
    StoreBefore([&](SaveStore& store) {
        if (discount)
            store.SaveFloat(key, float(c.stored));
        else
            store.SaveInt(key, int32_t(c.stored));
    });
    auto s = Start(RetunedLadders);
    ASSERT_TRUE(Upgrades::Instance);
    ASSERT_EQ(Upgrades::Instance->discounts.size(), 3u);
    ASSERT_EQ(Upgrades::Instance->lootings.size(), 3u);

    if (discount) {
        EXPECT_EQ(GameKernel::Instance->session.unitDiscountPercent, float(c.effect));
        EXPECT_EQ(Upgrades::Instance->DiscountLevel(), c.level);
        EXPECT_EQ(s->Snapshot()["upgrades"]["discount"], c.level);
    } else {
        EXPECT_EQ(ZombieSpawner::Instance->lootingCoefficient, c.effect);
        EXPECT_EQ(Upgrades::Instance->LootingLevel(), c.level);
        EXPECT_EQ(s->Snapshot()["upgrades"]["looting"], c.level);
    }
    // The step after the one in force, none past the top.
    EXPECT_EQ(LevelForSale(*s, c.ladder), c.level < 3 ? c.level + 1 : 0);

    const std::string log = test::ReadFile(folder / "mergefront.log");
    test::ExpectOneDamagedLine(log, c.damaged ? key : nullptr, c.name);
    const std::string mapped = fmt::format("{}: {} {} is not a step of today's ladder: read as step {} ({})",
                                           what, key, c.stored, c.level, c.effect);
    EXPECT_EQ(test::CountOf(log, mapped), c.mapped ? 1 : 0) << log;
    EXPECT_EQ(test::CountOf(log, "is not a step of today's ladder"), c.mapped ? 1 : 0) << log;
}

INSTANTIATE_TEST_SUITE_P(
    RetunedLadders, UpgradeStepsTest,
    ::testing::Values(
        // name, ladder, stored, effect, level, damaged, mapped
        Case{"discount at a step", Ladder::Discount, 12, 12, 2, false, false},
        Case{"discount between two steps", Ladder::Discount, 15, 12, 2, false, true},
        Case{"discount a fraction above a step", Ladder::Discount, 12.5, 12, 2, false, true},
        Case{"discount above the top", Ladder::Discount, 30, 20, 3, false, true},
        Case{"discount below the first", Ladder::Discount, 5, 0, 0, true, false},
        Case{"discount none bought", Ladder::Discount, 0, 0, 0, false, false},
        Case{"looting at a step", Ladder::Looting, 4, 4, 2, false, false},
        Case{"looting between two steps", Ladder::Looting, 3, 2, 1, false, true},
        Case{"looting above the top", Ladder::Looting, 6, 5, 3, false, true},
        Case{"looting below the first", Ladder::Looting, 1, 0, 0, true, false},
        Case{"looting none bought", Ladder::Looting, 0, 0, 0, false, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return test::CaseName(info.param.name); });
