// The balance report's player, mergefront_balance, as `make balance` runs it: its CSV's columns,
// a row of a short greedy run, offline earnings paid to a casual player between two sessions,
// and a clear refusal of arguments it cannot play.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace mf;

namespace {
const std::string Header =
    "profile,seed,day,session,game_hours,reach_level,experience_level,coins,diamonds,"
    "earning_per_second,wave_level,waves_won,waves_lost,boxes,buys,merges,"
    "offline_earnings,time_warps,upgrades_discount,upgrades_looting,kills,coins_from_kills,"
    "boost_seconds,diamonds_earned,longest_loss_streak";

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);)
        parts.push_back(part);
    if (!text.empty() && text.back() == by) parts.emplace_back();
    return parts;
}

// The report's lines and each row's fields by column name.
struct Report {
    std::vector<std::string> lines;
    std::vector<std::string> columns;
    std::string Field(size_t row, const std::string& column) const {
        const std::vector<std::string> fields = Split(lines.at(row + 1), ',');
        for (size_t i = 0; i < columns.size() && i < fields.size(); ++i)
            if (columns[i] == column) return fields[i];
        return "?";
    }
    size_t rows() const { return lines.empty() ? 0 : lines.size() - 1; }
};

Report RunTool(const test::TempFolder& dir, std::vector<std::string> args) {
    args.insert(args.begin(), MF_BALANCE);
    args.insert(args.end(), {"--out", (dir / "report.csv").string()});
    std::string err;
    EXPECT_EQ(test::RunToEnd(args, dir.Path(), {}, nullptr, &err), 0) << err;
    Report r;
    r.lines = Split(test::ReadFile(dir / "report.csv"), '\n');
    while (!r.lines.empty() && r.lines.back().empty())
        r.lines.pop_back();
    if (!r.lines.empty()) r.columns = Split(r.lines[0], ',');
    return r;
}
} // namespace

TEST(BalanceTool, AShortRunOfTheGreedyOrTheNaivePlayerWritesTheHeaderAndARowOfThePlayedGame) {
    for (const char* profile : {"greedy", "naive"}) {
        test::TempFolder dir;
        const Report r = RunTool(dir, {"--profile", profile, "--seed", "1", "--hours", "0.05"});
        ASSERT_FALSE(r.lines.empty()) << profile;
        EXPECT_EQ(r.lines[0], Header);
        ASSERT_EQ(r.rows(), 1u) << profile << ": a run shorter than an hour ends with one row";
        EXPECT_EQ(Split(r.lines[1], ',').size(), r.columns.size()) << r.lines[1];
        EXPECT_EQ(r.Field(0, "profile"), profile);
        EXPECT_EQ(r.Field(0, "game_hours"), "0.050");
        // In three minutes the bot has opened the first boxes and merged, so the reach level has
        // moved on.
        EXPECT_GT(std::stoi(r.Field(0, "reach_level")), 1) << r.lines[1];
        EXPECT_GT(std::stoi(r.Field(0, "merges")), 0) << r.lines[1];
        EXPECT_GT(std::stoi(r.Field(0, "buys")), 0) << r.lines[1];
    }
}

// The game is closed between two sessions and the world's clock moves on through the time
// server: the second session opens with the offline earnings of the twelve hours away.
TEST(BalanceTool, ACasualPlayerIsPaidOfflineEarningsBetweenSessions) {
    test::TempFolder dir;
    const Report r =
        RunTool(dir, {"--profile", "casual", "--seed", "1", "--days", "1", "--sessions-per-day", "2"});
    ASSERT_EQ(r.rows(), 2u);
    EXPECT_EQ(r.Field(0, "offline_earnings"), "0") << "nothing is paid before the first session";
    EXPECT_GT(std::stod(r.Field(1, "offline_earnings")), 0) << r.lines[2];
    EXPECT_EQ(r.Field(1, "game_hours"), "0.333") << "two sessions of ten minutes";
    EXPECT_EQ(r.Field(1, "session"), "2");
}

TEST(BalanceTool, RefusesArgumentsItCannotPlayAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c :
         {Case{{"--profile", "lazy", "--hours", "1"}, "--profile is greedy, casual or naive"},
          Case{{"--profile", "greedy"}, "the greedy profile takes --hours"},
          Case{{"--profile", "greedy", "--hours", "-1"}, "--hours is a number"},
          Case{{"--profile", "casual", "--days", "2"}, "the casual profile takes --days"},
          Case{{"--profile", "casual", "--days", "1.5", "--sessions-per-day", "8"},
               "--days is a whole number"},
          Case{{"--hours", "1"}, "--profile is missing"},
          Case{{"--profile", "greedy", "--hours", "1", "--speed", "2"}, "unknown option --speed"}}) {
        test::TempFolder dir;
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), MF_BALANCE);
        args.insert(args.end(), {"--out", (dir / "report.csv").string()});
        std::string err;
        EXPECT_EQ(test::RunToEnd(args, dir.Path(), {}, nullptr, &err), 2) << c.says;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(dir / "report.csv")) << c.says;
    }
}
