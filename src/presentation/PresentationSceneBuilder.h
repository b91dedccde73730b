#pragma once
// Builds the main menu scene, and in the game scene the audio glue (its music at start) and the effects: the
// camera with its shake, the coin bursts of the kills, the background particles and the vulture over the
// street.
#include "presentation/SceneOptions.h"
#include "state/SceneRoots.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class PresentationSceneBuilder {
  public:
    static void Build(Scene& s, const SceneRoots& roots, const SceneFade& fade);
    static void Snapshot(const Scene& s, nlohmann::json& j);
    // The menu scene: the street behind the title, Play, the options menu with the two sound
    // toggles, and the black screen that fades in and out of it.
    static void BuildMenu(Scene& s, const SceneFade& fade);
    static void SnapshotMenu(const Scene& s, nlohmann::json& j);
};
} // namespace mf
