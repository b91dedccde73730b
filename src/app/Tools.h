#pragma once
// The tool subcommands of mergefront: save, notifications, sounds, art-sheet.
#include "app/CommandLine.h"

#include <ostream>

namespace mf {
int RunTool(const Options& options, std::ostream& out, std::ostream& err);
} // namespace mf
