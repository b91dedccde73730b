/*
 * Keeps typed values under string keys in one SQLite table and tracks whether saves are reaching
 * the disk. Each value is written with a type number, and a load checks both the stored shape and
 * the requested type before handing it back. A save or delete outside a moment lands by itself;
 * inside one it joins a single transaction that the outermost commit keeps or drops as a whole.
 * Begins must be balanced by commits or rollbacks, since a depth counter decides which call really
 * ends the transaction. The outcome ends up in failing_ and failedSaves_.
 */
#include "platform/storage/SaveStore.h"

#include "platform/Log.h"
#include "platform/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <limits>
#include <system_error>
#include <type_traits>
#include <utility>

namespace mf {
namespace {
// Floats are kept as their bit pattern (SQLite would turn a NaN into NULL and print -0 as 0),
// uint64 as the same 64 bits in SQLite's signed integer, and a 3-vector as 12 little-endian bytes.
const SqliteDatabase::Schema EntrySchema = {
    1,
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 6), value NOT NULL) WITHOUT ROWID;",
    "SELECT key, type, value FROM entries",
};

constexpr const char* SelectSql = "SELECT type, value FROM entries WHERE key = ?1";
constexpr const char* ExistsSql = "SELECT 1 FROM entries WHERE key = ?1";
// On an existing key both columns are replaced together, so an entry may change its type without
// leaving the old type beside the new value.
constexpr const char* UpsertSql =
    "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* DeleteSql = "DELETE FROM entries WHERE key = ?1";
constexpr const char* ListSql = "SELECT key, type, value FROM entries ORDER BY key";

// Built in place: moving a finished variant into the optional trips a false uninitialised-use
// warning in g++ 12 at -O2.
template <typename T> std::optional<SaveValue> Some(T&& value) {
    // Naming the alternative explicitly keeps a bool, int32 or uint64 from being converted into a
    // neighbouring number type of the variant.
    return std::optional<SaveValue>(std::in_place, std::in_place_type<std::decay_t<T>>,
                                    std::forward<T>(value));
}

// Statements are shared, so each use ends with a reset: a read left open would pin the WAL.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        // After the reset, clearing the bindings frees the copied texts and blobs and leaves no
        // old parameter for the next user of the shared statement.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// The explicit length keeps keys and strings with embedded zero bytes whole. SQLITE_TRANSIENT
// makes SQLite take its own copy, so the caller's string need not outlive the call.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The text is fetched before its byte count, because fetching may convert the cell and change its
// length. A null pointer becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// Must mirror ColumnValue case by case: a shape written here but not accepted there would make the
// entry unreadable.
void BindValue(sqlite3_stmt* statement, int index, const SaveValue& value) {
    switch (TypeOf(value)) {
    case ValueType::Bool:
        sqlite3_bind_int64(statement, index, std::get<bool>(value) ? 1 : 0);
        break;
    case ValueType::Int:
        sqlite3_bind_int64(statement, index, std::get<int32_t>(value));
        break;
    case ValueType::Float:
        // The unsigned pattern widens to a non-negative integer: 1.0f is 0x3F800000 and is stored
        // as 1065353216.
        sqlite3_bind_int64(statement, index, std::bit_cast<uint32_t>(std::get<float>(value)));
        break;
    case ValueType::ULong:
        // Values above the signed maximum turn negative in the file, so the largest uint64 is
        // stored as -1; the load reverses the cast bit for bit.
        sqlite3_bind_int64(statement, index, std::bit_cast<sqlite3_int64>(std::get<uint64_t>(value)));
        break;
    case ValueType::String:
        BindText(statement, index, std::get<std::string>(value));
        break;
    case ValueType::DateTime:
        sqlite3_bind_int64(statement, index, std::get<DateTime>(value).ticks);
        break;
    case ValueType::Vector3: {
        const Vector3& v = std::get<Vector3>(value);
        std::array<unsigned char, 12> bytes{};
        const std::array<uint32_t, 3> bits = {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                              std::bit_cast<uint32_t>(v.z)};
        // Byte i comes from component i / 4, lowest byte first, whatever the machine's byte order.
        // An x of 1.0f gives 00 00 80 3F as bytes 0 to 3; y starts at byte 4.
        for (size_t i = 0; i < 12; ++i)
            bytes[i] = (unsigned char)(bits[i / 4] >> (8 * (i % 4)));
        sqlite3_bind_blob(statement, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Nothing when the stored cell does not have the shape its type writes: only a file edited by
// something other than this store holds such a row.
std::optional<SaveValue> ColumnValue(sqlite3_stmt* statement, int typeColumn, int valueColumn) {
    const sqlite3_int64 type = sqlite3_column_int64(statement, typeColumn);
    // The storage class is asked for before any value is fetched, since a converting fetch can
    // leave the reported type undefined.
    const int storage = sqlite3_column_type(statement, valueColumn);
    const sqlite3_int64 n = sqlite3_column_int64(statement, valueColumn);
    switch (ValueType(type)) {
    case ValueType::Bool:
        if (storage != SQLITE_INTEGER || (n != 0 && n != 1)) return std::nullopt;
        return Some(n == 1);
    case ValueType::Int:
        // SQLite integers are 64 bits wide, so the range is checked before narrowing: 2147483648
        // is refused rather than wrapping to a negative int.
        if (storage != SQLITE_INTEGER || n < std::numeric_limits<int32_t>::min() ||
            n > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return Some(int32_t(n));
    case ValueType::Float:
        if (storage != SQLITE_INTEGER || n < 0 || n > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        return Some(std::bit_cast<float>(uint32_t(n)));
    case ValueType::ULong:
        if (storage != SQLITE_INTEGER) return std::nullopt;
        return Some(std::bit_cast<uint64_t>(n));
    case ValueType::String:
        if (storage != SQLITE_TEXT) return std::nullopt;
        return Some(ColumnText(statement, valueColumn));
    case ValueType::DateTime:
        if (storage != SQLITE_INTEGER) return std::nullopt;
        return Some(DateTime{n});
    case ValueType::Vector3: {
        if (storage != SQLITE_BLOB || sqlite3_column_bytes(statement, valueColumn) != 12) return std::nullopt;
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, valueColumn));
        std::array<uint32_t, 3> bits{};
        for (size_t i = 0; i < 12; ++i)
            bits[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
        return Some(Vector3{std::bit_cast<float>(bits[0]), std::bit_cast<float>(bits[1]),
                            std::bit_cast<float>(bits[2])});
    }
    }
    // Reached when the type number matches none of the cases; the row then counts as malformed.
    return std::nullopt;
}
} // namespace

SaveStore::SaveStore(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {
    // A file the system lets us read but not write opens fine; every save would then fail.
    if (sqlite3_db_readonly(db_->Handle(), "main") == 1) {
        LogWarning("{} can only be read: nothing will be saved to it", db_->Name());
        // Set directly instead of through Landed, so the state shows at once while failedSaves_
        // still counts only attempts that failed.
        failing_ = true;
    }
}

// One landed save or moment clears failing_, but failedSaves_ is not lowered by it.
void SaveStore::Landed(bool ok) {
    if (ok) {
        failing_ = false;
        return;
    }
    ++failedSaves_;
    failing_ = true;
}

SaveStore::~SaveStore() {
    if (momentDepth_ > 0) {
        LogWarning("{}: closed inside a save moment; its saves are dropped", db_->Name());
        // Nested moments are collapsed to one, so that a single rollback reaches EndMoment. At
        // depth 3 it would otherwise only step down to 2 and leave the transaction open.
        momentDepth_ = 1;
        RollbackSaveMoment();
    }
}

std::unique_ptr<SaveStore> SaveStore::Open(const std::string& folder) {
    return OpenFile(folder, FileName);
}

// A folder that already exists is no error. Null comes back when the folder cannot be made or the
// database cannot be opened.
std::unique_ptr<SaveStore> SaveStore::OpenFile(const std::string& folder, const std::string& fileName) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        LogError("Cannot create the save folder {}: {}", folder, ec.message());
        return nullptr;
    }
    auto db = SqliteDatabase::Open(std::filesystem::path(folder) / fileName, EntrySchema);
    if (!db) return nullptr;
    return std::unique_ptr<SaveStore>(new SaveStore(std::move(db)));
}

// Looks only for the row and does not decode it, so a malformed entry exists here although Load
// calls it Unreadable. A failed lookup is logged and also answers false.
bool SaveStore::KeyExists(const std::string& key) const {
    sqlite3_stmt* statement = db_->Statement(ExistsSql);
    if (!statement) return false;
    ResetOnExit reset{statement};
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        LogError("{}: cannot look up '{}': {}", db_->Name(), key, db_->LastError());
    return rc == SQLITE_ROW;
}

// Missing means the query ran and found no row; Unreadable covers a failed query as well as a
// malformed cell, so damage is not mistaken for an entry that was never saved.
LoadResult<SaveValue> SaveStore::Load(const std::string& key) const {
    sqlite3_stmt* statement = db_->Statement(SelectSql);
    if (!statement) return {{}, LoadError::Unreadable};
    ResetOnExit reset{statement};
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return {{}, LoadError::Missing};
    if (rc != SQLITE_ROW) {
        LogError("{}: cannot read '{}': {}", db_->Name(), key, db_->LastError());
        return {{}, LoadError::Unreadable};
    }
    auto value = ColumnValue(statement, 0, 1);
    if (!value) {
        LogWarning("{}: entry '{}' is malformed", db_->Name(), key);
        return {{}, LoadError::Unreadable};
    }
    return {std::move(*value), LoadError::None};
}

// No conversion between types takes place: an entry saved as int 5 and read as float gives
// WrongType and 0.0f. On any error the value is a default T.
template <typename T> LoadResult<T> SaveStore::LoadAs(const std::string& key) const {
    LoadResult<SaveValue> loaded = Load(key);
    if (!loaded) return {T{}, loaded.error};
    if (!std::holds_alternative<T>(loaded.value)) {
        LogWarning("{}: '{}' is stored as {}; reading it as {} is refused", db_->Name(), key,
                   ValueTypeName(TypeOf(loaded.value)), ValueTypeName(TypeOf(SaveValue{T{}})));
        return {T{}, LoadError::WrongType};
    }
    return {std::get<T>(std::move(loaded.value)), LoadError::None};
}

LoadResult<bool> SaveStore::LoadBool(const std::string& key) const {
    return LoadAs<bool>(key);
}
LoadResult<int32_t> SaveStore::LoadInt(const std::string& key) const {
    return LoadAs<int32_t>(key);
}
LoadResult<float> SaveStore::LoadFloat(const std::string& key) const {
    return LoadAs<float>(key);
}
LoadResult<uint64_t> SaveStore::LoadULong(const std::string& key) const {
    return LoadAs<uint64_t>(key);
}
LoadResult<std::string> SaveStore::LoadString(const std::string& key) const {
    return LoadAs<std::string>(key);
}
LoadResult<DateTime> SaveStore::LoadDateTime(const std::string& key) const {
    return LoadAs<DateTime>(key);
}
LoadResult<Vector3> SaveStore::LoadVector3(const std::string& key) const {
    return LoadAs<Vector3>(key);
}

// Once a moment is doomed there may be no open transaction, because BEGIN failed or SQLite rolled
// it back. A write let through then would commit on its own and outlive the moment it belonged to.
bool SaveStore::WriteAllowed(const std::string& key) const {
    if (momentDepth_ > 0 && momentDoomed_) {
        LogWarning("{}: '{}' not saved: its save moment has already failed", db_->Name(), key);
        return false;
    }
    return true;
}

// Takes the result of the write's single step. Inside a moment, true means only that the statement
// ran; a failure dooms the moment and is counted once, when the moment ends.
bool SaveStore::Finish(int rc, const char* what, const std::string& key) {
    // Inside a moment a save lands only with its commit, which says how it went.
    if (rc == SQLITE_DONE) {
        if (momentDepth_ == 0) Landed(true);
        return true;
    }
    LogError("{}: cannot {} '{}': {}", db_->Name(), what, key, db_->LastError());
    if (momentDepth_ > 0)
        momentDoomed_ = momentFailed_ = true;
    else
        Landed(false);
    return false;
}

bool SaveStore::Save(const std::string& key, const SaveValue& value) {
    if (!WriteAllowed(key)) return false;
    sqlite3_stmt* statement = db_->Statement(UpsertSql);
    if (!statement) return Finish(SQLITE_ERROR, "save", key);
    ResetOnExit reset{statement};
    BindText(statement, 1, key);
    // The enum's number itself goes into the file, so renumbering ValueType would make existing
    // rows decode as another type.
    sqlite3_bind_int64(statement, 2, sqlite3_int64(TypeOf(value)));
    BindValue(statement, 3, value);
    return Finish(sqlite3_step(statement), "save", key);
}

// Deleting a key that has no row still finishes with SQLITE_DONE and so returns true.
bool SaveStore::DeleteKey(const std::string& key) {
    if (!WriteAllowed(key)) return false;
    sqlite3_stmt* statement = db_->Statement(DeleteSql);
    if (!statement) return Finish(SQLITE_ERROR, "delete", key);
    ResetOnExit reset{statement};
    BindText(statement, 1, key);
    return Finish(sqlite3_step(statement), "delete", key);
}

// Malformed rows are logged and skipped. If reading fails part way, the entries gathered so far
// are returned, so a short list is possible.
std::vector<SaveEntry> SaveStore::ListEntries() const {
    std::vector<SaveEntry> entries;
    sqlite3_stmt* statement = db_->Statement(ListSql);
    if (!statement) return entries;
    ResetOnExit reset{statement};
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = ColumnText(statement, 0);
        if (auto value = ColumnValue(statement, 1, 2))
            entries.push_back({std::move(key), std::move(*value)});
        else
            LogWarning("{}: entry '{}' is malformed", db_->Name(), key);
    }
    if (rc != SQLITE_DONE) LogError("{}: cannot list the entries: {}", db_->Name(), db_->LastError());
    return entries;
}

// A store whose file was deleted or moved away while the game plays still takes every write, into
// a file no later run will find: such saves are lost, and must count as failed ones.
bool SaveStore::FileMoved() const {
    int moved = 0;
    // When SQLite cannot answer the question, the file counts as still in place and saving goes
    // on.
    if (sqlite3_file_control(db_->Handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    if (moved)
        LogError("{}: the save file was deleted or moved away; nothing can be saved to it", db_->Name());
    return moved != 0;
}

bool SaveStore::BeginSaveMoment() {
    // The depth grows even when the begin fails, so the caller owes a commit or rollback whatever
    // this returns. Only the step from 0 to 1 opens a transaction; nested calls just report
    // whether the shared moment is still good.
    if (momentDepth_++ > 0) return !momentDoomed_;
    // IMMEDIATE takes the write lock now, so a moment that cannot write fails before it saves anything.
    // Its commit then says false and counts the failure.
    momentDoomed_ = momentFailed_ = FileMoved() || !db_->Exec("BEGIN IMMEDIATE");
    return !momentDoomed_;
}

bool SaveStore::CommitSaveMoment() {
    if (momentDepth_ == 0) {
        LogWarning("{}: commit without a save moment", db_->Name());
        return false;
    }
    // An inner commit writes nothing to disk: its true can still be undone by the outer moment.
    if (--momentDepth_ > 0) return !momentDoomed_;
    // The file is checked again because it may have moved since the begin. A COMMIT that fails can
    // leave the transaction open, which EndMoment then rolls back.
    if (!momentDoomed_ && !FileMoved() && db_->Exec("COMMIT")) {
        Landed(true);
        return true;
    }
    LogWarning("{}: a save moment failed; none of its saves were kept", db_->Name());
    // Also covers a moment doomed only by an inner rollback: begin, begin, rollback, commit
    // returns false and adds one to failedSaves_, whereas begin then rollback adds nothing.
    momentFailed_ = true;
    EndMoment();
    return false;
}

// A rollback alone is the caller's choice (a scope left early), not a store that cannot save.
void SaveStore::RollbackSaveMoment() {
    if (momentDepth_ == 0) return;
    // There are no savepoints, so an inner rollback cannot undo just its own part. It dooms the
    // whole moment, and the transaction stays open until the outermost level ends.
    momentDoomed_ = true;
    if (--momentDepth_ == 0) EndMoment();
}

// Runs once the depth is back at 0. The flags are cleared for the next moment, and a failed moment
// counts as one failure however many saves it refused.
void SaveStore::EndMoment() {
    // A failed write may already have ended the transaction on SQLite's side.
    if (db_->InTransaction()) db_->Exec("ROLLBACK");
    momentDoomed_ = false;
    if (momentFailed_) Landed(false);
    momentFailed_ = false;
}
} // namespace mf
