#pragma once
// What the player does this frame: the pointer (mouse or the first touch) in logical screen
// pixels (1080 x 1920, origin top left) and in world units, keys, and the back key (Escape on a
// desktop, the back key on Android). The window loop and the script runner feed it; the game
// reads it. The UI event system marks a press that landed on the UI so the world ignores it.
#include "platform/core/Math.h"

#include <deque>
#include <set>
#include <string>

namespace mf {
enum class Key : int {
    Unknown = 0,
    A = 'a',
    B = 'b',
    C = 'c',
    D = 'd',
    E = 'e',
    F = 'f',
    G = 'g',
    H = 'h',
    I = 'i',
    J = 'j',
    K = 'k',
    L = 'l',
    M = 'm',
    N = 'n',
    O = 'o',
    P = 'p',
    Q = 'q',
    R = 'r',
    S = 's',
    T = 't',
    U = 'u',
    V = 'v',
    W = 'w',
    X = 'x',
    Y = 'y',
    Z = 'z',
    Num0 = '0',
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space = ' ',
    Return = '\r',
    Escape = 27,
    Back = 1000,
};
// "o", "space", "escape", "1": the names script lines use. Unknown for anything else.
Key KeyFromName(const std::string& name);
// The name KeyFromName reads back: "o", "space", "return", "escape", "back". Empty for Unknown.
std::string KeyName(Key k);

// Logical screen pixels <-> world units (the camera shows 10.8 x 19.2 units centred on 0,0).
inline Vec2 ScreenToWorld(Vec2 s) {
    return {(s.x - 540.0f) / 100.0f, (960.0f - s.y) / 100.0f};
}
inline Vec2 WorldToScreen(Vec2 w) {
    return {540.0f + w.x * 100.0f, 960.0f - w.y * 100.0f};
}

// Hears every change fed to an input, in the order it comes, before it takes effect: a recording
// of a session keeps these to feed them again in the same frames.
class InputListener {
  public:
    virtual ~InputListener() = default;
    virtual void OnPointerPress(Vec2 screen) = 0;
    virtual void OnPointerMove(Vec2 screen) = 0;
    virtual void OnPointerRelease(Vec2 screen) = 0;
    virtual void OnKeyPress(Key k) = 0;
    virtual void OnKeyRelease(Key k) = 0;
    virtual void OnBackPress() = 0;
    virtual void OnWheel(float notches) = 0;
};

class Input {
  public:
    // ---- fed by the window loop or the script ----
    void PointerPress(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerRelease(Vec2 screen);
    void KeyPress(Key k);
    void KeyRelease(Key k);
    void BackPress();
    // The mouse wheel turned by `notches` (positive: away from the player) this frame.
    void Wheel(float notches);
    // Null for none; the listener must outlive its use here.
    void SetListener(InputListener* listener) { listener_ = listener; }
    // Called by the loop after each frame: the "this frame" flags clear.
    void EndFrame();

    // ---- read by the game ----
    bool PointerDown() const { return down_; } // went down this frame
    bool PointerHeld() const { return held_; }
    bool PointerUp() const { return up_; } // went up this frame
    Vec2 PointerScreen() const { return screen_; }
    Vec2 PointerWorld() const { return ScreenToWorld(screen_); }
    // The same, but false while the current press belongs to the UI.
    bool PointerDownForWorld() const { return down_ && !uiCaptured_; }
    bool PointerHeldForWorld() const { return held_ && !uiCaptured_; }
    bool PointerUpForWorld() const { return up_ && !uiCaptured_; }
    bool PointerOverUI() const { return uiCaptured_; }
    void SetUICaptured(bool on) { uiCaptured_ = on; }

    bool KeyDown(Key k) const { return keysDown_.count(k) > 0; }
    bool KeyHeld(Key k) const { return keysHeld_.count(k) > 0; }
    bool BackDown() const { return backDown_ || KeyDown(Key::Escape); }
    float WheelDelta() const { return wheel_; }

    // Developer keys answer only in --dev runs.
    void SetDevKeysEnabled(bool on) { dev_ = on; }
    bool DevKeysEnabled() const { return dev_; }
    bool DevKeyDown(Key k) const { return dev_ && KeyDown(k); }

  private:
    struct PointerEvent {
        bool press;
        Vec2 at;
    };
    void ApplyPress(Vec2 at);
    void ApplyRelease(Vec2 at);
    // One pointer change per frame: a press or release that comes in a frame that already had
    // one waits for the next, so no frame shows a release and a new press at once.
    std::deque<PointerEvent> queued_;
    Vec2 screen_{540, 960};
    bool down_ = false, held_ = false, up_ = false;
    bool uiCaptured_ = false;
    bool releaseClearsCapture_ = false;
    bool backDown_ = false;
    float wheel_ = 0;
    bool dev_ = false;
    InputListener* listener_ = nullptr;
    std::set<Key> keysDown_, keysHeld_;
};
} // namespace mf
