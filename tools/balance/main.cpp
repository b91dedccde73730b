// mergefront_balance: plays the shipped game headless with a seeded bot and writes the economy
// as CSV, one row per game hour (the greedy player) or per session (the casual player), for the
// balance report that tools/balance/plot draws.
//
// The greedy player is the one BalanceTest plays: it never leaves the game and spends every
// video and diamond. The casual player comes back K times a day for ten minutes, the game closed
// in between; the world's clock moves on through a time server of its own on 127.0.0.1, so the
// game measures the time away as it does for a player and offline earnings pay.
#include "support/NaivePlayer.h"
#include "support/NetworkGame.h"
#include "support/ScriptedPlayer.h"
#include "support/TempFolder.h"
#include "support/TimeServer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

using namespace mf;
using nlohmann::json;

namespace {
const Vec2 HousePoint{210, 640};
// Where the casual player's first day begins: a morning, as a player starts one.
const DateTime FirstMorning = DateTime::FromCivil(2026, 12, 23, 8, 0, 0);
constexpr double SessionSeconds = 600;
constexpr double FrameSeconds = 0.01;

const char* const Header =
    "profile,seed,day,session,game_hours,reach_level,experience_level,coins,diamonds,"
    "earning_per_second,wave_level,waves_won,waves_lost,boxes,buys,merges,"
    "offline_earnings,time_warps,upgrades_discount,upgrades_looting,kills,coins_from_kills,"
    "boost_seconds,diamonds_earned,longest_loss_streak";

struct Args {
    std::string profile;
    uint64_t seed = 1;
    std::optional<double> hours;
    std::optional<int> days;
    std::optional<int> sessionsPerDay;
    std::string out;
};

const char* const Usage = "usage: mergefront_balance --profile greedy|casual|naive --seed N "
                          "(--hours H | --days D --sessions-per-day K) [--out FILE]\n";

std::optional<double> Number(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !(v > 0) || v > 1e7) return {};
        return v;
    } catch (const std::exception&) {
        return {};
    }
}

// The arguments, or a message saying what is wrong with them.
std::string Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") return "help";
        if (i + 1 >= argc) return flag + " needs a value";
        const std::string value = argv[++i];
        const std::optional<double> n = Number(value);
        const bool whole = n && *n == double(int64_t(*n));
        if (flag == "--profile") {
            if (value != "greedy" && value != "casual" && value != "naive")
                return "--profile is greedy, casual or naive, not " + value;
            a.profile = value;
        } else if (flag == "--seed") {
            if (!whole) return "--seed is a whole number above 0, not " + value;
            a.seed = uint64_t(*n);
        } else if (flag == "--hours") {
            if (!n) return "--hours is a number of game hours above 0, not " + value;
            a.hours = *n;
        } else if (flag == "--days") {
            if (!whole) return "--days is a whole number above 0, not " + value;
            a.days = int(*n);
        } else if (flag == "--sessions-per-day") {
            if (!whole || *n > 100) return "--sessions-per-day is a whole number from 1 to 100, not " + value;
            a.sessionsPerDay = int(*n);
        } else if (flag == "--out") {
            a.out = value;
        } else {
            return "unknown option " + flag;
        }
    }
    if (a.profile.empty()) return "--profile is missing";
    if (a.profile != "casual" && (!a.hours || a.days || a.sessionsPerDay))
        return "the " + a.profile + " profile takes --hours, not --days or --sessions-per-day";
    if (a.profile == "casual" && (a.hours || !a.days || !a.sessionsPerDay))
        return "the casual profile takes --days and --sessions-per-day, not --hours";
    return {};
}

// What the bots have done so far: gestures made (a box tapped, a pair dragged together, the buy
// button pressed, a time warp taken), counted over the whole report.
struct Counts {
    int boxes = 0, buys = 0, merges = 0, warps = 0;
    void Add(const test::ScriptedPlayer& p) {
        boxes += p.boxes();
        buys += p.buys();
        merges += p.merges();
        warps += p.warps();
    }
    // The naive player counts its buys (the shop's among them) and merges; it takes no time warp,
    // and its box taps are part of its merges' moves, not counted apart.
    void Add(const test::NaivePlayer& p) {
        buys += p.buys();
        merges += p.merges();
    }
};

// One row of the report from the game's snapshot and what the bot has done.
std::string Row(const Args& a, int day, int session, const json& j, double hours, const Counts& p,
                double offline) {
    const json& stats = j["stats"];
    return fmt::format(
        "{},{},{},{},{:.3f},{},{},{:.6g},{},{},{},{},{},{},{},{},{:.6g},{},{},{},{},{:.6g},{},{},{}\n", a.profile,
        a.seed, day, session, hours, j["reach_level"].get<int>(), j["experience"]["level"].get<int>(),
        j["coins"].get<double>(), j["diamonds"].get<int64_t>(), j["earning_per_second"].get<uint64_t>(),
        j["wave"]["level"].get<int>(), stats["waves_won"].get<int64_t>(), stats["waves_lost"].get<int64_t>(),
        p.boxes, p.buys, p.merges, offline, p.warps, j["upgrades"]["discount"].get<int>(),
        j["upgrades"]["looting"].get<int>(), stats["kills"].get<int64_t>(),
        stats["coins_from_kills"].get<double>(), j["boost"]["seconds_left"].get<int>(),
        j["diamonds_earned"].get<int64_t>(), stats["longest_loss_streak"].get<int64_t>());
}

// One game that never leaves, played for --hours by the greedy player (every video and diamond
// spent) or the naive one (the buy button, the shop only while its button wears the badge).
int Hours(const Args& a, std::ostream& out) {
    test::TempFolder saves;
    test::ReturningPlayerIn(saves.String());
    Options o;
    o.headless = true;
    o.offline = true; // never leaves the game: no clock but its own
    o.scene = "game";
    o.saveDir = saves.String();
    o.seed = a.seed;
    auto s = std::make_unique<Session>(o, GameSceneBuilder::Make([](GameData&) {}));
    if (!s->ok()) {
        std::cerr << "mergefront_balance: the game did not start: " << s->error() << "\n";
        return 1;
    }
    s->RunSeconds(0.6); // the device check reveals the scene
    test::ScriptedPlayer greedy(HousePoint);
    greedy.Spender();
    test::NaivePlayer naive(HousePoint);
    const bool isNaive = a.profile == "naive";
    const double end = *a.hours * 3600.0;
    double nextRow = std::min(3600.0, end);
    while (true) {
        if (isNaive)
            naive.Act(*s);
        else
            greedy.Act(*s);
        s->Frame(FrameSeconds);
        if (s->runSeconds() >= nextRow - 1e-6) {
            Counts c;
            if (isNaive)
                c.Add(naive);
            else
                c.Add(greedy);
            out << Row(a, 0, 0, s->Snapshot(), s->runSeconds() / 3600.0, c, 0) << std::flush;
            if (nextRow >= end) break;
            nextRow = std::min(nextRow + 3600.0, end);
        }
    }
    s->Quit();
    return 0;
}

// The casual player's game over the same save folder, its network clock at the server.
std::unique_ptr<Session> Open(const test::TempFolder& saves, const test::TimeServer& server, uint64_t seed) {
    Options o = test::OnlineOptions(saves.String(), server.Now());
    o.seed = seed;
    return std::make_unique<Session>(o, GameSceneBuilder::Make(test::ClockAtServer(server, 0.5)));
}

int Casual(const Args& a, std::ostream& out) {
    test::TempFolder saves;
    test::ReturningPlayerIn(saves.String());
    test::TimeServer server;
    server.SetNow(FirstMorning);
    const int perDay = *a.sessionsPerDay;
    // Sessions spread evenly over the day: the rest of each slot the game is closed.
    const double away = 86400.0 / perDay - SessionSeconds;
    // Every column runs over the whole report; the game's stats count since its run began, so the
    // runs' stats are added up here.
    Counts counts;
    double offlineTotal = 0;
    int64_t won = 0, lost = 0, kills = 0, diamondsEarned = 0, longestStreak = 0;
    double fromKills = 0;
    double hours = 0;
    for (int day = 1; day <= *a.days; ++day)
        for (int session = 1; session <= perDay; ++session) {
            auto s = Open(saves, server, a.seed + uint64_t(day * 1000 + session));
            if (!s->ok()) {
                std::cerr << "mergefront_balance: the game did not start: " << s->error() << "\n";
                return 1;
            }
            // A fresh bot's clock starts with the run: the bot's waits are in run seconds.
            test::ScriptedPlayer fresh(HousePoint);
            fresh.Spender();
            double played = 0;
            double offline = 0;
            while (played < SessionSeconds - 1e-6) {
                // The offline earnings the game offers on return are taken as coins.
                if (offline == 0 && s->scene().Find("OfflineCollectButton")) {
                    offline = s->Snapshot()["offline"]["amount"].get<double>();
                    ScriptLine l;
                    l.kind = ScriptLine::Kind::Button;
                    l.word = "OfflineCollectButton";
                    l.at = s->runSeconds() + 0.005;
                    s->SetScript({l});
                } else if (played >= 1.0) {
                    fresh.Act(*s);
                }
                s->Frame(FrameSeconds);
                server.Advance(FrameSeconds);
                played += FrameSeconds;
            }
            offlineTotal += offline;
            json j = s->Snapshot();
            hours += played / 3600.0;
            won += j["stats"]["waves_won"].get<int64_t>();
            lost += j["stats"]["waves_lost"].get<int64_t>();
            kills += j["stats"]["kills"].get<int64_t>();
            fromKills += j["stats"]["coins_from_kills"].get<double>();
            diamondsEarned += j["diamonds_earned"].get<int64_t>();
            longestStreak = std::max(longestStreak, j["stats"]["longest_loss_streak"].get<int64_t>());
            j["stats"]["waves_won"] = won;
            j["stats"]["waves_lost"] = lost;
            j["stats"]["kills"] = kills;
            j["stats"]["coins_from_kills"] = fromKills;
            j["stats"]["longest_loss_streak"] = longestStreak;
            j["diamonds_earned"] = diamondsEarned;
            counts.Add(fresh);
            out << Row(a, day, session, j, hours, counts, offlineTotal) << std::flush;
            s->Quit();
            s.reset();
            server.Advance(away);
        }
    return 0;
}
int Main(int argc, char** argv) {
    Args a;
    const std::string wrong = Parse(argc, argv, a);
    if (wrong == "help") {
        std::cout << Usage;
        return 0;
    }
    if (!wrong.empty()) {
        std::cerr << "mergefront_balance: " << wrong << "\n" << Usage;
        return 2;
    }
    std::ofstream file;
    if (!a.out.empty()) {
        file.open(a.out);
        if (!file) {
            std::cerr << "mergefront_balance: cannot write " << a.out << "\n";
            return 1;
        }
    }
    std::ostream& out = a.out.empty() ? std::cout : file;
    out << Header << "\n";
    const int rc = a.profile == "casual" ? Casual(a, out) : Hours(a, out);
    out.flush();
    if (!out) {
        std::cerr << "mergefront_balance: writing the report failed\n";
        return 1;
    }
    return rc;
}
} // namespace

int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "mergefront_balance: " << e.what() << "\n";
        return 1;
    }
}
