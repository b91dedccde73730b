#pragma once
// Experience: every merge gives points; when the points of a level reach its threshold the level
// goes up, the points start again from zero, and the level-up panel shows the level's gifts,
// which are handed out when the panel closes. The bar shows the way to the next level.
//
// Past the last listed level the game goes on: every later level needs the last listed threshold
// and gives one coin gift from the reached unit level, so the bar, the label and the panel keep
// working however long a player plays.
#include "economy/LevelUpGifts.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace mf {
class Button;
class Image;
class Text;

// One place for a gift on the level-up panel: its card, the picture and the amount under it.
struct ExperienceGiftPlace {
    Ref<GameObject> card;
    Ref<Image> picture;
    Ref<Text> amount;
};

// What the level-up panel is made of, handed on the panel by the template that makes it.
struct ExperiencePanelParts : Component {
    static constexpr size_t Places = 3; // a level gives at most three gifts
    using Group = std::array<ExperienceGiftPlace, Places>;
    Ref<Text> level;
    Group tileGifts;
    Group houseGifts;
    Group diamondGifts;
    Group moneyGifts;
    Ref<Button> close;
    Ref<Button> ok;

    // The places for one kind of gift; none for no kind.
    Group* PlacesFor(LevelUpGiftKind kind);
};

class Experience : public Component {
  public:
    // Published at start.
    static inline Published<Experience> instance{"Experience"};

    float userExperience = 1.0f;
    float increaseExperienceValue = 1.0f;
    int32_t levelOfExperience = 1;
    // No level beyond this one: the next would not fit the level's number.
    static constexpr int32_t TopLevel = INT32_MAX;
    std::vector<float> experienceForTheCurrentLevel;
    // The bar: an image whose fill shows the points over the threshold.
    Ref<GameObject> frontImage;
    Ref<Text> levelText;
    Template experiencePanel;
    // Where the level-up panel is made.
    Ref<GameObject> panelParent;
    bool loaded = false;
    std::vector<LevelUpGifts> bonusExperience;
    // The gifts of the open level-up panel, run once when it closes.
    std::function<void()> action;

    // The points needed to leave level L (the last listed one past the list).
    float Threshold(int32_t level) const;
    // The gifts for reaching level L (one coin gift past the list).
    std::vector<LevelUpGift> GiftsFor(int32_t level) const;
    // The coin gift for the reached unit level R: 614 x 2.05^R.
    static double MoneyGift(int32_t reachLevel);

    // A merge's points: x is the new level's number.
    void Increase(int32_t x);
    void SetValue();
    void Loading();
    void Save();
    // Levels whose gifts wait for their panel to close.
    int32_t GiftsPending() const { return giftsPending_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    Routine FillSlider(float target);
    Routine FillThenEmpty();
    Routine GetGiftForLevelExperience(int32_t level);
    void SetFill(float target);
    void RefreshLabel();
    RoutineId fill_ = 0;
    int32_t giftsPending_ = 0;
};
} // namespace mf
