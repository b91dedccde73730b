#pragma once
// Routines: the game's timed steps written as C++20 coroutines.
//
//   Routine Component::Blink() {
//       while (true) { co_await Wait(0.5f); Toggle(); }
//   }
//   StartRoutine(Blink());
//
// A routine belongs to the component that started it and stops with it. It waits in game time
// (Wait), in real time (WaitRealtime), on a condition (WaitUntil / WaitWhile) or for the next
// frame; it can also co_await another Routine, which runs to its end first.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace mf {
struct WaitState {
    enum class Kind { None, NextFrame, GameTime, RealTime, Until, While };
    Kind kind = Kind::None;
    double until = 0;
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitState wait;
        promise_type* parent = nullptr; // the routine that awaits this one
        promise_type* root = this;      // the outermost routine of the chain
        Handle current;                 // on the root: the innermost running routine

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.parent) {
                    p.root->current = Handle::from_promise(*p.parent);
                    return p.root->current;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) { handle_.promise().root->current = h; }
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return bool(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it as part of the caller, right away.
    bool await_ready() const { return Done(); }
    std::coroutine_handle<> await_suspend(Handle caller) {
        promise_type& child = handle_.promise();
        child.parent = &caller.promise();
        child.root = caller.promise().root;
        child.root->current = handle_;
        child.root->wait = {};
        return handle_;
    }
    void await_resume() const {}

    // Used by the scheduler.
    Handle handle() const { return handle_; }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The clocks a waiting routine compares against; the scheduler points this at its scene.
struct RoutineClock {
    static double GameNow();
    static double RealNow();
};

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().root->wait = std::move(state); }
    void await_resume() const noexcept {}
};

// Waits the given game seconds (scaled time).
WaitAwaiter Wait(float seconds);
// Waits the given real seconds, whatever the game speed.
WaitAwaiter WaitRealtime(float seconds);
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);
WaitAwaiter NextFrame();

using RoutineId = uint64_t;
} // namespace mf
