#include "app/Tools.h"

#include "app/SaveTool.h"
#include "platform/services/NotificationsCommand.h"
#include "platform/storage/Paths.h"

#include <cstdlib>

namespace mf {
int RunTool(const Options& o, std::ostream& out, std::ostream& err) {
    const std::string saveDir = o.saveDir.empty() ? DefaultSaveDir() : o.saveDir;
    if (o.command == "save") return RunSaveCommand(o.commandArgs, saveDir, out, err);
    if (o.command == "notifications") {
        if (!o.commandArgs.empty()) {
            err << "usage: mergefront notifications [--save-dir DIR]\n";
            return 2;
        }
        return RunNotificationsCommand(saveDir, out);
    }
    err << "mergefront: unknown command '" << o.command << "'\n";
    return 2;
}
} // namespace mf
