#pragma once
// A box waiting on a tile with a unit inside. It opens once, by its timer or by a tap,
// whichever comes first: the lid flies off, the unit grows out, and the unit's rate joins the
// board's earning at that moment. Sits on the part of the box object a finger taps.
#include "platform/Vector3.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>

namespace mf {
class SpriteRenderer;
class BoardUnit;

class Box : public Component {
  public:
    Vector3 scale{1, 1, 1};
    Vector3 positionOnTile{};
    float timeToOpenBox = 5.0f;
    Ref<BoardUnit> unitInThisBox;
    // Whether the box has opened; set once, by the first opening.
    bool opened = false;
    // Length of the opening animation.
    float openingClipLength = 0.6f;
    // What opening does to the unit: bind it to the spawner and grow it.
    std::function<void()> onOpen;
    // Handed by the box's template: the box's picture and its lid.
    Ref<SpriteRenderer> body;
    Ref<GameObject> lid;

    void OpenBox();
    void Start() override;

  private:
    Routine OpenBoxRoutine();
    Routine DestroyBox(float time);
    // The lid flies off and the box shows its open side.
    void PlayOpening(float seconds);
    void FadeSprites(float seconds);
};

// On the box object the template makes: the part that opens.
struct BoxParts : Component {
    Ref<Box> property;
};
} // namespace mf
