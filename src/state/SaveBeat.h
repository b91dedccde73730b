#pragma once
// Saves the running game on a steady beat, so a crash or a kill loses at most one beat of play
// instead of the whole session: every `interval` seconds of game time, and at once after each
// purchase. Every owner of saved values adds its save to the one save broadcast here; a beat runs
// it as one save moment (a kill during a beat leaves the one before it whole), and leaving the
// game for the background runs the same broadcast, so both write the same keys.
#include "platform/core/Broadcast.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "state/SaveBeat.h"

namespace mf {
class SaveBeat : public Component {
  public:
    static inline Published<SaveBeat> Instance{"SaveBeat"};

    float interval = 30.0f;
    // Every owner that saves adds its save here at start:
    // `SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });`.
    Broadcast saving;

    // Every owner saves now (the application going to the background), outside a beat.
    void SaveEverything();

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
