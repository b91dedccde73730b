#pragma once
// Where the game keeps its files when no --save-dir is given, and where it finds the atlases,
// sound clips and data files it reads.
#include <string>

namespace mf {
// $XDG_DATA_HOME/mergefront, or ~/.local/share/mergefront when that is unset, empty or relative
// (the XDG rules say to ignore a relative one).
std::string DefaultSaveDir();
// The folder holding atlas/ and audio/: $MERGEFRONT_ASSETS when set; else, for an installed
// game, <binary's folder>/../share/mergefront; else (a run from the build folder) the build's
// assets folder.
std::string AssetDir();
// The folder of the game's data files (units.json, waves.json, ...): $MERGEFRONT_DATA when set;
// else <binary's folder>/../share/mergefront/data for an installed game; else the source tree's
// data/.
std::string DataDir();
} // namespace mf
