#pragma once
// Double speed: while boost time remains the board's earning ticks and the shooters' rate of fire
// are doubled (the buffer's boost coefficient is 2). Time comes in blocks of 150 s, one per
// rewarded video watched to its end or 3 diamonds, stacking up to the bar's fields; the store's
// long boosts (a day, a week) leave the larger of what remained and what they give. The time runs
// down with game time only, and is saved, so closing the game keeps it.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mf {
class Button;
class Image;
class Text;

// What the double-speed panel is made of, handed on the panel by the template that makes it.
struct BoostPanelParts : Component {
    Ref<Text> time; // the remaining time, over the bar
    // The bar's fields' fills, in bar order: one field per block of time.
    std::vector<Ref<Image>> fills;
    Ref<Button> video;
    Ref<Button> diamonds;
    Ref<Button> close;
    Ref<Button> ok;
};

class DoubleSpeed : public Component {
  public:
    static inline Published<DoubleSpeed> Instance{"DoubleSpeed"};
    static constexpr int32_t DiamondsPerBlock = 3;
    static constexpr int32_t Day = 86400;
    static constexpr int32_t Week = 7 * Day;

    // The panel now made, kept hidden between openings while boost time remains.
    Ref<GameObject> speed2x;
    // Whole seconds of boost left; 0 when none runs.
    int32_t time = 0;
    int32_t addTime = 150;
    bool boostIsRunning = false;
    // Of the open panel: the time text and the bar's fields.
    Ref<Text> text;
    Ref<BoostPanelParts> sliderBar;
    // The greatest stack: the bar's fields.
    int32_t fields = 10;
    // The fields now lit, in bar order; the last one drains.
    std::vector<Ref<GameObject>> sliderField;
    int32_t barFieldsLit = 1;
    double x = 0.0;
    Template jumperTemplate;
    Ref<GameObject> jumperParent;
    float jumpSeconds = 2.0f;
    bool showJumper = false;
    bool routineRunning = false;
    // Where the panel is made.
    Ref<GameObject> panelParent;

    // "01:02:03", "1.00:00:00" at one day, "3 Days 4h:5m:6s" beyond it.
    static std::string TimeText(int32_t seconds, bool days);
    // Fields the remaining time covers: n while it lies in (150(n-1), 150n].
    int32_t BlocksLit() const;
    bool FieldIsFree() const { return BlocksLit() < fields; }

    void BoostDoubleSpeed();
    void SetSlider();
    void OpenBoostPanel(const Template& obj);
    void AddButtonsFunction(GameObject* x);
    // The boost lesson's panel: its diamonds button buys a block and closes the panel; every way
    // out of the panel ends the lesson (the tutorial hears it close).
    void WireLesson(GameObject* panel);
    void CloseBoostPanel(GameObject* x);
    void SpawnJumper();
    void GetExtraBoost24h();
    void GetExtraBoost1Week();
    void Load();
    void Save();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    // Doubles the earning while boost time remains, spending it a second at a time.
    Routine RunBoost();
    void StartBoost();
    // The store's long boosts: the remaining time becomes at least `seconds`.
    void GiveAtLeast(int32_t seconds);
    void WriteTime(bool days);
    void PlayVideo();
    void Unbind();
    Ads::HandlerId video_ = 0;
    // The panel's video button asked for the video now showing.
    bool videoAsked_ = false;
};
} // namespace mf
