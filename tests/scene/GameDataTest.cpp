/*
 * Loads the game's JSON files through mf::LoadGameData and checks both outcomes: the shipped
 * folder loads with values that fit together, and a folder spoiled in one place is refused with an
 * error naming file and field. The refusal tests run tables of rows. A row makes a fresh
 * DataFolder, changes a document in memory, calls Write and loads the folder, in that order,
 * because a change made after Write never reaches the loader. The error has to begin with the full
 * path of the spoiled file and contain the row's message.
 */
#include "scene/GameData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// A file that cannot be opened gives an empty stream, and json::parse throws on it. A wrong
// MF_DATA_DIR therefore fails the test at once instead of carrying on with empty documents.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// A private copy of the real data folder that a test may break.
class DataFolder {
  public:
    // Parses the eight documents that have accessors into memory and copies two more files
    // unchanged. The folder is not complete until Write has put the eight on disk.
    DataFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The running test's name and the process id make the path, so tests in parallel processes
        // stay apart. Within one test the path is the same each time: keep one DataFolder alive at
        // a time, or the second wipes the first one's files and the first destructor to run
        // deletes the folder under the other.
        dir_ = fs::temp_directory_path() /
               ("mf_gamedata_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // Clears whatever an aborted run with the same name and process id has left, so no stale
        // file is loaded.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        units_ = ReadJson(fs::path(MF_DATA_DIR) / "units.json");
        game_ = ReadJson(fs::path(MF_DATA_DIR) / "game.json");
        zombies_ = ReadJson(fs::path(MF_DATA_DIR) / "zombies.json");
        waves_ = ReadJson(fs::path(MF_DATA_DIR) / "waves.json");
        helicopter_ = ReadJson(fs::path(MF_DATA_DIR) / "helicopter.json");
        economy_ = ReadJson(fs::path(MF_DATA_DIR) / "economy.json");
        wheel_ = ReadJson(fs::path(MF_DATA_DIR) / "wheel.json");
        // The house's file and the window places of the art it reads, as they are.
        fs::create_directories(dir_ / "art");
        // Copied as bytes and not held in memory, so Write leaves these two alone. A test that
        // wants to spoil one can use WriteRaw.
        fs::copy_file(fs::path(MF_DATA_DIR) / "combat.json", dir_ / "combat.json");
        fs::copy_file(fs::path(MF_DATA_DIR) / "art" / "houses.json", dir_ / "art" / "houses.json");
        services_ = ReadJson(fs::path(MF_DATA_DIR) / "services.json");
    }
    ~DataFolder() { fs::remove_all(dir_); }

    // The accessors hand out the documents in memory by reference, so a row can edit them in
    // place. The disk changes at the next Write.
    json& units() { return units_; }
    json& game() { return game_; }
    json& zombies() { return zombies_; }
    json& waves() { return waves_; }
    json& helicopter() { return helicopter_; }
    json& economy() { return economy_; }
    json& wheel() { return wheel_; }
    json& services() { return services_; }
    std::string dir() const { return dir_.string(); }
    // The full path, in the form the loader puts in front of its errors; the tests build the
    // expected prefix from it.
    std::string file(const char* name) const { return (dir_ / name).string(); }

    // Writes the eight documents over whatever is there, which also repairs a file spoiled by
    // WriteRaw. Each stream is a temporary that closes at the end of its statement, so the text is
    // written out before the load that follows.
    void Write() const {
        std::ofstream(dir_ / "units.json") << units_.dump(2);
        std::ofstream(dir_ / "game.json") << game_.dump(2);
        std::ofstream(dir_ / "zombies.json") << zombies_.dump(2);
        std::ofstream(dir_ / "waves.json") << waves_.dump(2);
        std::ofstream(dir_ / "helicopter.json") << helicopter_.dump(2);
        std::ofstream(dir_ / "economy.json") << economy_.dump(2);
        std::ofstream(dir_ / "wheel.json") << wheel_.dump(2);
        std::ofstream(dir_ / "services.json") << services_.dump(2);
    }
    // For text that a json value cannot express, such as a file that breaks off. Call it after
    // Write, which would otherwise replace the text with the document in memory.
    void WriteRaw(const char* name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

  private:
    fs::path dir_;
    // The documents as the test has changed them so far; they start out equal to the shipped
    // files.
    json units_;
    json game_;
    json zombies_;
    json waves_;
    json helicopter_;
    json economy_;
    json wheel_;
    json services_;
};
} // namespace

TEST(GameData, TheShippedDataLoads) {
    const mf::GameDataResult result = mf::LoadGameData(MF_DATA_DIR);
    // ASSERT, because the data is dereferenced next and a failed load brings an error in its
    // place.
    ASSERT_TRUE(result) << result.error;
    const mf::GameData& data = *result.data;

    // The catalogue has one entry per level, and the checks on its first and last type tie its
    // ends to the enum. The size is asserted first because front and back need a filled list.
    ASSERT_EQ(data.units.size(), 35u);
    EXPECT_EQ(data.units.front().type, mf::UnitType::First);
    EXPECT_EQ(data.units.back().type, mf::UnitType::ThirtyFifth);
    // Starts at 1 so that there is a lower level to compare with; i + 1 in the messages is the
    // level counted from one.
    for (size_t i = 1; i < data.units.size(); ++i) {
        const mf::UnitData& lower = data.units[i - 1];
        const mf::UnitData& higher = data.units[i];
        EXPECT_GT(higher.price, lower.price) << "level " << i + 1;
        // A merge must pay: the result earns and shoots more than the two units it replaces...
        EXPECT_GT(higher.earningPerSecond, 2 * lower.earningPerSecond) << "level " << i + 1;
        // Shooting is compared as damage times rate of fire, so a higher level may fire more
        // slowly if its shots make up for it.
        EXPECT_GT(higher.damage * higher.rateOfFire, 2 * lower.damage * lower.rateOfFire)
            << "level " << i + 1;
        // ...while buying it outright grows dearer faster than it earns.
        EXPECT_GT(higher.price / float(higher.earningPerSecond), lower.price / float(lower.earningPerSecond))
            << "level " << i + 1;
    }

    EXPECT_TRUE(data.sceneController.savingEnabled);
    EXPECT_TRUE(data.sceneController.showUnlockedItem);
    EXPECT_TRUE(data.sceneController.showLevelUpPanel);
    EXPECT_TRUE(data.sceneController.showOfflineEarning);
    EXPECT_EQ(data.start.diamond, 10);
    EXPECT_EQ(data.start.bufferMoney, 100u);
    EXPECT_FALSE(data.start.tutorialIsFinished); // a fresh save begins with the opening tutorial
    // The loader insists on 14 texts as well, and on at least 13 tiles further down. Changing
    // either number in the data means changing the loader's rule too.
    EXPECT_EQ(data.tutorial.messages.size(), 14u);
    // The street test that quits after short runs needs this beat to be longer than those runs.
    EXPECT_EQ(data.saveBeat.interval, 30.0f);
    EXPECT_FALSE(data.sceneController.offlineEarningsTripleButton);
    EXPECT_EQ(data.economy.timeController.maxOfflineEarningPerSecond, 10800u);
    EXPECT_EQ(data.economy.timeController.waitSecondsToUnlockVideo, 3600);
    EXPECT_EQ(data.shop.waitTime, 250);
    // Certificates are checked on https://, so the shipped clock is one.
    EXPECT_EQ(data.economy.network.timeServer.rfind("https://", 0), 0u);
    EXPECT_EQ(data.economy.network.probePage.rfind("https://", 0), 0u);
    EXPECT_FALSE(data.economy.network.probeMarker.empty());
    // The loader asks for 8 hexadecimal characters; the length is what is checked here.
    EXPECT_EQ(data.shop.appKeyAndroid.size(), 8u);
    ASSERT_EQ(data.board.tiles.size(), 13u);
    // x and y are the tile's centre, so half of tileSize leads to its edges, and y grows
    // downwards. The top edge must lie below 960, the bottom edge more than 100 px above the buy
    // button's y, and the sides within 0 to 1080.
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
        // Gets both documents by reference; a row leaves the parameter it does not touch without a
        // name.
        std::function<void(json& units, json& game)> breakIt;
        const char* file;
        const char* message;
    };
    // Indices count from 0, so units[12] is level 13. A price of 1e300 fits the double that JSON
    // numbers are read into but not a float, which ends near 3.4e38. Swapping units 4 and 5 puts
    // two types in the wrong place, and the first of them, units[4], is the one reported. The
    // crossed interval is judged against the minimum in the same section: 1 is below 150.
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
             // Numbers of the right kind but one too few, so it is the length of the list that
             // gets refused.
             u["units"][1]["positionOnTile"] = json::array({0, 1});
         },
         "units.json", "units[1].positionOnTile: expected three numbers"},
        {"switch as number", [](json&, json& g) { g["SceneController"]["SavingEnabled"] = 1; }, "game.json",
         "SceneController.SavingEnabled: expected true or false"},
        {"missing section", [](json&, json& g) { g.erase("EarningRate"); }, "game.json",
         "EarningRate: missing"},
        {"fifth house", [](json&, json& g) { g["House"]["houseNumber"] = 5; }, "game.json",
         "House.houseNumber: expected a whole number from 1 to 4"},
        {"house zero", [](json&, json& g) { g["House"]["houseNumber"] = 0; }, "game.json",
         "House.houseNumber: expected a whole number from 1 to 4"},
        {"intervals crossed", [](json&, json& g) { g["UnitSpawner"]["MaximumInterval"] = 1; }, "game.json",
         "UnitSpawner.MaximumInterval: expected a number of at least 150"},
        {"a save beat under a second", [](json&, json& g) { g["SaveBeat"]["interval"] = 0.25; }, "game.json",
         "SaveBeat.interval: expected a number of at least 1"},
        {"too few tiles", [](json&, json& g) { g["Board"]["tiles"].erase(12); }, "game.json",
         "Board.tiles: expected at least 13 tiles, found 12"},
        {"tile off screen", [](json&, json& g) { g["Board"]["tiles"][6]["x"] = 2000; }, "game.json",
         "Board.tiles[6].x: off the 1080 px wide screen"},
        {"tiles overlap", [](json&, json& g) { g["Board"]["tiles"][9] = g["Board"]["tiles"][2]; },
         "game.json", "Board.tiles[9]: overlaps tiles[2]"},
        {"a narrator text short", [](json&, json& g) { g["Tutorial"]["Messages"].erase(13); }, "game.json",
         "Tutorial.Messages: expected 14 texts"},
        {"an empty narrator text", [](json&, json& g) { g["Tutorial"]["Messages"][4] = ""; }, "game.json",
         "Tutorial.Messages[4]: expected a non-empty text"},
        {"a section under its old name",
         [](json&, json& g) {
             // Copied before it is erased, so the section is complete but sits under its old name.
             // The loader has to report that name with the hint, rather than Tutorial as missing.
             g["TutorialSistem"] = g["Tutorial"];
             g.erase("Tutorial");
         },
         "game.json", "TutorialSistem: unknown field (renamed \"Tutorial\")"},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so one breakage is gone before the next is tried.
        DataFolder folder;
        c.breakIt(folder.units(), folder.game());
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        // EXPECT lets the remaining rows run after one has failed; c.what tells which row it was.
        EXPECT_FALSE(result) << c.what;
        // An error that blames another file fails here, even if the rest of its text fits.
        EXPECT_EQ(result.error.rfind(folder.file(c.file) + ": ", 0), 0u) << c.what << ": " << result.error;
        // Searched for instead of compared whole, so a row may give just the part of the message
        // that matters to it.
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}

// Every field the data files once had under another name: a file edited before the rename is
// refused at the first old name, and the message says what it is called now.
TEST(GameData, AFieldUnderItsOldNameIsRefusedWithItsNewName) {
    struct Case {
        const char* file;
        std::function<json&(DataFolder&)> object; // the object that holds the field
        const char* newName;
        const char* oldName;
        const char* path; // where the message says the old field is
    };
    // The return type is spelled out because a lambda without it would return the json by value,
    // and the rename would not reach the folder's own document.
    const auto game = [](DataFolder& f) -> json& { return f.game(); };
    const auto economy = [](DataFolder& f) -> json& { return f.economy(); };
    // oldName is the bare key and path the way to it from the top of the file. They are equal for
    // a section and differ for a field inside one, as with precentage and
    // Upgrades.Discount[0].precentage.
    const Case cases[] = {
        {"game.json", game, "Tutorial", "TutorialSistem", "TutorialSistem"},
        {"game.json", [](DataFolder& f) -> json& { return f.game()["Tutorial"]; }, "TutorialIsFinished",
         "TutorialSistemIsFinished", "Tutorial.TutorialSistemIsFinished"},
        {"game.json", game, "House", "UnitsFieldCombat", "UnitsFieldCombat"},
        {"game.json", game, "EarningRate", "BufferPrice", "BufferPrice"},
        {"game.json", [](DataFolder& f) -> json& { return f.game()["TimeController"]; },
         "fortuneWheelVideosWatched", "watchedVideoCountSpinSistem",
         "TimeController.watchedVideoCountSpinSistem"},
        {"economy.json", economy, "DoubleSpeed", "BoostSistem", "BoostSistem"},
        {"economy.json", [](DataFolder& f) -> json& { return f.economy()["DoubleSpeed"]; }, "jumpSeconds",
         "dazEruvSeconds", "DoubleSpeed.dazEruvSeconds"},
        {"economy.json", [](DataFolder& f) -> json& { return f.economy()["Upgrades"]["Discount"][0]; },
         "percentage", "precentage", "Upgrades.Discount[0].precentage"},
        {"economy.json", [](DataFolder& f) -> json& { return f.economy()["Upgrades"]["Looting"][2]; },
         "percentage", "precentage", "Upgrades.Looting[2].precentage"},
        {"wheel.json", [](DataFolder& f) -> json& { return f.wheel(); }, "FortuneWheel", "SpinSistem",
         "SpinSistem"},
        {"zombies.json", [](DataFolder& f) -> json& { return f.zombies()["Spawner"]; }, "SpawnInterval",
         "VremeSpawnovanja", "Spawner.VremeSpawnovanja"},
        {"zombies.json", [](DataFolder& f) -> json& { return f.zombies()["Spawner"]; },
         "SpawnIntervalByLiveZombies", "VremeSpawnovanjaBrojZombija", "Spawner.VremeSpawnovanjaBrojZombija"},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        // A reference into the folder's document, so the rename below is part of what Write puts
        // on disk.
        json& holder = c.object(folder);
        // Checked first, because operator[] adds a missing key with a null value. A wrong newName
        // in the table would then pass for a rename of nothing.
        ASSERT_TRUE(holder.contains(c.newName)) << c.file << ": " << c.newName;
        // The value moves over unchanged, so the key's name is the one thing wrong with the file.
        holder[c.oldName] = holder[c.newName];
        holder.erase(c.newName);
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        EXPECT_FALSE(result) << c.oldName;
        // Compared whole, so a second complaint or a different hint fails as well. For
        // dazEruvSeconds the text is the path of economy.json followed by ":
        // DoubleSpeed.dazEruvSeconds: unknown field (renamed "jumpSeconds")".
        EXPECT_EQ(result.error,
                  folder.file(c.file) + ": " + c.path + ": unknown field (renamed \"" + c.newName + "\")")
            << c.oldName;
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
        // The row with a connect time-out of 10 is judged against timeoutSeconds in the same
        // section, not against a fixed number. Raising the shipped time-out to 10 or more would
        // leave that row with nothing to refuse.
        c.breakIt(folder.game(), folder.services());
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.rfind(folder.file(c.file) + ": ", 0), 0u) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}

// json::parse reports malformed text by throwing. The loader has to turn that, a wrong top level
// and a missing file into an error in its result; an exception that got out would fail the test.
TEST(GameData, UnreadableFilesAreReportedNotThrown) {
    DataFolder folder;
    folder.Write();
    // The text breaks off inside the first unit, so the parser meets the end of the file with
    // brackets still open.
    folder.WriteRaw("units.json", "{ \"units\": [ { \"type\": \"First\", ");
    mf::GameDataResult result = mf::LoadGameData(folder.dir());
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(folder.file("units.json") + ": not valid JSON"), std::string::npos)
        << result.error;

    // Puts a good units.json back, so that game.json is the one bad file in the next step.
    folder.Write();
    // Valid JSON with an array at the top: parsing succeeds, and the shape is what must be
    // refused.
    folder.WriteRaw("game.json", "[1, 2, 3]");
    result = mf::LoadGameData(folder.dir());
    EXPECT_NE(result.error.find(folder.file("game.json") + ": expected an object"), std::string::npos)
        << result.error;

    // The other files are still whole from the last Write, so the missing one is what gets
    // reported.
    fs::remove(folder.file("game.json"));
    result = mf::LoadGameData(folder.dir());
    EXPECT_NE(result.error.find(folder.file("game.json") + ": cannot open the file"), std::string::npos)
        << result.error;
}

TEST(GameData, TheZombieFileIsCheckedLikeTheOthers) {
    {
        // The shipped street: one template per rig of the art, dearer and tougher up the ladder.
        const mf::GameDataResult shipped = mf::LoadGameData(MF_DATA_DIR);
        ASSERT_TRUE(shipped) << shipped.error;
        const mf::ZombieData& z = shipped.data->zombies;
        ASSERT_EQ(z.templates.size(), 13u);
        for (size_t i = 1; i < z.templates.size(); ++i) {
            EXPECT_GT(z.templates[i].price, z.templates[i - 1].price) << i;
            EXPECT_GT(z.templates[i].health, z.templates[i - 1].health) << i;
        }
        EXPECT_GT(z.spawnInterval.Evaluate(0), z.spawnInterval.Evaluate(1000))
            << "a full buffer sends sooner";
        // The control for the table below: documents parsed and written again without a change
        // still load, so a refusal there comes from the row's own breakage. The block ends before
        // the loop begins, which matters because both folders have the same path.
        DataFolder untouched;
        untouched.Write();
        EXPECT_TRUE(mf::LoadGameData(untouched.dir())) << "the copy loads as the original";
    }
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // Erasing one of the 13 templates leaves 12, one short. 18000000000000000000 still fits an
    // unsigned 64-bit integer, so the price limit refuses it and not the JSON reader; the row's
    // text stops before the limit's number. Curve keys are [time, value] pairs:
    // SpawnInterval[2][0] is the third key's time and MinOffset[1][1] the second key's value.
    const Case cases[] = {
        {"misspelt key", [](json& z) { z["Zombies"]["templates"][3]["Helth"] = 5; },
         "Zombies.templates[3].Helth: unknown field"},
        {"twelve templates", [](json& z) { z["Zombies"]["templates"].erase(12); },
         "Zombies.templates: expected at least 13 templates, found 12"},
        {"one name twice", [](json& z) { z["Zombies"]["templates"][5]["name"] = "zombie_02"; },
         "Zombies.templates[5].name: \"zombie_02\" is already templates[1]"},
        {"fractional price", [](json& z) { z["Zombies"]["templates"][0]["Price"] = 2.5; },
         "Zombies.templates[0].Price: expected a whole number"},
        {"price past float",
         [](json& z) { z["Zombies"]["templates"][12]["Price"] = 18000000000000000000ull; },
         "Zombies.templates[12].Price: expected at most"},
        {"no health", [](json& z) { z["Zombies"]["templates"][2]["Health"] = 0; },
         "Zombies.templates[2].Health: expected a number above 0"},
        {"missing curve", [](json& z) { z["Spawner"].erase("MinOffset"); }, "Spawner.MinOffset: missing"},
        {"empty curve", [](json& z) { z["Spawner"]["SpawnInterval"] = json::array(); },
         "Spawner.SpawnInterval: expected at least one key"},
        {"times not rising", [](json& z) { z["Spawner"]["SpawnInterval"][2][0] = 1; },
         "Spawner.SpawnInterval[2][0]: expected a time after the previous key's"},
        {"key of three",
         [](json& z) {
             // One number too many for a pair; the key is refused, not cut to its first two.
             z["Spawner"]["MinOffset"][0] = json::array({0, 1, 2});
         },
         "Spawner.MinOffset[0]: expected a key [time, value]"},
        {"negative spread", [](json& z) { z["Spawner"]["MinOffset"][1][1] = -1; },
         "Spawner.MinOffset[1][1]: expected a number of at least 0"},
        {"no tutorial zombie", [](json& z) { z.erase("FirstZombie"); }, "FirstZombie: missing"},
        {"a tutorial zombie of no rig", [](json& z) { z["FirstZombie"]["name"] = "zombie_99"; },
         "FirstZombie.name: \"zombie_99\" is not one of the templates"},
        {"a tutorial zombie that cannot die", [](json& z) { z["FirstZombie"]["Health"] = 0; },
         "FirstZombie.Health: expected a number above 0"},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        // FirstZombie here and the groups in waves.json refer to a template by its name. The rows
        // therefore cover a name used twice, reported at the later entry with the index of the
        // earlier one, and a name that no template has.
        c.breakIt(folder.zombies());
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.rfind(folder.file("zombies.json") + ": ", 0), 0u)
            << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(GameData, TheShippedWavesGoOnLongPastTheLastUnitLevel) {
    const mf::GameDataResult shipped = mf::LoadGameData(MF_DATA_DIR);
    ASSERT_TRUE(shipped) << shipped.error;
    const mf::WaveData& w = shipped.data->waves;
    // The greedy player reaches the last unit level some 40 hours in: the timers keep waves
    // coming for at least as long again.
    double seconds = 0;
    for (const int32_t t : w.timeToNextWave)
        seconds += t;
    // 80 hours are 288000 s of timers added up, twice the 40 hours named above.
    EXPECT_GE(seconds / 3600.0, 80.0);
    // 60 % of 1200 s is 720 s, or twelve minutes.
    for (const int32_t t : w.timeToNextWave)
        EXPECT_LE(t, 1200) << "a lost wave comes back within 60 % of this";
    // Past the player's top the list repeats the strongest wave the zombies can field: a full
    // wave of the toughest template, written out wave by wave.
    const auto& templates = shipped.data->zombies.templates;
    // Found by its health instead of by a fixed name, so the check follows the data when templates
    // are added. max_element returns end() for an empty list, which is why the iterator is
    // asserted before it is used.
    const auto toughest = std::max_element(templates.begin(), templates.end(),
                                           [](const auto& a, const auto& b) { return a.health < b.health; });
    ASSERT_NE(toughest, templates.end());
    // Besides the length itself, this makes back() valid and keeps waves.size() - 50 further down
    // from wrapping round in unsigned arithmetic.
    ASSERT_GE(w.waves.size(), 100u);
    const mf::WaveTemplateData& last = w.waves.back();
    int count = 0;
    for (const mf::WavePartData& p : last.parts)
        for (const mf::WaveGroupData& g : p.groups) {
            EXPECT_EQ(g.zombie, toughest->name);
            count += g.count;
        }
    // Forty is also the most the loader lets a wave hold, so the last wave is a full one.
    EXPECT_EQ(count, 40);
    // The last fifty waves must have the shape of the final one: as many parts, as many groups in
    // each, and the same counts. With 100 waves these would be indices 50 to 99. The sizes are
    // asserted before the inner loops because those index this wave by the final wave's bounds.
    for (size_t i = w.waves.size() - 50; i < w.waves.size(); ++i) {
        ASSERT_EQ(w.waves[i].parts.size(), last.parts.size()) << i;
        for (size_t p = 0; p < last.parts.size(); ++p) {
            ASSERT_EQ(w.waves[i].parts[p].groups.size(), last.parts[p].groups.size()) << i;
            for (size_t g = 0; g < last.parts[p].groups.size(); ++g)
                EXPECT_EQ(w.waves[i].parts[p].groups[g].count, last.parts[p].groups[g].count) << i;
        }
    }
    // One wave a line, and small enough to read at every start.
    const fs::path file = fs::path(MF_DATA_DIR) / "waves.json";
    // The limit is 400 x 1024 = 409600 bytes.
    EXPECT_LT(fs::file_size(file), 400u * 1024u);
    std::ifstream in(file);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    // With one line a wave, fewer than 20 lines are left for the rest of the file. A file indented
    // like the output of DataFolder::Write, which uses dump(2), would spread the waves over many
    // more lines, so do not copy such output over the shipped file.
    EXPECT_LT(lines, w.waves.size() + 20);
}

TEST(GameData, TheWaveAndHelicopterFilesAreCheckedLikeTheOthers) {
    {
        // The shipped waves: a timer and a wave for at least thirty levels, the waves never
        // shrinking and their timers never shortening as the level grows.
        const mf::GameDataResult shipped = mf::LoadGameData(MF_DATA_DIR);
        ASSERT_TRUE(shipped) << shipped.error;
        const mf::WaveData& w = shipped.data->waves;
        ASSERT_GE(w.timeToNextWave.size(), 30u);
        // There may be more waves than timers but not fewer; the loop below uses the timers'
        // indices on waves and relies on it.
        ASSERT_GE(w.waves.size(), w.timeToNextWave.size());
        EXPECT_EQ(w.timeToNextWave.front(), 60);
        EXPECT_EQ(w.timeCoefficient.front(), 1.0f) << "a won wave's next timer runs in full";
        // Adds up the groups over the parts, so waves that are split up differently can still be
        // compared by their number of zombies.
        auto size = [](const mf::WaveTemplateData& t) {
            int n = 0;
            for (const mf::WavePartData& p : t.parts)
                for (const mf::WaveGroupData& g : p.groups)
                    n += g.count;
            return n;
        };
        // Equal neighbours are allowed here, since the list repeats its strongest wave towards the
        // end.
        for (size_t i = 1; i < w.timeToNextWave.size(); ++i) {
            EXPECT_GE(w.timeToNextWave[i], w.timeToNextWave[i - 1]) << i;
            EXPECT_GE(size(w.waves[i]), size(w.waves[i - 1])) << i;
            EXPECT_GE(w.waves[i].parts.size(), w.waves[i - 1].parts.size()) << i;
        }
        // The fall has to be strict: with two equal coefficients, one more loss in a row would
        // bring no sooner wave.
        for (size_t i = 1; i < w.timeCoefficient.size(); ++i)
            EXPECT_LT(w.timeCoefficient[i], w.timeCoefficient[i - 1])
                << "each loss in a row comes back sooner";
        const mf::HelicopterData& h = shipped.data->helicopter;
        EXPECT_EQ(h.bombs.size(), 8u);
        // A flight whose last key lay at 0 would be over as it starts.
        EXPECT_GT(h.bombing.back().time, 0.0f);
        // The same control as in the zombie test, so a refusal in the table below is the row's own
        // doing.
        DataFolder untouched;
        untouched.Write();
        EXPECT_TRUE(mf::LoadGameData(untouched.dir())) << "the copy loads as the original";
    }
    struct Case {
        const char* what;
        const char* file;
        std::function<void(json& waves, json& helicopter)> breakIt;
        const char* message;
    };
    // zombie_99 is looked up in zombies.json, but the error names waves.json, where the bad
    // reference stands. An x of -540 is the line at which a zombie counts as past the house, so a
    // group has to start above it. With 39 in its first group the first wave holds 41, because its
    // other groups add up to 2; changing the shipped first wave changes that sum and the expected
    // text.
    const Case cases[] = {
        {"misspelt key", "waves.json", [](json& w, json&) { w["WaveManager"]["TimeToNextWaves"] = 1; },
         "WaveManager.TimeToNextWaves: unknown field"},
        {"no timer", "waves.json", [](json& w, json&) { w["WaveManager"]["TimeToNextWave"] = json::array(); },
         "WaveManager.TimeToNextWave: expected at least one timer"},
        {"fractional timer", "waves.json",
         [](json& w, json&) { w["WaveManager"]["TimeToNextWave"][3] = 2.5; },
         "WaveManager.TimeToNextWave[3]: expected whole seconds from 1 to 86400"},
        {"no coefficient", "waves.json",
         [](json& w, json&) { w["WaveManager"]["TimeCoefficient"] = json::array(); },
         "WaveManager.TimeCoefficient: expected at least one coefficient"},
        {"zero coefficient", "waves.json", [](json& w, json&) { w["WaveManager"]["TimeCoefficient"][1] = 0; },
         "WaveManager.TimeCoefficient[1]: expected a number above 0"},
        {"a timer without its wave", "waves.json",
         [](json& w, json&) {
             // Both lists are cut to known lengths so that the message can be given in full: three
             // timers, and two waves left once those from index 2 on are erased.
             w["WaveManager"]["TimeToNextWave"] = json::array({60, 90, 120});
             json& waves = w["WaveManager"]["Waves"];
             waves.erase(waves.begin() + 2, waves.end());
         },
         "WaveManager.Waves: expected a wave for each of the 3 timers, found 2"},
        {"a wave of no part", "waves.json",
         [](json& w, json&) { w["WaveManager"]["Waves"][2]["parts"] = json::array(); },
         "WaveManager.Waves[2].parts: expected at least one part"},
        {"an empty part", "waves.json",
         [](json& w, json&) { w["WaveManager"]["Waves"][2]["parts"][1] = json::array(); },
         "WaveManager.Waves[2].parts[1]: expected a list of at least one group"},
        {"no such zombie", "waves.json",
         [](json& w, json&) { w["WaveManager"]["Waves"][4]["parts"][0][0]["zombie"] = "zombie_99"; },
         "WaveManager.Waves[4].parts[0][0].zombie: \"zombie_99\" is no template of zombies.json"},
        {"on the house line", "waves.json",
         [](json& w, json&) { w["WaveManager"]["Waves"][0]["parts"][0][0]["x"] = -540; },
         "WaveManager.Waves[0].parts[0][0].x: expected a number above -540"},
        {"more than the street holds", "waves.json",
         [](json& w, json&) { w["WaveManager"]["Waves"][0]["parts"][0][0]["count"] = 39; },
         "WaveManager.Waves[0]: 41 zombies: a wave holds at most 40"},
        {"no bombs", "helicopter.json",
         [](json&, json& h) { h["HelicopterTemplate"]["bombs"] = json::array(); },
         "HelicopterTemplate.bombs: expected 1 to 40 bombs"},
        {"a bomb of three numbers", "helicopter.json",
         [](json&, json& h) {
             // A bomb is a pair, so three numbers are refused even though each is a good
             // coordinate.
             h["HelicopterTemplate"]["bombs"][2] = json::array({0, 1, 2});
         },
         "HelicopterTemplate.bombs[2]: expected [x, y]"},
        {"a flight that starts late", "helicopter.json",
         [](json&, json& h) { h["HelicopterTemplate"]["Bombing"][0][0] = 0.5; },
         "HelicopterTemplate.Bombing[0][0]: expected 0: the flight starts at once"},
        {"a flight going back in time", "helicopter.json",
         [](json&, json& h) { h["HelicopterTemplate"]["Bombing"][2][0] = 0.5; },
         "HelicopterTemplate.Bombing[2][0]: expected a time after the previous key's"},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        // The flight's keys start at time 0 and rise from there. The first flight row moves the
        // start to 0.5; the second gives the third key a time of 0.5, which is not after the
        // second key's.
        c.breakIt(folder.waves(), folder.helicopter());
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.rfind(folder.file(c.file) + ": ", 0), 0u) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(GameData, TheEconomyFileIsCheckedLikeTheOthers) {
    {
        // The shipped ladders: a gift list for every threshold, effects and prices rising.
        const mf::GameDataResult shipped = mf::LoadGameData(MF_DATA_DIR);
        ASSERT_TRUE(shipped) << shipped.error;
        const mf::EconomyData& e = shipped.data->economy;
        EXPECT_EQ(e.experience.bonusExperience.size(), e.experience.experienceForTheCurrentLevel.size());
        // With a threshold of 1 or less, the point a new game starts with would already be enough
        // for the first level.
        EXPECT_GT(e.experience.experienceForTheCurrentLevel.front(), 1.0f)
            << "a new game starts with 1 point";
        EXPECT_FALSE(e.upgrades.discount.empty());
        EXPECT_FALSE(e.upgrades.looting.empty());
        // Ten is also the highest number the loader accepts, so the row with 11 below is one past
        // both.
        EXPECT_EQ(e.boost.fields, 10);
    }
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // Some messages give just a piece of the field's path, which is enough because they are
    // searched for within the error. The misspelt section is a copy beside the real one, so
    // nothing is missing and the extra name is the one thing to refuse. A discount ends at 99
    // percent, so a price cannot fall to nothing. The percentage of a looting level is a
    // multiplier and starts at 2, since 1 would change nothing.
    const Case cases[] = {
        {"a misspelt section", [](json& e) { e["Experiance"] = e["Experience"]; },
         "Experiance: unknown field"},
        {"a first threshold a new game already has",
         [](json& e) { e["Experience"]["experienceForTheCurrentLevel"][0] = 1; },
         "experienceForTheCurrentLevel[0]: expected a number above 1"},
        {"a level without gifts", [](json& e) { e["Experience"]["bonusExperience"].erase(0); },
         "expected one gift list per threshold"},
        {"an unknown gift", [](json& e) { e["Experience"]["bonusExperience"][0][0]["BonusType"] = "Car"; },
         "bonusExperience[0][0].BonusType: expected None, Tile, House, Diamonds or Money"},
        {"diamonds without a count",
         [](json& e) {
             // The inner braces hold a name and a value, which nlohmann::json turns into an
             // object, and json::array keeps the outer list an array even with one entry. The gift
             // then has a type but no Value.
             e["Experience"]["bonusExperience"][0] = json::array({{{"BonusType", "Diamonds"}}});
         },
         "bonusExperience[0][0].Value: missing"},
        {"four gifts for three places",
         [](json& e) {
             // The same plain gift four times over, so their number is what has to be refused.
             e["Experience"]["bonusExperience"][0] = json::array({{{"BonusType", "Tile"}},
                                                                  {{"BonusType", "Tile"}},
                                                                  {{"BonusType", "Tile"}},
                                                                  {{"BonusType", "Tile"}}});
         },
         "expected one to three gifts"},
        {"a discount level no better than the one before",
         [](json& e) {
             // Equal, not lower: the percentage must rise strictly from one level to the next.
             e["Upgrades"]["Discount"][1]["percentage"] = e["Upgrades"]["Discount"][0]["percentage"];
         },
         "Discount[1].percentage: expected more than the level before"},
        {"a discount of everything", [](json& e) { e["Upgrades"]["Discount"].back()["percentage"] = 100; },
         "expected a whole number from 1 to 99"},
        {"a looting multiplier of 1", [](json& e) { e["Upgrades"]["Looting"][0]["percentage"] = 1; },
         "Looting[0].percentage: expected a whole number from 2 to 1000"},
        {"a bar longer than it can draw", [](json& e) { e["DoubleSpeed"]["fields"] = 11; },
         "DoubleSpeed.fields: expected a whole number from 1 to 10"},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        c.breakIt(folder.economy());
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.rfind(folder.file("economy.json") + ": ", 0), 0u)
            << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(GameData, TheWheelsSlotsAndCurvesAreCheckedAgainstEachOther) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // In the shipped file DiamondsLow holds slot 0. Writing it into slot 1 as well makes a
    // duplicate. Swapping slots 0 and 1 keeps the names unique, but the curves of DiamondsLow
    // still stop on slot 0 while the reward now sits on slot 1. Names are case-sensitive, so Box4x
    // is an unknown key beside Box4X. Erasing index 7 leaves seven of the eight slots.
    const Case cases[] = {
        {"seven slots", [](json& w) { w["FortuneWheel"]["slots"].erase(7); },
         "FortuneWheel.slots: expected 8 slots"},
        {"a reward on two slots", [](json& w) { w["FortuneWheel"]["slots"][1] = "DiamondsLow"; },
         "FortuneWheel.slots[1]: a reward on two slots"},
        {"an unknown reward", [](json& w) { w["FortuneWheel"]["slots"][0] = "Car"; },
         "FortuneWheel.slots[0]: expected a reward name"},
        {"a reward without curves", [](json& w) { w["FortuneWheel"]["curves"]["Box4X"] = json::array(); },
         "FortuneWheel.curves.Box4X: expected at least one curve"},
        {"two slots swapped on the wheel but not in the curves",
         [](json& w) { std::swap(w["FortuneWheel"]["slots"][0], w["FortuneWheel"]["slots"][1]); },
         "FortuneWheel.curves.DiamondsLow[0]: stops the wheel on slot 0, not on the reward's slot 1"},
        {"a curve turned a slot further",
         [](json& w) {
             // key[1] is the value of a [time, value] key, changed in place through the reference.
             // A factor of 1.02 leaves the times alone but makes the whole turn 2 percent longer,
             // enough to carry the stop onto another slot. The expected text ends before that
             // slot's number.
             for (json& key : w["FortuneWheel"]["curves"]["TimeWarp"][2])
                 key[1] = key[1].get<double>() * 1.02;
         },
         "FortuneWheel.curves.TimeWarp[2]: stops the wheel on slot"},
        {"a misspelt reward's curves", [](json& w) { w["FortuneWheel"]["curves"]["Box4x"] = json::array(); },
         "FortuneWheel.curves.Box4x: unknown field"},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        c.breakIt(folder.wheel());
        folder.Write();
        const mf::GameDataResult result = mf::LoadGameData(folder.dir());
        EXPECT_FALSE(result) << c.what;
        EXPECT_EQ(result.error.rfind(folder.file("wheel.json") + ": ", 0), 0u)
            << c.what << ": " << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
    }
}
