/*
 * Turns pointer, key, back and wheel events into state the game reads once per frame. Each event
 * goes to the listener first and then takes effect, except that a press or release may have to
 * wait in a queue. EndFrame must follow the game's reading: it clears the one-frame flags and then
 * applies one queued event for the next frame.
 */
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
        // Letter and digit keys have their character code as value, so "O" is lowered to 'o' and
        // becomes Key::O.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return Key(int(c));
    }
    if (name == "space") return Key::Space;
    if (name == "return" || name == "enter") return Key::Return;
    if (name == "escape" || name == "esc") return Key::Escape;
    if (name == "back") return Key::Back;
    return Key::Unknown;
}

std::string KeyName(Key k) {
    const int c = int(k);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return std::string(1, char(c));
    switch (k) {
    case Key::Space:
        return "space";
    case Key::Return:
        return "return";
    case Key::Escape:
        return "escape";
    case Key::Back:
        return "back";
    default:
        return {};
    }
}

void Input::PointerPress(Vec2 screen) {
    if (listener_) listener_->OnPointerPress(screen);
    // A waiting queue also holds back new events, which keeps their order. A press and release in
    // one frame show as down in this frame and up in the next.
    if (down_ || up_ || !queued_.empty()) {
        queued_.push_back({true, screen});
        return;
    }
    ApplyPress(screen);
}

void Input::PointerMove(Vec2 screen) {
    if (listener_) listener_->OnPointerMove(screen);
    // The move belongs after the queued event, so it must not shift the press or release shown
    // now.
    if (!queued_.empty())
        queued_.back().at = screen;
    else
        screen_ = screen;
}

void Input::PointerRelease(Vec2 screen) {
    if (listener_) listener_->OnPointerRelease(screen);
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
    // A release without a held press moves the pointer but reports no up.
    if (!held_) return;
    held_ = false;
    up_ = true;
    // The capture lasts through the release frame, so PointerUpForWorld stays false for a press
    // that belonged to the UI.
    releaseClearsCapture_ = true;
}

void Input::KeyPress(Key k) {
    if (listener_) listener_->OnKeyPress(k);
    if (k == Key::Back) backDown_ = true;
    keysDown_.insert(k);
    keysHeld_.insert(k);
}

void Input::BackPress() {
    if (listener_) listener_->OnBackPress();
    backDown_ = true;
}

void Input::Wheel(float notches) {
    if (listener_) listener_->OnWheel(notches);
    wheel_ += notches;
}

void Input::KeyRelease(Key k) {
    if (listener_) listener_->OnKeyRelease(k);
    // keysDown_ is left alone, so a key tapped within one frame is still seen by KeyDown.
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
    // Comes after the clearing above, which would otherwise wipe the flags this event sets.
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
