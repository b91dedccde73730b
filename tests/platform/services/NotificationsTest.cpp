/*
 * Exercises the local notification schedule, which is kept in the save folder, and the command
 * that prints it. Channels have to be registered before anything can be scheduled on them, and a
 * notification's id decides whether a call adds an entry or replaces one. Several tests close one
 * instance and read the folder through another, as a later process would. The command is checked
 * by its return value and its exact text, on a missing, a filled and a damaged schedule.
 */
#include "TempSaveDir.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NotificationsCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace {
// The fire times are offsets from this moment: 7200 s later is 10:30 the same day, 604800 s later
// is 08:30 on 30 December.
const mf::DateTime Quit = mf::DateTime::FromCivil(2026, 12, 23, 8, 30, 0);

// Registers both channels the tests schedule on. ASSERT_TRUE returns only from this helper, so
// after a failure the calling test still runs on.
void RegisterOfflineChannel(mf::Notifications& n) {
    ASSERT_TRUE(n.RegisterChannel({"OfflineEarning", "Default Channel", "Generic notifications"}));
    ASSERT_TRUE(n.RegisterChannel({"ComeBackAfterSevenDays", "Default Channel", "Generic notifications"}));
}
} // namespace

TEST(Notifications, SchedulingAnIdAgainReplacesItAndTheScheduleOutlivesTheProcess) {
    TempSaveDir dir;
    {
        mf::LocalNotifications n(dir.str());
        RegisterOfflineChannel(n);
        EXPECT_TRUE(n.Schedule(1, "OfflineEarning", "Offline Earning", "first", Quit.AddSeconds(15)));
        // Same id as the line above, so this entry replaces it: of three calls two notifications
        // remain, and id 1 keeps the later text and time.
        EXPECT_TRUE(n.Schedule(1, "OfflineEarning", "Offline Earning", "cap", Quit.AddSeconds(7200)));
        EXPECT_TRUE(n.Schedule(3, "ComeBackAfterSevenDays", "Away", "week", Quit.AddSeconds(604800)));
    }
    // The first instance is gone by now, so what is listed here can only come from the folder.
    mf::LocalNotifications n(dir.str());
    const auto list = n.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 1);
    EXPECT_EQ(list[0].text, "cap");
    EXPECT_EQ(list[0].fireTimeUtc, Quit.AddSeconds(7200));
    EXPECT_EQ(list[1].id, 3);
    EXPECT_EQ(list[1].channelId, "ComeBackAfterSevenDays");
    // The registration named no importance, so this is the default, after a round trip through the
    // folder.
    EXPECT_EQ(n.Channels().front().importance, 3);
}

TEST(Notifications, UnregisteredChannelIsRefusedAndCancelAllEmpties) {
    TempSaveDir dir;
    mf::LocalNotifications n(dir.str());
    // The folder is fresh and no channel is registered yet, so there is nothing this id could
    // match.
    EXPECT_FALSE(n.Schedule(2, "SpinNotification", "Wheel Of Fortune", "now", Quit));
    RegisterOfflineChannel(n);
    ASSERT_TRUE(n.Schedule(1, "OfflineEarning", "t", "x", Quit));
    n.CancelAll();
    EXPECT_TRUE(n.List().empty());
}

TEST(Notifications, CommandListsTheSchedule) {
    TempSaveDir dir;
    {
        std::ostringstream out;
        EXPECT_EQ(mf::RunNotificationsCommand(dir.str(), out), 0);
        EXPECT_EQ(out.str(), "No notifications scheduled.\n");
        // TempSaveDir only clears its path and does not create the folder, so a folder found here
        // would be the command's work.
        EXPECT_FALSE(std::filesystem::exists(dir.path)) << "listing creates nothing";
    }
    {
        // Id 3 is scheduled before id 1, so the expected text below also shows that the listing
        // does not follow the order of the calls.
        mf::LocalNotifications n(dir.str());
        RegisterOfflineChannel(n);
        n.Schedule(3, "ComeBackAfterSevenDays", "Your tower is left without defence!", "Come back\nsoon",
                   Quit.AddSeconds(604800));
        n.Schedule(1, "OfflineEarning", "Offline Earning", "grab your coins", Quit.AddSeconds(7200));
    }
    std::ostringstream out;
    EXPECT_EQ(mf::RunNotificationsCommand(dir.str(), out), 0);
    // Fields are separated by tabs and each notification takes one line, which is why the line
    // break inside the text has to come out as a space.
    EXPECT_EQ(out.str(),
              "1\tOfflineEarning\t2026-12-23T10:30:00Z\tOffline Earning\tgrab your coins\n"
              "3\tComeBackAfterSevenDays\t2026-12-30T08:30:00Z\tYour tower is left without defence!\t"
              "Come back soon\n");
}

TEST(Notifications, CommandReportsADamagedScheduleAndLeavesIt) {
    TempSaveDir dir;
    // TempSaveDir leaves the folder missing, and the stream below would not create it.
    std::filesystem::create_directories(dir.path);
    const auto file = dir.path / "notifications.db";
    // The temporary stream is closed at the end of this statement, so the size read next is that
    // of the complete file.
    std::ofstream(file) << "this is not a database, and it is long enough to have a header ....";
    const auto size = std::filesystem::file_size(file);
    std::ostringstream out;
    EXPECT_EQ(mf::RunNotificationsCommand(dir.str(), out), 1);
    EXPECT_NE(out.str().find("error"), std::string::npos);
    // An unchanged size shows that the command did not replace the damaged file with an empty
    // schedule.
    EXPECT_EQ(std::filesystem::file_size(file), size);
}

// The game registers its channel again with every notification: the same channel stays as it is
// (without a write), and a change of any one field is kept.
TEST(Notifications, RegisteringAChannelAgainKeepsItOrTakesTheChange) {
    TempSaveDir dir;
    mf::LocalNotifications n(dir.str());
    const mf::NotificationChannel base{"OfflineEarning", "Default Channel", "Generic notifications"};
    ASSERT_TRUE(n.RegisterChannel(base));
    ASSERT_TRUE(n.RegisterChannel(base));
    ASSERT_EQ(n.Channels().size(), 1u);
    // Each entry changes a single field, so a comparison that forgot one would take the channel
    // for unchanged and fail at that entry's index.
    const std::vector<std::function<void(mf::NotificationChannel&)>> changes = {
        [](mf::NotificationChannel& c) { c.name = "Rewards"; },
        [](mf::NotificationChannel& c) { c.description = "Coins waiting"; },
        [](mf::NotificationChannel& c) { c.importance = 4; },
        [](mf::NotificationChannel& c) { c.canBypassDnd = true; },
        [](mf::NotificationChannel& c) { c.canShowBadge = true; },
        [](mf::NotificationChannel& c) { c.enableLights = true; },
        [](mf::NotificationChannel& c) { c.enableVibration = true; },
        [](mf::NotificationChannel& c) { c.lockScreenVisibility = mf::LockScreenVisibility::Secret; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        mf::NotificationChannel changed = base;
        changes[i](changed);
        ASSERT_TRUE(n.RegisterChannel(changed));
        const auto channels = n.Channels();
        // The id is the same, so the change must update the channel and not add a second.
        ASSERT_EQ(channels.size(), 1u);
        const mf::NotificationChannel& kept = channels.front();
        EXPECT_TRUE(kept.name == changed.name && kept.description == changed.description &&
                    kept.importance == changed.importance && kept.canBypassDnd == changed.canBypassDnd &&
                    kept.canShowBadge == changed.canShowBadge && kept.enableLights == changed.enableLights &&
                    kept.enableVibration == changed.enableVibration &&
                    kept.lockScreenVisibility == changed.lockScreenVisibility)
            << "change " << i << " was not kept";
        // Restores the starting point, so that the next change again differs from the stored
        // channel in one field only.
        ASSERT_TRUE(n.RegisterChannel(base)); // and back
    }
}
