#include "platform/Platform.h"

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace mf::platform {
namespace {
Key FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int('0' + (k - SDLK_0)));
    switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    default: return Key::Unknown;
    }
}
} // namespace

bool Init(bool headless, std::string* error) {
    if (headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

void Shutdown() { SDL_Quit(); }

PlatformEvents Pump(Input& input, const Renderer* renderer) {
    PlatformEvents ev;
    SDL_Event e;
    auto logical = [&](float x, float y) { return renderer ? renderer->WindowToLogical(x, y) : Vec2{x, y}; };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: ev.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: ev.background = true; break;
        case SDL_APP_DIDENTERFOREGROUND: ev.foreground = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) ev.background = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) ev.foreground = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) input.PointerPress(logical(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) input.PointerRelease(logical(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION: input.PointerMove(logical(float(e.motion.x), float(e.motion.y))); break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) input.KeyPress(FromSdl(e.key.keysym.sym));
            break;
        case SDL_KEYUP: input.KeyRelease(FromSdl(e.key.keysym.sym)); break;
        default: break;
        }
    }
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
