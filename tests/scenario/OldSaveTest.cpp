// A player's save from an earlier build (tests/data/old-save-e6f4b69, written by the game built at
// e6f4b69 from a played game) loads whole in today's game: the wallets, the board and the house's
// windows, the wave, the double speed, the wheel's day and the street come back as they were left,
// and no key of it is read as damaged. A key renamed by accident loses one of them and fails here.
#include "app/CommandLine.h"
#include "app/Session.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/SaveValue.h"
#include "scene/GameSceneBuilder.h"
#include "state/SaveKeys.h"
#include "support/DamagedSave.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
const std::filesystem::path OldSave =
    std::filesystem::path(MF_SOURCE_DIR) / "tests" / "data" / "old-save-e6f4b69" / "save.db";

// The moment the old run quit (its LastTime): no absence to pay, and the wheel's day still runs.
constexpr const char* QuitMoment = "2027-01-02T12:00:36Z";

class OldSaveTest : public ::testing::Test {
  protected:
    test::TempFolder folder;

    std::unique_ptr<Session> StartOverTheOldSave() {
        std::filesystem::copy_file(OldSave, folder.Path() / "save.db");
        Options o;
        o.headless = true;
        o.offline = true;
        o.scene = "game";
        o.saveDir = folder.String();
        o.seed = 7;
        o.now = QuitMoment;
        auto s = std::make_unique<Session>(o, GameSceneBuilder::Make({}));
        EXPECT_TRUE(s->ok()) << s->error();
        s->RunSeconds(0.05);
        return s;
    }
    std::vector<SaveEntry> OldEntries() const {
        // Read from the checked-in file itself, never written: a copy in a folder of its own.
        test::TempFolder copy;
        std::filesystem::copy_file(OldSave, copy.Path() / "save.db");
        auto store = SaveStore::Open(copy.String());
        EXPECT_TRUE(store);
        return store ? store->ListEntries() : std::vector<SaveEntry>{};
    }
};

// The key's name without a trailing index: "UnitSpawnerTileNumber12" gives "UnitSpawnerTileNumber".
std::string Family(const std::string& key) {
    size_t end = key.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(key[end - 1])))
        --end;
    return key.substr(0, end);
}
} // namespace

TEST_F(OldSaveTest, RestoresTheWalletsBoardHouseWaveBoostWheelAndStreet) {
    auto s = StartOverTheOldSave();
    const json j = s->Snapshot();

    EXPECT_NEAR(j["coins"].get<double>(), 59776.43, 0.01);
    EXPECT_EQ(j["diamonds"], 117);
    EXPECT_EQ(j["tiles_open"], 9);

    // Every unit on its tile, and the three of the house in their windows.
    std::map<int, std::pair<std::string, int>> units;
    for (const json& u : j["units"])
        units[u["tile"].get<int>()] = {u["type"].get<std::string>(), u["window"].get<int>()};
    const std::map<int, std::pair<std::string, int>> savedUnits{
        {0, {"Third", 1}},  {1, {"Fourth", 2}}, {2, {"Second", 0}}, {3, {"Fifth", -1}}, {4, {"Sixth", -1}},
        {5, {"First", -1}}, {6, {"First", -1}}, {7, {"First", -1}}, {8, {"First", -1}},
    };
    EXPECT_EQ(units, savedUnits) << j["units"].dump();
    EXPECT_EQ(j["house"]["level"], 2);
    std::map<int, std::string> windows;
    for (const json& w : j["house"]["windows"])
        windows[w["index"].get<int>()] = w["unit"].is_null() ? "" : w["unit"].get<std::string>();
    const std::map<int, std::string> savedWindows{{0, "Second"}, {1, "Third"}, {2, "Fourth"}};
    EXPECT_EQ(windows, savedWindows) << j["house"].dump();

    EXPECT_EQ(j["wave"]["level"], 1);
    EXPECT_NEAR(j["wave"]["seconds_left"].get<double>(), 30, 1) << j["wave"].dump();
    EXPECT_NEAR(j["boost"]["seconds_left"].get<double>(), 120, 1) << j["boost"].dump();
    EXPECT_EQ(j["boost"]["coefficient"], 2.0);
    EXPECT_EQ(j["wheel"]["day_ends"], "2027-01-03T00:00:00Z");
    EXPECT_EQ(j["wheel"]["video_spins_today"], 1);

    // The street's zombies in the order they walk, each with the health it was left with.
    std::vector<std::pair<std::string, double>> street;
    for (const json& z : j["zombies"])
        street.emplace_back(z["kind"].get<std::string>(), z["health"].get<double>());
    const std::vector<std::pair<std::string, double>> savedStreet{
        {"zombie_03", 290.07996}, {"zombie_02", 75}, {"zombie_03", 742},
        {"zombie_03", 742},       {"zombie_02", 75},
    };
    ASSERT_EQ(street.size(), savedStreet.size()) << j["zombies"].dump();
    for (size_t i = 0; i < street.size(); ++i) {
        EXPECT_EQ(street[i].first, savedStreet[i].first) << i;
        EXPECT_NEAR(street[i].second, savedStreet[i].second, 0.01) << i;
    }
}

TEST_F(OldSaveTest, EveryStoredKeyReadsBackWithoutDamage) {
    const std::vector<SaveEntry> old = OldEntries();
    ASSERT_GT(old.size(), 100u);

    // Each key of the old save is one the game names, alone or as a family with an index.
    const std::set<std::string> known{
        SaveKeys::Coin,
        SaveKeys::NumberOfAvailableTiles,
        SaveKeys::LastTime,
        SaveKeys::Diamonds,
        SaveKeys::WheelDayEnd,
        SaveKeys::WheelVideoSpinsToday,
        SaveKeys::UserExperience,
        SaveKeys::LevelOfExperience,
        SaveKeys::HouseNumber,
        SaveKeys::TutorialIsFinished,
        SaveKeys::StartWaveTutorial,
        SaveKeys::EarningBuffer,
        SaveKeys::MembershipEarningFactor,
        SaveKeys::DoubleSpeedSecondsLeft,
        SaveKeys::ReachLevel,
        SaveKeys::UnitDiscountPercent,
        SaveKeys::LootingCoefficientKey,
        SaveKeys::SpawnerCountNumberOfZombies,
        SaveKeys::UnitSpawnerUnitsCount,
        SaveKeys::WaveManagerCurrentLevel,
        SaveKeys::WaveManagerCurrentTime,
        SaveKeys::WaveWasRunning,
        SaveKeys::AdsAreAvailable,
        SaveKeys::AdRemovalExpiry,
        SaveKeys::LastTimeStillRunning,
        SaveKeys::OfflineEarningOffer,
        SaveKeys::StoreGrantedTransactions,
    };
    const std::set<std::string> families{
        SaveKeys::SpawnerZombieName,   SaveKeys::SpawnerZombiePosition,
        SaveKeys::SpawnerZombieHealth, SaveKeys::SpawnerZombieSpeedAnimation,
        SaveKeys::UnitCatalogPrice,    SaveKeys::UnitSpawnerUnitType,
        SaveKeys::UnitTileNumber,      SaveKeys::UnitIsInHouse,
        SaveKeys::UnitWindowIndex,
    };
    for (const SaveEntry& e : old)
        EXPECT_TRUE(known.count(e.key) || (Family(e.key) != e.key && families.count(Family(e.key))))
            << e.key << " is a key no loader reads";

    // Today's game reads them all without a damaged entry, and writes each back with its type
    // when the player leaves: the trip to the background saves the street too.
    auto s = StartOverTheOldSave();
    s->SendToBackground();
    s->Frame();
    s->Quit();
    s.reset();
    const std::string log = test::ReadFile(folder.Path() / "mergefront.log");
    test::ExpectOneDamagedLine(log, nullptr, "the save of e6f4b69");
    EXPECT_EQ(test::CountOf(log, "damaged"), 0) << log;
    auto store = SaveStore::Open(folder.String());
    ASSERT_TRUE(store);
    for (const SaveEntry& e : old) {
        const LoadResult<SaveValue> now = store->Load(e.key);
        ASSERT_TRUE(now) << e.key << " is gone after a start and a quit";
        EXPECT_EQ(TypeOf(*now), TypeOf(e.value)) << e.key;
    }
}
