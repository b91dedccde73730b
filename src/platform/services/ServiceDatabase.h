#pragma once
// A small SQLite handle for the service stand-ins (the purchase ledger, the notification
// schedule). Statements are fixed texts; every outside value goes in through Bind, never into
// the SQL text. Nothing outside src/platform sees SQLite.
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace mf {
class ServiceDatabase {
  public:
    enum class Mode { ReadWriteCreate, ReadOnly };

    // Creates the parent folder in ReadWriteCreate mode, and moves a file that is not a store (empty,
    // cut short, something else) aside with a warning first. Check IsOpen(); Error() says why not.
    explicit ServiceDatabase(const std::string& path, Mode mode = Mode::ReadWriteCreate);
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase&) = delete;
    ServiceDatabase& operator=(const ServiceDatabase&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }

    // A fixed statement without parameters (schema, BEGIN, COMMIT). Logs and returns false on failure.
    bool Exec(const char* sql);

    class Statement {
      public:
        Statement(ServiceDatabase& db, const char* sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        bool IsValid() const { return stmt_ != nullptr; }
        // Parameters count from 1, as in SQLite.
        Statement& Bind(int index, const std::string& text);
        Statement& Bind(int index, int64_t value);
        // True while a row is there; false at the end or on error (see Failed()).
        bool Step();
        // Runs a statement that returns no rows; false on error.
        bool Run();
        bool Failed() const { return failed_; }
        std::string ColumnText(int column) const;
        int64_t ColumnInt(int column) const;

      private:
        ServiceDatabase& db_;
        sqlite3_stmt* stmt_ = nullptr;
        bool failed_ = false;
    };

  private:
    void Report(const std::string& what);

    std::string path_;
    std::string error_;
    sqlite3* db_ = nullptr;
};
} // namespace mf
