#pragma once
// Experience: every merge gives points; the bar shows the way to the next level.
#include "platform/core/Component.h"
#include "platform/core/Published.h"

#include <cstdint>

namespace mf {
class Experience : public Component {
  public:
    // Published at start.
    static inline Published<Experience> instance{"Experience"};

    float userExperience = 1.0f;
    float IncreaseExperienceValue = 1.0f;
    int32_t LevelOfExperience = 1;

    // A merge's points: x is the new level's number.
    void Increase(int32_t x);

    void Start() override;
};
} // namespace mf
