#pragma once
// playlist.json, the index the sound build writes beside the clips:
// {"clips":[{"name":"Zombie Hurt v. 1","file":"zombie_hurt_v_1.ogg","seconds":0.62,"music":false},...]}
// Reading it needs no audio device, so tools can list the clips too.
#include <string>
#include <utility>
#include <vector>

namespace mf {
struct PlaylistEntry {
    std::string name;
    std::string file; // a plain file name inside the playlist's folder
    float seconds = 0.0f;
    bool music = false;
};

// Reads folder/playlist.json. On failure returns false with `error` naming the file and entry;
// `entries` is then left untouched.
bool ReadPlaylistFile(const std::string& folder, std::vector<PlaylistEntry>& entries, std::string& error);

// Every clip of folder/playlist.json with its length in seconds, in playlist order.
bool ReadClipLengths(const std::string& folder, std::vector<std::pair<std::string, float>>& lengths,
                     std::string& error);
} // namespace mf
