/*
 * Wraps one SQLite connection and its prepared statements so that callers check booleans instead
 * of result codes. The constructor ends either with a usable handle or with db_ null and error_
 * filled. A Statement takes its Binds first, then Step or Run, then column reads while a row is
 * there; a failure sticks, so a chain of Binds can be checked once at the end. Statements must be
 * destroyed before their database, because sqlite3_close refuses a connection that still has
 * unfinalized ones.
 */
#include "platform/services/ServiceDatabase.h"

#include "platform/Log.h"
#include "platform/storage/StoreFile.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace mf {
ServiceDatabase::ServiceDatabase(const std::string& path, Mode mode) : path_(path) {
    int flags = SQLITE_OPEN_READONLY;
    if (mode == Mode::ReadWriteCreate) {
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        const auto parent = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (ec) {
            error_ = "cannot create the folder " + parent.string() + ": " + ec.message();
            LogError("{}", error_);
            return;
        }
        // SQLite would take an empty or cut-short file for a new database and start afresh over it.
        if (const auto reason = NotAStore(path); reason && !MoveDamagedStoreAside(path, *reason)) {
            error_ = path + " is damaged (" + *reason + ") and could not be moved aside";
            return;
        }
    }
    if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a handle. It holds the message, so it is read
        // before the close that frees it; only a failed allocation leaves it null.
        error_ = "cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        LogError("{}", error_);
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Another connection's lock is waited for up to about 2000 ms before a statement fails as
    // busy, BEGIN IMMEDIATE included.
    sqlite3_busy_timeout(db_, 2000);
    // A file that is not a database (or is damaged) shows here, not at the first purchase.
    if (!Exec("SELECT count(*) FROM sqlite_master")) {
        // error_ keeps the text Exec stored, so the reason outlives the handle.
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

ServiceDatabase::~ServiceDatabase() {
    if (db_) sqlite3_close(db_);
}

void ServiceDatabase::Report(const std::string& what) {
    error_ = what + " in " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "not open");
    LogError("{}", error_);
}

bool ServiceDatabase::Exec(const char* sql) {
    if (!db_) return false;
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error_ = std::string(message ? message : "unknown error") + " in " + path_;
        LogError("{}", error_);
        sqlite3_free(message);
        return false;
    }
    return true;
}

ServiceDatabase::Statement::Statement(ServiceDatabase& db, const char* sql) : db_(db) {
    if (!db.db_ || sqlite3_prepare_v2(db.db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        db.Report("cannot prepare a statement");
        stmt_ = nullptr;
        failed_ = true;
    }
}

ServiceDatabase::Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

ServiceDatabase::Statement& ServiceDatabase::Statement::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may go away before
    // Step.
    if (stmt_ &&
        sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
        db_.Report("cannot bind a value");
    }
    return *this;
}

ServiceDatabase::Statement& ServiceDatabase::Statement::Bind(int index, int64_t value) {
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        failed_ = true;
        db_.Report("cannot bind a value");
    }
    return *this;
}

bool ServiceDatabase::Statement::Step() {
    // After a failed Bind the statement must not run: SQLite would take the unbound parameter as
    // NULL.
    if (!stmt_ || failed_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        db_.Report("a statement failed");
    }
    return false;
}

bool ServiceDatabase::Statement::Run() {
    while (Step()) {
    }
    return !failed_;
}

std::string ServiceDatabase::Statement::ColumnText(int column) const {
    // Text first, byte count second: the first call may convert the value, and the count then fits
    // the converted text. Passing the count keeps embedded zero bytes; a NULL column becomes an
    // empty string.
    const auto* text = sqlite3_column_text(stmt_, column);
    return text
               ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt_, column)))
               : std::string();
}

int64_t ServiceDatabase::Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}
} // namespace mf
