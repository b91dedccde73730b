#pragma once
// The save store: typed entries (bool, int32, float32, uint64, string, date-time, 3-vector) under
// string keys, in save.db of the save folder. A value keeps its type: reading it as another type is
// an error the caller sees, never a cast. Everything saved inside one save moment lands together or
// not at all; any other save is its own transaction. Failures are logged and returned, never thrown.
#include "platform/storage/SaveValue.h"

#include <memory>
#include <string>
#include <vector>

namespace mf {
class SqliteDatabase;

enum class LoadError {
    None,
    Missing,    // no entry under the key: the caller keeps its initial value
    WrongType,  // the entry holds another type
    Unreadable, // the store could not be read, or the entry is malformed
};

template <typename T> struct LoadResult {
    T value{};
    LoadError error = LoadError::Missing;

    bool ok() const { return error == LoadError::None; }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return value; }
    T ValueOr(T fallback) const { return ok() ? value : fallback; }
};

struct SaveEntry {
    std::string key;
    SaveValue value;
};

class SaveStore {
  public:
    static constexpr const char* FileName = "save.db";

    // Creates the folder and the file as needed. Nothing (and a log line) if it cannot be opened.
    static std::unique_ptr<SaveStore> Open(const std::string& folder);
    // A store of the same kind under another file name in the folder.
    static std::unique_ptr<SaveStore> OpenFile(const std::string& folder, const std::string& fileName);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool KeyExists(const std::string& key) const;

    // Overwrite whatever the key held, type included. False (logged) when the write failed.
    bool SaveBool(const std::string& key, bool value) { return Save(key, SaveValue{value}); }
    bool SaveInt(const std::string& key, int32_t value) { return Save(key, SaveValue{value}); }
    bool SaveFloat(const std::string& key, float value) { return Save(key, SaveValue{value}); }
    bool SaveULong(const std::string& key, uint64_t value) { return Save(key, SaveValue{value}); }
    bool SaveString(const std::string& key, const std::string& value) { return Save(key, SaveValue{value}); }
    bool SaveDateTime(const std::string& key, DateTime value) { return Save(key, SaveValue{value}); }
    bool SaveVector3(const std::string& key, Vector3 value) { return Save(key, SaveValue{value}); }
    bool Save(const std::string& key, const SaveValue& value);

    LoadResult<bool> LoadBool(const std::string& key) const;
    LoadResult<int32_t> LoadInt(const std::string& key) const;
    LoadResult<float> LoadFloat(const std::string& key) const;
    LoadResult<uint64_t> LoadULong(const std::string& key) const;
    LoadResult<std::string> LoadString(const std::string& key) const;
    LoadResult<DateTime> LoadDateTime(const std::string& key) const;
    LoadResult<Vector3> LoadVector3(const std::string& key) const;
    // Whatever type the entry has.
    LoadResult<SaveValue> Load(const std::string& key) const;

    // Deleting an absent key succeeds. False (logged) when the write failed.
    bool DeleteKey(const std::string& key);
    // Every readable entry, sorted by key (byte order).
    std::vector<SaveEntry> ListEntries() const;

    // Save moments nest: an inner one joins the outer, and rolling an inner one back dooms the outer.
    // A failed save inside a moment dooms it too, so Commit then rolls everything back and says false.
    bool BeginSaveMoment();
    bool CommitSaveMoment();
    void RollbackSaveMoment();
    bool InSaveMoment() const { return momentDepth_ > 0; }

    // How this store's saves have gone, for telling the player: every save or save moment that did
    // not land counts, and the store is failing from such a failure until a save lands again (or
    // from the start, when the file could only be opened for reading).
    int failedSaves() const { return failedSaves_; }
    bool savesFailing() const { return failing_; }

  private:
    explicit SaveStore(std::unique_ptr<SqliteDatabase> db);
    template <typename T> LoadResult<T> LoadAs(const std::string& key) const;
    bool WriteAllowed(const std::string& key) const;
    bool Finish(int rc, const char* what, const std::string& key);
    bool FileMoved() const;
    void EndMoment();
    void Landed(bool ok);

    std::unique_ptr<SqliteDatabase> db_;
    int momentDepth_ = 0;
    bool momentDoomed_ = false;
    bool momentFailed_ = false; // doomed by a failure, not only by the caller's rollback
    int failedSaves_ = 0;
    bool failing_ = false;
};
} // namespace mf
