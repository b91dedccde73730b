#include "platform/storage/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mf {
namespace {
namespace fs = std::filesystem;

// share/mergefront of an installed game: the binary sits in <prefix>/bin, its files in
// <prefix>/share/mergefront. Empty when the binary does not sit in such a tree (a build folder),
// so that moving a whole installed tree elsewhere still finds its files.
fs::path InstalledShareDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    fs::path share = exe.parent_path().parent_path() / "share" / "mergefront";
    if (!fs::is_directory(share / "data", ec) || !fs::is_directory(share / "atlas", ec)) return {};
    return share;
}

const fs::path& Installed() {
    static const fs::path Share = InstalledShareDir();
    return Share;
}
} // namespace

std::string DefaultSaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "mergefront").string();
    const char* home = std::getenv("HOME");
    // Without a home there is no better place than the folder the game was started in.
    const fs::path base = home && *home ? fs::path(home) : fs::path(".");
    return (base / ".local" / "share" / "mergefront").string();
}
std::string AssetDir() {
    if (const char* dir = std::getenv("MERGEFRONT_ASSETS"); dir && *dir) return dir;
    if (!Installed().empty()) return Installed().string();
    return MF_ASSET_DIR;
}
std::string DataDir() {
    if (const char* dir = std::getenv("MERGEFRONT_DATA"); dir && *dir) return dir;
    if (!Installed().empty()) return (Installed() / "data").string();
    return MF_DATA_DIR;
}
} // namespace mf
