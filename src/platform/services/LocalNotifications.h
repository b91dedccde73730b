#pragma once
// The notification stand-in: the schedule lives in notifications.db in the save folder, where
// `mergefront notifications` can list it. Nothing pops up on a desktop.
#include "platform/services/Notifications.h"
#include "platform/services/ServiceDatabase.h"

namespace mf {
class LocalNotifications final : public Notifications {
  public:
    // ReadOnly opens an existing schedule only (for listing it); nothing is created.
    explicit LocalNotifications(const std::string& saveDir,
                                ServiceDatabase::Mode mode = ServiceDatabase::Mode::ReadWriteCreate);

    static std::string DatabasePath(const std::string& saveDir);

    bool IsOpen() const { return open_; }

    bool RegisterChannel(const NotificationChannel& channel) override;
    bool Schedule(int id, const std::string& channelId, const std::string& title, const std::string& text,
                  DateTime fireTimeUtc) override;
    void CancelAll() override;
    std::vector<ScheduledNotification> List() override;
    std::vector<NotificationChannel> Channels() override;

  private:
    ServiceDatabase db_;
    bool open_ = false;
};
} // namespace mf
