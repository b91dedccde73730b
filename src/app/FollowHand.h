#pragma once
// A script's follow-hand line: what the tutorial waits for, as the gesture a player would make.
#include "app/Script.h"

#include <optional>

namespace mf {
class Scene;

// A tap where the hand points, a drag along its move, or a press of the tap-to-continue button
// while the narrator waits for one; nothing when no tutorial waits for anything.
std::optional<ScriptLine> FollowTheHand(Scene& scene);
} // namespace mf
