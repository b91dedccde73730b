// The running game saves on a steady beat, so a crash or a kill loses at most one beat of play: in
// the real scene, and in the real binary killed at random moments and started again.
#include "state/SaveBeat.h"
#include "app/Script.h"
#include "app/Session.h"
#include "board/EarningRate.h"
#include "board/UnitType.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "scene/GameData.h"
#include "scene/GameSceneBuilder.h"
#include "state/GamePause.h"
#include "state/SaveKeys.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace mf;
using nlohmann::json;

namespace {
// Counts the save broadcasts, how many of them ran inside one save moment, and the earnings
// buffer each one saved.
class BroadcastProbe : public Component {
  public:
    int calls = 0;
    int inMoment = 0;
    uint64_t buffer = 0;
    void Start() override {
        SaveBeat::Instance->saving.Subscribe(this, [this] {
            ++calls;
            inMoment += Services::save->InSaveMoment();
            buffer = EarningRate::Instance->bufferMoney;
        });
    }
};

std::map<int, std::string> StoredBoard(const SaveStore& store) {
    std::map<int, std::string> board;
    const int32_t n = store.LoadInt(SaveKeys::UnitSpawnerUnitsCount).ValueOr(0);
    for (int32_t i = 0; i < n; ++i)
        board[store.LoadInt(SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, i)).ValueOr(-1)] =
            store.LoadString(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i)).ValueOr("?");
    return board;
}

std::map<int, std::string> SnapshotBoard(const json& j) {
    std::map<int, std::string> out;
    for (const json& u : j["units"])
        out[u["tile"].get<int>()] = u["type"].get<std::string>();
    return out;
}
} // namespace

TEST(SaveBeat, TheRunningGameIsSavedEveryBeatAndAfterEachPurchaseEachInOneSaveMoment) {
    test::TempFolder folder;
    Options o;
    o.headless = true;
    o.offline = true; // no test reaches out to the shipped time server
    o.saveDir = folder.String();
    test::ReturningPlayerIn(o.saveDir);
    Session s(o, GameSceneBuilder::Make([](GameData& d) {
                  d.unitSpawner.minimumInterval =
                      10000; // no free boxes: the board changes by the purchase alone
                  d.unitSpawner.maximumInterval = 10001;
              }));
    ASSERT_TRUE(s.ok()) << s.error();
    s.RunSeconds(0.5);
    auto* probe = s.scene().CreateObject("Probe")->AddComponent<BroadcastProbe>();
    s.RunSeconds(0.1);
    EXPECT_FALSE(s.store().KeyExists(SaveKeys::Coin)); // nothing saved since the start

    // A purchase is saved in its own frame: coins, the board and the raised price together.
    ScriptParse p = ParseScript("at 1 button CreateButton\n", "beat");
    ASSERT_TRUE(p.error.empty()) << p.error;
    s.SetScript(p.lines);
    s.RunSeconds(1.01 - s.runSeconds());
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(s.store().LoadFloat(SaveKeys::Coin).ValueOr(0), 19000.0f);
    EXPECT_EQ(StoredBoard(s.store()), SnapshotBoard(s.Snapshot()));
    EXPECT_EQ(s.store().LoadFloat(SaveKeys::IndexedKey(SaveKeys::UnitCatalogPrice, 0)).ValueOr(0), 1150.0f);

    // Then the timer, every 30 s of game time, with what the game holds at that moment. Just
    // before each beat the buffer is set to a mark far from anything the game reaches by itself:
    // the store keeps the last beat's value until the beat, then holds the mark (give or take a
    // second of earning and the zombies bought from it).
    struct Moment {
        double at;
        int broadcasts;
        uint64_t mark; // set after the check; 0: none
    };
    uint64_t marked = 0;
    for (const Moment m : {Moment{29.95, 1, 50'000'000}, Moment{30.05, 2, 0}, Moment{59.95, 2, 10'000'000},
                           Moment{60.05, 3, 0}}) {
        s.RunSeconds(m.at - s.runSeconds());
        EXPECT_EQ(probe->calls, m.broadcasts) << m.at;
        const uint64_t stored = s.store().LoadULong(SaveKeys::EarningBuffer).ValueOr(0);
        EXPECT_EQ(stored, probe->buffer) << m.at; // what the last broadcast saved, committed
        if (m.mark) {
            EXPECT_GT(std::fabs(double(stored) - double(m.mark)), 1e6) << m.at; // not saved yet
            EarningRate::Instance->bufferMoney = m.mark;
            marked = m.mark;
        } else {
            EXPECT_NEAR(double(stored), double(marked), 10'000.0) << m.at;
        }
        EXPECT_EQ(StoredBoard(s.store()), SnapshotBoard(s.Snapshot())) << m.at;
    }
    EXPECT_EQ(probe->inMoment, probe->calls);
    EXPECT_EQ(s.Snapshot()["save_beat"], (json{{"interval", 30}, {"beats", 3}}));
    EXPECT_FALSE(s.store().InSaveMoment());
}

namespace {
// What a beat leaves in the store, in the words of its log line.
struct Summary {
    std::string coins, units, reach;
    bool operator==(const Summary&) const = default;
};

std::string StoredText(const SaveStore& store, const char* key) {
    const LoadResult<SaveValue> v = store.Load(key);
    return v ? ValueToText(v.value) : std::string("none");
}

Summary SummaryOf(const SaveStore& store) {
    return {StoredText(store, SaveKeys::Coin), StoredText(store, SaveKeys::UnitSpawnerUnitsCount),
            StoredText(store, SaveKeys::ReachLevel)};
}

std::ostream& operator<<(std::ostream& os, const Summary& s) {
    return os << "coins " << s.coins << ", " << s.units << " board units, reach level " << s.reach;
}

// The beats a run logged, from `from` on, complete lines only (a kill may cut the last one).
std::vector<Summary> LoggedBeats(const std::filesystem::path& log, size_t from) {
    std::string all = test::ReadFile(log);
    all = from < all.size() ? all.substr(from) : std::string();
    all = all.substr(0, all.rfind('\n') == std::string::npos ? 0 : all.rfind('\n') + 1);
    // "save beat 3 (timer): coins 9991246, 2 board units, reach level 1"
    auto between = [](const std::string& line, const std::string& before, const std::string& after) {
        const size_t a = line.find(before);
        if (a == std::string::npos) return std::string();
        const size_t from = a + before.size(), to = line.find(after, from);
        return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
    };
    std::vector<Summary> out;
    for (size_t at = 0, next; (next = all.find('\n', at)) != std::string::npos; at = next + 1) {
        const std::string line = all.substr(at, next - at);
        if (line.find("save beat ") == std::string::npos) continue;
        out.push_back({between(line, "coins ", ", "), between(line, ", ", " board units"),
                       between(line, "reach level ", "\n")});
    }
    return out;
}

// The whole save is one the game can have written: every unit on its own open tile, every family
// whole, and every price one that purchases make from the one before.
struct Before {
    std::vector<float> prices; // the catalog's where the store has none
    Summary summary;
};

std::vector<float> Prices(const SaveStore& store, std::vector<float> catalog, int* found = nullptr) {
    int n = 0;
    for (size_t i = 0; i < catalog.size(); ++i)
        if (const auto p = store.LoadFloat(SaveKeys::IndexedKey(SaveKeys::UnitCatalogPrice, int32_t(i)))) {
            catalog[i] = *p;
            ++n;
        }
    if (found) *found = n;
    return catalog;
}

Before Read(const SaveStore& store, const std::vector<float>& catalog) {
    return {Prices(store, catalog), SummaryOf(store)};
}

std::string Inconsistency(const SaveStore& store, const Before& before, const std::vector<float>& catalog) {
    const int32_t open = std::clamp(store.LoadInt(SaveKeys::NumberOfAvailableTiles).ValueOr(5), 5, 13);
    const LoadResult<int32_t> count = store.LoadInt(SaveKeys::UnitSpawnerUnitsCount);
    if (count.error != LoadError::Missing && (!count || *count < 0 || *count > 13))
        return "a bad board count";
    std::set<int32_t> tiles;
    for (int32_t i = 0; i < count.ValueOr(0); ++i) {
        const auto type = store.LoadString(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i));
        const auto tile = store.LoadInt(SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, i));
        if (!type || !ParseUnitType(*type) || *ParseUnitType(*type) == UnitType::None)
            return fmt::format("board unit {} has no type", i);
        if (!tile || *tile < 0 || *tile >= open)
            return fmt::format("board unit {} is not on an open tile", i);
        if (!tiles.insert(*tile).second) return fmt::format("two units on tile {}", *tile);
        if (!store.LoadBool(SaveKeys::IndexedKey(SaveKeys::UnitIsInHouse, i)) ||
            !store.LoadInt(SaveKeys::IndexedKey(SaveKeys::UnitWindowIndex, i)))
            return fmt::format("board unit {} is half written", i);
    }
    int found = 0;
    const std::vector<float> now = Prices(store, catalog, &found);
    if (found != 0 && found != int(catalog.size())) return fmt::format("{} of the prices", found);
    const auto coins = store.LoadFloat(SaveKeys::Coin);
    if (!coins || !std::isfinite(*coins) || *coins < 0) return "coins that are not a balance";
    // Every purchase raised its level's price by 15 %.
    for (size_t i = 0; i < now.size(); ++i) {
        float p = before.prices[i];
        for (int n = 0; p != now[i]; ++n, p *= 1.15f)
            if (n > 400 || p > now[i])
                return fmt::format("the price of level {} is no price the game makes", i + 1);
    }
    // The street's zombies: a count and, under it, every zombie whole; or used up, as the spawner
    // leaves them once it has brought them back at a start (the count stays, the entries go).
    const LoadResult<int32_t> zombies = store.LoadInt(SaveKeys::SpawnerCountNumberOfZombies);
    if (zombies.error != LoadError::Missing && (!zombies || *zombies < 0)) return "a bad zombie count";
    int whole = 0, gone = 0;
    for (int32_t i = 0; i < zombies.ValueOr(0); ++i) {
        const int keys = store.KeyExists(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieName, i)) +
                         store.KeyExists(SaveKeys::IndexedKey(SaveKeys::SpawnerZombiePosition, i)) +
                         store.KeyExists(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieHealth, i)) +
                         store.KeyExists(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieSpeedAnimation, i));
        if (keys != 0 && keys != 4) return fmt::format("street zombie {} is half written", i);
        ++(keys ? whole : gone);
    }
    if (whole && gone) return fmt::format("{} street zombies written and {} used up", whole, gone);
    return "";
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&io);
    return pid;
}
} // namespace

TEST(SaveBeat, AGameKilledAtRandomMomentsRestartsFromItsLastBeatWhole) {
    test::TempFolder folder;
    test::ReturningPlayerIn(folder.String());
    {
        auto store = SaveStore::Open(folder.String());
        ASSERT_TRUE(store);
        // Enough for the purchases of several runs.
        store->SaveFloat(SaveKeys::Coin, 1.0e7f);
    }
    GameDataResult data = LoadGameData(MF_DATA_DIR);
    ASSERT_TRUE(data) << data.error;
    std::vector<float> catalog;
    for (const UnitData& u : data.data->units)
        catalog.push_back(u.price);
    auto tile = [&](int i) { return data.data->board.tiles[size_t(i)]; };

    // A few purchases at the start of every run, then throws into the trash and drags onto a
    // neighbour (a merge when they match) for the rest; free boxes fall in between. A drag waits
    // out the message a refused purchase shows, which holds the board for a second.
    std::string script;
    const auto trash = data.data->board.trash;
    for (int k = 0; k < 1000; ++k) {
        const double t = 0.7 + 2.0 * k;
        if (k < 6) script += fmt::format("at {} button CreateButton\n", t);
        const auto a = tile(k % 5), b = k % 2 ? tile((k + 1) % 5) : ScreenPoint{trash.x, trash.y};
        script += fmt::format("at {} drag {} {} {} {} 0.2\n", t + 1.1, a.x, a.y, b.x, b.y);
    }
    const std::filesystem::path scriptFile = folder / "play.txt";
    test::WriteFile(scriptFile, script);
    const std::filesystem::path log = folder / "mergefront.log";

    std::mt19937 dice(20261224);
    // A quarter of the kills fall anywhere in the first moments, the start included; the rest
    // fall in play, after a drawn number of beats and a drawn pause, whatever the machine's speed.
    std::uniform_int_distribution<int> anywhereMs(0, 150), beatsFirst(1, 8), thenMs(0, 5), quarter(0, 3);
    int inPlay = 0;
    for (int kill = 0; kill < 24; ++kill) {
        // Read and closed before the run: the game has its store to itself.
        Before before;
        {
            auto store = SaveStore::Open(folder.String());
            ASSERT_TRUE(store);
            before = Read(*store, catalog);
        }
        const Summary last = before.summary;
        std::error_code ec;
        const size_t logSize = std::filesystem::exists(log) ? std::filesystem::file_size(log, ec) : 0;

        const pid_t pid =
            Spawn({MF_BINARY, "--scene", "game", "--headless", "--seconds", "100000", "--seed",
                   std::to_string(kill), "--save-dir", folder.String(), "--script", scriptFile.string()});
        ASSERT_GT(pid, 0);
        size_t wanted = 0;
        if (quarter(dice) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(anywhereMs(dice)));
        } else {
            wanted = size_t(beatsFirst(dice));
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (LoggedBeats(log, logSize).size() < wanted && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(thenMs(dice)));
            ++inPlay;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << kill << " ended before its kill";

        std::unique_ptr<SaveStore> after = SaveStore::Open(folder.String());
        ASSERT_TRUE(after) << "kill " << kill;
        const std::string wrong = Inconsistency(*after, before, catalog);
        ASSERT_EQ(wrong, "") << "kill " << kill;
        // The store holds the last beat the run logged, or the one before it (the kill fell
        // between its line and its commit): never older, never half of one.
        const std::vector<Summary> beats = LoggedBeats(log, logSize);
        const Summary now = SummaryOf(*after);
        const Summary lastLogged = beats.empty() ? last : beats.back();
        const Summary oneBefore = beats.size() < 2 ? last : beats[beats.size() - 2];
        EXPECT_TRUE(now == lastLogged || now == oneBefore)
            << "kill " << kill << ": the store holds " << now << "; the last beats: " << oneBefore << " / "
            << lastLogged;
        ASSERT_GE(beats.size(), wanted) << "kill " << kill << ": the run did not get into play";
        after.reset();
    }
    EXPECT_GE(inPlay, 12);

    // A normal start from what the kills left: the board and the wallet come back as saved.
    std::map<int, std::string> board;
    std::string coins;
    {
        auto store = SaveStore::Open(folder.String());
        board = StoredBoard(*store);
        coins = StoredText(*store, SaveKeys::Coin);
    }
    const std::filesystem::path state = folder / "state.json";
    const pid_t pid = Spawn({MF_BINARY, "--scene", "game", "--headless", "--seconds", "0.05", "--save-dir",
                             folder.String(), "--dump-state", state.string()});
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const json j = json::parse(test::ReadFile(state));
    EXPECT_EQ(SnapshotBoard(j), board);
    EXPECT_EQ(ValueToText(SaveValue{j["coins"].get<float>()}), coins);
    // The purchases of the killed runs were kept.
    auto store = SaveStore::Open(folder.String());
    EXPECT_GT(store->LoadFloat(SaveKeys::IndexedKey(SaveKeys::UnitCatalogPrice, 0)).ValueOr(0), catalog[0]);
}
