#pragma once
// The analytics stand-in: one JSON object per line in analytics.jsonl in the save folder,
// {"time":"2026-12-23T08:30:00Z","event":"fb_mobile_level_achieved","params":{...}}, and a
// line in the log. Events are written whether or not Initialize ran (the log says which), so a
// test sees everything the game reported.
#include "platform/DateTime.h"
#include "platform/services/Analytics.h"

#include <cstdio>
#include <functional>
#include <string>

namespace mf {
class LocalAnalytics final : public Analytics {
  public:
    using Clock = std::function<DateTime()>;

    // No clock: the system's UTC time.
    explicit LocalAnalytics(const std::string& saveDir, Clock utcNow = {});
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    static std::string FilePath(const std::string& saveDir);

    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitComplete, std::function<void(bool)> onShownChanged) override;
    void LogEvent(const std::string& name, const std::optional<Params>& params = std::nullopt) override;

    // The engine tells the service when its own screens cover the game; passed on to the game.
    void SetGameShown(bool shown);

  private:
    std::string path_;
    Clock utcNow_;
    std::FILE* file_ = nullptr;
    bool initialized_ = false;
    std::function<void(bool)> onShownChanged_;
};
} // namespace mf
