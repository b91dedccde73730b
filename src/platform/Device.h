#pragma once
// The phone itself, for what the game asks of it beyond the screen and the speaker: a short
// vibration. A desktop has no vibrator; the requests are counted so a run can still tell.
namespace mf {
class Device {
  public:
    static void Vibrate();
    // Vibrations asked for since the program started.
    static int Vibrations();
};
} // namespace mf
