#pragma once
// The panel that announces a newly reached level: the two merged units and what they made.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mf {
class Button;
class Image;
struct Unit;

class NewLevelPanel : public Component {
  public:
    Ref<Button> quitButton;
    Ref<Button> backgroundButton;
    Ref<Image> firstImage;
    Ref<Image> secondImage;
    Ref<Image> nextItem;

    void SetUp(const Unit& first, const Unit& second);
    void Start() override;
    void OnDestroy() override;
};
} // namespace mf
