#include "defence/DefenceSceneBuilder.h"

#include "board/HitBox.h"
#include "defence/Spawner.h"
#include "defence/UnitsFieldCombat.h"
#include "defence/WaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace mf {
namespace {
constexpr float kWorldHalfHeight = 9.6f;

// The street: its picture, the zombies' parent and where they come from, and the zombie spawner.
void BuildStreet(Scene& s, const SceneRoots& roots) {
    GameObject* street = s.CreateObject("Street", roots.world);
    street->AddComponent<SpriteRenderer>("background_street", SortingLayers::Id("Background"), 0)
        ->drawSize = {1080, 960};
    street->localPosition = {0, kWorldHalfHeight / 2};
    s.CreateObject("Spawner", roots.managers)->AddComponent<Spawner>();
}

// The house with its windows, the shooters and their projectiles, and the combat field.
void BuildHouse(Scene& s, const SceneRoots& roots, const StartValues& start) {
    // The house on the left of the street, standing on the pavement.
    GameObject* house = s.CreateObject("House", roots.world);
    house->AddComponent<SpriteRenderer>("house_" + std::to_string(std::clamp(start.houseNumber, 1, 4)),
                                        SortingLayers::Id("Background"), 1);
    house->localPosition = ScreenToWorld({255, 700});
    // Where a unit is dropped to go into the house: the house's front on the left of the street.
    GameObject* combat = s.CreateObject("Combat", roots.world);
    combat->tag = "Combat";
    combat->localPosition = ScreenToWorld({210, 640});
    combat->AddComponent<HitBox>(Vec2{4.2f, 5.0f}, 0);

    s.CreateObject("UnitsFieldCombat", roots.managers)->AddComponent<UnitsFieldCombat>()->_houseNumber =
        start.houseNumber;
}
} // namespace

void DefenceSceneBuilder::Build(Scene& s, const SceneRoots& roots, const StartValues& start) {
    BuildStreet(s, roots);
    BuildHouse(s, roots, start);
    s.CreateObject("WaveManager", roots.managers)->AddComponent<WaveManager>();
}

void DefenceSceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    // The house.
    j["house_level"] = UnitsFieldCombat::Instance ? UnitsFieldCombat::Instance->_houseNumber : 1;
    // The street.
    j["zombies_live"] = Spawner::Instance ? Spawner::Instance->CountLiveZombies() : 0;
    // The waves.
    const WaveManager* waves = WaveManager::Instance;
    j["wave"] = {{"level", waves ? waves->_currentWaveLevel : 1},
                 {"seconds_left", waves ? int(waves->_time) : 60},
                 {"running", false}};
}
} // namespace mf
