#include "platform/Log.h"

#include "platform/storage/FolderFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace mf {
namespace {
std::mutex logMutex;
std::FILE* logFile = nullptr;
bool toStderr = true;
std::string logPath;
long logSize = 0;
long logLimit = LogFileLimit;

std::string OlderLogPath() {
    return logPath + ".1";
}

// Called with the mutex held. A long-played game must not fill the player's disk with its log:
// past the limit, the file becomes the one older log (replacing the one before) and a new one starts.
void OpenLogLocked(std::string& why) {
    logFile = OpenFolderFileForAppend(logPath, why);
    logSize = 0;
    if (!logFile) return;
    struct stat st {};
    if (::fstat(::fileno(logFile), &st) == 0) logSize = long(st.st_size);
}

void RotateIfFullLocked() {
    if (!logFile || logSize < logLimit) return;
    std::fclose(logFile);
    logFile = nullptr;
    std::error_code ec;
    std::filesystem::rename(logPath, OlderLogPath(), ec);
    std::string why;
    OpenLogLocked(why);
    if (toStderr && (ec || !logFile))
        std::fprintf(stderr, "[warning] Cannot start a new log %s: %s\n", logPath.c_str(),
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
    std::lock_guard lock(logMutex);
    if (toStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (logFile) {
        const int written =
            std::fprintf(logFile, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        std::fflush(logFile);
        if (written > 0) logSize += written;
        RotateIfFullLocked();
    }
}

bool SetLogFile(const std::string& path, std::string* why) {
    std::lock_guard lock(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    logPath = path;
    std::string reason;
    OpenLogLocked(reason);
    // A log left full by an earlier run is put aside before this run adds to it.
    RotateIfFullLocked();
    if (why) *why = reason;
    return logFile != nullptr;
}

void SetLogFileLimit(long bytes) {
    std::lock_guard lock(logMutex);
    logLimit = bytes > 0 ? bytes : LogFileLimit;
}

void CloseLogFile() {
    std::lock_guard lock(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
}

void SetLogToStderr(bool on) {
    std::lock_guard lock(logMutex);
    toStderr = on;
}
} // namespace mf
