#pragma once
// Where the game keeps its files when no --save-dir is given.
#include <string>

namespace mf {
// $XDG_DATA_HOME/mergefront, or ~/.local/share/mergefront when that is unset, empty or relative
// (the XDG rules say to ignore a relative one).
std::string DefaultSaveDir();
} // namespace mf
