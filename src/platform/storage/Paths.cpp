#include "platform/storage/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace mf {
std::string DefaultSaveDir() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "mergefront").string();
    const char* home = std::getenv("HOME");
    // Without a home there is no better place than the folder the game was started in.
    const fs::path base = home && *home ? fs::path(home) : fs::path(".");
    return (base / ".local" / "share" / "mergefront").string();
}
std::string AssetDir() {
    if (const char* dir = std::getenv("MERGEFRONT_ASSETS"); dir && *dir) return dir;
    return MF_ASSET_DIR;
}
} // namespace mf
