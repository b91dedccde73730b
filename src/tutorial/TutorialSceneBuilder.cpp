#include "tutorial/TutorialSceneBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tutorial/TutorialSistem.h"

#include <nlohmann/json.hpp>

namespace mf {
void TutorialSceneBuilder::Build(Scene& s, const SceneRoots& roots, const StartValues& start) {
    auto* tutorial = s.CreateObject("TutorialSistem", roots.managers)->AddComponent<TutorialSistem>();
    tutorial->TutorialSistemIsFinished = start.TutorialSistemIsFinished;
    tutorial->StartWaveTutorial = start.StartWaveTutorial;
    // Made by the street's builder with the other zombies.
    if (const Template* zombie = s.LoadResource("Tutorial", "FirstZombie")) tutorial->FirstZombie = *zombie;
}

void TutorialSceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    const TutorialSistem* tut = TutorialSistem::Instance;
    j["tutorial"] = {{"finished", tut && tut->TutorialSistemIsFinished},
                     {"active", tut && tut->TutorialSistemIsActive}};
}
} // namespace mf
