#include "presentation/PresentationSceneBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "presentation/SceneOptions.h"

#include <nlohmann/json.hpp>

namespace mf {
void PresentationSceneBuilder::Build(Scene& s, const SceneRoots& roots) {
    s.CreateObject("SceneOptions", roots.managers)->AddComponent<SceneOptions>()->sceneMusic = "GameMusic";
}

void PresentationSceneBuilder::Snapshot(const Scene&, nlohmann::json&) {}
} // namespace mf
