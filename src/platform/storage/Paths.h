#pragma once
// Where the game keeps its files when no --save-dir is given, and where it finds the atlases
// and sound clips that the build made.
#include <string>

namespace mf {
// $XDG_DATA_HOME/mergefront, or ~/.local/share/mergefront when that is unset, empty or relative
// (the XDG rules say to ignore a relative one).
std::string DefaultSaveDir();
// $MERGEFRONT_ASSETS when set, else the build's assets folder.
std::string AssetDir();
} // namespace mf
