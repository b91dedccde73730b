#include "platform/storage/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace mf {
namespace {
std::string LockPath(const std::string& folder) {
    return (std::filesystem::path(folder) / SaveFolderLock::FileName).string();
}
} // namespace

std::unique_ptr<SaveFolderLock> SaveFolderLock::Take(const std::string& folder, Outcome& outcome,
                                                     std::string& why) {
    const std::string path = LockPath(folder);
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        outcome = Outcome::Failed;
        why = path + " is not a regular file";
        return nullptr;
    }
    // Non-blocking: a pipe put in the lock's place must not hang the start.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int err = errno;
        // A lock file we may only read locks as well as any.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // A folder that takes no new file: no game can be holding a lock file that is not there.
            outcome = Outcome::NoFile;
            why = path + ": " + std::strerror(err);
            return nullptr;
        }
    }
    if (fd < 0) {
        outcome = Outcome::Failed;
        why = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder or anything else of that name locks nothing that a second game would see.
        ::close(fd);
        outcome = Outcome::Failed;
        why = path + " is not a regular file";
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        outcome = err == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
        why = path + ": " + std::strerror(err);
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<SaveFolderLock>(new SaveFolderLock(fd));
}

bool SaveFolderLock::Taken(const std::string& folder) {
    const int fd = ::open(LockPath(folder).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false; // every game makes the file: without it, no game is there
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

SaveFolderLock::~SaveFolderLock() {
    ::close(fd_);
}
} // namespace mf
