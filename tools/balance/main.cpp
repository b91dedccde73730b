// mergefront_balance: plays the shipped game headless with a seeded bot and writes the economy
// as CSV, one row per game hour (the greedy and the naive player) or per session (the casual
// player), for the balance report that tools/balance/plot draws and tools/balance/bands checks.
// The runs themselves are tests/support/BalanceRuns.h, which the pacing test plays too.
#include "support/BalanceRuns.h"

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
// The columns stand in the same order as the 25 placeholders in Row, and nothing checks one
// against the other. A column added, dropped or moved here needs the same change there, or the
// values land under the wrong names.
const char* const Header =
    "profile,seed,day,session,game_hours,reach_level,experience_level,coins,diamonds,"
    "earning_per_second,wave_level,waves_won,waves_lost,boxes,buys,merges,"
    "offline_earnings,time_warps,upgrades_discount,upgrades_looting,kills,coins_from_kills,"
    "boost_seconds,diamonds_earned,longest_loss_streak";

// The three lengths are optional so that Parse can tell a flag that was left out from one that was
// given, which decides whether it fits the chosen profile.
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

// Reads a positive number up to 1e7, or gives nothing. The cap keeps the later casts to int and
// int64_t within range.
std::optional<double> Number(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        // std::stod stops at the first character it can't use, so "12h" gives 12 with used == 2 of
        // 3 and is refused here. Writing !(v > 0) also turns away NaN, which v <= 0 would let
        // through.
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
        // Help takes no value, so it is tested before the check that a value follows.
        if (flag == "--help" || flag == "-h") return "help";
        if (i + 1 >= argc) return flag + " needs a value";
        const std::string value = argv[++i];
        // This runs for each value, even a profile or a file name; those branches ignore the
        // result.
        const std::optional<double> n = Number(value);
        // Casting drops the fraction, so 2.5 becomes 2 and no longer compares equal, while 3 does.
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
    // Past these two checks the lengths a profile needs are set, and Main dereferences them
    // without asking again.
    if (a.profile != "casual" && (!a.hours || a.days || a.sessionsPerDay))
        return "the " + a.profile + " profile takes --hours, not --days or --sessions-per-day";
    if (a.profile == "casual" && (a.hours || !a.days || !a.sessionsPerDay))
        return "the casual profile takes --days and --sessions-per-day, not --hours";
    // An empty message means the arguments are good.
    return {};
}

// One row of the report from the game's snapshot and what the bot has done.
std::string Row(const Args& a, const test::BalanceRow& r) {
    // The snapshot must hold each key read below, since operator[] on a const json neither adds
    // nor reports a missing one.
    const json& j = r.snapshot;
    const json& stats = j["stats"];
    const test::BotCounts& p = r.counts;
    // Large amounts keep six significant digits: 1234567 coins are written as 1.23457e+06.
    return fmt::format(
        "{},{},{},{},{:.3f},{},{},{:.6g},{},{},{},{},{},{},{},{},{:.6g},{},{},{},{},{:.6g},{},{},{}\n",
        a.profile, a.seed, r.day, r.session, r.hours, j["reach_level"].get<int>(),
        j["experience"]["level"].get<int>(), j["coins"].get<double>(), j["diamonds"].get<int64_t>(),
        j["earning_per_second"].get<uint64_t>(), j["wave"]["level"].get<int>(),
        stats["waves_won"].get<int64_t>(), stats["waves_lost"].get<int64_t>(), p.boxes, p.buys, p.merges,
        r.offline, p.warps, j["upgrades"]["discount"].get<int>(), j["upgrades"]["looting"].get<int>(),
        stats["kills"].get<int64_t>(), stats["coins_from_kills"].get<double>(),
        j["boost"]["seconds_left"].get<int>(), j["diamonds_earned"].get<int64_t>(),
        stats["longest_loss_streak"].get<int64_t>());
}

// Returns 0 for a finished run or help, 1 when the run or the output fails and 2 for bad
// arguments.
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
    // Opened before the game is played, so that a path that can't be written is reported at once
    // and not after a long run.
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
    // Flushing after each row keeps the finished ones in the output if the run stops early.
    const test::RowSink write = [&](const test::BalanceRow& r) { out << Row(a, r) << std::flush; };
    const std::string failed = a.profile == "casual"
                                   ? test::PlayCasual(a.seed, *a.days, *a.sessionsPerDay, write)
                                   : test::PlayHours(a.profile == "naive", a.seed, *a.hours, write);
    if (!failed.empty()) std::cerr << "mergefront_balance: " << failed << "\n";
    const int rc = failed.empty() ? 0 : 1;
    // A stream's error state sticks, so after this flush one test catches a failure in an earlier
    // row as well.
    out.flush();
    if (!out) {
        std::cerr << "mergefront_balance: writing the report failed\n";
        return 1;
    }
    return rc;
}
} // namespace

// Turns a standard exception, such as a snapshot value of the wrong type, into a message and exit
// code 1.
int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "mergefront_balance: " << e.what() << "\n";
        return 1;
    }
}
