#pragma once
// The highest unit level the player has made, and the level boxes and the buy button offer
// (a few levels below it, so buying fills gaps and merging stays the quick road up).
#include "platform/core/Component.h"
#include "platform/core/Published.h"

#include <cstdint>

namespace mf {
class Random;

class ReachedLevel : public Component {
  public:
    static inline Published<ReachedLevel> Instance{"UnitController"};

    int32_t RecomendedLevel = 5;

    // Catalog index of the offered level: the reached level (the session's) - RecomendedLevel, but
    // at least First.
    static int32_t RecomendedIndexFor(int32_t reachLevel, int32_t recomendedLevel);
    // One below, at, or one above the offered index for r in 0..60, 61..95, 96..99.
    static int32_t RecomendedIndexForDraw(int32_t recomendedIndex, int r);

    int32_t FindIndexOfRecomendedItem() const;
    int32_t RandomRecomendedItem(Random& random) const;
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
};
} // namespace mf
