#include "platform/storage/StoreFile.h"

#include "platform/DateTime.h"
#include "platform/Log.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>

namespace mf {
namespace {
// The first bytes of every SQLite database file.
constexpr char SqliteMagic[16] = "SQLite format 3";

std::string UtcStamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const DateTime t = DateTime::FromUnixSeconds(double(seconds));
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                       t.Second());
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}
} // namespace

std::optional<std::string> NotAStore(const std::filesystem::path& file) {
    std::error_code ec;
    // Anything but a plain file (a folder in its way, say) is for SQLite to refuse, not ours to move.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    if (size == 0) return "the file is empty";
    std::ifstream in(file, std::ios::binary);
    char head[sizeof SqliteMagic] = {};
    in.read(head, sizeof head);
    if (!in && in.gcount() == 0) return std::nullopt; // unreadable: SQLite will say why
    if (size_t(in.gcount()) < sizeof head || std::memcmp(head, SqliteMagic, sizeof head) != 0)
        return size < sizeof head ? fmt::format("only {} byte{} long", size, size == 1 ? "" : "s")
                                  : std::string("not a database file");
    return std::nullopt;
}

bool MoveDamagedStoreAside(const std::filesystem::path& file, const std::string& reason) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    // Two damaged files within one second must not overwrite each other.
    for (int n = 2;
         std::filesystem::exists(target, ec) || std::filesystem::exists(WithSuffix(target, "-wal"), ec); ++n)
        target = base + "-" + std::to_string(n);

    std::filesystem::rename(file, target, ec);
    if (ec) {
        LogError("{} is damaged ({}) and could not be moved aside: {}; leaving it untouched", file.string(),
                 reason, ec.message());
        return false;
    }
    // The journal files belong to the damaged file: a stale WAL would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const auto from = WithSuffix(file, suffix);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            LogError("Could not move {} aside: {}; not starting a fresh store over it", from.string(),
                     ec.message());
            return false;
        }
    }
    LogWarning("{} is damaged ({}); moved it to {} and started a fresh store", file.string(), reason,
               target.string());
    return true;
}
} // namespace mf
