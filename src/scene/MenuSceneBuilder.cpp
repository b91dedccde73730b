/*
 * Makes the main menu scene from the same data files as the game scene, but uses just the fade,
 * network and clock settings. Make returns a builder that loads the files when it is run, applies
 * the caller's change and passes the result to Build. Build needs the presentation part first,
 * because the objects it adds afterwards hang under the "Managers" object it looks up.
 */
#include "scene/MenuSceneBuilder.h"

#include "economy/MenuClock.h"
#include "economy/NotificationScheduler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/PresentationSceneBuilder.h"
#include "state/GameKernel.h"

#include <nlohmann/json.hpp>

namespace mf {
SceneBuild MenuSceneBuilder::Make(const std::string& dataDir, const Adjust& adjust) {
    SceneBuild b;
    // Both arguments are captured by value, since this function runs after Make has returned and
    // its parameters are gone.
    b.build = [dataDir, adjust](Scene& s, std::string* error) {
        GameDataResult loaded = LoadGameData(dataDir);
        if (!loaded) {
            if (error) *error = loaded.error;
            return false;
        }
        // Changed in place before Build runs, so the new objects get the changed values.
        if (adjust) adjust(*loaded.data);
        return Build(s, *loaded.data, error);
    };
    b.snapshot = [](const Scene& s) { return Snapshot(s); };
    return b;
}

bool MenuSceneBuilder::Build(Scene& s, const GameData& data, std::string*) {
    s.buildIndex = BuildIndex;
    // The same order as in the game scene's Build; keep the two lists in step.
    SortingLayers::SetOrder({"Background", "Zombies", "Tiles", "Units", "Front"});
    PresentationSceneBuilder::BuildMenu(s, data.fade);
    // The menu's time is played time, and its quit leaves as the game's does (see MenuClock.h).
    GameObject* managers = s.Find("Managers");
    s.CreateObject("GameKernel", managers)->AddComponent<GameKernel>()->session.network =
        data.economy.network;
    auto* clock = s.CreateObject("MenuClock", managers)->AddComponent<MenuClock>();
    clock->maxOfflineEarningPerSecond = data.economy.timeController.maxOfflineEarningPerSecond;
    clock->stillRunningBeatSeconds = data.economy.timeController.stillRunningBeatSeconds;
    s.CreateObject("Notifications", managers)->AddComponent<NotificationScheduler>();
    return true;
}

nlohmann::json MenuSceneBuilder::Snapshot(const Scene& s) {
    nlohmann::json j = nlohmann::json::object();
    PresentationSceneBuilder::SnapshotMenu(s, j);
    return j;
}
} // namespace mf
