#pragma once
// Marks the root of an open panel. While one exists the board takes no input; the flag clears
// when the panel goes away, however it was closed.
#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace mf {
class Panel : public Component {
  public:
    std::string panelName;
    // Runs as the panel goes away (a panel that paused the game continues it here).
    std::function<void()> onClosed;

    void Close();
    void OnDestroy() override;
};
} // namespace mf
