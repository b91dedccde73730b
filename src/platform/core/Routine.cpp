/*
 * Builds the wait states that routines suspend on, and ends the process when an exception escapes
 * one. Awaiting a result moves its state to the root of the routine chain, so a nested routine's
 * wait holds up the whole chain.
 */
#include "platform/core/Routine.h"

#include "platform/Log.h"

#include <exception>

namespace mf {
void Routine::promise_type::unhandled_exception() {
    // The game never throws for control flow; an escaping exception is a bug worth stopping on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogError("routine threw: {}", e.what());
    } catch (...) {
        LogError("routine threw an unknown exception");
    }
    std::terminate();
}

WaitAwaiter Wait(float seconds) {
    // The deadline is fixed when Wait is called, not when it is awaited: Wait(0.5f) at game time
    // 10 stores 10.5.
    return {{WaitState::Kind::GameTime, RoutineClock::GameNow() + double(seconds), {}}};
}
WaitAwaiter WaitRealtime(float seconds) {
    return {{WaitState::Kind::RealTime, RoutineClock::RealNow() + double(seconds), {}}};
}
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {{WaitState::Kind::Until, 0, std::move(predicate)}};
}
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {{WaitState::Kind::While, 0, std::move(predicate)}};
}
WaitAwaiter NextFrame() {
    return {{WaitState::Kind::NextFrame, 0, {}}};
}
} // namespace mf
