/*
 * Checks that logged events are kept as one JSON object per line in the save folder, also across
 * two instances, and that the shown signal reaches the callback given to Initialize.
 */
#include "TempSaveDir.h"
#include "platform/Log.h"
#include "platform/services/LocalAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

TEST(Analytics, EventsAreAppendedAsJsonLines) {
    TempSaveDir dir;
    // A fixed clock makes the "time" field comparable as text.
    const mf::DateTime now = mf::DateTime::FromCivil(2026, 12, 23, 8, 30, 0);
    // The setting is global and outlives this test, so it is switched back on once the events are
    // logged.
    mf::SetLogToStderr(false);
    {
        mf::LocalAnalytics analytics(dir.str(), [&] { return now; });
        bool complete = false;
        analytics.Initialize([&] { complete = true; }, nullptr);
        EXPECT_TRUE(complete);
        EXPECT_TRUE(analytics.IsInitialized());
        analytics.LogEvent("fb_mobile_level_achieved");
    }
    {
        // A second instance on the same folder stands for the next start: its line must follow the
        // first one, not replace it.
        mf::LocalAnalytics analytics(dir.str(), [&] { return now; });
        analytics.LogEvent("fb_mobile_content_view", mf::Analytics::Params{{"placement", "shop \"quoted\""}});
    }
    mf::SetLogToStderr(true);
    std::ifstream in(mf::LocalAnalytics::FilePath(dir.str()));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    // Equality of the whole object also shows that an event without parameters gets no "params"
    // key.
    EXPECT_EQ(lines[0],
              (nlohmann::json{{"time", "2026-12-23T08:30:00Z"}, {"event", "fb_mobile_level_achieved"}}));
    EXPECT_EQ(lines[1]["event"], "fb_mobile_content_view");
    // The quotes come back intact only if they were escaped when the line was written.
    EXPECT_EQ(lines[1]["params"]["placement"], "shop \"quoted\"");
}

TEST(Analytics, GameShownReachesTheGame) {
    TempSaveDir dir;
    mf::LocalAnalytics analytics(dir.str());
    std::vector<bool> shown;
    analytics.Initialize(nullptr, [&](bool isShown) { shown.push_back(isShown); });
    analytics.SetGameShown(false);
    analytics.SetGameShown(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}
