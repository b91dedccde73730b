// Hostile saved values of the board's and the street's keys, written straight into the store and
// read back at start: each must read as the game would have written it or as absent, be logged
// in one line, and pay nothing the game never sold.
#include "app/Session.h"
#include "board/UnitPrice.h"
#include "defence/WaveManager.h"
#include "defence/ZombieSpawner.h"
#include "platform/storage/SaveStore.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/GameKernel.h"
#include "state/SaveKeys.h"
#include "support/DamagedSave.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
// What the started game holds: a healthy save's values unless the case says otherwise.
struct Expected {
    int32_t looting = 4;
    float discount = 10;
    int32_t house = 2;
    int32_t waveLevel = 3;
    int32_t waveTimeLeft = 45;
    bool waveWasActive = false;
};

void Healthy(SaveStore& s) {
    s.SaveInt(SaveKeys::LootingCoefficientKey, 4);
    s.SaveFloat(SaveKeys::UnitDiscountPercent, 10);
    s.SaveInt(SaveKeys::HouseNumber, 2);
    s.SaveInt(SaveKeys::WaveManagerCurrentLevel, 3);
    s.SaveString(SaveKeys::WaveManagerCurrentTime, "45");
    s.SaveBool(SaveKeys::WaveWasRunning, false);
}

struct Case {
    const char* name;
    std::function<void(SaveStore&)> write;
    std::function<void(Expected&)> expect;
    const char* damaged; // the key the one damaged line names; null: none
};

std::vector<Case> Cases() {
    auto looting = [](int32_t v) {
        return [v](SaveStore& s) { s.SaveInt(SaveKeys::LootingCoefficientKey, v); };
    };
    auto discount = [](float v) {
        return [v](SaveStore& s) { s.SaveFloat(SaveKeys::UnitDiscountPercent, v); };
    };
    auto house = [](int32_t v) { return [v](SaveStore& s) { s.SaveInt(SaveKeys::HouseNumber, v); }; };
    auto level = [](int32_t v) {
        return [v](SaveStore& s) { s.SaveInt(SaveKeys::WaveManagerCurrentLevel, v); };
    };
    auto timer = [](const char* v) {
        return [v](SaveStore& s) { s.SaveString(SaveKeys::WaveManagerCurrentTime, v); };
    };
    auto noLooting = [](Expected& e) { e.looting = 0; };
    auto noDiscount = [](Expected& e) { e.discount = 0; };
    auto firstHouse = [](Expected& e) { e.house = 1; };
    auto firstWave = [](Expected& e) { e.waveLevel = 1; };
    auto noTimer = [](Expected& e) { e.waveTimeLeft = 0; };
    auto nothing = [](Expected&) {};
    const char* l = SaveKeys::LootingCoefficientKey;
    const char* d = SaveKeys::UnitDiscountPercent;
    const char* h = SaveKeys::HouseNumber;
    const char* w = SaveKeys::WaveManagerCurrentLevel;
    const char* t = SaveKeys::WaveManagerCurrentTime;
    return {
        // The looting ladder runs x2 to x4 (an earlier one to x6), and no ladder above x1000:
        // nothing else but 0 (none bought) was ever written.
        {"looting a million", looting(1000000), noLooting, l},
        // A step an earlier ladder had reads as today's step below it (UpgradeStepsTest).
        {"looting one above the ladder", looting(5), [](Expected& e) { e.looting = 4; }, nullptr},
        {"looting the old ladder's top", looting(6), [](Expected& e) { e.looting = 4; }, nullptr},
        {"looting above any ladder", looting(1001), noLooting, l},
        {"looting below the ladder", looting(1), noLooting, l},
        {"looting below 0", looting(-3), noLooting, l},
        {"looting of another type", [l](SaveStore& s) { s.SaveString(l, "6"); }, noLooting, l},
        {"looting as a float", [l](SaveStore& s) { s.SaveFloat(l, 6); }, noLooting, l},
        {"looting the ladder's top", looting(4), [](Expected& e) { e.looting = 4; }, nullptr},
        {"looting none bought", looting(0), noLooting, nullptr},
        // The discount ladder runs 5 % to 30 %, and no ladder above 99 %.
        {"discount of every unit", discount(100), noDiscount, d},
        {"discount above the ladder", discount(31), [](Expected& e) { e.discount = 30; }, nullptr},
        {"discount below the ladder", discount(4), noDiscount, d},
        {"discount of another type", [d](SaveStore& s) { s.SaveInt(d, 10); }, noDiscount, d},
        {"discount the ladder's top", discount(30), [](Expected& e) { e.discount = 30; }, nullptr},
        {"discount between two steps", discount(12.5f), [](Expected& e) { e.discount = 10; }, nullptr},
        // Four houses.
        {"house 0", house(0), firstHouse, h},
        {"house 5", house(5), firstHouse, h},
        {"house of another type", [h](SaveStore& s) { s.SaveString(h, "4"); }, firstHouse, h},
        {"house 4", house(4), [](Expected& e) { e.house = 4; }, nullptr},
        // Four hundred timed waves: level 401 is every wave won.
        {"wave level 0", level(0), firstWave, w},
        {"wave level far past the last", level(std::numeric_limits<int32_t>::max()),
         [](Expected& e) { e.waveLevel = 401; }, w},
        {"wave level of another type", [w](SaveStore& s) { s.SaveFloat(w, 3); }, firstWave, w},
        {"wave level every wave won", level(401), [](Expected& e) { e.waveLevel = 401; }, nullptr},
        // Every wave of the fifty the list once held won: the waves after them come.
        {"wave level past the old list", level(51), [](Expected& e) { e.waveLevel = 51; }, nullptr},
        {"wave timer of a year", timer("31536000"), noTimer, t},
        {"wave timer below 0", timer("-5"), noTimer, t},
        {"wave timer not a number", timer("soon"), noTimer, t},
        {"wave timer of another type", [t](SaveStore& s) { s.SaveInt(t, 45); }, noTimer, t},
        {"wave timer the longest countdown", timer("1200"), [](Expected& e) { e.waveTimeLeft = 1200; },
         nullptr},
        {"wave running of another type", [](SaveStore& s) { s.SaveInt(SaveKeys::WaveWasRunning, 1); },
         nothing, SaveKeys::WaveWasRunning},
    };
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HostileSave : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P(HostileSave, AValueTheGameNeverWroteReadsAsAbsentAndIsLoggedOnce) {
    const Case& c = GetParam();
    test::TempFolder folder;
    {
        auto store = SaveStore::Open(folder.String());
        ASSERT_TRUE(store);
        Healthy(*store);
        c.write(*store);
    }
    Expected e;
    c.expect(e);
    Options o;
    o.headless = true;
    o.saveDir = folder.String();
    Session s(o, GameSceneBuilder::Make());
    ASSERT_TRUE(s.ok()) << s.error();
    s.RunSeconds(0.1);
    const json j = s.Snapshot();
    ASSERT_TRUE(ZombieSpawner::Instance);
    ASSERT_TRUE(WaveManager::Instance);
    EXPECT_EQ(ZombieSpawner::Instance->lootingCoefficient, e.looting) << c.name;
    EXPECT_EQ(GameKernel::Instance->session.unitDiscountPercent, e.discount) << c.name;
    EXPECT_EQ(j["house_level"], e.house) << c.name;
    EXPECT_EQ(j["wave"]["level"], e.waveLevel) << c.name;
    EXPECT_EQ(WaveManager::Instance->timeleft, e.waveTimeLeft) << c.name;
    EXPECT_EQ(WaveManager::Instance->waveWasActive, e.waveWasActive) << c.name;

    const std::string log = test::ReadFile(folder / "mergefront.log");
    test::ExpectOneDamagedLine(log, c.damaged, c.name);
}

INSTANTIATE_TEST_SUITE_P(Keys, HostileSave, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return test::CaseName(info.param.name);
                         });
