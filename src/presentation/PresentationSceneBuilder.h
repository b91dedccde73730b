#pragma once
// Builds the main menu scene, and in the game scene the audio glue (its music at start), the menu button
// with the pause and options menus, the black screen it fades in from, and the effects: the camera with
// its shake, the coin bursts of the kills, the background particles and the vulture over the street.
#include "presentation/MenuPanels.h"
#include "presentation/SceneOptions.h"
#include "state/SceneRoots.h"

#include <nlohmann/json_fwd.hpp>

namespace mf {
class Scene;

class PresentationSceneBuilder {
  public:
    // With `restore` set, the options menu has the store's Restore purchases row.
    static void Build(Scene& s, const SceneRoots& roots, const SceneFade& fade,
                      const StoreRestoreHooks& restore = {});
    static void Snapshot(const Scene& s, nlohmann::json& j);
    // The menu scene: the street behind the title, Play, the options menu with the two sound
    // toggles, and the black screen that fades in and out of it.
    static void BuildMenu(Scene& s, const SceneFade& fade);
    static void SnapshotMenu(const Scene& s, nlohmann::json& j);

  private:
    // The game's menu button, pause menu and options menu, and the scene glue that runs them.
    static void BuildMenus(Scene& s, const SceneRoots& roots, const SceneFade& fade,
                           const StoreRestoreHooks& restore);
};
} // namespace mf
