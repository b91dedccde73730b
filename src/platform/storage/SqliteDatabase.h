#pragma once
// One SQLite file of ours, opened so that a player's data is never lost to a bad file: WAL journal,
// an integrity and schema check on open, and a damaged file (empty or cut short, not a database,
// corrupt pages, another schema) moved aside as "<file>.damaged-<UTC time>" with a log line before a
// fresh file starts. The stores build on it; SQLite itself stays inside the platform layer.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace mf {
class SqliteDatabase {
  public:
    struct Schema {
        int version;        // kept in the file's user_version; another number counts as damage
        const char* create; // run once, on a new empty file
        const char* probe;  // a query that must compile against a file of this schema
    };

    // Nothing (and a log line) when the file cannot be opened, or a damaged one cannot be moved aside.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, const Schema& schema);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // A compiled statement kept for the life of the database; null (logged) if it does not compile.
    // Callers reset it when done so that no read stays open.
    sqlite3_stmt* Statement(const std::string& sql);
    // Runs plain SQL without parameters; failures are logged and return false.
    bool Exec(const char* sql);
    bool InTransaction() const;
    // SQLite's message for the last failure, for log lines.
    std::string LastError() const;
    sqlite3* Handle() const { return db_; }
    std::string Name() const { return file_.filename().string(); }

  private:
    enum class Check { Ok, Damaged, Failed };

    SqliteDatabase(sqlite3* db, std::filesystem::path file);
    Check Prepare(const Schema& schema, std::string& reason);
    Check Query(const char* sql, std::string& firstColumn, std::string& reason);
    Check UseWal(std::string& reason);
    void SetCheckpointOnClose(bool on);
    Check CreateSchema(const Schema& schema, std::string& reason);
    static bool MoveAside(const std::filesystem::path& file, const std::string& reason);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};
} // namespace mf
