#pragma once
// The network clock: the time as a well-known web server's "date" header gives it, so that
// winding the device clock forward gains nothing. An answer whose header is missing, empty or not
// a date gets a second request; no answer at all (timed out, refused) gets none. Then the device's
// UTC time stands in, and the log says so.
//
// Time text is either the header exactly as received (RFC 1123, GMT) or the device's UTC time as
// ISO-8601 ("2026-12-23T08:30:00Z"); every reader takes both, and moments compare as UTC instants.
#include "platform/DateTime.h"
#include "platform/core/Routine.h"

#include <optional>
#include <string>

namespace mf {
struct NetworkTimeResult {
    std::string text;         // the time text to store
    DateTime time;            // the same moment, read
    bool fromNetwork = false; // false: the device's UTC time stood in
    // Real seconds of the scene (routine clock) when the answer that counted was asked for and
    // when it was seen, so a caller can bound what the server's moment means in its own time.
    double askedAt = 0;
    double answeredAt = 0;
};

class NetworkTime {
  public:
    // Fetches the time; `fallbackUtc` is the device's moment to use when no header can be had
    // (the caller's own moment: a leaving routine takes the moment the player left, not the one
    // at which the game came back and the routine could go on).
    static Routine Fetch(NetworkTimeResult& out, DateTime fallbackUtc);
    // The probe first: with no connection `now` stays `deviceNow` and nothing is asked of the
    // time server; with one, `now` is the fetched moment (or `deviceNow` standing in).
    static Routine NowIfConnected(DateTime deviceNow, DateTime& now);
    // Either form of time text; nothing for anything else.
    static std::optional<DateTime> Parse(const std::string& text);
    // The device's UTC time as time text.
    static std::string DeviceText(DateTime utc);
};
} // namespace mf
