/*
 * Polls the developer keys once per frame and passes each press to the feature that owns the
 * action. The checks are independent, so several keys pressed in one frame all act, in the order
 * written here. The features are looked up at the press, and a key whose feature is absent from
 * the scene does nothing.
 */
#include "scene/DeveloperKeys.h"

#include "board/UnitCatalog.h"
#include "board/UnitSpawner.h"
#include "defence/House.h"
#include "defence/RescueCall.h"
#include "defence/WaveManager.h"
#include "economy/DoubleSpeed.h"
#include "economy/Experience.h"
#include "economy/FortuneWheel.h"
#include "economy/TimeController.h"
#include "economy/Upgrades.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shop/Shop.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/SceneController.h"
#include "tutorial/Tutorial.h"

namespace mf {
namespace {
// The panel's own component while the panel shows: its keys do nothing otherwise.
template <typename T> T* Shown(const Scene& s, const char* panel) {
    // Null when the panel isn't found, lacks the component, or has it inactive or disabled, so
    // callers need just one test.
    GameObject* o = s.Find(panel);
    T* c = o ? o->GetComponent<T>() : nullptr;
    return c && c->isActiveAndEnabled() ? c : nullptr;
}
} // namespace

void DeveloperKeys::Update() {
    const Input& in = scene().input;
    if (!in.DevKeysEnabled()) return;
    if (in.DevKeyDown(Key::Y))
        if (UnitCatalog* manager = UnitCatalog::Instance.get(); manager && UnitSpawner::Instance) {
            const auto& units = manager->units;
            // Levels count from 1 and the catalog from 0: reached level 5 gives units[4]. A level
            // of 0 or one past the catalog gives no unit.
            const int i = GameKernel::Instance->session.reachLevel - 1;
            if (i >= 0 && i < int(units.size())) UnitSpawner::Instance->SpawnFreeItem(units[size_t(i)]);
        }
    if (in.DevKeyDown(Key::O))
        if (Coins* coins = Coins::Instance.get()) coins->Increase(10000000.0f);
    if (in.DevKeyDown(Key::H))
        if (SceneController* controller = SceneController::Instance.get()) controller->DropBomb();
    if (Upgrades* upgrades = Upgrades::Instance.get()) {
        if (in.DevKeyDown(Key::D)) upgrades->BuyNextDiscount();
        if (in.DevKeyDown(Key::L)) upgrades->BuyNextLooting();
    }
    if (in.DevKeyDown(Key::M))
        if (Experience* xp = Experience::instance.get()) {
            // Writes the points directly, so SetValue has to follow for the experience to take in
            // the new total.
            xp->userExperience += 10.0f * xp->increaseExperienceValue;
            xp->SetValue();
        }
    if (in.DevKeyDown(Key::K))
        if (FortuneWheel* wheel = Shown<FortuneWheel>(scene(), "Spin")) wheel->TakeReward();
    if (in.DevKeyDown(Key::T))
        if (DoubleSpeed* boost = DoubleSpeed::Instance.get()) boost->GetExtraBoost1Week();
    if (Tutorial* tutorial = Tutorial::Instance.get()) {
        // The lesson runs as a routine of the tutorial component, not of this one, as when the
        // tutorial starts it.
        if (in.DevKeyDown(Key::B)) tutorial->StartRoutine(tutorial->DoubleSpeed());
        if (in.DevKeyDown(Key::N)) tutorial->StartRoutine(tutorial->ShopTutorial());
    }
    if (in.DevKeyDown(Key::I))
        if (WaveManager* waves = WaveManager::Instance.get()) waves->ResetTimeCoefficient();
    if (in.DevKeyDown(Key::V))
        if (RescueCall* help = RescueCall::Instance.get()) help->ShowSOSpanel(false);
    if (in.DevKeyDown(Key::U))
        if (House* field = House::Instance.get()) field->NextHouse();
    // Only while the video place is on offer.
    if (in.DevKeyDown(Key::J))
        if (Shop* shop = Shown<Shop>(scene(), "Shop"); shop && !shop->UpgradeTabShown() &&
                                                       shop->unitRewardedVideo >= 0 &&
                                                       TimeController::Instance->videoIsAvailable)
            shop->GetItemAfterWatchingVideo();
}
} // namespace mf
