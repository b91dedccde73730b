/*
 * Reads the machine's clock in UTC and derives local time by adding the zone's current offset.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <ctime>

namespace mf {
DateTime SystemClock::UtcNow() const {
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Ten ticks make one microsecond, so 1.5 s adds 15,000,000 ticks.
    return DateTime{DateTime::UnixEpochTicks + us * 10};
}

DateTime SystemClock::LocalNow() const {
    const DateTime utc = UtcNow();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is seconds east of UTC, daylight saving included: 3600 turns 12:00 into 13:00.
    return utc.AddSeconds(double(local.tm_gmtoff));
}
} // namespace mf
