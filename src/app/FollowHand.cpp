/*
 * Builds one script line from the tutorial's awaited gesture, carrying over both of its points
 * whatever the kind; with no tutorial, or no gesture awaited, the caller gets an empty optional.
 */
#include "app/FollowHand.h"

#include "tutorial/Tutorial.h"

namespace mf {
std::optional<ScriptLine> FollowTheHand(Scene&) {
    const Tutorial* tutorial = Tutorial::Instance.get();
    if (!tutorial) return std::nullopt;
    const Tutorial::Awaited w = tutorial->WaitsFor();
    ScriptLine l;
    l.from = w.from;
    l.to = w.to;
    switch (w.gesture) {
    case Tutorial::Gesture::None:
        return std::nullopt;
    case Tutorial::Gesture::Tap:
        l.kind = ScriptLine::Kind::Tap;
        break;
    case Tutorial::Gesture::Drag:
        l.kind = ScriptLine::Kind::Drag;
        // Only a drag sets its duration here; the other kinds keep ScriptLine's default.
        l.seconds = 0.5;
        break;
    case Tutorial::Gesture::Continue:
        l.kind = ScriptLine::Kind::Button;
        l.word = "TapToContinueButton";
        break;
    }
    return l;
}
} // namespace mf
