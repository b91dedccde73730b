#pragma once
// Tells the player that the game cannot keep their progress: a small banner at the top of the
// screen, on a canvas of its own above everything the game draws, shown for as long as the save
// store's saves fail (a read-only file, a full disk, another program holding the file). It never
// takes a tap from the game underneath.
#include "platform/core/Component.h"

namespace mf {
class SaveStore;

class SaveNotice final : public Component {
  public:
    static constexpr const char* Message = "Progress is not being saved";

    // Builds the notice's canvas (hidden while saves land) and returns its component.
    static SaveNotice* Create(Scene& scene, const SaveStore& store);

    void Update() override;
    bool showing() const;

  private:
    const SaveStore* store_ = nullptr;
    GameObject* banner_ = nullptr;
};
} // namespace mf
