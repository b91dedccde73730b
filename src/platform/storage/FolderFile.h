#pragma once
// Opening the plain files of a save folder (the log, the analytics events) so that nothing put in
// their place can stall or fool the start: a pipe of that name would block an ordinary open until
// someone wrote to it, and a device or folder is no place for the game's lines.
#include <cstdio>
#include <string>

namespace mf {
// Opens the file for appending, creating it when missing, without ever waiting on it. Nothing, and
// why (naming the file), when it cannot be opened or is not a regular file.
std::FILE* OpenFolderFileForAppend(const std::string& path, std::string& why);
} // namespace mf
