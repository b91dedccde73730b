/*
 * Each call registers a channel and then schedules one local notification on it, while starting
 * the component cancels everything scheduled so far, so a call made before Start does not last.
 */
#include "economy/NotificationScheduler.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/services/Notifications.h"
#include "state/SaveKeys.h"

namespace mf {
void NotificationScheduler::Start() {
    Instance.Publish(this);
    // The player is here: nothing needs to call them back until they leave again.
    Services::notifications->CancelAll();
}

void NotificationScheduler::ScheduleNotification(const std::string& title, const std::string& content,
                                                 DateTime dateNotify, const std::string& idName,
                                                 int32_t numberOfNotification) {
    Notifications* n = Services::notifications;
    NotificationChannel channel;
    channel.id = idName;
    // Name and description are shared, so channels differ only by the id taken from idName.
    channel.name = SaveKeys::NotificationChannelName;
    channel.description = SaveKeys::NotificationChannelDescription;
    channel.importance = 3;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = LockScreenVisibility::Public;
    // Registered before Schedule, which refers to the channel by idName; Android drops a
    // notification whose channel does not exist.
    n->RegisterChannel(channel);
    // The log line is written only when Schedule returns true.
    if (n->Schedule(numberOfNotification, idName, title, content, dateNotify))
        LogInfo("Notification {} '{}' on channel '{}' is scheduled for {}", numberOfNotification, title,
                idName, dateNotify.ToIso8601());
}
} // namespace mf
