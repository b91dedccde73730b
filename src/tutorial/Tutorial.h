#pragma once
// The tutorial: a narrator with a speech bubble, a hand pointer and highlight frames lead a new
// player through the first purchase, the house, the tutorial zombie, the recall and the merge,
// while everything else stands still; later, short lessons introduce the unit shop, the first
// wave and the double speed. It answers the game's questions about what a running step allows
// (as the kernel's guide), moves on as it hears the game's events, takes the decision at every
// start, and runs the hand-over to normal play that every start goes through.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "state/Guide.h"
#include "tutorial/TutorialData.h"

#include <functional>
#include <string>
#include <vector>

namespace mf {
class Animator;
class Button;
class Image;
class Text;

// What the tutorial's builder made, and the main screen's controls the hand points at.
struct TutorialParts {
    // Hidden in normal play; everything below but the controls is on it.
    Ref<GameObject> overlay;
    Ref<Image> background;
    // The narrator's holder (shown and hidden) and the narrator's animator.
    Ref<GameObject> narrator;
    Ref<Animator> narratorAnimator;
    // The speech bubble, its animator and its text.
    Ref<GameObject> bubble;
    Ref<Animator> bubbleAnimator;
    Ref<Text> text;
    // The button over the whole screen while the narrator waits for a tap, and its label.
    Ref<Button> tapButton;
    Ref<GameObject> tapLabel;
    // The highlight frames: round the buy button, the first unit's tile (its recall), the two units
    // to merge, the wave's clock, the double-speed button and the shop button.
    Ref<GameObject> buyFrame;
    Ref<GameObject> recallFrame;
    Ref<GameObject> mergeFrame;
    Ref<GameObject> waveClockFrame;
    Ref<GameObject> boostFrame;
    Ref<GameObject> shopFrame;
    // The board's buy button, the double-speed and shop buttons, and where on each the hand points.
    Ref<Button> buyButton;
    Ref<Button> boostButton;
    Ref<Button> shopButton;
    Ref<GameObject> buyAim;
    Ref<GameObject> boostAim;
    Ref<GameObject> shopAim;
};

// The tutorial's steps, as the snapshot and the log name them.
enum class TutorialStep {
    None,
    ShowNarrator,
    ShowFirstMessage,
    ShowSecondMessage,
    ShowThirdMessage,
    FirstPurchase,
    IntoHouseMessage,
    FirstUnitUp,
    SpawnZombie,
    FirstZombie,
    FirstHit,
    SecondPurchase,
    RecallLesson,
    MergeLesson,
    MergedUnitUp,
    ZombieDie,
    ShopTutorial,
    TutorialBeforeWave,
    NextStep,
    TutorialAfterWave,
    DoubleSpeed,
};

class Tutorial : public Component, public Guide {
  public:
    static inline Published<Tutorial> Instance{"Tutorial"};

    static const std::string& StepName(TutorialStep step);

    // Set by the builder before the scene starts: the saved start flags, the texts, the tutorial
    // zombie's and the hand's templates, and the parts.
    void Configure(bool finished, bool waveLessonPending, std::vector<std::string> messages,
                   const Template* zombie, Template hand, TutorialParts parts);

    // ---- the hand-over to normal play, which every start goes through ----
    void ContinueAfterTutorial();

    // ---- the lessons the developer keys start too ----
    // The shop lesson, once the reached level becomes 4 (key N).
    Routine ShopTutorial();
    // The boost lesson (key B).
    Routine DoubleSpeed();

    // The opening tutorial's zombie, brought into the street as its step brings it.
    GameObject* BringTutorialZombie();

    // ---- what a script's follow-hand line, the snapshot and the tests read ----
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
    // The running step's name, empty between steps; the running lesson ("shop", "wave", "boost").
    const std::string& Step() const { return StepName(step_); }
    const std::string& Lesson() const { return lesson_; }
    // The wave lesson's last beat, told after the first won wave, is still to come.
    bool WaveLessonPending() const { return startWaveTutorial_; }
    const std::string& MessageText(TutorialMessage message) const;
    const TutorialParts& Parts() const { return parts_; }
    GameObject* ZombieInStreet() const { return firstZombieInStreet_.get(); }

    // ---- what the game asks while the tutorial leads ----
    bool IsGuiding() const override { return tutorialIsActive_; }
    bool OpeningIsFinished() const override { return tutorialIsFinished_; }
    bool IsNarrating() const override { return narratorIsActive_; }
    bool MayRecallUnit() const override { return allowPlayerToGetWeaponBack_; }
    bool MayPlaceInHouse() const override { return !mergeItems_; }
    bool Teaches(Guide::Lesson lesson) const override;
    const Template* LessonPointer() const override { return &mouse_; }

    Tutorial();
    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    // ---- the saved flags ----
    void Load();
    void Save();

    // ---- the opening tutorial, step by step ----
    Routine ShowNarrator();
    Routine ShowFirstMessage();
    Routine ShowSecondMessage();
    Routine ShowThirdMessage();
    Routine FirstPurchase();
    void SetButtonFirstTime(Button* createButton);
    void SetButtonSecondTime(Button* createButton);
    // The tutorial's purchase of the recommended unit; the world position of the unit, or the
    // origin when there was no tile or not enough coins.
    Vec2 SpawnItemForTutorial(Button* createButton);
    Routine IntoHouseMessage();
    Routine FirstUnitUp();
    // A unit is being put into the house.
    void UnitWentIntoHouse();
    Routine SpawnZombie();
    void ContinueZombie();
    // Every projectile hit on the tutorial zombie.
    Routine FirstHit();
    void SecondPurchase();
    Routine RecallLesson(Button* button);
    // A unit came back from the house.
    void MergeLesson();
    // The step after the merge, at the new unit's world position.
    Routine MergedUnitUp(Vec2 pos);
    // The tutorial zombie has died.
    Routine ZombieDie();

    // ---- the lessons ----
    // The shop lesson's video has closed: a Second in a box for nothing, and the lesson ends.
    void SpawnItemAfterShopTutorial();
    void ShopButtonIsClicked();
    // The wave lesson: with 6 s left on the first wave's timer, and after that wave is won.
    Routine TutorialBeforeWave();
    Routine NextStep();
    Routine TutorialAfterWave();
    // The boost lesson is over (its panel's purchase, its video, its close, or a boost already
    // running): its flags clear and the game goes on. The opening tutorial's hand-over has been
    // run already and is not run again.
    void EndBoostLesson();
    // A lesson's panel opened: the overlay and the hand go, the buy button works again.
    void SetTutorialOverlay(bool x);

    // ---- what the game's events move on ----
    void Listen();
    static bool IsTutorialZombie(const GameObject* zombie);
    // The boost's panel showed: in the boost lesson it becomes the lesson's, or, with a boost
    // already running, there is nothing to show and the lesson ends.
    void BoostPanelOpened(GameObject* panel, bool made);
    // The shop showed: in the shop lesson it is the lesson's.
    void ShopOpened(GameObject* shop);

    // ---- the overlay's machinery ----
    float ClipLength(const Animator* a, size_t index) const;
    float NarratorEntranceTime() const { return ClipLength(parts_.narratorAnimator.get(), 1); }
    float NarratorLeftEntranceTime() const { return ClipLength(parts_.narratorAnimator.get(), 2); }
    float BubbleOpenTime() const { return ClipLength(parts_.bubbleAnimator.get(), 0); }
    float BubbleCloseTime() const { return ClipLength(parts_.bubbleAnimator.get(), 1); }
    float HandUpLoopTime() const;
    float HandSecondUpLoopTime() const;
    void PlayNarrator(const char* state);
    // The narrator's entrance, then its idle; some steps wait for it on the device's clock.
    Routine NarratorEnters(bool realTime);
    // The bubble closes, takes the new text and opens again.
    Routine ChangeText(TutorialMessage message);
    void PlayBubble(const char* state);
    void SetText(TutorialMessage message);
    void Show(GameObject* o, bool on);
    void ShowOverlay(bool on) { Show(parts_.overlay.get(), on); }
    void ShowNarratorFigure(bool on) { Show(parts_.narrator.get(), on); }
    void ShowBubble(bool on) { Show(parts_.bubble.get(), on); }
    void ShowTapButton(bool on);
    void ShowBackground(bool on);
    // The tap-to-continue button runs this step next, and nothing else.
    void OnTap(std::function<void()> next);
    void ClearTap();
    // A new hand pointer at a world point, playing the state; a drag's hand moves toward `to`.
    void PutHand(Vec2 world, const char* state, Gesture gesture, Vec2 toWorld);
    void MoveHand(Vec2 world, const char* state);
    void RemoveHand();
    bool OwnHandVisible() const;
    const GameObject* PanelPointer() const;
    static Vec2 AimOf(const Ref<GameObject>& aim, const Ref<Button>& button);
    Vec2 HouseDropPoint() const;
    void EnableBuyButton(bool on);
    // A wave lesson's last tap: the overlay goes and the game goes on.
    void EndWaveBeat();
    void Begin(TutorialStep step, const char* lesson = nullptr);
    // A routine of this component started from an operation.
    void Run(Routine r) { StartRoutine(std::move(r)); }

    // ---- the saved flags and what a running step allows ----
    bool tutorialIsFinished_ = false;
    bool tutorialIsActive_ = false;
    bool narratorIsActive_ = false;
    bool startWaveTutorial_ = true;
    // The wave lesson's first beat has been told; saved, as it is told only once.
    bool waveLessonFirstBeatShown_ = false;
    bool mergeItems_ = false;
    bool boostLessonOpen_ = false;
    bool shopLessonOpen_ = false;
    bool objectIsUp_ = false;
    // The first hit on the tutorial zombie has been told; the next unit up lets it walk on.
    bool secondTime_ = false;
    bool allowPlayerToGetWeaponBack_ = true;

    // The narrator's texts, as the data file gives them.
    std::vector<std::string> messages_;
    TutorialParts parts_;
    // The hand pointer, copied where needed, and the one shown now.
    Template mouse_;
    Ref<GameObject> mouseObject_;
    // The tutorial zombie: its template and its copy in the street.
    Template firstZombie_;
    Ref<GameObject> firstZombieInStreet_;
    // The unit shop opened at the shop lesson, heard as it opens.
    Ref<GameObject> shopPanelInTutorial_;
    // The double-speed panel opened in the boost lesson, while the lesson lasts, heard as it
    // opens; the lesson puts a pointer on its diamonds button.
    Ref<GameObject> boostPanelInTutorial_;
    // Where the first unit bought in the tutorial stands; the hand comes back to it.
    Vec2 secondMousePosition_{0, 0};
    // Where the second tutorial unit stands: the merge hand drags between the two.
    Vec2 secondUnitPosition_{0, 0};

    Awaited hand_;
    TutorialStep step_ = TutorialStep::None;
    std::string lesson_;
    bool mirrored_ = false;
};
} // namespace mf
