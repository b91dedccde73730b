#include "defence/House.h"

#include "board/BoardUnit.h"
#include "board/DragDrop.h"
#include "board/EarningRate.h"
#include "board/UnitPlaceholder.h"
#include "defence/HouseWindow.h"
#include "defence/Shooter.h"
#include "defence/ShooterFactory.h"
#include "platform/Services.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "state/GameKernel.h"
#include "state/OnScreenMessage.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <algorithm>

namespace mf {
void House::Awake() {
    Instance.Publish(this);
    // The house's shooters take up their fire again when the game goes on.
    GameKernel& kernel = *GameKernel::Instance;
    kernel.events.gameResumed.Subscribe(this, [this] { StartShootingAll(); });
    kernel.SetHouse(this, this);
    // A unit called back to its tile has left its window: the window shows empty again and its
    // shooter goes. Heard before the unit lets go of the window.
    kernel.events.unitRecalledFromHouse.Subscribe(this, [](GameObject* unit) {
        const BoardUnit* u = unit ? unit->GetComponent<BoardUnit>() : nullptr;
        GameObject* window = u ? u->houseWindow.get() : nullptr;
        auto* combat = window ? window->GetComponent<HouseWindow>() : nullptr;
        if (!combat) return;
        if (GameObject* picture = combat->emptyPicture.get()) picture->SetActive(true);
        combat->unit = nullptr;
        combat->DestroyObjectForShooting();
    });
    Load();
    Initialize();
}

void House::Start() {
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void House::OnDisable() {
    Save();
}

void House::Load() {
    // A stored level outside the four houses is damaged: the start value stays.
    houseNumber = SaveReader("the house").Int(SaveKeys::HouseNumber, houseNumber, 1, HighestHouse);
}

void House::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveInt(SaveKeys::HouseNumber, houseNumber);
}

void House::Initialize() {
    for (const HouseLevel& level : houseLevels)
        if (level.house) level.house->SetActive(false);
    if (houseNumber < 1 || size_t(houseNumber) > houseLevels.size()) return;
    const HouseLevel& level = houseLevels[size_t(houseNumber - 1)];
    GameObject* house = level.house.get();
    if (!house) return;
    houseObject = house;
    house->SetActive(true);
    windows = level.windows;
    if (!windows) return;
    numberOfFields = int32_t(level.window.size());
    for (const Ref<GameObject>& w : level.window)
        fieldsForUnits.push_back(w);
    // Entries past the house's own windows (left over from before the first build) are locked.
    for (size_t i = size_t(numberOfFields); i < fieldsForUnits.size(); ++i) {
        GameObject* w = fieldsForUnits[i].get();
        auto* tile = w ? w->GetComponent<HouseWindow>() : nullptr;
        if (!tile) continue;
        tile->lock = true;
        if (lockWindow.build) {
            GameObject* lock = scene().Instantiate(lockWindow, w);
            lock->localScale = {1, 1};
            if (GameObject* picture = tile->emptyPicture.get()) lock->localPosition = picture->localPosition;
        }
    }
}

bool House::FindSlotForUnit(BoardUnit* unit) {
    if (!unit) return false;
    std::vector<size_t> free;
    for (size_t i = 0; i < fieldsForUnits.size(); ++i) {
        const GameObject* w = fieldsForUnits[i].get();
        const auto* tile = w ? w->GetComponent<HouseWindow>() : nullptr;
        if (tile && !tile->unit && !tile->lock) free.push_back(i);
    }
    if (free.empty()) return false;
    GameObject* window = fieldsForUnits[free[size_t(scene().random.Range(0, int(free.size())))]].get();
    // Reserved at once: a second unit released during the flight cannot take this window.
    window->GetComponent<HouseWindow>()->unit = unit->gameObject();
    Ref<BoardUnit> ref = unit;
    Ref<GameObject> windowRef = window;
    GameObject* o = unit->gameObject();
    scene().tweens.Move(o, window->position(), FlySeconds).OnComplete([this, ref, windowRef] {
        if (!ref) return;
        scene().tweens.Scale(ref->gameObject(), {0, 0}, ShrinkSeconds).OnComplete([this, ref, windowRef] {
            InWindow(ref, windowRef);
        });
    });
    EarningRate::Instance->FindEarningPriceOfCurrentMaxLevel();
    GameKernel::Instance->events.unitPlacedInHouse.Invoke(o);
    return true;
}

bool House::PutBackIntoWindow(BoardUnit* unit, int32_t index) {
    if (!unit || index < 0 || size_t(index) >= fieldsForUnits.size()) return false;
    GameObject* window = fieldsForUnits[size_t(index)].get();
    auto* tile = window ? window->GetComponent<HouseWindow>() : nullptr;
    if (!tile || tile->unit || tile->lock || !DragDrop::Instance) return false;
    // The placeholder is made where the unit rests on its tile, before the unit leaves for the
    // window.
    if (!DragDrop::Instance->MakePlaceholder(unit)) return false;
    GameObject* o = unit->gameObject();
    o->tag = "Untagged";
    tile->unit = o;
    o->SetPosition(window->position());
    o->localScale = {0, 0};
    InWindow(unit, window);
    return true;
}

bool House::TakeUnit(GameObject* unit) {
    BoardUnit* u = unit ? unit->GetComponent<BoardUnit>() : nullptr;
    return u && FindSlotForUnit(u);
}

bool House::PutBackIntoWindow(GameObject* unit, int32_t window) {
    BoardUnit* u = unit ? unit->GetComponent<BoardUnit>() : nullptr;
    return u && PutBackIntoWindow(u, window);
}

void House::InWindow(const Ref<BoardUnit>& unit, const Ref<GameObject>& window) {
    if (!unit || !window) {
        // The unit went (the house changed under it): the window is free again.
        if (window)
            if (auto* tile = window->GetComponent<HouseWindow>()) tile->unit = nullptr;
        return;
    }
    unit->houseWindow = window;
    if (auto* tile = window->GetComponent<HouseWindow>())
        if (GameObject* picture = tile->emptyPicture.get()) picture->SetActive(false);
    if (Shooter* shooter = ShooterFactory::Instance->CreateUnit(unit.get())) {
        shooter->gameObject()->localScale = {0, 0};
        // The unit's placeholder on its tile fills its shooting bar at each of the shooter's shots.
        for (const Ref<GameObject>& p : DragDrop::Instance->unitsCloneExistingObjects)
            if (auto* clone = p ? p->GetComponent<UnitPlaceholder>() : nullptr;
                clone && clone->parent == unit)
                shooter->unitCloneScript = clone;
    }
}

void House::StartShootingAll() {
    for (const Ref<GameObject>& window : fieldsForUnits)
        if (window)
            if (auto* tile = window->GetComponent<HouseWindow>(); tile && tile->unitForShooting)
                tile->unitForShooting->StartShooting();
}

std::string House::GetPicture() const {
    if (houseNumber < 1 || size_t(houseNumber) > houses.size()) return {};
    return houses[size_t(houseNumber - 1)];
}

void House::ChangeHouse() {
    ++houseNumber;
    if (houseObject) houseObject->SetActive(false);
    fieldsForUnits.clear();
    windows = nullptr;
    Initialize();
}

void House::NextHouse() {
    GameObject* fourth = houseLevels.size() >= size_t(HighestHouse)
                             ? houseLevels[size_t(HighestHouse - 1)].house.get()
                             : nullptr;
    if ((fourth && fourth->activeSelf()) || houseNumber > HighestHouse - 1) return;
    // Every unit in the house goes back to the board first, and the player is told once.
    std::vector<Ref<GameObject>> inHouse;
    for (const Ref<GameObject>& w : fieldsForUnits)
        if (const auto* tile = w ? w->GetComponent<HouseWindow>() : nullptr; tile && tile->unit)
            inHouse.push_back(tile->unit);
    if (!inHouse.empty()) StartRoutine(TellUnitsCameBack(std::move(inHouse)));
    const std::vector<Ref<GameObject>> placeholders = DragDrop::Instance->unitsCloneExistingObjects;
    for (const Ref<GameObject>& p : placeholders)
        if (p)
            if (auto* clone = p->GetComponent<UnitPlaceholder>()) clone->CallUnitBack(0.01f);
    GameObject* flash = flashWhite.get();
    if (!flash || flash->activeSelf()) {
        ChangeHouse();
        return;
    }
    GameObject* image = this->flash.white.get();
    GameObject* second = this->flash.picture.get();
    flash->SetActive(true);
    if (!image) {
        ChangeHouse();
        flash->SetActive(false);
        return;
    }
    if (auto* picture = image->GetComponent<Image>()) picture->color = {1, 1, 1, 0};
    if (second) second->SetActive(false);
    Ref<GameObject> imageRef = image, secondRef = second, flashRef = flash;
    scene()
        .tweens.ColorTo(image, {1, 1, 1, 1}, FlashUpSeconds)
        .OnComplete([this, imageRef, secondRef, flashRef] {
            ChangeHouse(); // shown under the flash
            if (!imageRef) return;
            scene()
                .tweens.ColorTo(imageRef.get(), {1, 1, 1, 0}, FlashDownSeconds)
                .OnComplete([imageRef, secondRef, flashRef] {
                    if (imageRef)
                        if (auto* picture = imageRef->GetComponent<Image>()) picture->color = {1, 0, 0, 0.2f};
                    if (secondRef) secondRef->SetActive(true);
                    if (flashRef) flashRef->SetActive(false);
                });
        });
}

Routine House::TellUnitsCameBack(std::vector<Ref<GameObject>> units) {
    co_await Wait(FlashUpSeconds + FlashDownSeconds);
    // Told once they are all back on the board: one still flying in when the house changed is
    // called back only once it has landed, and is a board unit again (tagged "Unit") after that.
    auto back = [](const Ref<GameObject>& o) { return !o || o->tag == "Unit"; };
    co_await WaitUntil([&] { return std::all_of(units.begin(), units.end(), back); });
    if (OnScreenMessage* message = OnScreenMessage::Instance.get()) message->NewHouse();
    for (const Ref<GameObject>& o : units)
        if (auto* u = o ? o->GetComponent<BoardUnit>() : nullptr; u && u->homeTile) {
            GameObject* window = fieldsForUnits.empty() ? nullptr : fieldsForUnits[0].get();
            if (DragDrop* dd = DragDrop::Instance.get()) dd->PointToHouse(u->homeTile.get(), window);
            break;
        }
}
} // namespace mf
