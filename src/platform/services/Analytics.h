#pragma once
// The analytics service as the game sees it. A real SDK goes behind this interface;
// LocalAnalytics writes the events to analytics.jsonl in the save folder and to the log.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace mf {
class Analytics {
  public:
    using Params = std::map<std::string, std::string>;

    virtual ~Analytics() = default;
    virtual bool IsInitialized() const = 0;
    // onInitComplete runs once the service is ready; onShownChanged(isGameShown) whenever the
    // service's own screens cover the game or leave it. Both on the main thread.
    virtual void Initialize(std::function<void()> onInitComplete,
                            std::function<void(bool)> onShownChanged) = 0;
    virtual void LogEvent(const std::string& name, const std::optional<Params>& params = std::nullopt) = 0;
};
} // namespace mf
