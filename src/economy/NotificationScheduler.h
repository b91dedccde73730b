#pragma once
// Local notifications that call the player back: offline earnings at their cap, the wheel's video
// spins, a week away. Every start cancels them all; the quit schedules them again. Each one goes
// out on its own channel with an explicit id, so scheduling an id again replaces the earlier one.
#include "platform/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"

#include <cstdint>
#include <string>

namespace mf {
class NotificationScheduler : public Component {
  public:
    static inline Published<NotificationScheduler> Instance{"NotificationScheduler"};

    // DateNotify is the instant it fires (the device clock plus some seconds), kept in UTC so a
    // change of time zone does not move it.
    void ScheduleNotification(const std::string& title, const std::string& content, DateTime dateNotify,
                              const std::string& idName, int32_t numberOfNotification);

    void Start() override;
};
} // namespace mf
