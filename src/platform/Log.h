#pragma once
// Logging: every line goes to stderr and, once a save folder is known, to mergefront.log in it.
// The file stays under LogFileLimit: a full one becomes mergefront.log.1 (the one older log kept)
// and a new one starts.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace mf {
enum class LogLevel { Info, Warning, Error };

inline constexpr long LogFileLimit = 1L << 20;

void LogLine(LogLevel level, std::string_view text);
// Opens (appending) the log file in the save folder; until then lines go to stderr only. False when
// the file cannot be opened or is not a regular file (why says which, naming it), and lines keep
// going to stderr only. Never waits: a pipe of that name is refused, not waited on.
bool SetLogFile(const std::string& path, std::string* why = nullptr);
// Tests set a small limit to see the log turn over; zero or less is the usual limit again.
void SetLogFileLimit(long bytes);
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
