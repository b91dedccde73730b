// Saved values the game can never have written, read back at start: each is a damaged entry that
// reads as its absent value (or is clamped where the game would have clamped it), is logged once,
// and costs nothing else. Values the game accepts on purpose are neither damaged nor logged.
#include "ads/RewardVideoSystem.h"
#include "app/Script.h"
#include "app/Session.h"
#include "board/ReachedLevel.h"
#include "board/UnitCatalog.h"
#include "board/UnitPrice.h"
#include "economy/DoubleSpeed.h"
#include "economy/Experience.h"
#include "economy/NetworkTime.h"
#include "economy/TimeController.h"
#include "platform/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/GameKernel.h"
#include "state/SaveKeys.h"
#include "support/DamagedSave.h"
#include "support/SavedBoard.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
// An ordered comparison with NaN is false, so a check such as value < 0 lets it through; infinity
// passes value >= 0. That is why both are tried besides plain negative numbers.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// A healthy save that every case starts from; a case then writes its one hostile value over it.
void Healthy(SaveStore& s) {
    // The healthy numbers differ from what a damaged entry reads as (20000 coins, 10 diamonds,
    // reach level 1), so a neighbouring entry lost along with the damaged one shows up as a
    // changed value. They have to stay in step with the defaults in Expected.
    s.SaveFloat(SaveKeys::Coin, 5000.0f);
    s.SaveInt(SaveKeys::Diamonds, 7);
    s.SaveInt(SaveKeys::NumberOfAvailableTiles, 6);
    s.SaveInt(SaveKeys::ReachLevel, 3);
    test::SaveBoard(s, {{"Third", 2}});
}

// What the game must show after loading. The defaults describe the healthy save, and a case edits
// just the fields its damage changes, so the untouched ones prove that nothing else was lost. The
// board maps a tile number to the type of the unit on it.
struct Expected {
    double coins = 5000;
    int diamonds = 7;
    int tilesOpen = 6;
    int reachLevel = 3;
    std::map<int, std::string> board{{2, "Third"}};
    float firstPrice = 1000; // the catalog's
    float discount = 0;
};

// The rows in Cases() fill this by position, so a new field belongs at the end with a default
// value, or the existing rows shift.
struct Case {
    const char* name;
    std::function<void(SaveStore&)> write;
    std::function<void(Expected&)> expect; // what differs from the healthy save
    const char* damaged;                   // the entry the one damaged line names; null: none
    bool buy = false;                      // a purchase then pays the First's 1,000 and raises its price 15 %
    std::function<void(Session&)> more = nullptr; // what else the game must do with it
};

// Two units reported on the same tile would collapse into the later one, because the tile is the
// map's key. The snapshot must hold "units": operator[] on a const json does not tolerate a
// missing key.
std::map<int, std::string> Board(const json& j) {
    std::map<int, std::string> out;
    for (const json& u : j["units"])
        out[u["tile"].get<int>()] = u["type"].get<std::string>();
    return out;
}

// The helpers return closures that capture by value, since their own arguments are gone by the
// time a case runs.
std::vector<Case> Cases() {
    auto coins = [](double c) { return [c](Expected& e) { e.coins = c; }; };
    auto reach = [](int32_t r) { return [r](SaveStore& s) { s.SaveInt(SaveKeys::ReachLevel, r); }; };
    auto reachIsNew = [](Expected& e) { e.reachLevel = 1; };
    // The two ends are treated differently. 14 is cut to 13 and logged as damaged, while 3, 0 and
    // -2 rise to 5 without a log line.
    auto tiles = [](int32_t n) {
        return [n](SaveStore& s) { s.SaveInt(SaveKeys::NumberOfAvailableTiles, n); };
    };
    // Changes the count alone and leaves the unit's own entries in place. 2000000000 still yields
    // the one saved unit, while -3 and 0 both give an empty board; of these three, just 0 goes
    // unlogged.
    auto count = [](int32_t n) {
        return [n](SaveStore& s) { s.SaveInt(SaveKeys::UnitSpawnerUnitsCount, n); };
    };
    // For cases where the shared values stay healthy: either the absent value equals the healthy
    // one, as with a price that falls back to the catalog's 1000, or the effect is checked by the
    // case's own last function.
    auto nothing = [](Expected&) {};
    auto boost = [](int32_t t) {
        return [t](SaveStore& s) { s.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, t); };
    };
    // A range, because the boost may count down while the session runs before the snapshot: a week
    // may have lost up to 2 seconds. For damaged times the range 0 to 0 demands that no boost is
    // left.
    auto boostLeft = [](int32_t low, int32_t high) {
        return [low, high](Session& s) {
            const int left = s.Snapshot()["boost"]["seconds_left"].get<int>();
            EXPECT_GE(left, low);
            EXPECT_LE(left, high);
        };
    };
    // The text is made by NetworkTime::DeviceText, so it is well formed and just its date is
    // implausible. The key is kept as a bare pointer and must outlive the case list.
    auto moment = [](const char* key, DateTime at) {
        return [key, at](SaveStore& s) { s.SaveString(key, NetworkTime::DeviceText(at)); };
    };
    // 8u << 20 is 8388608 characters, eight times the log size the test allows, so quoting the
    // value whole even once fails the case.
    auto huge = [](const char* key) {
        return [key](SaveStore& s) { s.SaveString(key, std::string(8u << 20, '7')); };
    };
    // Passes when no moment is held at all. If there is one, it must be later than 2020, which
    // shows that the damaged moment was not kept.
    auto runningSince2020 = [](Session&) {
        const std::optional<DateTime> at = TimeController::Instance->StillRunning();
        if (at) {
            EXPECT_GT(*at, DateTime::FromCivil(2020, 1, 1));
        }
    };
    // The hostile text is quoted nowhere whole: the log stays small.
    auto shortLog = [](Session&) {};
    auto level = [](int32_t l) {
        return [l](Session& s) { EXPECT_EQ(s.Snapshot()["experience"]["level"], l); };
    };
    return {
        {"coins below 0", [](SaveStore& s) { s.SaveFloat(SaveKeys::Coin, -500); }, coins(20000), "Coin"},
        {"coins not a number", [](SaveStore& s) { s.SaveFloat(SaveKeys::Coin, NaN); }, coins(20000), "Coin",
         true},
        {"coins infinite", [](SaveStore& s) { s.SaveFloat(SaveKeys::Coin, Inf); }, coins(20000), "Coin"},
        {"coins of another type", [](SaveStore& s) { s.SaveString(SaveKeys::Coin, "lots"); }, coins(20000),
         "Coin"},
        {"a price not a number",
         [](SaveStore& s) { s.SaveFloat(SaveKeys::IndexedKey(SaveKeys::UnitCatalogPrice, 0), NaN); }, nothing,
         "UnitPrice0", true},
        {"a price below 0",
         [](SaveStore& s) { s.SaveFloat(SaveKeys::IndexedKey(SaveKeys::UnitCatalogPrice, 0), -100); },
         nothing, "UnitPrice0", true},
        {"a discount above 100 %", [](SaveStore& s) { s.SaveFloat(SaveKeys::UnitDiscountPercent, 150); },
         nothing, SaveKeys::UnitDiscountPercent, true},
        {"a discount not a number", [](SaveStore& s) { s.SaveFloat(SaveKeys::UnitDiscountPercent, NaN); },
         nothing, SaveKeys::UnitDiscountPercent},
        {"reach level 0", reach(0), reachIsNew, "UnitControllerReachLevel"},
        {"reach level minus 3", reach(-3), reachIsNew, "UnitControllerReachLevel"},
        {"reach level 36", reach(36), reachIsNew, "UnitControllerReachLevel"},
        {"reach level 99", reach(99), reachIsNew, "UnitControllerReachLevel"},
        {"reach level of the lowest int", reach(std::numeric_limits<int32_t>::min()), reachIsNew,
         "UnitControllerReachLevel"},
        {"diamonds below 0", [](SaveStore& s) { s.SaveInt(SaveKeys::Diamonds, -5); },
         [](Expected& e) { e.diamonds = 10; }, "Diamonds"},
        {"more tiles than the board has", tiles(14), [](Expected& e) { e.tilesOpen = 13; },
         "NumberOfAvailableTiles"},
        {"a board count far above the tiles", count(2000000000), nothing, "UnitSpawnerUnitsCount"},
        {"a board count below 0", count(-3), [](Expected& e) { e.board.clear(); }, "UnitSpawnerUnitsCount"},
        {"a board count of another type",
         [](SaveStore& s) { s.SaveFloat(SaveKeys::UnitSpawnerUnitsCount, 1); },
         [](Expected& e) { e.board.clear(); }, "UnitSpawnerUnitsCount"},
        {"a changed key of one unit",
         [](SaveStore& s) {
             // A second, intact unit on tile 4 shows whether damage to unit 0 spreads to the
             // entries after it.
             test::SaveBoardUnit(s, 1, {"Fifth", 4});
             s.DeleteKey(SaveKeys::IndexedKey(SaveKeys::UnitIsInHouse, 0));
             s.SaveBool("UnitSpawnerIamOnCombatTlie0", false);
             // Two units are saved now, so the count has to cover index 1 as well.
             s.SaveInt(SaveKeys::UnitSpawnerUnitsCount, 2);
         },
         [](Expected& e) {
             // The whole board is replaced: Third on tile 2 is dropped for its one missing entry,
             // and Fifth stays.
             e.board = {{4, "Fifth"}};
         },
         "board unit 0"},
        {"a board tile of another type",
         [](SaveStore& s) { s.SaveString(SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, 0), "2"); },
         [](Expected& e) { e.board.clear(); }, "UnitSpawnerTileNumber0"},
        // Accepted on purpose: not damaged, not logged.
        {"tiles below five", tiles(3), [](Expected& e) { e.tilesOpen = 5; }, nullptr},
        {"no tiles", tiles(0), [](Expected& e) { e.tilesOpen = 5; }, nullptr},
        {"tiles below 0", tiles(-2), [](Expected& e) { e.tilesOpen = 5; }, nullptr},
        {"an empty board", count(0), [](Expected& e) { e.board.clear(); }, nullptr},
        {"a boost time of 0", [](SaveStore& s) { s.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, 0); }, nothing,
         nullptr},
        {"a boost time below 0", [](SaveStore& s) { s.SaveInt(SaveKeys::DoubleSpeedSecondsLeft, -4); },
         nothing, nullptr},
        // The economy's and the shop's keys, each against what the game can write.
        {"a boost of 31 years", boost(1000000000), nothing, SaveKeys::DoubleSpeedSecondsLeft, false,
         boostLeft(0, 0)},
        {"a boost at the int's end", boost(2147483547), nothing, SaveKeys::DoubleSpeedSecondsLeft, false,
         boostLeft(0, 0)},
        {"a boost of a week", boost(DoubleSpeed::Week), nothing, nullptr, false,
         boostLeft(DoubleSpeed::Week - 2, DoubleSpeed::Week)},
        {"an offer of 1e30", [](SaveStore& s) { s.SaveFloat(SaveKeys::OfflineEarningOffer, 1e30f); }, nothing,
         "OfflineEarningOffer", false, [](Session&) { EXPECT_EQ(TimeController::Instance->Offer(), 0.0f); }},
        {"an offer of another type",
         [](SaveStore& s) { s.SaveString(SaveKeys::OfflineEarningOffer, "1e30"); }, nothing,
         "OfflineEarningOffer", false, [](Session&) { EXPECT_EQ(TimeController::Instance->Offer(), 0.0f); }},
        {"an ad removal until the year 9999",
         [](SaveStore& s) {
             s.SaveDateTime(SaveKeys::AdRemovalExpiry, DateTime::FromCivil(9999, 12, 31));
             // This flag is valid by itself, yet the case expects ads to be available again: it
             // must not outlive the damaged expiry it was saved with.
             s.SaveBool(SaveKeys::AdsAreAvailable, false);
         },
         nothing, "ExperiedTimeForADS", false,
         [](Session&) {
             EXPECT_EQ(RewardVideoSystem::Instance->adRemovalExpiry, DateTime::MinValue());
             EXPECT_TRUE(RewardVideoSystem::Instance->adsAreAvailable);
         }},
        {"ads available of another type", [](SaveStore& s) { s.SaveInt(SaveKeys::AdsAreAvailable, 0); },
         nothing, "adsAreAvailable"},
        {"a still-running moment in the year 1",
         moment(SaveKeys::LastTimeStillRunning, DateTime::FromCivil(1, 1, 1)), nothing,
         "LastTimeStillRunning", false, runningSince2020},
        {"a still-running moment of another type",
         [](SaveStore& s) { s.SaveInt(SaveKeys::LastTimeStillRunning, 5); }, nothing, "LastTimeStillRunning",
         false, runningSince2020},
        {"a leaving moment in the year 9999", moment(SaveKeys::LastTime, DateTime::FromCivil(9999, 1, 1)),
         nothing, "LastTime", false,
         [](Session& s) { EXPECT_TRUE(s.Snapshot()["offline"]["last_time"].is_null()); }},
        {"a leaving moment of 8 MiB", huge(SaveKeys::LastTime), nothing, "LastTime", false, shortLog},
        {"a still-running moment of 8 MiB", huge(SaveKeys::LastTimeStillRunning), nothing,
         "LastTimeStillRunning", false, shortLog},
        {"a wheel's day end of 8 MiB", huge(SaveKeys::WheelDayEnd), nothing, "TimeControlerNextDay", false,
         shortLog},
        {"a wheel's day end in the year 9999",
         [](SaveStore& s) {
             s.SaveString(SaveKeys::WheelDayEnd, NetworkTime::DeviceText(DateTime::FromCivil(9999, 1, 1)));
             // Three spins is a plausible count, but the case expects 0, so the count is not
             // carried over when the day's end is unusable.
             s.SaveInt(SaveKeys::WheelVideoSpinsToday, 3);
         },
         nothing, "TimeControlerNextDay", false,
         [](Session& s) { EXPECT_EQ(s.Snapshot()["wheel"]["video_spins_today"], 0); }},
        {"experience above its threshold", [](SaveStore& s) { s.SaveFloat(SaveKeys::UserExperience, 1e9f); },
         nothing, "userExperience", false, level(1)},
        {"the last experience level",
         [](SaveStore& s) {
             s.SaveInt(SaveKeys::LevelOfExperience, INT32_MAX);
             s.SaveFloat(SaveKeys::UserExperience, 0.0f);
         },
         nothing, nullptr, false,
         [](Session& s) {
             // One more level would overflow a signed int, so the level must stay at INT32_MAX
             // however much experience is added.
             Experience::instance->Increase(1000000);
             EXPECT_EQ(s.Snapshot()["experience"]["level"], INT32_MAX);
         }},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SaveDamage : public ::testing::TestWithParam<Case> {};
} // namespace

// Writes the save into a temporary folder, lets a whole headless session load it, then compares
// the snapshot, the live game objects and the log with the case. The shared checks run for each
// case, whichever entry it damages.
TEST_P(SaveDamage, AHostileSavedValueReadsAsAbsentIsLoggedOnceAndCostsNothingElse) {
    const Case& c = GetParam();
    test::TempFolder folder;
    {
        // The inner block ends this store's life before the session opens the same folder.
        auto store = SaveStore::Open(folder.String());
        ASSERT_TRUE(store);
        Healthy(*store);
        // Must follow Healthy, which would otherwise overwrite the hostile value.
        c.write(*store);
    }
    Expected e;
    c.expect(e);
    Options o;
    o.headless = true;
    o.saveDir = folder.String();
    // The session runs for at most about 1.3 seconds, far below these intervals, so no free box
    // can add a unit to the board being compared.
    Session s(o, GameSceneBuilder::Make([](GameData& d) {
                  d.unitSpawner.minimumInterval = 10000; // no free boxes
                  d.unitSpawner.maximumInterval = 10001;
              }));
    ASSERT_TRUE(s.ok()) << s.error();
    s.RunSeconds(0.6);
    // Buying proves that the replacement value works in arithmetic and not just on display: NaN
    // coins read as 20000, and paying 1000 must leave exactly 19000.
    if (c.buy) {
        ScriptLine press;
        press.kind = ScriptLine::Kind::Button;
        press.word = "CreateButton";
        // Slightly ahead of the session's clock, so the press falls inside the run that follows.
        press.at = s.runSeconds() + 0.005;
        s.SetScript({press});
        s.RunSeconds(0.7);
        e.coins -= 1000;
        e.firstPrice = 1150;
    }
    const json j = s.Snapshot();
    std::map<int, std::string> board = Board(j);
    if (c.buy) {
        // The bought unit's tile is not fixed, so exactly one First on a tile outside the expected
        // board is taken out. What remains must equal the saved board.
        const size_t bought = std::erase_if(
            board, [&](const auto& u) { return u.second == "First" && !e.board.count(u.first); });
        EXPECT_EQ(bought, 1u) << c.name;
    }
    // Names the case when the snapshot holds no number; get<double> on the next line would throw
    // for a null.
    EXPECT_TRUE(j["coins"].is_number()) << c.name;
    EXPECT_EQ(j["coins"].get<double>(), e.coins) << c.name;
    EXPECT_EQ(j["diamonds"], e.diamonds) << c.name;
    EXPECT_EQ(j["tiles_open"], e.tilesOpen) << c.name;
    EXPECT_EQ(j["reach_level"], e.reachLevel) << c.name;
    EXPECT_EQ(board, e.board) << c.name;
    // Compared exactly: 1000 without a purchase, 1150 after one.
    EXPECT_EQ(UnitCatalog::Instance->units[0].stats->price, e.firstPrice) << c.name;
    EXPECT_EQ(GameKernel::Instance->session.unitDiscountPercent, e.discount) << c.name;
    EXPECT_EQ(s.scene().Find("PriceLabel")->GetComponent<Text>()->text, e.firstPrice == 1000 ? "1K" : "1.15K")
        << c.name;

    // Runs before the log is read, so a damaged line it causes counts towards the one allowed.
    if (c.more) c.more(s);
    const std::string log = test::ReadFile(folder / "mergefront.log");
    EXPECT_LT(log.size(), 1u << 20) << c.name;
    test::ExpectOneDamagedLine(log, c.damaged, c.name);
}

INSTANTIATE_TEST_SUITE_P(Values, SaveDamage, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names and needs them unique, while the case names hold spaces and
                             // signs such as %. Two rows must not turn into the same name.
                             return test::CaseName(info.param.name);
                         });
