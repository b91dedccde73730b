#pragma once
// Builds the tutorial: its manager with its start flags and texts, the overlay with the
// narrator, the speech bubble, the tap-to-continue button and the highlight frames, and the hand
// pointer's template; and writes the tutorial's state to the state snapshot.
#include "state/SceneRoots.h"
#include "state/StartValues.h"
#include "tutorial/TutorialData.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class TutorialSceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const StartValues& start, const TutorialData& data);
    static void Snapshot(const Scene& s, nlohmann::json& j);
};
} // namespace mf
