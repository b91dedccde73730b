#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

namespace mf {
Key KeyFromName(const std::string& raw) {
    std::string name = raw;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (name.size() == 1) {
        const char c = name[0];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return Key(int(c));
    }
    if (name == "space") return Key::Space;
    if (name == "return" || name == "enter") return Key::Return;
    if (name == "escape" || name == "esc") return Key::Escape;
    if (name == "back") return Key::Back;
    return Key::Unknown;
}

void Input::PointerPress(Vec2 screen) {
    if (down_ || up_ || !queued_.empty()) {
        queued_.push_back({true, screen});
        return;
    }
    ApplyPress(screen);
}

void Input::PointerMove(Vec2 screen) {
    if (!queued_.empty())
        queued_.back().at = screen;
    else
        screen_ = screen;
}

void Input::PointerRelease(Vec2 screen) {
    if (down_ || up_ || !queued_.empty()) {
        queued_.push_back({false, screen});
        return;
    }
    ApplyRelease(screen);
}

void Input::ApplyPress(Vec2 screen) {
    screen_ = screen;
    down_ = true;
    held_ = true;
    uiCaptured_ = false;
}

void Input::ApplyRelease(Vec2 screen) {
    screen_ = screen;
    if (!held_) return;
    held_ = false;
    up_ = true;
    releaseClearsCapture_ = true;
}

void Input::KeyPress(Key k) {
    if (k == Key::Back) backDown_ = true;
    keysDown_.insert(k);
    keysHeld_.insert(k);
}

void Input::KeyRelease(Key k) {
    keysHeld_.erase(k);
}

void Input::EndFrame() {
    down_ = false;
    if (up_ && releaseClearsCapture_) {
        uiCaptured_ = false;
        releaseClearsCapture_ = false;
    }
    up_ = false;
    backDown_ = false;
    wheel_ = 0;
    keysDown_.clear();
    if (!queued_.empty()) {
        const PointerEvent e = queued_.front();
        queued_.pop_front();
        if (e.press)
            ApplyPress(e.at);
        else
            ApplyRelease(e.at);
    }
}
} // namespace mf
