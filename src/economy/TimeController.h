#pragma once
// Offline earnings: the moment the player leaves is kept ("LastTime"), and on return the board's
// earning over the absence is offered. The leaving moment is written whether or not gated saves
// are on, so a return can always be measured.
#include "platform/core/Component.h"
#include "platform/core/Published.h"

#include <string>

namespace mf {
class TimeController : public Component {
  public:
    static inline Published<TimeController> Instance{"TimeController"};

    std::string LastTime;

    // Leaving routines: when the application pauses, and at the quit (which waits for it: it
    // ends by setting the scene controller's appQuitting).
    Routine GetTimeOfflineearningOnPause();
    Routine GetTimeeOfflineEarning();
    // Return routine: at start and whenever the application comes back.
    Routine CheckTimeAndCompareDatesOfflineEarning();

    void Awake() override;
    void Start() override;

  private:
    void SaveLastTime();
};
} // namespace mf
