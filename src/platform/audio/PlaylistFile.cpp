/*
 * Turns a folder's playlist.json into checked clip entries. The index is taken whole or not at
 * all: entries gather in a local list and reach the caller only after the last one passes, so a
 * failed read leaves the caller's vector as it was. Failure returns false with a message giving
 * the path and, for a bad clip, its index. The lengths reader runs the same checks, then keeps
 * just names and seconds.
 */
#include "platform/audio/PlaylistFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace mf {
namespace {
// The file names come from data; only plain names inside the folder are accepted, so a bad
// playlist cannot point the loader anywhere else on the disk.
bool IsPlainFileName(const std::string& file) {
    // None of these holds a separator, so the search below would accept them, yet joined to the
    // folder they name a directory.
    if (file.empty() || file == "." || file == "..") return false;
    // NUL needs its own search because inside the first literal it would end the set.
    return file.find_first_of("/\\") == std::string::npos && file.find('\0') == std::string::npos;
}
} // namespace

bool ReadPlaylistFile(const std::string& folder, std::vector<PlaylistEntry>& entries, std::string& error) {
    const std::string path = (std::filesystem::path(folder) / "playlist.json").string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        error = path + ": not valid JSON: " + e.what();
        return false;
    }
    // The order matters: indexing a non-object by key throws, and this line is outside the try.
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        error = path + ": expected an object with a \"clips\" list";
        return false;
    }
    std::vector<PlaylistEntry> read;
    const nlohmann::json& clips = doc["clips"];
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const nlohmann::json& c = clips[i];
        const std::string where = path + ": clips[" + std::to_string(i) + "]";
        if (!c.is_object()) {
            error = where + ": expected an object";
            return false;
        }
        PlaylistEntry e;
        // Here contains() must come first, since a const object may not be indexed by a missing
        // key.
        if (!c.contains("name") || !c["name"].is_string() || c["name"].get<std::string>().empty()) {
            error = where + ".name: expected a clip name";
            return false;
        }
        e.name = c["name"].get<std::string>();
        if (!c.contains("file") || !c["file"].is_string() || !IsPlainFileName(c["file"].get<std::string>())) {
            error = where + ".file: expected a plain file name";
            return false;
        }
        e.file = c["file"].get<std::string>();
        // Whole numbers and 0 pass; -0.5 is refused.
        if (!c.contains("seconds") || !c["seconds"].is_number() || c["seconds"].get<double>() < 0) {
            error = where + ".seconds: expected a length in seconds";
            return false;
        }
        e.seconds = c["seconds"].get<float>();
        // Optional, but a null that is present is still an error.
        if (c.contains("music")) {
            if (!c["music"].is_boolean()) {
                error = where + ".music: expected true or false";
                return false;
            }
            e.music = c["music"].get<bool>();
        }
        // Repeated names are kept, in file order.
        read.push_back(std::move(e));
    }
    entries = std::move(read);
    return true;
}

bool ReadClipLengths(const std::string& folder, std::vector<std::pair<std::string, float>>& lengths,
                     std::string& error) {
    std::vector<PlaylistEntry> entries;
    if (!ReadPlaylistFile(folder, entries, error)) return false;
    // Cleared only after a successful read, so failure keeps the old lengths.
    lengths.clear();
    for (const PlaylistEntry& e : entries)
        lengths.emplace_back(e.name, e.seconds);
    return true;
}
} // namespace mf
