#pragma once
// The connectivity check the network clock runs before every time request: a GET of the probe
// page, which counts only when it answers 200 to 298 and its first 80 characters hold the marker
// (a captive portal's login page answers 200 too, without our marker). Both calls are routines,
// awaited like every request: `bool up = false; co_await ConnectivityCheck::CheckConnection(up);`.
#include "economy/EconomyData.h"
#include "platform/core/Routine.h"
#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <string>

namespace mf {
class ConnectivityCheck {
  public:
    static constexpr std::size_t ProbeLength = 80;
    static constexpr int FirstAcceptedStatus = 200;
    static constexpr int LastAcceptedStatus = 298;

    // The scene's (the session's `network`, set by its builder); none without a kernel.
    static const NetworkClockSettings& Settings();

    // True when the probe page answered with the marker in its first 80 characters.
    static Routine CheckConnection(bool& connected);
    // The first 80 characters of the page at resource, or "" on any failure or a status outside
    // 200 to 298.
    static Routine GetHtmlFromUri(std::string resource, std::string& html);

    // The options every request of the network clock goes out with.
    static HttpOptions RequestOptions();
};
} // namespace mf
