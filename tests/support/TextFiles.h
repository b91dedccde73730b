#pragma once
// The few things tests do with the files the game and its tools write: read one whole, write one,
// count a line's mark in a log, and list what a folder holds.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mf::test {
// The file's bytes as they are; an empty text when it is not there.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held.
inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// How often `what` occurs in `text`, overlapping ones counted too.
inline int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The files of a folder (not of its subfolders), in name order; none when it is not there.
inline std::vector<std::filesystem::path> FolderFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// The copies a store moved aside when it found `file` damaged ("save.db.damaged-<when>"), without
// the journal files SQLite keeps beside each.
inline std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder,
                                                     const std::string& file) {
    std::vector<std::filesystem::path> found;
    for (const std::filesystem::path& path : FolderFiles(folder)) {
        const std::string name = path.filename().string();
        if (name.starts_with(file + ".damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(path);
    }
    return found;
}
} // namespace mf::test
