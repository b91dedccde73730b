#include "scene/GameSceneBuilder.h"

#include "board/BoardSceneBuilder.h"
#include "board/UnitPrice.h"
#include "defence/DefenceSceneBuilder.h"
#include "defence/ZombieSpawner.h"
#include "economy/EconomySceneBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/PresentationSceneBuilder.h"
#include "scene/DeveloperKeys.h"
#include "shop/Purchaser.h"
#include "shop/ShopSceneBuilder.h"
#include "state/StateSceneBuilder.h"
#include "tutorial/TutorialSceneBuilder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace mf {
SceneBuild GameSceneBuilder::Make(const Adjust& adjust, const std::string& dataDir) {
    SceneBuild b;
    // Both arguments are captured by value because the callback can run after Make has returned,
    // when a defaulted dataDir no longer exists.
    b.build = [adjust, dataDir](Scene& s, std::string* error) {
        GameDataResult loaded = LoadGameData(dataDir);
        if (!loaded) {
            if (error) *error = loaded.error;
            return false;
        }
        GameData data = std::move(*loaded.data);
        if (adjust) adjust(data);
        return Build(s, data, error);
    };
    b.snapshot = [](const Scene& s) { return Snapshot(s); };
    return b;
}

bool GameSceneBuilder::Build(Scene& s, const GameData& data, std::string* error) {
    if (data.units.size() != size_t(UnitTypeCount) || data.board.tiles.size() < 13) {
        if (error) *error = "game data: the scene needs 35 catalog entries and 13 tiles";
        return false;
    }
    s.buildIndex = 2;
    // Zombies walk over the street's picture and under anything the board lifts over it.
    SortingLayers::SetOrder({"Background", "Zombies", "Tiles", "Units", "Front"});
    // The order matters only where a manager's start reads another's: the shell first, the
    // tutorial's start decision (which hands over to play) last.
    const SceneRoots roots = StateSceneBuilder::Build(s, data.sceneController, data.start, data.saveBeat);
    EconomySceneBuilder::Build(s, roots, data.start, data.economy);
    BoardSceneBuilder::Build(s, roots, data.units, data.board, data.box, data.unitSpawner);
    DefenceSceneBuilder::Build(s, roots, data.start, data.defence, data.units, data.zombies, data.waves,
                               data.helicopter);
    // The bought upgrades are kept by the board's prices and the street's spawner; what they may
    // read back is a step of today's ladders.
    auto steps = [](const std::vector<UpgradeStep>& ladder) {
        std::vector<int32_t> out;
        out.reserve(ladder.size());
        for (const UpgradeStep& step : ladder)
            out.push_back(step.percentage);
        return out;
    };
    if (GameObject* o = s.Find("UnitPrice"))
        if (auto* price = o->GetComponent<UnitPrice>())
            price->discountSteps = steps(data.economy.upgrades.discount);
    if (GameObject* o = s.Find("Spawner"))
        if (auto* spawner = o->GetComponent<ZombieSpawner>())
            spawner->lootingSteps = steps(data.economy.upgrades.looting);
    ShopSceneBuilder::Build(s, roots, data.shop, data.start);
    TutorialSceneBuilder::Build(s, roots, data.start, data.tutorial);
    // Above every feature, calling down into them: the developer keys (only with --dev).
    s.CreateObject("DeveloperKeys", roots.managers)->AddComponent<DeveloperKeys>();
    // The options menu offers the store's restore where the store has one.
    StoreRestoreHooks restore;
    restore.offered = [] {
        const Purchaser* store = Purchaser::Instance.get();
        return store && store->RestoreIsOffered();
    };
    restore.restore = [] {
        if (Purchaser* store = Purchaser::Instance.get()) store->RestorePurchases();
    };
    restore.note = [] {
        const Purchaser* store = Purchaser::Instance.get();
        return store ? store->RestoreNote() : std::string();
    };
    PresentationSceneBuilder::Build(s, roots, data.fade, restore);
    return true;
}

nlohmann::json GameSceneBuilder::Snapshot(const Scene& s) {
    nlohmann::json j = nlohmann::json::object();
    StateSceneBuilder::Snapshot(s, j);
    EconomySceneBuilder::Snapshot(s, j);
    BoardSceneBuilder::Snapshot(s, j);
    DefenceSceneBuilder::Snapshot(s, j);
    ShopSceneBuilder::Snapshot(s, j);
    TutorialSceneBuilder::Snapshot(s, j);
    PresentationSceneBuilder::Snapshot(s, j);
    return j;
}
} // namespace mf
