#pragma once
// Marks the root of an open panel. While it shows, the panel is on the list of open panels, where
// the back key presses its close control, and holds the board's input gate; it lets go when the
// panel goes away, however it was closed, and never for another panel still open.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace mf {
class Button;

class Panel : public Component {
  public:
    std::string panelName;
    // Runs as the panel goes away (a panel that paused the game continues it here).
    std::function<void()> onClosed;
    // The control the back key presses: the panel's own close (or OK). None: back does nothing
    // over the panel. A control that does nothing now (not yet wired, not interactable, held by
    // the tutorial) makes back do nothing too.
    Ref<Button> backButton;

    void Close();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
} // namespace mf
