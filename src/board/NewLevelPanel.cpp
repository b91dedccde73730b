#include "board/NewLevelPanel.h"

#include "board/UnitCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/SceneController.h"

namespace mf {
void NewLevelPanel::SetUp(const Unit& first, const Unit& second) {
    // The pictures start see-through while they have no sprite; a level's picture shows in full.
    auto show = [](Ref<Image>& image, const std::string& sprite) {
        if (!image) return;
        image->sprite = sprite;
        image->color = Color::White();
    };
    show(firstImage, first.sprite);
    show(secondImage, first.sprite);
    show(nextItem, second.sprite);
}

void NewLevelPanel::Start() {
    // The level itself was reported as it was reached (the unit manager's), whether or not this
    // announcement shows: one event a level.
    auto close = [this] { scene().Destroy(gameObject()); };
    if (quitButton) quitButton->onClick.AddListener(close);
    if (backgroundButton) backgroundButton->onClick.AddListener(close);
    if (!GameKernel::Guiding().IsGuiding()) GamePause::Instance->Pause();
}

void NewLevelPanel::OnDestroy() {
    if (!GameKernel::Guiding().IsGuiding() && GamePause::Instance) GamePause::Instance->Continue();
}
} // namespace mf
