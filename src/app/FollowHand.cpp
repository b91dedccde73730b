#include "app/FollowHand.h"

#include "tutorial/TutorialSistem.h"

namespace mf {
std::optional<ScriptLine> FollowTheHand(Scene&) {
    const TutorialSistem* tutorial = TutorialSistem::Instance.get();
    if (!tutorial) return std::nullopt;
    const TutorialSistem::Awaited w = tutorial->WaitsFor();
    ScriptLine l;
    l.from = w.from;
    l.to = w.to;
    switch (w.gesture) {
    case TutorialSistem::Gesture::None:
        return std::nullopt;
    case TutorialSistem::Gesture::Tap:
        l.kind = ScriptLine::Kind::Tap;
        break;
    case TutorialSistem::Gesture::Drag:
        l.kind = ScriptLine::Kind::Drag;
        l.seconds = 0.5;
        break;
    case TutorialSistem::Gesture::Continue:
        l.kind = ScriptLine::Kind::Button;
        l.word = "TapToContinueButton";
        break;
    }
    return l;
}
} // namespace mf
