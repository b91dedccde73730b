/*
 * Keeps notification channels and scheduled notifications in two tables of one SQLite database.
 * The constructor settles open_ once, and the other methods give up early when it is false,
 * returning false or an empty list. A channel must be registered before Schedule accepts a
 * notification for it, and List returns what is scheduled in the order it is due.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/Log.h"

#include <filesystem>

namespace mf {
namespace {
// A channel's nine columns as ?1 to ?9, in the table's order.
ServiceDatabase::Statement& BindChannel(ServiceDatabase::Statement& st, const NotificationChannel& channel) {
    // Shared by the comparison and the write in RegisterChannel, so both statements must number
    // their parameters in this same order. Flags and enums are stored as integers.
    return st.Bind(1, channel.id)
        .Bind(2, channel.name)
        .Bind(3, channel.description)
        .Bind(4, int64_t(channel.importance))
        .Bind(5, int64_t(channel.canBypassDnd))
        .Bind(6, int64_t(channel.canShowBadge))
        .Bind(7, int64_t(channel.enableLights))
        .Bind(8, int64_t(channel.enableVibration))
        .Bind(9, int64_t(channel.lockScreenVisibility));
}
} // namespace

LocalNotifications::LocalNotifications(const std::string& saveDir, ServiceDatabase::Mode mode)
    : db_(DatabasePath(saveDir), mode) {
    // A read-only database cannot have its tables created, so this query only proves that the
    // scheduled table exists. LIMIT 0 fetches no rows; a file without the table leaves open_
    // false.
    if (mode == ServiceDatabase::Mode::ReadOnly) {
        open_ = db_.IsOpen() && db_.Exec("SELECT 1 FROM scheduled LIMIT 0");
        return;
    }
    // IF NOT EXISTS keeps the rows of earlier runs, but it also leaves an existing table's columns
    // as they are, so a column added here does not reach databases already on disk.
    open_ = db_.IsOpen() && db_.Exec("CREATE TABLE IF NOT EXISTS channels("
                                     " id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL,"
                                     " importance INTEGER NOT NULL, can_bypass_dnd INTEGER NOT NULL,"
                                     " can_show_badge INTEGER NOT NULL, enable_lights INTEGER NOT NULL,"
                                     " enable_vibration INTEGER NOT NULL, lock_screen INTEGER NOT NULL);"
                                     "CREATE TABLE IF NOT EXISTS scheduled("
                                     " id INTEGER PRIMARY KEY, channel_id TEXT NOT NULL, title TEXT NOT NULL,"
                                     " text TEXT NOT NULL, fire_ticks INTEGER NOT NULL);");
}

std::string LocalNotifications::DatabasePath(const std::string& saveDir) {
    return (std::filesystem::path(saveDir) / "notifications.db").string();
}

bool LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (!open_) return false;
    if (channel.id.empty()) {
        LogWarning("Notifications: a channel needs an id");
        return false;
    }
    // The game registers its channel again with every notification it schedules: a channel that
    // stays as it was costs no write (each write is a transaction with its own syncs to the disk).
    {
        // The nine columns must all match for the write to be skipped. A new channel column has to
        // be added here too, or a change in it alone would be taken for no change and lost. The
        // block ends this statement before the write below is prepared.
        ServiceDatabase::Statement same(db_, "SELECT 1 FROM channels WHERE id = ?1 AND name = ?2 AND"
                                             " description = ?3 AND importance = ?4 AND can_bypass_dnd = ?5"
                                             " AND can_show_badge = ?6 AND enable_lights = ?7 AND"
                                             " enable_vibration = ?8 AND lock_screen = ?9");
        if (BindChannel(same, channel).Step()) return true;
    }
    // The id is the primary key, so a changed channel replaces its old row. Notifications refer to
    // a channel by its id text alone, so those already scheduled stay in place.
    ServiceDatabase::Statement upsert(db_,
                                      "INSERT OR REPLACE INTO channels (id, name, description, importance,"
                                      " can_bypass_dnd, can_show_badge, enable_lights, enable_vibration,"
                                      " lock_screen) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    return BindChannel(upsert, channel).Run();
}

bool LocalNotifications::Schedule(int id, const std::string& channelId, const std::string& title,
                                  const std::string& text, DateTime fireTimeUtc) {
    if (!open_) return false;
    {
        // The table declares no foreign key, so this lookup is what keeps a notification from
        // being scheduled for an unknown channel.
        ServiceDatabase::Statement channel(db_, "SELECT 1 FROM channels WHERE id = ?1");
        if (!channel.Bind(1, channelId).Step()) {
            LogWarning("Notifications: channel '{}' is not registered; notification {} not scheduled",
                       channelId, id);
            return false;
        }
    }
    // The id is the key, so scheduling an id again replaces the earlier notification.
    ServiceDatabase::Statement upsert(
        db_, "INSERT OR REPLACE INTO scheduled (id, channel_id, title, text, fire_ticks)"
             " VALUES (?1, ?2, ?3, ?4, ?5)");
    // The due time is stored as raw ticks, which lets List sort it as a plain integer. A time
    // already past is accepted like any other.
    return upsert.Bind(1, int64_t(id))
        .Bind(2, channelId)
        .Bind(3, title)
        .Bind(4, text)
        .Bind(5, fireTimeUtc.ticks)
        .Run();
}

void LocalNotifications::CancelAll() {
    // Removes the scheduled notifications only; the channels stay registered, so Schedule can be
    // called again without registering them anew.
    if (open_) db_.Exec("DELETE FROM scheduled");
}

std::vector<ScheduledNotification> LocalNotifications::List() {
    std::vector<ScheduledNotification> list;
    if (!open_) return list;
    // Notifications due at the same tick are ordered by id, so the list comes out the same each
    // time.
    ServiceDatabase::Statement select(db_, "SELECT id, channel_id, title, text, fire_ticks FROM scheduled"
                                           " ORDER BY fire_ticks, id");
    // Columns are read from 0 here, while parameters are bound from 1, and the indexes follow the
    // order of the SELECT above.
    while (select.Step())
        list.push_back({int(select.ColumnInt(0)), select.ColumnText(1), select.ColumnText(2),
                        select.ColumnText(3), DateTime{select.ColumnInt(4)}});
    return list;
}

std::vector<NotificationChannel> LocalNotifications::Channels() {
    std::vector<NotificationChannel> list;
    if (!open_) return list;
    // The column order must match the indexes read below; a column put in the middle shifts those
    // after it.
    ServiceDatabase::Statement select(db_, "SELECT id, name, description, importance, can_bypass_dnd,"
                                           " can_show_badge, enable_lights, enable_vibration, lock_screen"
                                           " FROM channels ORDER BY id");
    while (select.Step()) {
        NotificationChannel c;
        c.id = select.ColumnText(0);
        c.name = select.ColumnText(1);
        c.description = select.ColumnText(2);
        c.importance = int(select.ColumnInt(3));
        c.canBypassDnd = select.ColumnInt(4) != 0;
        c.canShowBadge = select.ColumnInt(5) != 0;
        c.enableLights = select.ColumnInt(6) != 0;
        c.enableVibration = select.ColumnInt(7) != 0;
        const int64_t visibility = select.ColumnInt(8);
        // The stored number is checked before the cast, so the enum never holds a value outside 0
        // to 2: a 1 is kept, a 7 or a -1 becomes Public.
        c.lockScreenVisibility = visibility >= 0 && visibility <= 2 ? LockScreenVisibility(visibility)
                                                                    : LockScreenVisibility::Public;
        list.push_back(std::move(c));
    }
    return list;
}
} // namespace mf
