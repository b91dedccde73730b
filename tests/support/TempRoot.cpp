// Where the tests' scratch folders go (TempFolder, the save folders, the copied assets and logs,
// and whatever a spawned game writes there): into memory when the machine has room for them.
//
// The game saves in SQLite transactions, and on a disk every save that reaches the file waits for
// the disk to flush it: one shard of OfflineProperty alone flushes some four thousand times, over
// five seconds of a two-core run spent waiting on the disk. What the tests do to a save - a
// SIGKILL of the game, a copy of its folder between two frames - leaves the written pages in the
// system's cache whether that is a disk or memory, so no test sees a difference but the time.
// A TMPDIR set by whoever runs the tests is left as it is.
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr const char* MemoryFolder = "/dev/shm";
// Room for the tests running side by side, with a wide margin (they need some tens of MiB).
constexpr uint64_t RoomNeeded = uint64_t{1} << 30;

bool MemoryHasRoom() {
    struct statvfs fs {};
    if (statvfs(MemoryFolder, &fs) != 0 || access(MemoryFolder, W_OK | X_OK) != 0) return false;
    return uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize) >= RoomNeeded;
}

// Before main, so that every test and every game it spawns sees the same folder.
const bool Chosen = [] {
    const char* set = std::getenv("TMPDIR");
    if ((set && *set) || !MemoryHasRoom()) return false;
    return setenv("TMPDIR", MemoryFolder, 0) == 0;
}();
} // namespace
