// The economy's pacing goals, checked on a shortened run of the balance report's bots with the
// shipped data: four days of a casual player at eight ten-minute sessions a day, and three game
// hours of a greedy one. `make balance` measures the whole goals over four seeds and weeks of
// play; this keeps a data change that floods or starves the player from landing unseen.
//
// Every bound comes from a goal, never from what today's data happens to give:
//   - the top unit level no sooner than day 14 (casual) or 30 game hours (greedy);
//   - each of the levels 28 to 35 at least a day (eight sessions) after the one before;
//   - a buy or a merge in every session of the first two weeks;
//   - the last upgrade no sooner than day 10;
//   - 10 to 60 diamonds a day without paying;
//   - offline earnings per minute away 10 % to 50 % of what a minute of play earns then;
//   - at most 20 % of the waves lost, never more than 3 in a row (the 5 % floor needs more waves
//     than three hours bring, so only `make balance` checks it).
// The fastest pace those goals allow reaches level 27 no sooner than day 6 (35 on day 14 after
// a day for each of 28 to 35), so four days may not get past it.
#include "support/BalanceRuns.h"
#include "support/GameFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

using namespace mf;
using nlohmann::json;

namespace {
constexpr int TopLevel = 35;
constexpr int Days = 4;
constexpr int SessionsPerDay = 8;

class PacingTest : public test::GameFixture {
  protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "days of play cost too much under the sanitizers; the release suite checks the pace";
#endif
    }
};
} // namespace

TEST_F(PacingTest, FourDaysOfACasualPlayerKeepThePaceOfWeeks) {
    std::vector<test::BalanceRow> rows;
    ASSERT_EQ(
        test::PlayCasual(1, Days, SessionsPerDay, [&](const test::BalanceRow& r) { rows.push_back(r); }), "");
    ASSERT_EQ(rows.size(), size_t(Days * SessionsPerDay));
    const GameData& data = test::ShippedData();
    const int discounts = int(data.economy.upgrades.discount.size());
    const int lootings = int(data.economy.upgrades.looting.size());
    int reachedAt[TopLevel + 1] = {};
    const test::BalanceRow* before = nullptr;
    std::vector<double> ratios;
    for (size_t i = 0; i < rows.size(); ++i) {
        const test::BalanceRow& r = rows[i];
        const json& j = r.snapshot;
        const int reach = j["reach_level"].get<int>();
        for (int level = 1; level <= reach; ++level)
            if (!reachedAt[level]) reachedAt[level] = int(i) + 1;
        const std::string at = fmt::format("day {} session {} (reach {})", r.day, r.session, reach);
        const int moves =
            r.counts.buys + r.counts.merges - (before ? before->counts.buys + before->counts.merges : 0);
        EXPECT_GT(moves, 0) << at << ": a session with nothing to buy or merge";
        if (before) {
            const double away = (86400.0 / SessionsPerDay - test::CasualSessionSeconds) / 60;
            const double offline = (r.offline - before->offline) / away;
            const double kills = (j["stats"]["coins_from_kills"].get<double>() -
                                  before->snapshot["stats"]["coins_from_kills"].get<double>()) /
                                 (test::CasualSessionSeconds / 60);
            const double earning = (before->snapshot["earning_per_second"].get<double>() +
                                    j["earning_per_second"].get<double>()) /
                                   2 * 60;
            if (earning + kills > 0) ratios.push_back(offline / (earning + kills));
        }
        before = &r;
    }
    const json& last = rows.back().snapshot;
    EXPECT_FALSE(last["upgrades"]["discount"].get<int>() >= discounts &&
                 last["upgrades"]["looting"].get<int>() >= lootings)
        << "every upgrade bought before day 10";
    EXPECT_LT(last["reach_level"].get<int>(), 27) << "past the fastest pace to day 14";
    for (int level = 29; level <= TopLevel; ++level)
        if (reachedAt[level]) {
            EXPECT_GE(reachedAt[level] - reachedAt[level - 1], SessionsPerDay)
                << "level " << level << " in under a day";
        }
    const double perDay = double(last["diamonds_earned"].get<int64_t>()) / Days;
    EXPECT_GE(perDay, 10);
    EXPECT_LE(perDay, 60);
    ASSERT_FALSE(ratios.empty());
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    EXPECT_GE(median, 0.10) << "a minute away pays too little next to a minute of play";
    EXPECT_LE(median, 0.50) << "a minute away pays too much next to a minute of play";
}

TEST_F(PacingTest, ThreeHoursOfAGreedyPlayerLoseFewWavesAndDoNotReachTheTop) {
    json last;
    ASSERT_EQ(test::PlayHours(false, 1, 3, [&](const test::BalanceRow& r) { last = r.snapshot; }), "");
    EXPECT_LT(last["reach_level"].get<int>(), TopLevel);
    const double won = last["stats"]["waves_won"].get<double>();
    const double lost = last["stats"]["waves_lost"].get<double>();
    EXPECT_GT(won, 0);
    EXPECT_LE(lost, 0.2 * (won + lost)) << lost << " of " << won + lost << " waves lost";
    EXPECT_LE(last["stats"]["longest_loss_streak"].get<int64_t>(), 3);
}
