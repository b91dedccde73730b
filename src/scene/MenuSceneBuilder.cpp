#include "scene/MenuSceneBuilder.h"

#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/PresentationSceneBuilder.h"

#include <nlohmann/json.hpp>

namespace mf {
SceneBuild MenuSceneBuilder::Make() {
    SceneBuild b;
    b.build = [](Scene& s, std::string* error) { return Build(s, error); };
    b.snapshot = [](const Scene& s) { return Snapshot(s); };
    return b;
}

bool MenuSceneBuilder::Build(Scene& s, std::string*) {
    s.buildIndex = BuildIndex;
    SortingLayers::SetOrder({"Background", "Zombies", "Tiles", "Units", "Front"});
    PresentationSceneBuilder::BuildMenu(s);
    return true;
}

nlohmann::json MenuSceneBuilder::Snapshot(const Scene& s) {
    nlohmann::json j = nlohmann::json::object();
    PresentationSceneBuilder::SnapshotMenu(s, j);
    return j;
}
} // namespace mf
