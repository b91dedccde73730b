/*
 * Turns every event into one line of JSON that goes to the log and, when the file could be opened,
 * to the end of that file. The constructor settles the path and the clock and opens the file once;
 * the handle is then held until the destructor closes it. Initialize gates nothing here: it
 * changes the log prefix and stores the callback that SetGameShown calls.
 */
#include "platform/services/LocalAnalytics.h"

#include "platform/Log.h"
#include "platform/storage/FolderFile.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace mf {
namespace {
DateTime SystemUtcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::FromUnixSeconds(std::chrono::duration<double>(since).count());
}
} // namespace

LocalAnalytics::LocalAnalytics(const std::string& saveDir, Clock utcNow)
    : path_(FilePath(saveDir)), utcNow_(utcNow ? std::move(utcNow) : Clock(SystemUtcNow)) {
    std::error_code ec;
    // The error_code overload does not throw; a folder that could not be made shows up as a failed
    // open below.
    std::filesystem::create_directories(saveDir, ec);
    std::string why;
    file_ = OpenFolderFileForAppend(path_, why);
    if (!file_) LogWarning("Analytics: cannot write {} ({}); events go to the log only", path_, why);
}

LocalAnalytics::~LocalAnalytics() {
    if (file_) std::fclose(file_);
}

std::string LocalAnalytics::FilePath(const std::string& saveDir) {
    return (std::filesystem::path(saveDir) / "analytics.jsonl").string();
}

void LocalAnalytics::Initialize(std::function<void()> onInitComplete,
                                std::function<void(bool)> onShownChanged) {
    onShownChanged_ = std::move(onShownChanged);
    initialized_ = true;
    // Runs before Initialize returns, with the flag already set, so the callback sees
    // IsInitialized() as true.
    if (onInitComplete) onInitComplete();
}

void LocalAnalytics::SetGameShown(bool shown) {
    if (onShownChanged_) onShownChanged_(shown);
}

void LocalAnalytics::LogEvent(const std::string& name, const std::optional<Params>& params) {
    nlohmann::json line = {{"time", utcNow_().ToIso8601()}, {"event", name}};
    if (params) line["params"] = *params;
    // Replace, not throw, on text that is not UTF-8: an event is never worth a crash.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    LogInfo("Analytics{}: {}", initialized_ ? "" : " (not initialized)", text);
    if (file_) {
        std::fprintf(file_, "%s\n", text.c_str());
        // Flushed per event, so a later crash cannot lose lines still waiting in the stdio buffer.
        std::fflush(file_);
    }
}
} // namespace mf
