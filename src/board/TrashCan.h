#pragma once
// The trash icon grows while a held unit hovers over it, so the player sees the drop will
// throw the unit away.
#include "platform/core/Component.h"

namespace mf {
class TrashCan : public Component {
  public:
    void Update() override;

  private:
    bool over_ = false;
};
} // namespace mf
