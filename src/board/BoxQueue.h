#pragma once
// Boxes that found the board full wait here, first in first out, and drop one per frame as
// tiles free up.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Scene.h"

#include <vector>

namespace mf {
class BoxQueue : public Component {
  public:
    static inline Published<BoxQueue> Instance{"BoxQueue"};
    std::vector<const Template*> units;

    void Awake() override;
    void Update() override;
};
} // namespace mf
