#pragma once
// The tutorial: a narrator with a speech bubble, a hand pointer and highlight frames lead a new
// player through the first purchase, the house, the tutorial zombie, the recall and the merge,
// while everything else stands still; later, short lessons introduce the unit shop, the first
// wave and the double speed. It carries the flags by which the whole game knows whether the
// opening tutorial is done and what a running step allows, the decision taken at every start,
// and the hand-over to normal play that every start goes through.
//
// Overlay layout (children of the overlay, the component's child 0): 0 the dimming background;
// 1 the narrator's holder, whose child 0 is the narrator with its animator; 2 the speech bubble,
// whose child 0 holds the bubble's animator and, as its child 0, the text; 3 the tap-to-continue
// button; 4 the tap-to-continue label; 5 the highlights, in the order of the fields below.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"

#include <functional>
#include <string>
#include <vector>

namespace mf {
class Animator;
class BufferPrice;
class Button;
class Image;
class Text;
class WaveManager;

class TutorialSistem : public Component {
  public:
    bool TutorialSistemIsFinished = false;
    static inline Published<TutorialSistem> Instance{"TutorialSistem"};
    // The narrator's texts; indices 0 to 13 are used.
    std::vector<std::string> Messages;
    bool TutorialSistemIsActive = false;
    bool NarratorIsActive = false;
    bool StartWaveTutorial = true;
    // The wave lesson's first beat has been told; saved, as it is told only once.
    bool WaveLessonFirstBeatShown = false;
    bool MergeItems = false;
    bool OpenBoostSistem = false;
    bool OpenShopSistem = false;
    // The board's buy button: child 0 its price, child 1 its unit picture, child 2 where the hand
    // points. The double-speed and shop buttons: child 1 where the hand points.
    Ref<Button> MiddleButton;
    Ref<Button> DoubleSpeedButton;
    Ref<Button> ShopButton;
    Ref<GameObject> _messageObj;
    Ref<GameObject> _obj;
    Ref<GameObject> _tapToContinue;
    Ref<Text> _textField;
    Ref<Image> _narator;
    Ref<Image> _background;
    Ref<Button> _button;
    Ref<GameObject> MiddleButtonClick;
    Ref<GameObject> OpenShopPanel;
    Ref<GameObject> getItemBack;
    Ref<GameObject> MergeItemsPanel;
    Ref<GameObject> RedBarTop;
    Ref<GameObject> DoubleSpeedPanel;
    Ref<WaveManager> _waveManagerScript;
    Ref<BufferPrice> _bufferPriceScript;
    Ref<Animator> _messageAnimator;
    Ref<Animator> _narratorAnimator;
    // Where the first unit bought in the tutorial stands; the hand comes back to it.
    Vec2 _secondMousePosition{0, 0};
    bool ObjectIsUp = false;
    // The hand pointer, copied where needed, and the one shown now.
    Template Mouse;
    Ref<GameObject> _mouseObject;
    // The tutorial zombie: its template and its copy in the street.
    Template FirstZombie;
    Ref<GameObject> FirstZombieInStreet;
    // The first hit on the tutorial zombie has been told; the next unit up lets it walk on.
    bool secondTime = false;
    bool AllowPlayerToGetWeaponBack = true;
    // A developer key runs it when something has set it.
    std::function<void()> GetReward;
    // The unit shop opened at the shop lesson; the shop sets it as it opens.
    Ref<GameObject> ShopPanelInTutorial;
    // The lesson's reward on the rewarded-video-closed event, added by the shop as it opens in
    // the lesson; the reward removes it.
    Ads::HandlerId shopVideoHandler = 0;
    // The double-speed panel opened in the boost lesson, while the lesson lasts; the boost sets it
    // as the panel opens, with the panel's own pointer on its diamonds button.
    Ref<GameObject> BoostPanelInTutorial;

    // ---- the hand-over and the saved flags ----
    void ContinueAfterTutorial();
    void Load();
    void Save();

    // ---- the opening tutorial, step by step ----
    Routine ShowNarrator();
    Routine ShowFirstMessage();
    Routine ShowSecondMessage();
    Routine ShowThirdMessage();
    Routine FourthPart();
    void SetButtonFirstTime(Button* CreateButton);
    void SetButtonSecondTime(Button* CreateButton);
    // The tutorial's purchase of the recommended unit; the world position of the unit, or the
    // origin when there was no tile or not enough coins.
    Vec2 SpawnItemForTutorial(Button* CreateButton);
    Routine FifthPart();
    void Fifth();
    Routine SixthPart();
    // A unit is being put into the house.
    void SeventhPart();
    Routine SpawnZombie();
    void ContinueZombie();
    // Every projectile hit on the tutorial zombie.
    Routine EighthPart();
    void NinethPart();
    Routine TenthPart(Button* button);
    // A unit came back from the house.
    void EleventhPart();
    // The step after the merge, at the new unit's world position.
    Routine TwelfthPart(Vec2 pos);
    // The tutorial zombie has died.
    Routine ZombieDie();

    // ---- the lessons ----
    // The shop lesson, once the reached level becomes 4.
    Routine ShopTutorial();
    // The shop lesson's video has closed: a Second in a box for nothing, and the lesson ends.
    void SpawnItemAfterShopTutorial();
    void ShopButtonIsClicked();
    // The wave lesson: with 6 s left on the first wave's timer, and after that wave is won.
    Routine TutorialBeforeWave();
    Routine NextStep();
    Routine TutorialAfterWave();
    // The boost lesson (developer key B).
    Routine DoubleSpeed();
    // The boost lesson is over (its panel's purchase, its video, its close, or a boost already
    // running): its flags clear and the game goes on. The opening tutorial's hand-over has been
    // run already and is not run again.
    void EndBoostLesson();
    void SetTutorialOverlay(bool x);

    // ---- what a script's follow-hand line and the snapshot read ----
    enum class Gesture { None, Tap, Drag, Continue };
    struct Awaited {
        Gesture gesture = Gesture::None;
        Vec2 from{0, 0}; // logical screen pixels
        Vec2 to{0, 0};
    };
    // What the tutorial waits for now: the hand's gesture, or a press of the tap-to-continue
    // button while the narrator waits for one; nothing otherwise.
    Awaited WaitsFor() const;
    // The tutorial's hand, or the panel's own pointer in the shop and boost lessons.
    bool HandVisible() const;
    // The hand's gesture and its two ends, whether or not the tutorial waits for it.
    Awaited Hand() const;
    const std::string& Step() const { return step_; }
    const std::string& Lesson() const { return lesson_; }

    TutorialSistem();
    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    // The overlay's parts, by the layout above.
    void TakeOverlay();
    const std::string& MessageText(size_t index) const;
    float ClipLength(const Animator* a, size_t index) const;
    float NarratorEntranceTime() const { return ClipLength(_narratorAnimator.get(), 1); }
    float NarratorLeftEntranceTime() const { return ClipLength(_narratorAnimator.get(), 2); }
    float BubbleOpenTime() const { return ClipLength(_messageAnimator.get(), 0); }
    float BubbleCloseTime() const { return ClipLength(_messageAnimator.get(), 1); }
    float HandUpLoopTime() const;
    float HandSecondUpLoopTime() const;
    void PlayNarrator(const char* state);
    // The narrator's entrance, then its idle; some steps wait for it on the device's clock.
    Routine NarratorEnters(bool realTime);
    // The bubble closes, takes the new text and opens again.
    Routine ChangeText(size_t index);
    void PlayBubble(const char* state);
    void SetText(size_t index);
    void Show(GameObject* o, bool on);
    void ShowOverlay(bool on) { Show(_obj.get(), on); }
    void ShowNarratorFigure(bool on);
    void ShowBubble(bool on) { Show(_messageObj.get(), on); }
    void ShowTapButton(bool on);
    // The tap-to-continue button runs this step next, and nothing else.
    void OnTap(std::function<void()> next);
    void ClearTap();
    // A new hand pointer at a world point, playing the state; a drag's hand moves toward `to`.
    void PutHand(Vec2 world, const char* state, Gesture gesture, Vec2 toWorld);
    void MoveHand(Vec2 world, const char* state);
    void RemoveHand();
    bool OwnHandVisible() const;
    const GameObject* PanelPointer() const;
    Vec2 AimOf(const Button* button, size_t child) const;
    Vec2 HouseDropPoint() const;
    void EnableBuyButton(bool on);
    // A wave lesson's last tap: the overlay goes and the game goes on.
    void EndWaveBeat();
    void Begin(const char* step, const char* lesson = nullptr);
    // A routine of this component started from an operation.
    void Run(Routine r) { StartRoutine(std::move(r)); }

    Awaited hand_;
    std::string step_;
    std::string lesson_;
    // Where the second tutorial unit stands: the merge hand drags between the two.
    Vec2 secondUnitPosition_{0, 0};
    bool mirrored_ = false;
};
} // namespace mf
