// The real binary, seeded, SIGKILLed over and over at drawn moments: in its start, just as a save
// beat writes, just as it goes to the background (the pause saves) and just as it comes back, then
// started again from the same save folder. After every kill the save opens whole, the next start
// logs no damaged entry, and the wallets of a player who only earns never go back: a kill costs at
// most the last beat. A dozen kills in the suite; `make soak` asks for hundreds through MF_SOAK_KILLS.
#include "platform/storage/SaveStore.h"
#include "scene/GameData.h"
#include "state/SaveKeys.h"
#include "support/ChildProcess.h"
#include "support/SavedBoard.h"
#include "support/Soak.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace mf;
using namespace mf::test;

namespace {
const ScreenPoint House{210, 640};

struct Wallet {
    double coins = 0;
    int32_t diamonds = 0;
    int32_t reach = 0;
};

// The store's wallets, or what is wrong with the store.
std::string ReadWallet(const std::string& folder, Wallet& w) {
    auto store = SaveStore::Open(folder);
    if (!store) return "the save store does not open";
    const auto coins = store->LoadFloat(SaveKeys::Coin);
    const auto diamonds = store->LoadInt(SaveKeys::Diamonds);
    if (!coins || !std::isfinite(*coins) || *coins < 0) return "coins that are not a balance";
    if (!diamonds || *diamonds < 0) return "diamonds that are not a balance";
    w = {*coins, *diamonds, store->LoadInt(SaveKeys::ReachLevel).ValueOr(1)};
    return {};
}

// The complete lines of the log from `from` on (a kill may cut the last one).
std::vector<std::string> LogLines(const std::filesystem::path& log, size_t from) {
    std::string all = ReadFile(log);
    all = from < all.size() ? all.substr(from) : std::string();
    std::vector<std::string> lines;
    for (size_t at = 0, next; (next = all.find('\n', at)) != std::string::npos; at = next + 1)
        lines.push_back(all.substr(at, next - at));
    return lines;
}
size_t Count(const std::vector<std::string>& lines, const std::string& mark) {
    size_t n = 0;
    for (const std::string& l : lines)
        n += l.find(mark) != std::string::npos;
    return n;
}
// The coins of each save beat: "save beat 3 (timer): coins 9991246, 2 board units, reach level 1".
std::vector<double> BeatCoins(const std::vector<std::string>& lines) {
    std::vector<double> coins;
    for (const std::string& l : lines)
        if (const size_t at = l.find("): coins ");
            l.find("save beat ") != std::string::npos && at != std::string::npos)
            coins.push_back(std::stod(l.substr(at + 9)));
    return coins;
}

// How many of the store's board units stand in a window of the house.
int InWindows(const std::string& folder) {
    auto store = SaveStore::Open(folder);
    if (!store) return -1;
    const int32_t count = store->LoadInt(SaveKeys::UnitSpawnerUnitsCount).ValueOr(0);
    int n = 0;
    for (int32_t i = 0; i < count; ++i)
        n += store->LoadBool(SaveKeys::IndexedKey(SaveKeys::UnitIsInHouse, i)).ValueOr(false);
    return n;
}

enum class Moment { Start, Beat, Pause, Return };
const char* Named(Moment m) {
    switch (m) {
    case Moment::Start:
        return "its start";
    case Moment::Beat:
        return "a save beat";
    case Moment::Pause:
        return "going to the background";
    case Moment::Return:
        return "coming back";
    }
    return "";
}
} // namespace

TEST(KillTest, AGameKilledAroundItsSavesAndReturnsComesBackWholeAndItsWalletNeverGoesBack) {
    const int kills = SoakKills(12);
    TempFolder folder;
    const std::string save = folder.String();
    const std::filesystem::path here = save;
    const std::filesystem::path log = folder / "mergefront.log";
    // A returning player with three strong weapons on the board. The first run sends them into
    // the house, and every start after it finds them there again: nothing reaches the house to
    // take coins, and the runs only earn. They open the free boxes, merge them, and go to the
    // background and back every few seconds.
    SetWithSaveTool(save, SaveKeys::TutorialIsFinished, "bool", "true", here);
    SaveBoardWithTool(save, {{"Twentieth", 0}, {"Twentieth", 1}, {"Twentieth", 2}}, here);
    GameDataResult data = LoadGameData(MF_DATA_DIR);
    ASSERT_TRUE(data) << data.error;
    const auto tile = [&](int i) { return data.data->board.tiles[size_t(i)]; };
    std::string toHouse, earn;
    for (int k = 0; k < 3; ++k)
        toHouse += fmt::format("at {} drag {} {} {} {} 0.1\n", 1.0 + 0.4 * k, tile(k).x, tile(k).y, House.x,
                               House.y);
    for (int k = 0; k < 2000; ++k) {
        const double t = 2.0 + 5.0 * k;
        const ScreenPoint a = tile(3 + k % 2), b = tile(4 - k % 2);
        earn += fmt::format("at {} tap {} {}\nat {} tap {} {}\n", t, a.x, a.y, t + 0.2, b.x, b.y);
        earn += fmt::format("at {} drag {} {} {} {} 0.2\n", t + 0.5, a.x, a.y, b.x, b.y);
        earn += fmt::format("at {} background\nat {} foreground\n", t + 2.0, t + 2.0 + 0.1 * (k % 7));
    }
    WriteFile(folder / "earn.txt", earn);
    // A drag from a tile whose weapon is in the house would press its placeholder and call it
    // back: only the first run sends them in.
    WriteFile(folder / "first.txt", toHouse + earn);
    const auto args = [&](const std::string& script, int seed, const char* seconds) {
        return std::vector<std::string>{MF_BINARY,   "--scene",  "game",   "--headless",         "--offline",
                                        "--seconds", seconds,    "--seed", std::to_string(seed), "--save-dir",
                                        save,        "--script", script};
    };
    ASSERT_EQ(RunToEnd(args((folder / "first.txt").string(), 1, "20"), here), 0);

    Wallet last;
    ASSERT_EQ(ReadWallet(save, last), "");
    const Wallet first = last;
    std::mt19937 dice(20261225);
    std::uniform_int_distribution<int> moment(0, 3), startMs(0, 300), nth(1, 4), afterMs(0, 3);
    int byMoment[4] = {};
    for (int kill = 0; kill < kills; ++kill) {
        std::error_code ec;
        const size_t logSize = std::filesystem::exists(log) ? std::filesystem::file_size(log, ec) : 0;
        ChildProcess game(args((folder / "earn.txt").string(), 100 + kill, "100000"), folder / "out.txt",
                          folder / "err.txt");
        ASSERT_TRUE(game.started());
        const auto m = Moment(moment(dice));
        if (m == Moment::Start) {
            std::this_thread::sleep_for(std::chrono::milliseconds(startMs(dice)));
        } else {
            // The n-th of its kind in this run, then a few milliseconds more, or less.
            const char* mark = m == Moment::Beat    ? "save beat "
                               : m == Moment::Pause ? "Ads: the game is paused"
                                                    : "Ads: the game resumes";
            const size_t wanted = size_t(nth(dice));
            ASSERT_TRUE(WaitFor([&] {
                return Count(LogLines(log, logSize), mark) >= wanted || !game.running();
            })) << "kill "
                << kill << ": no " << Named(m) << " came";
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs(dice)));
        }
        ++byMoment[int(m)];
        game.Signal(SIGKILL);
        ASSERT_EQ(game.Wait(), 128 + SIGKILL)
            << "kill " << kill << " around " << Named(m) << ": the run ended before it; " << game.err();

        const std::vector<std::string> lines = LogLines(log, logSize);
        const std::vector<std::string> damaged = DamageLines(ReadFile(log).substr(logSize));
        ASSERT_TRUE(damaged.empty()) << "kill " << kill << ": the start logged " << damaged.front();
        Wallet now;
        ASSERT_EQ(ReadWallet(save, now), "") << "kill " << kill << " around " << Named(m);
        EXPECT_GE(now.coins, last.coins) << "kill " << kill << " around " << Named(m) << ": coins went back";
        EXPECT_GE(now.diamonds, last.diamonds) << "kill " << kill << " around " << Named(m);
        EXPECT_GE(now.reach, last.reach) << "kill " << kill << " around " << Named(m);
        EXPECT_EQ(InWindows(save), 2) << "kill " << kill << " around " << Named(m);
        // The store holds the last beat the run logged or a later save; at worst the one before it
        // (the kill fell between the beat's line and its commit).
        if (const std::vector<double> beats = BeatCoins(lines); beats.size() >= 2) {
            EXPECT_GE(now.coins, float(beats[beats.size() - 2]))
                << "kill " << kill << " around " << Named(m) << ": lost more than a beat";
        }
        last = now;
    }
    std::printf("kills: %d (start %d, beat %d, pause %d, return %d); coins %.0f -> %.0f, diamonds %d\n",
                kills, byMoment[0], byMoment[1], byMoment[2], byMoment[3], first.coins, last.coins,
                last.diamonds);

    // The game plays on from what the kills left: a normal run starts with the stored wallets
    // (nothing granted again at the start) and quits the normal way.
    const size_t logSize = std::filesystem::file_size(log);
    const std::filesystem::path state = folder / "state.json";
    std::vector<std::string> argv = args((folder / "earn.txt").string(), 1, "0.05");
    argv.insert(argv.end(), {"--dump-state", state.string()});
    std::string err;
    ASSERT_EQ(RunToEnd(argv, here, {}, nullptr, &err), 0) << err;
    EXPECT_TRUE(DamageLines(ReadFile(log).substr(logSize)).empty());
    const nlohmann::json j = nlohmann::json::parse(ReadFile(state));
    EXPECT_EQ(j["coins"].get<double>(), last.coins);
    EXPECT_EQ(j["diamonds"].get<int>(), last.diamonds);
    int shooters = 0;
    for (const nlohmann::json& w : j["house"]["windows"])
        shooters += w["unit"] == "Twentieth" && w["shooter"] == true;
    EXPECT_EQ(shooters, 2) << "the first house's two windows hold two of them";
}

TEST(KillTest, UnitsInTheHouseAreInTheirWindowsAgainAfterAKillAndFire) {
    TempFolder folder;
    const std::string save = folder.String();
    const std::filesystem::path here = save;
    const std::filesystem::path log = folder / "mergefront.log";
    ReturningPlayerFolder(save);
    SaveBoardWithTool(save, {{"First", 0}, {"Third", 1}}, here);
    GameDataResult data = LoadGameData(MF_DATA_DIR);
    ASSERT_TRUE(data) << data.error;
    std::string script;
    for (int k = 0; k < 2; ++k) {
        const ScreenPoint t = data.data->board.tiles[size_t(k)];
        script += fmt::format("at {} drag {} {} {} {} 0.1\n", 1.0 + 0.4 * k, t.x, t.y, House.x, House.y);
    }
    WriteFile(folder / "house.txt", script);
    const std::filesystem::path state = folder / "state.json";
    const auto args = [&](const char* seconds) {
        return std::vector<std::string>{
            MF_BINARY,   "--scene", "game",       "--headless", "--offline",    "--seed",      "3",
            "--seconds", seconds,   "--save-dir", save,         "--dump-state", state.string()};
    };
    // Killed after the second beat: the first, a moment after the drops, has landed.
    std::vector<std::string> first = args("100000");
    first.insert(first.end(), {"--script", (folder / "house.txt").string()});
    ChildProcess game(first, folder / "out.txt", folder / "err.txt");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(WaitFor([&] { return Count(LogLines(log, 0), "save beat ") >= 2 || !game.running(); }));
    game.Signal(SIGKILL);
    ASSERT_EQ(game.Wait(), 128 + SIGKILL) << game.err();
    EXPECT_EQ(InWindows(save), 2);

    // The next start finds them in their windows, firing at the street's zombies.
    const size_t logSize = std::filesystem::file_size(log);
    std::string err;
    ASSERT_EQ(RunToEnd(args("60"), here, {}, nullptr, &err), 0) << err;
    EXPECT_TRUE(DamageLines(ReadFile(log).substr(logSize)).empty());
    const nlohmann::json j = nlohmann::json::parse(ReadFile(state));
    std::set<std::string> inHouse;
    for (const nlohmann::json& w : j["house"]["windows"])
        if (w["shooter"] == true) inHouse.insert(w["unit"].get<std::string>());
    EXPECT_EQ(inHouse, (std::set<std::string>{"First", "Third"}));
    for (const nlohmann::json& u : j["units"])
        if (u["tile"] == 0 || u["tile"] == 1) {
            EXPECT_NE(u["window"], -1) << u.dump();
        }
    EXPECT_GT(j["stats"]["shots"].get<int>(), 0);
    EXPECT_EQ(j["stats"]["passes"], 0);
}

namespace {
int DiamondsOf(const std::string& reward) {
    return reward == "DiamondsLow" ? 3 : reward == "DiamondsMid" ? 5 : reward == "DiamondsHigh" ? 7 : 0;
}
// As WaitFor, polled every millisecond: a headless spin's moments come a few milliseconds apart.
bool WaitClosely(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
struct WheelStore {
    int32_t diamonds = -1;
    std::string owed;
};
WheelStore ReadWheel(const std::string& folder) {
    auto store = SaveStore::Open(folder);
    if (!store) return {};
    return {store->LoadInt(SaveKeys::Diamonds).ValueOr(-1),
            store->LoadString(SaveKeys::WheelRewardOwed).ValueOr("None")};
}
} // namespace

// A diamond spin killed at every moment of it: just as its diamonds are saved, mid-turn or with
// the reward panel up, just as the reward is paid, and again as the next start pays what it owes.
// The reward button is pressed late in game time, so the spin stands on its panel a while. The
// diamonds the spin took are never kept without its reward: the next start pays it, once.
TEST(KillTest, ASpinKilledAtAnyMomentPaysItsRewardOnceAtTheNextStart) {
    TempFolder folder;
    const std::string save = folder.String();
    const std::filesystem::path here = save;
    const std::filesystem::path log = folder / "mergefront.log";
    ReturningPlayerFolder(save);
    ASSERT_EQ(
        RunToEnd({MF_BINARY, "save", "set", SaveKeys::Diamonds, "int", "1000", "--save-dir", save}, here), 0);
    WriteFile(folder / "spin.txt", "at 1 button SpinButton\nat 1.5 button SpinDiamondsButton\n"
                                   "at 60 button SpinRewardButton\n");
    const auto args = [&](const char* seconds, int seed, bool script) {
        std::vector<std::string> a{MF_BINARY,   "--scene", "game",   "--headless",         "--offline",
                                   "--seconds", seconds,   "--seed", std::to_string(seed), "--save-dir",
                                   save};
        if (script) a.insert(a.end(), {"--script", (folder / "spin.txt").string()});
        return a;
    };
    const auto logFrom = [&] {
        std::error_code ec;
        return std::filesystem::exists(log) ? size_t(std::filesystem::file_size(log, ec)) : size_t(0);
    };
    enum { Drawn, Turning, Paid, Owed };
    const char* named[] = {"the spin's save", "mid-spin", "the payout", "the next start's payout"};
    std::mt19937 dice(20270102);
    std::uniform_int_distribution<int> soon(0, 3), later(0, 250);
    int owedAtKill = 0;
    for (int kill = 0; kill < 9; ++kill) {
        const int moment = kill % 3;
        SCOPED_TRACE(fmt::format("kill {} at {}", kill, named[moment]));
        const WheelStore before = ReadWheel(save);
        ASSERT_EQ(before.owed, "None");
        const size_t from = logFrom();
        ChildProcess game(args("100000", 40 + kill, true), folder / "out.txt", folder / "err.txt");
        ASSERT_TRUE(game.started());
        const char* mark = moment == Paid ? "(wheel):" : "(wheel spin):";
        ASSERT_TRUE(WaitClosely([&] { return Count(LogLines(log, from), mark) >= 1 || !game.running(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(moment == Turning ? later(dice) : soon(dice)));
        game.Signal(SIGKILL);
        ASSERT_EQ(game.Wait(), 128 + SIGKILL) << game.err();
        const bool paidLogged = Count(LogLines(log, from), "(wheel):") >= 1;

        const WheelStore killed = ReadWheel(save);
        ASSERT_GE(killed.diamonds, 0) << "the store opens whole";
        if (killed.owed == "None") {
            // Not spun yet, or paid: never the diamonds taken and the reward gone.
            EXPECT_TRUE(killed.diamonds == before.diamonds || paidLogged) << killed.diamonds;
        } else {
            EXPECT_EQ(killed.diamonds, before.diamonds - 5) << "owed " << killed.owed;
            ++owedAtKill;
            // The next start killed as it pays: what is owed stays owed, or is paid whole.
            const size_t at = logFrom();
            ChildProcess next(args("100000", 7, false), folder / "out.txt", folder / "err.txt");
            ASSERT_TRUE(next.started());
            ASSERT_TRUE(
                WaitFor([&] { return Count(LogLines(log, at), "The wheel pays") >= 1 || !next.running(); }));
            std::this_thread::sleep_for(std::chrono::milliseconds(soon(dice)));
            next.Signal(SIGKILL);
            ASSERT_EQ(next.Wait(), 128 + SIGKILL) << next.err();
            const WheelStore mid = ReadWheel(save);
            if (mid.owed == "None")
                EXPECT_EQ(mid.diamonds, killed.diamonds + DiamondsOf(killed.owed)) << named[Owed];
            else
                EXPECT_EQ(mid.diamonds, killed.diamonds) << named[Owed];
        }
        // A normal start pays whatever is still owed, and a second one nothing more.
        const WheelStore pending = ReadWheel(save);
        std::string err;
        ASSERT_EQ(RunToEnd(args("0.5", 7, false), here, {}, nullptr, &err), 0) << err;
        const WheelStore settled = ReadWheel(save);
        EXPECT_EQ(settled.owed, "None");
        EXPECT_EQ(settled.diamonds, pending.diamonds + DiamondsOf(pending.owed));
        ASSERT_EQ(RunToEnd(args("0.5", 7, false), here, {}, nullptr, &err), 0) << err;
        EXPECT_EQ(ReadWheel(save).diamonds, settled.diamonds);
    }
    EXPECT_GT(owedAtKill, 0) << "some kills fell inside a spin";
}
