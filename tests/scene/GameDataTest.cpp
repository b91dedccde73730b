#include "scene/GameData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// A private copy of the real data folder that a test may break.
class DataFolder {
  public:
    DataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("mf_gamedata_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        units_ = ReadJson(fs::path(MF_DATA_DIR) / "units.json");
        game_ = ReadJson(fs::path(MF_DATA_DIR) / "game.json");
        services_ = ReadJson(fs::path(MF_DATA_DIR) / "services.json");
    }
    ~DataFolder() { fs::remove_all(dir_); }

    json& units() { return units_; }
    json& game() { return game_; }
    json& services() { return services_; }
    std::string dir() const { return dir_.string(); }
    std::string file(const char* name) const { return (dir_ / name).string(); }

    void Write() const {
        std::ofstream(dir_ / "units.json") << units_.dump(2);
        std::ofstream(dir_ / "game.json") << game_.dump(2);
        std::ofstream(dir_ / "services.json") << services_.dump(2);
        // Read between the two: the house and the shooters, as shipped.
        fs::create_directories(dir_ / "art");
        fs::copy_file(fs::path(MF_DATA_DIR) / "combat.json", dir_ / "combat.json",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(MF_DATA_DIR) / "art" / "houses.json", dir_ / "art" / "houses.json",
                      fs::copy_options::overwrite_existing);
    }
    void WriteRaw(const char* name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

  private:
    fs::path dir_;
    json units_;
    json game_;
    json services_;
};
} // namespace

TEST(GameData, TheShippedDataLoads) {
    const mf::GameDataResult result = mf::LoadGameData(MF_DATA_DIR);
    ASSERT_TRUE(result) << result.error;
    const mf::GameData& data = *result.data;

    ASSERT_EQ(data.units.size(), 35u);
    EXPECT_EQ(data.units.front().type, mf::UnitType::First);
    EXPECT_EQ(data.units.back().type, mf::UnitType::thirtyFifth);
    for (size_t i = 1; i < data.units.size(); ++i) {
        const mf::UnitData& lower = data.units[i - 1];
        const mf::UnitData& higher = data.units[i];
        EXPECT_GT(higher.price, lower.price) << "level " << i + 1;
        // A merge must pay: the result earns and shoots more than the two units it replaces...
        EXPECT_GT(higher.earningPerSecond, 2 * lower.earningPerSecond) << "level " << i + 1;
        EXPECT_GT(higher.damage * higher.rateOfFire, 2 * lower.damage * lower.rateOfFire)
            << "level " << i + 1;
        // ...while buying it outright grows dearer faster than it earns.
        EXPECT_GT(higher.price / float(higher.earningPerSecond), lower.price / float(lower.earningPerSecond))
            << "level " << i + 1;
    }

    EXPECT_TRUE(data.sceneController.SavingEnabled);
    EXPECT_TRUE(data.sceneController.ShowUnlockedItem);
    EXPECT_TRUE(data.sceneController.ShowLevelUpPanel);
    EXPECT_TRUE(data.sceneController.ShowOfflineEarning);
    EXPECT_EQ(data.start.Diamond, 10);
    EXPECT_EQ(data.start.bufferMoney, 100u);
    EXPECT_TRUE(data.start.TutorialSistemIsFinished);
    EXPECT_FALSE(data.sceneController.OfflineEarningsTripleButton);
    EXPECT_EQ(data.economy.timeController.MaxOfflineEarningPerSecond, 7200u);
    EXPECT_EQ(data.economy.timeController.WaitSecondsToUnlockVideo, 10);
    EXPECT_EQ(data.shop.WaitTime, 250);
    // Certificates are checked on https://, so the shipped clock is one.
    EXPECT_EQ(data.economy.network.timeServer.rfind("https://", 0), 0u);
    EXPECT_EQ(data.economy.network.probePage.rfind("https://", 0), 0u);
    EXPECT_FALSE(data.economy.network.probeMarker.empty());
    EXPECT_EQ(data.shop.appKey_Android.size(), 8u);
    ASSERT_EQ(data.board.tiles.size(), 13u);
    for (const mf::ScreenPoint& t : data.board.tiles) {
        EXPECT_GT(t.y - data.board.tileSize / 2, 960.0f) << "tiles stay in the lower half";
        EXPECT_LT(t.y + data.board.tileSize / 2, data.board.createButton.y - 100.0f)
            << "room for the buy button";
        EXPECT_GE(t.x - data.board.tileSize / 2, 0.0f);
        EXPECT_LE(t.x + data.board.tileSize / 2, 1080.0f);
    }
}

TEST(GameData, BrokenFilesNameTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(json& units, json& game)> breakIt;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"price as text", [](json& u, json&) { u["units"][12]["price"] = "cheap"; }, "units.json",
         "units[12].price: expected a number"},
        {"missing earning", [](json& u, json&) { u["units"][3].erase("earningPerSecond"); }, "units.json",
         "units[3].earningPerSecond: missing"},
        {"fractional earning", [](json& u, json&) { u["units"][0]["earningPerSecond"] = 2.5; }, "units.json",
         "units[0].earningPerSecond: expected a whole number"},
        {"negative earning", [](json& u, json&) { u["units"][0]["earningPerSecond"] = -3; }, "units.json",
         "units[0].earningPerSecond: expected a whole number of 0 or more"},
        {"zero rate of fire", [](json& u, json&) { u["units"][7]["rateOfFire"] = 0; }, "units.json",
         "units[7].rateOfFire: expected a number above 0"},
        {"price beyond float", [](json& u, json&) { u["units"][34]["price"] = 1e300; }, "units.json",
         "units[34].price: number out of range"},
        {"levels out of order", [](json& u, json&) { std::swap(u["units"][4], u["units"][5]); }, "units.json",
         "units[4].type: expected \"Fifth\""},
        {"misspelt key", [](json& u, json&) { u["units"][2]["prise"] = 5; }, "units.json",
         "units[2].prise: unknown field"},
        {"short catalog", [](json& u, json&) { u["units"].erase(34); }, "units.json",
         "units: expected 35 entries, one per level, found 34"},
        {"bad position",
         [](json& u, json&) {
             u["units"][1]["positionOnTile"] = json::array({0, 1});
         },
         "units.json", "units[1].positionOnTile: expected three numbers"},
        {"switch as number", [](json&, json& g) { g["SceneController"]["SavingEnabled"] = 1; }, "game.json",
         "SceneController.SavingEnabled: expected true or false"},
        {"missing section", [](json&, json& g) { g.erase("BufferPrice"); }, "game.json",
         "BufferPrice: missing"},
        {"fifth house", [](json&, json& g) { g["UnitsFieldCombat"]["houseNumber"] = 5; }, "game.json",
         "UnitsFieldCombat.houseNumber: expected a whole number from 1 to 4"},
        {"house zero", [](json&, json& g) { g["UnitsFieldCombat"]["houseNumber"] = 0; }, "game.json",
         "UnitsFieldCombat.houseNumber: expected a whole number from 1 to 4"},
        {"intervals crossed", [](json&, json& g) { g["UnitSpawner"]["MaximumInterval"] = 1; }, "game.json",
         "UnitSpawner.MaximumInterval: expected a number of at least 10"},
        {"too few tiles", [](json&, json& g) { g["Board"]["tiles"].erase(12); }, "game.json",
         "Board.tiles: expected at least 13 tiles, found 12"},
        {"tile off screen", [](json&, json& g) { g["Board"]["tiles"][6]["x"] = 2000; }, "game.json",
         "Board.tiles[6].x: off the 1080 px wide screen"},
        {"tiles overlap", [](json&, json& g) { g["Board"]["tiles"][9] = g["Board"]["tiles"][2]; },
         "game.json", "Board.tiles[9]: overlaps tiles[2]"},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        c.breakIt(folder.units(), folder.game());
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.rfind(folder.file(c.file) + ": ", 0), 0u) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(GameData, TheNetworkClockAndTheAdsSettingsAreCheckedToo) {
    struct Case {
        const char* what;
        std::function<void(json& game, json& services)> breakIt;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"a time server that is not a web address",
         [](json&, json& s) { s["CheckInternetConnection"]["timeServer"] = "ftp://time.example"; },
         "services.json", "CheckInternetConnection.timeServer: expected an http:// or https:// address"},
        {"a probe page without a host",
         [](json&, json& s) { s["CheckInternetConnection"]["probePage"] = "https:///x"; }, "services.json",
         "CheckInternetConnection.probePage: expected an http:// or https:// address"},
        {"no marker", [](json&, json& s) { s["CheckInternetConnection"]["probeMarker"] = ""; },
         "services.json", "CheckInternetConnection.probeMarker: expected a non-empty text"},
        {"a marker longer than the probe",
         [](json&, json& s) { s["CheckInternetConnection"]["probeMarker"] = std::string(81, 'm'); },
         "services.json", "CheckInternetConnection.probeMarker: longer than the 80 characters probed"},
        {"no time-out", [](json&, json& s) { s["CheckInternetConnection"]["timeoutSeconds"] = 0; },
         "services.json", "CheckInternetConnection.timeoutSeconds: expected a number above 0"},
        {"a time-out of an hour",
         [](json&, json& s) { s["CheckInternetConnection"]["timeoutSeconds"] = 3600; }, "services.json",
         "CheckInternetConnection.timeoutSeconds: expected at most 60 seconds"},
        {"connecting longer than the request",
         [](json&, json& s) { s["CheckInternetConnection"]["connectTimeoutSeconds"] = 10; }, "services.json",
         "CheckInternetConnection.connectTimeoutSeconds: longer than the whole request"},
        {"an ad key that is not hexadecimal",
         [](json&, json& s) { s["AdMediationScript"]["appKey_Android"] = "notakey!"; }, "services.json",
         "AdMediationScript.appKey_Android: expected 8 hexadecimal characters"},
        {"a misspelt setting",
         [](json&, json& s) { s["CheckInternetConnection"]["timeServr"] = "https://x"; }, "services.json",
         "CheckInternetConnection.timeServr: unknown field"},
        {"no cap", [](json& g, json&) { g["TimeController"]["MaxOfflineEarningPerSecond"] = 0; }, "game.json",
         "TimeController.MaxOfflineEarningPerSecond: expected a whole number from 1 to 86400"},
        {"a beat of an hour", [](json& g, json&) { g["TimeController"]["StillRunningBeatSeconds"] = 3600; },
         "game.json", "TimeController.StillRunningBeatSeconds: expected at most 60 seconds"},
        {"ad breaks without a pause", [](json& g, json&) { g["RewardVideoSystem"]["WaitTime"] = 0; },
         "game.json", "RewardVideoSystem.WaitTime: expected a whole number from 1 to 86400"},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        c.breakIt(folder.game(), folder.services());
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.rfind(folder.file(c.file) + ": ", 0), 0u) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(GameData, UnreadableFilesAreReportedNotThrown) {
    DataFolder folder;
    folder.Write();
    folder.WriteRaw("units.json", "{ \"units\": [ { \"type\": \"First\", ");
    mf::GameDataResult result = mf::LoadGameData(folder.dir());
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(folder.file("units.json") + ": not valid JSON"), std::string::npos)
        << result.error;

    folder.Write();
    folder.WriteRaw("game.json", "[1, 2, 3]");
    result = mf::LoadGameData(folder.dir());
    EXPECT_NE(result.error.find(folder.file("game.json") + ": expected an object"), std::string::npos)
        << result.error;

    fs::remove(folder.file("game.json"));
    result = mf::LoadGameData(folder.dir());
    EXPECT_NE(result.error.find(folder.file("game.json") + ": cannot open the file"), std::string::npos)
        << result.error;
}
