#pragma once
// The local notification service as the game sees it: channels, notifications scheduled with an
// explicit id (an id already scheduled is replaced), cancel all. LocalNotifications keeps the
// schedule in SQLite; a device service goes behind the same interface.
#include "platform/DateTime.h"

#include <string>
#include <vector>

namespace mf {
enum class LockScreenVisibility { Public, Private, Secret };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    // The service's default importance is 3.
    int importance = 3;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    DateTime fireTimeUtc;
};

class Notifications {
  public:
    virtual ~Notifications() = default;
    // Registering an id again updates the channel.
    virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
    // False (and logged) for a channel that was never registered; nothing is scheduled then.
    virtual bool Schedule(int id, const std::string& channelId, const std::string& title,
                          const std::string& text, DateTime fireTimeUtc) = 0;
    // Every notification of the game, scheduled or already shown.
    virtual void CancelAll() = 0;
    // Soonest first.
    virtual std::vector<ScheduledNotification> List() = 0;
    virtual std::vector<NotificationChannel> Channels() = 0;
};
} // namespace mf
