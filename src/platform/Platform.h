#pragma once
// The thin layer between the main loop and the operating system: start-up of SDL, the event
// pump (pointer, keys, the back key, the application going to the background and back, the
// window closing), the clock of the loop and its sleep.
#include <string>

namespace mf {
class Input;
class Renderer;

struct PlatformEvents {
    bool quit = false;
    bool background = false;
    bool foreground = false;
};

namespace platform {
// Headless runs use SDL's dummy video and audio drivers: nothing opens, nothing sounds.
// Also takes over SIGTERM and SIGINT: they ask the run to quit (see QuitSignalled).
bool Init(bool headless, std::string* error);
// Ends SDL. An audio device left open for the exit (AudioManager::LeaveDeviceToExit) stays
// open: closing it would only wait for its driver to drain.
void Shutdown();
void LeaveAudioToExit();
// Pointer positions reach the input in logical screen pixels, letterbox removed: a renderer's
// window has SDL map them onto the logical screen already.
PlatformEvents Pump(Input& input, const Renderer* renderer);
// SIGTERM or SIGINT has come: the run should quit the normal way, saving. The pump reports it as
// a quit too.
bool QuitSignalled();
double NowSeconds();
void SleepSeconds(double seconds);
void SetScreenAwake(bool awake);
} // namespace platform
} // namespace mf
