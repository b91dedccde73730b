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
    static inline Published<ReachedLevel> Instance{"ReachedLevel"};

    int32_t recommendedLevel = 5;

    // Catalog index of the offered level: the reached level (the session's) - RecommendedLevel, but
    // at least First.
    static int32_t RecommendedIndexFor(int32_t reachLevel, int32_t recommendedLevel);
    // One below, at, or one above the offered index for r in 0..60, 61..95, 96..99.
    static int32_t RecommendedIndexForDraw(int32_t recommendedIndex, int r);

    int32_t FindIndexOfRecommendedItem() const;
    int32_t RandomRecommendedItem(Random& random) const;
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
};
} // namespace mf
