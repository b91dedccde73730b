/*
 * Picks one tool subcommand by name and turns its outcome into an exit status. Sounds and
 * art-sheet give 0 on success and 1 when reading or drawing fails, with the reason on err; a wrong
 * argument count or an unknown command gives 2. The save and notifications commands return
 * whatever status their own functions report.
 */
#include "app/Tools.h"

#include "app/SaveTool.h"
#include "platform/audio/PlaylistFile.h"
#include "platform/render/ArtSheet.h"
#include "platform/services/NotificationsCommand.h"
#include "platform/storage/Paths.h"

#include <fmt/format.h>

#include <cstdlib>

namespace mf {
namespace {

int RunSoundsCommand(std::ostream& out, std::ostream& err) {
    std::vector<std::pair<std::string, float>> lengths;
    std::string why;
    if (!ReadClipLengths(AssetDir() + "/audio", lengths, why)) {
        err << "mergefront: sounds: " << why << "\n";
        return 1;
    }
    // One line per clip: the name, a tab, then seconds with three decimals, so 1.5 prints as
    // 1.500.
    for (auto& [name, seconds] : lengths)
        out << name << "\t" << fmt::format("{:.3f}", seconds) << "\n";
    return 0;
}
} // namespace

int RunTool(const Options& o, std::ostream& out, std::ostream& err) {
    // An empty save directory option falls back to the default folder, for save and notifications
    // alike.
    const std::string saveDir = o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
    if (o.command == "save") return RunSaveCommand(o.commandArgs, saveDir, out, err);
    if (o.command == "notifications") {
        if (!o.commandArgs.empty()) {
            err << "usage: mergefront notifications [--save-dir DIR]\n";
            return 2;
        }
        return RunNotificationsCommand(saveDir, out);
    }
    if (o.command == "sounds") {
        if (!o.commandArgs.empty()) {
            err << "usage: mergefront sounds\n";
            return 2;
        }
        return RunSoundsCommand(out, err);
    }
    if (o.command == "art-sheet") {
        if (o.commandArgs.size() != 1) {
            err << "usage: mergefront art-sheet FILE.png\n";
            return 2;
        }
        std::string why;
        if (!DrawArtSheet(AssetDir() + "/atlas", o.commandArgs[0], &why)) {
            err << "mergefront: art-sheet: " << why << "\n";
            return 1;
        }
        return 0;
    }
    err << "mergefront: unknown command '" << o.command << "'\n";
    return 2;
}
} // namespace mf
