#pragma once
// Saves the running game on a steady beat, so a crash or a kill loses at most one beat of play
// instead of the whole session: every `interval` seconds of game time, and at once after each
// purchase. A beat is the pause's own save broadcast, so it writes the same keys as leaving the
// game does, and it is one save moment: a kill during a beat leaves the one before it whole.
#include "platform/core/Component.h"
#include "platform/core/Published.h"

namespace mf {
class SaveBeat : public Component {
  public:
    static inline Published<SaveBeat> Instance{"SaveBeat"};

    float interval = 30.0f;

    // One beat now; why names it in the log ("timer", "purchase").
    void Beat(const char* why);
    int beats() const { return beats_; }

    void Awake() override;
    void Start() override;

  private:
    Routine Beating();
    int beats_ = 0;
};
} // namespace mf
