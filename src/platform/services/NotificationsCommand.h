#pragma once
// `mergefront notifications [--save-dir DIR]`: what the game has scheduled, soonest first, one
// line each: id, channel, fire time (ISO-8601 UTC), title, text, separated by tabs.
#include <ostream>
#include <string>

namespace mf {
// 0 when listed (an absent schedule lists as empty), 1 when the schedule cannot be read.
int RunNotificationsCommand(const std::string& saveDir, std::ostream& out);
} // namespace mf
