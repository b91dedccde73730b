/*
 * Writes each line whole under one mutex, which also guards the file handle and the stderr switch,
 * so the file cannot be closed by another thread halfway through a line.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace mf {
namespace {
std::mutex g_logMutex;
std::FILE* g_logFile = nullptr;
bool g_toStderr = true;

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
    // The precision argument bounds the text, since a string_view need not end in a null
    // character.
    if (g_toStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (g_logFile) {
        std::fprintf(g_logFile, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        // Flushed per line, so lines already logged survive a crash.
        std::fflush(g_logFile);
    }
}

bool SetLogFile(const std::string& path) {
    std::lock_guard lock(g_logMutex);
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = std::fopen(path.c_str(), "a");
    return g_logFile != nullptr;
}

void CloseLogFile() {
    std::lock_guard lock(g_logMutex);
    if (g_logFile) std::fclose(g_logFile);
    // Cleared so that LogLine skips the closed file.
    g_logFile = nullptr;
}

void SetLogToStderr(bool on) {
    std::lock_guard lock(g_logMutex);
    g_toStderr = on;
}
} // namespace mf
