#pragma once
// Logging: every line goes to stderr and, once a save folder is known, to mergefront.log in it.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace mf {
enum class LogLevel { Info, Warning, Error };

void LogLine(LogLevel level, std::string_view text);
// Opens (appending) the log file in the save folder; until then lines go to stderr only. False when
// the file cannot be opened, and lines keep going to stderr only.
bool SetLogFile(const std::string& path);
void CloseLogFile();
// Tests can silence stderr; the file still gets everything.
void SetLogToStderr(bool on);

template <typename... Args> void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args> void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args> void LogError(fmt::format_string<Args...> f, Args&&... args) {
    LogLine(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}
} // namespace mf
