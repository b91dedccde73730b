#include "platform/storage/SaveNotice.h"

#include "platform/core/Scene.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace mf {
namespace {
// Above the service overlay's screens: a full-screen video must not hide that nothing is saved.
constexpr int NoticeSortingOrder = 10001;
} // namespace

SaveNotice* SaveNotice::Create(Scene& scene, const SaveStore& store) {
    GameObject* root = Canvas::Create(scene, "SaveNotice", NoticeSortingOrder);
    auto* notice = root->AddComponent<SaveNotice>();
    notice->store_ = &store;

    GameObject* banner = scene.CreateObject("SaveNoticeBanner", root);
    // In the strip of grass between the board and the shop row: at the top it hid the coin and
    // diamond counters, which a player watches most while their progress is at risk.
    banner->AddComponent<RectTransform>(Vec2{1080, 84}, Vec2{0.5f, 0.0f});
    banner->localPosition = {0, 285};
    auto* back = banner->AddComponent<Image>(std::string(), Color::Rgb(150, 24, 24, 225));
    back->raycastTarget = false;
    GameObject* label = scene.CreateObject("SaveNoticeText", banner);
    label->AddComponent<RectTransform>(Vec2{1040, 84});
    auto* text = label->AddComponent<Text>(Message, 46);
    text->outline = true;
    text->raycastTarget = false;
    notice->banner_ = banner;
    banner->SetActive(store.savesFailing());
    return notice;
}

bool SaveNotice::showing() const {
    return banner_->activeSelf();
}

void SaveNotice::Update() {
    const bool failing = store_->savesFailing();
    if (banner_->activeSelf() != failing) banner_->SetActive(failing);
}
} // namespace mf
