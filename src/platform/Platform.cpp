#include "platform/Platform.h"

#include "platform/audio/AudioManager.h"
#include "platform/input/Input.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace mf::platform {
namespace {
// The logical screen every pointer position is given in (see Input.h).
constexpr int LogicalWidth = 1080, LogicalHeight = 1920;

Key FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int('0' + (k - SDLK_0)));
    switch (k) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::Back;
    default:
        return Key::Unknown;
    }
}
// The finger that moves the pointer: the first one down, until it lifts. Others are ignored, as
// the game has one pointer.
struct PrimaryFinger {
    bool down = false;
    SDL_FingerID id = 0;
};
PrimaryFinger primaryFinger;

// The renderer's logical size makes SDL hand pointer events over already mapped onto the logical
// screen: mouse positions in logical pixels, fingers as 0..1 across the letterboxed picture (a
// touch on a black bar sits at its edge). Only the fingers still need scaling to pixels.
Vec2 FingerToLogical(float x, float y) {
    return {x * float(LogicalWidth), y * float(LogicalHeight)};
}

volatile std::sig_atomic_t quitSignal = 0;
bool audioLeftToExit = false;

void OnQuitSignal(int sig) {
    quitSignal = sig;
}

// SIGTERM (the system shutting down, a supervisor) and SIGINT (Ctrl-C) end the run through the
// normal quit path, so the game saves, headless as well as in a window. SDL's own handlers would
// only post a quit event, which a headless run never reads. A second signal while the game saves
// is taken as "stop now": the handler is gone by then and the default action applies.
void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
} // namespace

bool Init(bool headless, std::string* error) {
    if (headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touches arrive as finger events; a mouse copy of each would press every button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    InstallQuitSignals();
    return true;
}

bool QuitSignalled() {
    return quitSignal != 0;
}

void LeaveAudioToExit() {
    audioLeftToExit = true;
}

void Shutdown() {
    // A device or clips still being made ready on worker threads must not meet SDL going away.
    AudioManager::SettleEarlyWork();
    if (audioLeftToExit)
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~Uint32(SDL_INIT_AUDIO));
    else
        SDL_Quit();
}

PlatformEvents Pump(Input& input, const Renderer* /*renderer*/) {
    PlatformEvents ev;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            ev.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ev.background = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            ev.foreground = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) ev.background = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) ev.foreground = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break; // the finger event says it already
            if (e.button.button == SDL_BUTTON_LEFT)
                input.PointerPress({float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT)
                input.PointerRelease({float(e.button.x), float(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.PointerMove({float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            input.Wheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || primaryFinger.down) break;
            primaryFinger = {true, e.tfinger.fingerId};
            input.PointerPress(FingerToLogical(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (!primaryFinger.down || e.tfinger.fingerId != primaryFinger.id) break;
            input.PointerMove(FingerToLogical(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (!primaryFinger.down || e.tfinger.fingerId != primaryFinger.id) break;
            primaryFinger.down = false;
            input.PointerRelease(FingerToLogical(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) input.KeyPress(FromSdl(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            input.KeyRelease(FromSdl(e.key.keysym.sym));
            break;
        default:
            break;
        }
    }
    if (QuitSignalled()) ev.quit = true;
    return ev;
}

double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void SetScreenAwake(bool awake) {
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
} // namespace mf::platform
