/*
 * Prints the notification schedule as tab-separated lines through a read-only handle, blanking
 * control characters that would break the line format.
 */
#include "platform/services/NotificationsCommand.h"

#include "platform/services/LocalNotifications.h"

#include <filesystem>
#include <system_error>

namespace mf {
namespace {
// One notification per line, whatever its text holds.
std::string OneLine(std::string text) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // get blanked as below 0x20.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}
} // namespace

int RunNotificationsCommand(const std::string& saveDir, std::ostream& out) {
    std::error_code ec;
    // Checked first because read-only mode creates no file: an absent schedule would otherwise
    // count as unreadable and return 1.
    if (!std::filesystem::exists(LocalNotifications::DatabasePath(saveDir), ec)) {
        out << "No notifications scheduled.\n";
        return 0;
    }
    LocalNotifications notifications(saveDir, ServiceDatabase::Mode::ReadOnly);
    if (!notifications.IsOpen()) {
        out << "error: cannot read " << LocalNotifications::DatabasePath(saveDir) << "\n";
        return 1;
    }
    const auto list = notifications.List();
    if (list.empty()) out << "No notifications scheduled.\n";
    for (const auto& n : list)
        out << n.id << '\t' << OneLine(n.channelId) << '\t' << n.fireTimeUtc.ToIso8601() << '\t'
            << OneLine(n.title) << '\t' << OneLine(n.text) << '\n';
    return 0;
}
} // namespace mf
