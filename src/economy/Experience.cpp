#include "economy/Experience.h"

namespace mf {
void Experience::Start() {
    instance.Publish(this);
}

void Experience::Increase(int32_t x) {
    // Levels, the bar and the gifts come with the level-up panel; the points already count.
    userExperience += IncreaseExperienceValue * float(x);
}
} // namespace mf
