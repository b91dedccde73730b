#include "platform/storage/FolderFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mf {
std::FILE* OpenFolderFileForAppend(const std::string& path, std::string& why) {
    // Told before opening: a pipe with no reader would not even open for writing, and say so badly.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        why = path + " is not a regular file";
        return nullptr;
    }
    // Non-blocking, so that a pipe with no writer opens (or fails) at once instead of hanging the game.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = path + " is not a regular file";
        ::close(fd);
        return nullptr;
    }
    // A regular file never blocks; writes go back to being plain ones.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        why = path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}
} // namespace mf
