#pragma once
// One game at a time on a save folder. Two games on one save would each save over the other's
// progress; the second one is refused instead. The lock is an flock on mergefront.lock in the
// folder, held for as long as the object lives: the kernel lets go of it when its holder ends, a
// SIGKILL or a crash included, so a game that was killed never locks out its own restart.
#include <memory>
#include <string>

namespace mf {
class SaveFolderLock {
  public:
    static constexpr const char* FileName = "mergefront.lock";

    enum class Outcome {
        Held,   // ours until the object goes
        Busy,   // another game holds the folder
        Failed, // the lock file could not be made or locked, or is not a regular file; why says why
        NoFile, // the folder takes no new file (read-only), so no game can hold a lock in it
    };

    // Takes the folder's lock for this process, creating the lock file in the (existing) folder.
    static std::unique_ptr<SaveFolderLock> Take(const std::string& folder, Outcome& outcome,
                                                std::string& why);
    // Whether a game holds the folder right now. Looks only: no file is created.
    static bool Taken(const std::string& folder);

    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  private:
    explicit SaveFolderLock(int fd) : fd_(fd) {}
    int fd_;
};
} // namespace mf
