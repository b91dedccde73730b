/*
 * Turns merges into experience points, levels and gifts, and keeps the progress in the save. A
 * merge event goes through Increase to SetValue, which either moves the bar or raises the level,
 * counts one more pending gift and starts the panel's routine. That routine gathers the level's
 * gifts as steps in action, and closing the panel lowers the count and runs them. Save relies on
 * the same count, and on Loading having run in the first Update: until then it writes nothing.
 */
#include "economy/Experience.h"

#include "board/BoardUnit.h"
#include "board/TileUnlocker.h"
#include "board/UnitCatalog.h"
#include "defence/House.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/NumberFormat.h"
#include "state/Panel.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace mf {
// The pointer leads into this component's own arrays, so it is good only as long as the panel
// lives. Callers must accept null, which stands for a gift without a place.
ExperiencePanelParts::Group* ExperiencePanelParts::PlacesFor(LevelUpGiftKind kind) {
    switch (kind) {
    case LevelUpGiftKind::Tile:
        return &tileGifts;
    case LevelUpGiftKind::House:
        return &houseGifts;
    case LevelUpGiftKind::Diamonds:
        return &diamondGifts;
    case LevelUpGiftKind::Money:
        return &moneyGifts;
    case LevelUpGiftKind::None:
        break;
    }
    return nullptr;
}

// Level L reads entry L - 1: with thresholds {10, 20, 50}, level 1 needs 10, level 3 needs 50 and
// so does level 9. A level below 1 counts as level 1. The empty list gives 1 because SetValue
// divides by the result.
float Experience::Threshold(int32_t level) const {
    if (experienceForTheCurrentLevel.empty()) return 1.0f;
    const size_t i = size_t(std::max(level, 1) - 1);
    return i < experienceForTheCurrentLevel.size() ? experienceForTheCurrentLevel[i]
                                                   : experienceForTheCurrentLevel.back();
}

std::vector<LevelUpGift> Experience::GiftsFor(int32_t level) const {
    // The first entry belongs to level 2, since level 1 is where the player starts and is never
    // reached by points.
    if (level >= 2 && size_t(level - 2) < bonusExperience.size())
        return bonusExperience[size_t(level - 2)].gifts;
    // The zero is not an amount: for coins the panel ignores the gift's value and asks MoneyGift.
    return {LevelUpGift{LevelUpGiftKind::Money, 0.0f}};
}

double Experience::MoneyGift(int32_t reachLevel) {
    // At reached unit level 2 this is 614 x 4.2025, about 2580 coins; each further level
    // multiplies it by 2.05.
    return 614.0 * std::pow(2.05, double(reachLevel));
}

void Experience::Awake() {
    // Every merge earns experience for the level it made; heard before the tutorial's merge step,
    // which may show the level-up it brings.
    GameKernel::Instance->events.unitMerged.Subscribe(this, [this](GameObject* unit) {
        const BoardUnit* made = unit ? unit->GetComponent<BoardUnit>() : nullptr;
        if (made && UnitCatalog::Instance) Increase(UnitCatalog::Instance->GetIndexFromList(made->unitType));
    });
}

void Experience::Start() {
    instance.Publish(this);
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    RefreshLabel();
    SetValue();
}

void Experience::Update() {
    // The flag is set inside Loading, so the save is read once, on the first update after Start.
    if (!loaded) {
        LogInfo("Reading the saved experience level");
        Loading();
    }
}

void Experience::OnDisable() {
    Save();
}

void Experience::Increase(int32_t x) {
    userExperience += increaseExperienceValue * float(x);
    SetValue();
}

void Experience::SetValue() {
    const float threshold = Threshold(levelOfExperience);
    // The top level is the last: its bar stays full.
    if (levelOfExperience >= TopLevel) userExperience = std::min(userExperience, threshold);
    // With a threshold of 10 and 9 points, a merge worth 4 makes 13: the level goes up and the 3
    // left over are lost. One call therefore raises the level by one at most, however many points
    // came in.
    if (userExperience < threshold || levelOfExperience >= TopLevel) {
        SetFill(userExperience / threshold);
        return;
    }
    ++levelOfExperience;
    RefreshLabel();
    LogInfo("Experience level {} reached; its gift is on the way", levelOfExperience);
    // Points beyond the threshold are dropped.
    userExperience = 0.0f;
    // Counted before the routine starts, so a save made while the panel is still waiting its turn
    // already holds the gift back.
    ++giftsPending_;
    // Copied because the panel may open only after an earlier one closes, and further merges could
    // have raised levelOfExperience by then.
    const int32_t level = levelOfExperience;
    if (InputGate::Blocked())
        StartRoutine(SceneController::ShowThePanelAfterClosingThePrevious(
            [this, level] { StartRoutine(GetGiftForLevelExperience(level)); }));
    else
        StartRoutine(GetGiftForLevelExperience(level));
    // The bar fills up, then starts the new level empty.
    if (fill_) StopRoutine(fill_);
    fill_ = StartRoutine(FillThenEmpty());
}

void Experience::SetFill(float target) {
    // A newer animation replaces the one under way, so the bar always ends where the points are.
    if (fill_) StopRoutine(fill_);
    fill_ = StartRoutine(FillSlider(target));
}

Routine Experience::FillSlider(float target) {
    GameObject* bar = frontImage.get();
    Image* image = bar ? bar->GetComponent<Image>() : nullptr;
    if (!image) co_return;
    // A tenth of the way per step: from 0.2 to 0.7 the bar moves 0.05 ten times. A negative step
    // empties it.
    const float step = (std::clamp(target, 0.0f, 1.0f) - image->fillAmount) / 10.0f;
    for (int i = 0; i < 10; ++i) {
        co_await Wait(0.005f);
        // Looked up again after every wait, as the bar can be gone by the time the routine
        // resumes.
        image = frontImage ? frontImage->GetComponent<Image>() : nullptr;
        if (!image) co_return;
        image->fillAmount = std::clamp(image->fillAmount + step, 0.0f, 1.0f);
    }
}

Routine Experience::FillThenEmpty() {
    co_await FillSlider(1.0f);
    co_await FillSlider(0.0f);
}

void Experience::RefreshLabel() {
    if (Text* t = levelText.get()) t->text = std::to_string(levelOfExperience);
}

Routine Experience::GetGiftForLevelExperience(int32_t level) {
    action = nullptr;
    GamePause::Instance->Pause();
    GameObject* panel = scene().Instantiate(experiencePanel, panelParent.get());
    ExperiencePanelParts* parts = panel->GetComponent<ExperiencePanelParts>();
    if (Text* text = parts ? parts->level.get() : nullptr) text->text = std::to_string(level);

    const std::vector<LevelUpGift> gifts = GiftsFor(level);
    Services::audio->PlaySFX("Magic Prize");
    std::vector<std::function<void()>> steps;
    for (size_t i = 0; i < gifts.size(); ++i) {
        const LevelUpGift& gift = gifts[i];
        ExperiencePanelParts::Group* group = parts ? parts->PlacesFor(gift.bonusType) : nullptr;
        // The index is the gift's position in the whole list, not among its own kind: diamonds
        // listed second use diamondGifts[1]. This keeps cards of different kinds in separate
        // columns. A gift without a place is still handed out, just not shown.
        const ExperienceGiftPlace* place = group && i < group->size() ? &(*group)[i] : nullptr;
        GameObject* icon = place ? place->card.get() : nullptr;
        if (icon) {
            icon->SetActive(true);
            if (gifts.size() == 1) icon->localPosition.x = 0.0f;
        }
        Text* caption = place ? place->amount.get() : nullptr;
        switch (gift.bonusType) {
        case LevelUpGiftKind::Tile:
            steps.emplace_back([] { TileUnlocker::Instance->UnlockTile(); });
            break;
        case LevelUpGiftKind::House: {
            // Alone, the gift shows the house the player moves into.
            const House* field = House::Instance.get();
            const size_t next = size_t(field->houseNumber);
            if (gifts.size() == 1 && icon && next < field->houses.size())
                if (Image* image = place->picture.get()) image->sprite = field->houses[next];
            steps.emplace_back([] { House::Instance->NextHouse(); });
            break;
        }
        case LevelUpGiftKind::Diamonds: {
            if (caption) caption->text = fmt::format("+{}", gift.value);
            const auto count = int32_t(gift.value);
            steps.emplace_back([count] { Diamonds::Instance->IncreaseDiamonds(count); });
            break;
        }
        case LevelUpGiftKind::Money: {
            // Worked out once, while the panel is built, so the caption and the payment come from
            // the same number even if the reached level changes before the panel closes.
            const double amount = MoneyGift(GameKernel::Instance->session.reachLevel);
            if (caption) caption->text = fmt::format("+{}", ToKMB(amount));
            steps.emplace_back([amount] { Coins::Instance->Increase(double(float(amount))); });
            break;
        }
        case LevelUpGiftKind::None:
            break;
        }
    }
    action = [steps = std::move(steps)] {
        for (const auto& step : steps)
            step();
    };

    // With the panel switched off the same path runs without the one-second wait, and close is
    // called directly at the end, so the gifts are still paid and the pause is still lifted.
    const bool show = SceneController::Instance->showLevelUpPanel;
    co_await Wait(show ? 1.0f : 0.0f);
    Ref<GameObject> self = panel;
    auto close = [this, self] {
        // Both buttons may be pressed in the frame before the panel goes: the gifts go once.
        if (!self || self->IsDestroyed()) return;
        scene().Destroy(self.get());
        // Action is emptied and the pending count lowered before the gifts run, so a save made
        // while they are handed out records the level as reached. The pause ends only after the
        // last gift.
        std::function<void()> gifts = std::move(action);
        action = nullptr;
        giftsPending_ = std::max(0, giftsPending_ - 1);
        if (gifts) gifts();
        GamePause::Instance->Continue();
    };
    if (!self) co_return;
    if ((parts = self->GetComponent<ExperiencePanelParts>()) != nullptr) {
        for (const Ref<Button>& button : {parts->close, parts->ok})
            if (button) button->onClick.AddListener(close);
        // From now on the back key collects as the OK does; before, it does nothing over the panel.
        if (auto* marker = self->GetComponent<Panel>()) marker->backButton = parts->ok;
    }
    if (!show) close();
}

void Experience::Loading() {
    SaveReader read("experience");
    // The level has to be read before the points, because their upper limit is the threshold of
    // that level.
    levelOfExperience = read.Int(SaveKeys::LevelOfExperience, levelOfExperience, 1, TopLevel);
    // The game saves at most the threshold itself (a level whose gifts are still to come).
    userExperience = read.Float(SaveKeys::UserExperience, userExperience, 0.0f, Threshold(levelOfExperience));
    loaded = true;
    // Points saved equal to the threshold raise the level again right here, which brings back the
    // panel for gifts not yet collected.
    SetValue();
    RefreshLabel();
}

void Experience::Save() {
    if (!SceneController::SavingIsOn() || SceneController::ProgressIsHeld() || !Services::save || !loaded)
        return;
    // A level whose gifts were not handed out yet is saved as not quite reached: the next start
    // reaches it again and shows its panel, so quitting with the panel open loses no gift.
    const int32_t level = std::max(1, levelOfExperience - giftsPending_);
    // With level 5 reached and its panel still open, this writes level 4 with the full threshold
    // of level 4. Points already earned towards level 6 are not kept in that case.
    const float points = level < levelOfExperience ? Threshold(level) : userExperience;
    Services::save->SaveFloat(SaveKeys::UserExperience, points);
    Services::save->SaveInt(SaveKeys::LevelOfExperience, level);
}
} // namespace mf
