#pragma once
// The unit catalog: one entry per level, in level order (index 0 is First). It answers which
// level a merge makes, raises the reached level when a merge makes a new one, announces it, and
// keeps the current buying prices in the save store.
#include "board/UnitType.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mf {
struct UnitStats {
    float price = 0.0f;
    uint64_t earningPerSecond = 0;
    float damage = 0.0f;
    float rateOfFire = 0.0f;
};

struct UnitParticles {
    std::string startShootingParticle;
    std::string hitZombieParticle;
};

struct Unit {
    mf::UnitType unitType = mf::UnitType::None;
    const Template* objectToSpawn = nullptr;
    // Every unit object of this level shares this record, so a price rise reaches them all.
    std::shared_ptr<UnitStats> stats = std::make_shared<UnitStats>();
    UnitParticles particles;
    // The template's picture, for the panels that show a level.
    std::string sprite;
};

class UnitCatalog : public Component {
  public:
    static inline Published<UnitCatalog> Instance{"UnitCatalog"};

    std::vector<Unit> units;
    Template newLevelPanel;
    // Where the announcement panel is made: the UI canvas.
    Ref<GameObject> panelParent;

    // The entry of the level after unitType (a new level reached is announced), or null after
    // the last level.
    const Unit* GetNextUnit(mf::UnitType unitType);
    int32_t GetIndexFromList(mf::UnitType unitType) const;
    // Two units of this level melt into one of the next; two of the last level only trade places.
    bool CanMerge(mf::UnitType unitType) const;
    const std::string* GetParticleWhenItemShooting(mf::UnitType unitType) const;
    const std::string* GetParticleWhenHitZombie(mf::UnitType unitType) const;
    void LoadUnitsList();
    void SaveUnitsList();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    int PositionOf(mf::UnitType unitType) const;
    void ShowUnlockedItem(int first, int second, bool queued);
};
} // namespace mf
