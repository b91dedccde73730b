#include "platform/Log.h"

#include "platform/storage/FolderFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace mf {
namespace {
std::mutex g_logMutex;
std::FILE* g_logFile = nullptr;
bool g_toStderr = true;
std::string g_logPath;
long g_logSize = 0;
long g_logLimit = LogFileLimit;

std::string OlderLogPath() {
    return g_logPath + ".1";
}

// Called with the mutex held. A long-played game must not fill the player's disk with its log:
// past the limit, the file becomes the one older log (replacing the one before) and a new one starts.
void OpenLogLocked(std::string& why) {
    g_logFile = OpenFolderFileForAppend(g_logPath, why);
    g_logSize = 0;
    if (!g_logFile) return;
    struct stat st {};
    if (::fstat(::fileno(g_logFile), &st) == 0) g_logSize = long(st.st_size);
}

void RotateIfFullLocked() {
    if (!g_logFile || g_logSize < g_logLimit) return;
    std::fclose(g_logFile);
    g_logFile = nullptr;
    std::error_code ec;
    std::filesystem::rename(g_logPath, OlderLogPath(), ec);
    std::string why;
    OpenLogLocked(why);
    if (g_toStderr && (ec || !g_logFile))
        std::fprintf(stderr, "[warning] Cannot start a new log %s: %s\n", g_logPath.c_str(),
                     ec ? ec.message().c_str() : why.c_str());
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}
} // namespace

void LogLine(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_logMutex);
    if (g_toStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (g_logFile) {
        const int written =
            std::fprintf(g_logFile, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        std::fflush(g_logFile);
        if (written > 0) g_logSize += written;
        RotateIfFullLocked();
    }
}

bool SetLogFile(const std::string& path, std::string* why) {
    std::lock_guard lock(g_logMutex);
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = nullptr;
    g_logPath = path;
    std::string reason;
    OpenLogLocked(reason);
    // A log left full by an earlier run is put aside before this run adds to it.
    RotateIfFullLocked();
    if (why) *why = reason;
    return g_logFile != nullptr;
}

void SetLogFileLimit(long bytes) {
    std::lock_guard lock(g_logMutex);
    g_logLimit = bytes > 0 ? bytes : LogFileLimit;
}

void CloseLogFile() {
    std::lock_guard lock(g_logMutex);
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = nullptr;
}

void SetLogToStderr(bool on) {
    std::lock_guard lock(g_logMutex);
    g_toStderr = on;
}
} // namespace mf
