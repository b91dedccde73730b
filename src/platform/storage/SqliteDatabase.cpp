#include "platform/storage/SqliteDatabase.h"

#include "platform/Log.h"
#include "platform/storage/StoreFile.h"

#include <sqlite3.h>

#include <system_error>

namespace mf {
namespace {
// Marks a file as one of ours, so that a foreign SQLite file in the save folder counts as damage.
constexpr int ApplicationId = 0x4D46524E;
// Long enough for the save tool and the game to take turns, short enough not to freeze a frame for long.
constexpr int BusyTimeoutMs = 500;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Integrity reports list every bad page; the log needs the gist on one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    constexpr size_t Longest = 160;
    if (text.size() > Longest) text = text.substr(0, Longest) + "...";
    return text;
}
} // namespace

SqliteDatabase::SqliteDatabase(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

SqliteDatabase::~SqliteDatabase() {
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file,
                                                     const Schema& schema) {
    // SQLite would take an empty or cut-short file for a new database and write a fresh one over it.
    if (const auto reason = NotAStore(file); reason && !MoveAside(file, *reason)) return nullptr;
    // A second round only follows a move aside, and then the file is new.
    for (int round = 0; round < 2; ++round) {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::unique_ptr<SqliteDatabase> db(new SqliteDatabase(raw, file));
        std::string reason;
        Check check = Check::Failed;
        if (rc == SQLITE_OK) {
            check = db->Prepare(schema, reason);
        } else {
            reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            if (IsDamage(rc)) check = Check::Damaged;
        }
        if (check == Check::Ok) {
            db->SetCheckpointOnClose(true);
            return db;
        }
        if (check == Check::Failed) {
            LogError("Cannot open {}: {}", file.string(), reason);
            return nullptr;
        }
        db.reset(); // the file must be closed before it can be moved
        if (round > 0) {
            LogError("A fresh {} is damaged as well ({}); giving up", file.string(), reason);
            return nullptr;
        }
        if (!MoveAside(file, reason)) return nullptr;
    }
    return nullptr;
}

SqliteDatabase::Check SqliteDatabase::Query(const char* sql, std::string& firstColumn, std::string& reason) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            firstColumn = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            firstColumn.clear();
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) reason = fmt::format("{} ({})", sqlite3_errmsg(db_), sql);
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK) return Check::Ok;
    return IsDamage(rc) ? Check::Damaged : Check::Failed;
}

SqliteDatabase::Check SqliteDatabase::Prepare(const Schema& schema, std::string& reason) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    // Closing the last connection folds the WAL into the file and deletes it: not while the file may be
    // damaged, since the WAL then belongs to the damaged file and goes aside with it.
    SetCheckpointOnClose(false);

    // SQLite reads lazily: a file of garbage only shows itself on the first query, so it goes first.
    std::string result;
    if (Check c = Query("PRAGMA quick_check", result, reason); c != Check::Ok) return c;
    if (result != "ok") {
        reason = "integrity check: " + OneLine(result);
        return Check::Damaged;
    }

    std::string applicationId, version, objects;
    if (Check c = Query("PRAGMA application_id", applicationId, reason); c != Check::Ok) return c;
    if (Check c = Query("PRAGMA user_version", version, reason); c != Check::Ok) return c;
    if (Check c = Query("SELECT count(*) FROM sqlite_schema", objects, reason); c != Check::Ok) return c;

    if (objects == "0" && applicationId == "0" && version == "0") {
        if (Check c = UseWal(reason); c != Check::Ok) return c;
        return CreateSchema(schema, reason);
    }
    if (applicationId != std::to_string(ApplicationId)) {
        reason = "not a Mergefront store (application id " + applicationId + ")";
        return Check::Damaged;
    }
    if (version != std::to_string(schema.version)) {
        reason = fmt::format("schema version {}, expected {}", version, schema.version);
        return Check::Damaged;
    }
    sqlite3_stmt* probe = nullptr;
    const int rc = sqlite3_prepare_v2(db_, schema.probe, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        reason = fmt::format("unexpected tables: {}", sqlite3_errmsg(db_));
        return Check::Damaged;
    }
    return UseWal(reason);
}

void SqliteDatabase::SetCheckpointOnClose(bool on) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

// Only once the file is known to be ours: switching the journal writes to the file, and a damaged one
// must reach its new name exactly as it was found.
SqliteDatabase::Check SqliteDatabase::UseWal(std::string& reason) {
    std::string journal, ignored;
    if (Check c = Query("PRAGMA journal_mode=WAL", journal, reason); c != Check::Ok) return c;
    if (journal != "wal") LogWarning("{} keeps the {} journal: WAL was refused", Name(), journal);
    return Query("PRAGMA synchronous=NORMAL", ignored, reason);
}

SqliteDatabase::Check SqliteDatabase::CreateSchema(const Schema& schema, std::string& reason) {
    const std::string sql = fmt::format("BEGIN; {} PRAGMA application_id={}; PRAGMA user_version={}; COMMIT;",
                                        schema.create, ApplicationId, schema.version);
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return Check::Ok;
    reason = fmt::format("creating the tables: {}", message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return IsDamage(rc) ? Check::Damaged : Check::Failed;
}

bool SqliteDatabase::MoveAside(const std::filesystem::path& file, const std::string& reason) {
    return MoveDamagedStoreAside(file, reason);
}

sqlite3_stmt* SqliteDatabase::Statement(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        LogError("{}: cannot compile \"{}\": {}", Name(), sql, LastError());
        sqlite3_finalize(statement);
        return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
}

bool SqliteDatabase::Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        LogError("{}: \"{}\" failed: {}", Name(), sql, message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool SqliteDatabase::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}

std::string SqliteDatabase::LastError() const {
    return sqlite3_errmsg(db_);
}
} // namespace mf
