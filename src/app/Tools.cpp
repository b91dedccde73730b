#include "app/Tools.h"

namespace mf {
int RunTool(const Options& options, std::ostream&, std::ostream& err) {
    err << "mergefront: '" << options.command << "' is not available in this build\n";
    return 2;
}
} // namespace mf
