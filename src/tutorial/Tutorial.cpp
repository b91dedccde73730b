/*
 * Runs the scripted opening of the game and the later shop, wave and boost lessons as a chain of
 * coroutines over one overlay: narrator, bubble, tap button and pointing hand. A step marks itself
 * with Begin, shows its text, then hands on through a one-shot tap handler, a rewired buy button
 * or a game event subscribed in Listen. Flags such as objectIsUp_, secondTime_ and lesson_ carry
 * what the player has done from one step to the next. Awake subscribes before Start loads the
 * saved flags, and those flags decide between the opening and ordinary play.
 */
#include "tutorial/Tutorial.h"

#include "board/BoardUnit.h"
#include "board/EarningRate.h"
#include "board/TileFinder.h"
#include "board/UnitCatalog.h"
#include "board/UnitPrice.h"
#include "board/UnitSpawner.h"
#include "defence/TutorialZombie.h"
#include "defence/WaveManager.h"
#include "defence/ZombieSpawner.h"
#include "economy/DoubleSpeed.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Vector3.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/Analytics.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/InputGate.h"
#include "state/OnScreenMessage.h"
#include "state/OpenPanels.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/StartCover.h"
#include "tutorial/TutorialHand.h"

namespace mf {
namespace {
// Called from Awake and again when the tutorial finishes; the IsInitialized check turns a repeat
// into nothing. Services::analytics is used without a null check, so it has to be set before Awake
// runs.
void InitializeAnalytics() {
    Analytics* analytics = Services::analytics;
    if (analytics->IsInitialized()) return;
    analytics->Initialize(
        [] { LogInfo("Analytics: started"); },
        [](bool shown) { LogInfo("Analytics: the game is {}", shown ? "shown" : "hidden"); });
}
} // namespace

Tutorial::Tutorial() = default;

// GameKernel::Instance must exist by now: both SetGuide and Listen go through it.
void Tutorial::Awake() {
    Instance.Publish(this);
    GameKernel::Instance->SetGuide(this, this);
    Listen();
    InitializeAnalytics();
}

// The subscriptions are made once and stay after the opening is over, so the conditions inside the
// handlers are what keep ordinary play from driving the script. Placing, recalling or merging a
// unit moves it on only while tutorialIsActive_ is set.
void Tutorial::Listen() {
    GameEvents& events = GameKernel::Instance->events;
    events.unitPlacedInHouse.Subscribe(this, [this](GameObject*) {
        if (tutorialIsActive_) UnitWentIntoHouse();
    });
    events.unitRecalledFromHouse.Subscribe(this, [this](GameObject*) {
        if (tutorialIsActive_) MergeLesson();
    });
    events.unitMerged.Subscribe(this, [this](GameObject* unit) {
        if (tutorialIsActive_ && unit) Run(MergedUnitUp(unit->position()));
    });
    events.zombieHit.Subscribe(this, [this](GameObject* zombie) {
        if (IsTutorialZombie(zombie)) Run(FirstHit());
    });
    events.zombieKilled.Subscribe(this, [this](GameObject* zombie) {
        if (IsTutorialZombie(zombie)) Run(ZombieDie());
    });
    // An exact match, so that reaching level 5 or a later one does not bring the shop lesson back.
    events.reachedLevelChanged.Subscribe(this, [this](int32_t level) {
        if (level == 4) Run(ShopTutorial());
    });
    // startWaveTutorial_ stays set until a wave is won, so this condition can hold on several
    // countdowns; TutorialBeforeWave keeps its own flag against a second telling.
    events.waveCountdown.Subscribe(this, [this](int32_t secondsLeft) {
        if (startWaveTutorial_ && secondsLeft == 6) Run(TutorialBeforeWave());
    });
    events.waveWon.Subscribe(this, [this](int32_t) {
        if (startWaveTutorial_) Run(TutorialAfterWave());
    });
    events.shopOpened.Subscribe(this, [this](GameObject* shop) { ShopOpened(shop); });
    events.shopLessonVideoWatched.Subscribe(this, [this](GameObject*) { SpawnItemAfterShopTutorial(); });
    events.boostPanelOpened.Subscribe(
        this, [this](GameObject* panel, bool made) { BoostPanelOpened(panel, made); });
    events.boostPanelClosed.Subscribe(this, [this](GameObject* panel) {
        // However the lesson's panel closes, the lesson is over with it.
        if (panel && boostPanelInTutorial_.get() == panel) EndBoostLesson();
    });
}

// The TutorialZombie component is the mark of the scripted zombie. A null zombie, or one without
// the component, answers false, so hits and kills of the ordinary waves do not start FirstHit or
// ZombieDie.
bool Tutorial::IsTutorialZombie(const GameObject* zombie) {
    return zombie && zombie->GetComponent<TutorialZombie>();
}

// Answers from the lesson flags and not from step_, because a lesson outlives its overlay: the
// shop lesson still counts after ShopOpened has hidden the narrator, until
// SpawnItemAfterShopTutorial clears its flag.
bool Tutorial::Teaches(Guide::Lesson lesson) const {
    switch (lesson) {
    case Guide::Lesson::Shop:
        return shopLessonOpen_;
    case Guide::Lesson::Boost:
        return boostLessonOpen_;
    }
    return false;
}

// Load comes first because everything below branches on tutorialIsFinished_. For an unfinished
// player progress is held back from the save until ContinueAfterTutorial lifts the hold, and the
// buy button is wired to the scripted purchase from the start.
void Tutorial::Start() {
    Load();
    if (SceneController* shell = SceneController::Instance.get()) shell->holdProgress = !tutorialIsFinished_;
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    if (Button* b = parts_.buyButton.get(); b && !tutorialIsFinished_) SetButtonFirstTime(b);
    if (tutorialIsFinished_)
        ContinueAfterTutorial();
    else
        Run(ShowNarrator());
}

// A null zombie leaves firstZombie_ as it was, while the other arguments replace what was there.
void Tutorial::Configure(bool finished, bool waveLessonPending, std::vector<std::string> messages,
                         const Template* zombie, Template hand, TutorialParts parts) {
    tutorialIsFinished_ = finished;
    startWaveTutorial_ = waveLessonPending;
    messages_ = std::move(messages);
    if (zombie) firstZombie_ = *zombie;
    mouse_ = std::move(hand);
    parts_ = std::move(parts);
}

const std::string& Tutorial::StepName(TutorialStep step) {
    // The names the snapshot and a player's log give, one per step in the order of TutorialStep;
    // none between steps. Scripts and recorded sessions wait on them: change one only together
    // with docs/snapshot.md, which lists each with the name it had before.
    static const std::string Names[] = {
        "",
        "narrator_enters",
        "welcome",
        "weapons_earn",
        "follow_the_hand",
        "first_purchase",
        "into_house_message",
        "first_unit_up",
        "zombie_coming",
        "zombie_walks_in",
        "first_hit",
        "second_purchase",
        "recall",
        "merge",
        "merged_unit_up",
        "hand_over",
        "shop_lesson",
        "wave_coming",
        "wave_clock",
        "wave_won",
        "boost_lesson",
    };
    // Checks the count only: 21 names against DoubleSpeed, the last step, at 20. Two names in
    // swapped places would still compile, so a new step must go in at the same position in the
    // enum and in this list, and one added after DoubleSpeed must take its place in this line.
    static_assert(std::size(Names) == size_t(TutorialStep::DoubleSpeed) + 1, "a name for every step");
    return Names[size_t(step)];
}

void Tutorial::OnDisable() {
    Save();
}

// ---- the hand-over and the saved flags ----

void Tutorial::ContinueAfterTutorial() {
    // Both roads to ordinary play meet here: Start for a player who has finished before, and the
    // last tap of ZombieDie for one who finishes now. The waves, the earning and the spawning
    // start for both.
    tutorialIsActive_ = false;
    step_ = TutorialStep::None;
    lesson_.clear();
    if (GamePause::Instance->pause) GamePause::Instance->Continue();
    WaveManager::Instance->FirstWave();
    UnitSpawner::Instance->SetButton();
    EarningRate::Instance->StartEarningFirstTime();
    UnitSpawner::Instance->StartSpawning();
    // A returning player stops here. What follows belongs to the moment of finishing, and because
    // the flag is set at its end, a later call no longer logs the completion event.
    if (tutorialIsFinished_) return;
    // From here on what the player has is theirs: the next save keeps it.
    if (SceneController* shell = SceneController::Instance.get()) shell->holdProgress = false;
    InitializeAnalytics();
    Services::analytics->LogEvent(SaveKeys::TutorialCompletionEvent);
    tutorialIsFinished_ = true;
    LogInfo("tutorial: finished");
}

// Each flag's current value goes in as the second argument, so whatever Configure sets has to be
// in place before Start calls this.
void Tutorial::Load() {
    SaveReader flags("the tutorial");
    tutorialIsFinished_ = flags.Bool(SaveKeys::TutorialIsFinished, tutorialIsFinished_);
    startWaveTutorial_ = flags.Bool(SaveKeys::StartWaveTutorial, startWaveTutorial_);
    waveLessonFirstBeatShown_ = flags.Bool(SaveKeys::WaveLessonFirstBeatShown, waveLessonFirstBeatShown_);
}

// Reached from the save beat and from OnDisable. It writes nothing while saving is off or when
// there is no store, which can be so as the object is being disabled.
void Tutorial::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveBool(SaveKeys::TutorialIsFinished, tutorialIsFinished_);
    Services::save->SaveBool(SaveKeys::StartWaveTutorial, startWaveTutorial_);
    Services::save->SaveBool(SaveKeys::WaveLessonFirstBeatShown, waveLessonFirstBeatShown_);
}

// ---- the overlay's machinery ----

const std::string& Tutorial::MessageText(TutorialMessage message) const {
    // Static because the function returns a reference. A message without an entry reads as this
    // empty text: with three messages configured, index 3 falls past the end and gives None.
    static const std::string None;
    const size_t index = size_t(message);
    return index < messages_.size() ? messages_[index] : None;
}

// A missing animator or an index past the last clip gives 0, so callers need no check of their own
// before waiting on the result.
float Tutorial::ClipLength(const Animator* a, size_t index) const {
    if (!a) return 0.0f;
    const std::vector<float> lengths = a->GetClipLengths();
    return index < lengths.size() ? lengths[index] : 0.0f;
}

// The clip is picked by its place, index 2, so the order of the clips on the hand's animator
// matters here; HandSecondUpLoopTime relies on index 3 in the same way.
float Tutorial::HandUpLoopTime() const {
    const GameObject* hand = mouseObject_.get();
    return ClipLength(hand ? hand->GetComponent<Animator>() : nullptr, 2);
}

float Tutorial::HandSecondUpLoopTime() const {
    const GameObject* hand = mouseObject_.get();
    return ClipLength(hand ? hand->GetComponent<Animator>() : nullptr, 3);
}

void Tutorial::PlayNarrator(const char* state) {
    if (Animator* a = parts_.narratorAnimator.get()) a->Play(state);
}

void Tutorial::PlayBubble(const char* state) {
    if (Animator* a = parts_.bubbleAnimator.get()) a->Play(state);
}

void Tutorial::SetText(TutorialMessage message) {
    if (mf::Text* t = parts_.text.get()) t->text = MessageText(message);
}

void Tutorial::Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void Tutorial::ShowBackground(bool on) {
    if (Image* bg = parts_.background.get()) Show(bg->gameObject(), on);
}

void Tutorial::ShowTapButton(bool on) {
    if (Button* b = parts_.tapButton.get()) Show(b->gameObject(), on);
}

// Replaces whatever the tap button was waiting to do, so at most one next step is armed. The
// routines call this after waiting out their animation, and with older handlers cleared a tap made
// too early does nothing. WaitsFor also reads the armed handler as the sign that a tap is wanted.
void Tutorial::OnTap(std::function<void()> next) {
    Button* b = parts_.tapButton.get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    // The handler goes with its first run: one tap runs one step, however fast the taps come.
    b->onClick.AddListener([this, next = std::move(next)] {
        if (Button* button = parts_.tapButton.get()) button->onClick.RemoveAllListeners();
        next();
    });
}

void Tutorial::ClearTap() {
    if (Button* b = parts_.tapButton.get()) b->onClick.RemoveAllListeners();
}

// Makes a new hand for each gesture and removes the old one first, so there are never two from
// this routine. Without a hand template the step goes on with no hand, and hand_ stays empty as
// RemoveHand left it. toWorld counts only for a drag, which is why taps pass an empty value.
void Tutorial::PutHand(Vec2 world, const char* state, Gesture gesture, Vec2 toWorld) {
    RemoveHand();
    if (!mouse_.build) return;
    GameObject* hand = scene().Instantiate(mouse_, gameObject());
    if (!hand) return;
    hand->SetPosition(world);
    hand->localRotation = 0.0f;
    mouseObject_ = hand;
    hand_ = {gesture, WorldToScreen(world), WorldToScreen(gesture == Gesture::Drag ? toWorld : world)};
    // A drag's hand travels from where it stands to its target, in the hand's own pixels.
    if (auto* a = hand->GetComponent<Animator>(); a && gesture == Gesture::Drag) {
        // The clips move the hand in its own scaled space, so the world distance is divided by its
        // scale: a drag of 300 to the right with a hand scaled 1.5 gives an offset of 200. The x
        // scale serves both axes, so the hand must be scaled evenly.
        const Vec2 offset = (toWorld - world) * (1.0f / hand->lossyScale().x);
        // All three drag clips get the offset whichever state was asked for, so the hand can be
        // switched between them without being made again.
        for (const char* drag : {"MouseMergeAnimation", "MouseMovingUp", "MouseMovingUpSecondAnimation"})
            a->SetClip(drag, tutorial_hand::Drag(drag, offset));
    }
    // Played last, after the clips have been replaced, so that the state starts on the path just
    // computed.
    MoveHand(world, state);
}

void Tutorial::MoveHand(Vec2 world, const char* state) {
    GameObject* hand = mouseObject_.get();
    if (!hand) return;
    hand->SetPosition(world);
    if (auto* a = hand->GetComponent<Animator>()) a->Play(state);
}

// hand_ is emptied together with the object, so that Hand cannot report a gesture whose hand is
// gone.
void Tutorial::RemoveHand() {
    if (GameObject* hand = mouseObject_.get()) scene().Destroy(hand);
    mouseObject_ = Ref<GameObject>();
    hand_ = {};
}

bool Tutorial::OwnHandVisible() const {
    const GameObject* hand = mouseObject_.get();
    return hand && !hand->IsDestroyed() && hand->activeInHierarchy();
}

// Finds the pointer that an open panel shows for itself, by the object name "Mouse"; renaming that
// object would hide it from here. The shop's pointer counts only while its lesson is open, and the
// boost panel is searched only when the shop gave none. One that is destroyed or inactive counts
// as no pointer.
const GameObject* Tutorial::PanelPointer() const {
    GameObject* shop = shopPanelInTutorial_.get();
    const GameObject* pointer = shop && shopLessonOpen_ ? shop->FindDescendant("Mouse") : nullptr;
    if (GameObject* boost = boostPanelInTutorial_.get(); !pointer && boost)
        pointer = boost->FindDescendant("Mouse");
    return pointer && !pointer->IsDestroyed() && pointer->activeInHierarchy() ? pointer : nullptr;
}

bool Tutorial::HandVisible() const {
    return OwnHandVisible() || PanelPointer();
}

// The tutorial's own hand goes before a panel's pointer. A panel's pointer always means a tap, so
// both ends of the gesture are the same point.
Tutorial::Awaited Tutorial::Hand() const {
    if (OwnHandVisible()) return hand_;
    if (const GameObject* pointer = PanelPointer()) {
        const Vec2 at = WorldToScreen(pointer->position());
        return {Gesture::Tap, at, at};
    }
    return {};
}

// A tap to continue goes before any hand, but only when the button is on screen and has a handler.
// While a bubble is still opening no handler is armed, and the answer falls back to the hand.
Tutorial::Awaited Tutorial::WaitsFor() const {
    const Button* b = parts_.tapButton.get();
    if (b && b->gameObject()->activeInHierarchy() && b->onClick.ListenerCount() > 0) {
        const Vec2 at = WorldToScreen(b->gameObject()->position());
        return {Gesture::Continue, at, at};
    }
    return Hand();
}

// The aim object wins when there is one, then the middle of the button itself, then the origin
// when neither exists.
Vec2 Tutorial::AimOf(const Ref<GameObject>& aim, const Ref<Button>& button) {
    if (const GameObject* o = aim.get()) return o->position();
    return button ? button->gameObject()->position() : Vec2{0, 0};
}

// The drop target is looked up by the name "Combat"; without it the hand drags to the fixed screen
// point 210, 640.
Vec2 Tutorial::HouseDropPoint() const {
    const GameObject* drop = scene().Find("Combat");
    return drop ? drop->position() : ScreenToWorld({210, 640});
}

void Tutorial::EnableBuyButton(bool on) {
    if (Button* b = parts_.buyButton.get()) b->interactable = on;
}

// Leaving lesson out keeps the current one. NextStep depends on this: it is the second beat of the
// wave lesson and still counts as "wave".
void Tutorial::Begin(TutorialStep step, const char* lesson) {
    step_ = step;
    if (lesson) lesson_ = lesson;
    // A player's log then tells how far the tutorial got.
    LogInfo("tutorial: {}", StepName(step_));
}

// realTime chooses the clock for the entrance. The two wave beats call GamePause's Pause first and
// pass true. Callers await this routine, so their text appears only once the narrator stands in
// the idle state.
Routine Tutorial::NarratorEnters(bool realTime) {
    PlayNarrator("Narrator");
    if (realTime)
        co_await WaitRealtime(NarratorEntranceTime());
    else
        co_await Wait(NarratorEntranceTime());
    PlayNarrator("NarratorIdle");
}

// The text is swapped between closing and opening, while the bubble is shut; setting it earlier
// would change the words in front of the reader. The caller is held for the closing and opening
// times together, so a tap handler armed afterwards meets a readable message.
Routine Tutorial::ChangeText(TutorialMessage message) {
    PlayBubble("CloseMessage");
    co_await Wait(BubbleCloseTime());
    SetText(message);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
}

// ---- the opening tutorial ----

Routine Tutorial::ShowNarrator() {
    Begin(TutorialStep::ShowNarrator);
    // From here the placing, recalling and merging handlers in Listen take effect.
    tutorialIsActive_ = true;
    ShowOverlay(true);
    ShowNarratorFigure(true);
    PlayNarrator("Narrator");
    narratorIsActive_ = true;
    co_await Wait(NarratorEntranceTime());
    PlayNarrator("NarratorIdle");
    Run(ShowFirstMessage());
}

Routine Tutorial::ShowFirstMessage() {
    Begin(TutorialStep::ShowFirstMessage);
    SetText(TutorialMessage::Welcome);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    OnTap([this] { Run(ShowSecondMessage()); });
}

Routine Tutorial::ShowSecondMessage() {
    Begin(TutorialStep::ShowSecondMessage);
    co_await ChangeText(TutorialMessage::WeaponsEarn);
    OnTap([this] { Run(ShowThirdMessage()); });
}

Routine Tutorial::ShowThirdMessage() {
    Begin(TutorialStep::ShowThirdMessage);
    co_await ChangeText(TutorialMessage::FollowTheHand);
    // The tap button hides itself along with the narrator, so from now on the script waits for a
    // press of the buy button and not for a tap.
    OnTap([this] {
        ShowNarratorFigure(false);
        Show(parts_.tapLabel.get(), false);
        ShowBubble(false);
        ShowTapButton(false);
        Show(parts_.buyFrame.get(), true);
        Run(FirstPurchase());
    });
}

Routine Tutorial::FirstPurchase() {
    Begin(TutorialStep::FirstPurchase);
    ClearTap();
    PutHand(AimOf(parts_.buyAim, parts_.buyButton), "ClickAnimation", Gesture::Tap, {});
    // Start has already wired the button this way. Wiring it again is harmless, since the old
    // listeners are removed first, and it refreshes the price shown. The press, not this routine,
    // leads on to IntoHouseMessage.
    SetButtonFirstTime(parts_.buyButton.get());
    co_await NextFrame();
}

// The button shows the recommended unit at its price in the catalog: the tutorial's purchase
// pays the price itself.
static void ShowRecommended(Button* button) {
    if (const Unit* item = UnitSpawner::Instance->RecommendedUnit())
        UnitSpawner::ShowOnButton(button, *item, double(item->stats->price));
}

// The button shows the recommended unit at its price and does only this when pressed.
static void WireBuyButton(Button* button, std::function<void(Button*)> onPress) {
    if (!button) return;
    ShowRecommended(button);
    button->onClick.RemoveAllListeners();
    // The listener keeps a Ref and not the bare pointer, and does nothing when the Ref has become
    // empty.
    Ref<Button> ref = button;
    button->onClick.AddListener([ref, onPress = std::move(onPress)] {
        if (ref) onPress(ref.get());
    });
}

void Tutorial::SetButtonFirstTime(Button* createButton) {
    WireBuyButton(createButton, [this](Button* button) {
        // This is where the first unit stands, whatever the name suggests. Later steps start the
        // drag into the house here, place the recall frame here and use it as one end of the
        // merge.
        secondMousePosition_ = SpawnItemForTutorial(button);
        button->onClick.RemoveAllListeners();
        Run(IntoHouseMessage());
    });
}

// Unlike the first time, the purchase itself is made inside RecallLesson, which needs the button
// to show the price again.
void Tutorial::SetButtonSecondTime(Button* createButton) {
    WireBuyButton(createButton, [this](Button* button) {
        Run(RecallLesson(button));
        button->onClick.RemoveAllListeners();
    });
}

// The order of the checks protects the player's coins: a tile first, then a unit that can be made,
// and only then TrySpend, so a failure in the first two costs nothing. Returns where the new unit
// stands, or the origin when none was made.
Vec2 Tutorial::SpawnItemForTutorial(Button* createButton) {
    Tile* tile = TileFinder::Instance->GetTileForTutorial();
    if (!tile) {
        LogWarning("No free tile for the tutorial's unit; the player is told the board is full");
        OnScreenMessage::Instance->NoMoreTiles();
        return {0, 0};
    }
    const Unit* unit = UnitSpawner::Instance->RecommendedUnit();
    if (!unit || !unit->objectToSpawn) return {0, 0};
    const float price = unit->stats->price;
    if (!Coins::Instance->TrySpend(double(price))) return {0, 0};
    // On the board's list like every other unit: the merge hint can point at the two of them,
    // and the board saves what stands on it.
    BoardUnit* made = UnitSpawner::Instance->MakeUnitAt(tile, *unit->objectToSpawn);
    UnitPrice::IncreasePriceOfItem(unit->stats->price);
    ShowRecommended(createButton);
    return made ? made->gameObject()->position() : Vec2{0, 0};
}

Routine Tutorial::IntoHouseMessage() {
    Begin(TutorialStep::IntoHouseMessage);
    RemoveHand();
    Show(parts_.buyFrame.get(), false);
    Show(parts_.tapLabel.get(), true);
    ShowNarratorFigure(true);
    ShowBubble(false);
    co_await NarratorEnters(false);
    SetText(TutorialMessage::DragIntoHouse);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    ShowTapButton(true);
    OnTap([this] {
        ShowOverlay(false);
        Run(FirstUnitUp());
        narratorIsActive_ = false;
    });
}

// Repeats the drag gesture until UnitWentIntoHouse sets objectIsUp_. The flag is looked at once
// per loop of the clip, so the hand can stay for the rest of a loop after the unit has gone in,
// while SpawnZombie has already begun.
Routine Tutorial::FirstUnitUp() {
    Begin(TutorialStep::FirstUnitUp);
    PutHand(secondMousePosition_, "MouseMovingUp", Gesture::Drag, HouseDropPoint());
    while (true) {
        if (objectIsUp_) {
            narratorIsActive_ = true;
            RemoveHand();
            co_return;
        }
        MoveHand(secondMousePosition_, "MouseMovingUp");
        if (GameObject* hand = mouseObject_.get())
            if (auto* a = hand->GetComponent<Animator>()) a->SetTrigger("MovingUpTrigger");
        co_await Wait(HandUpLoopTime());
    }
}

// One event serves two places in the script. The first unit to go in brings the zombie; after
// FirstHit has set secondTime_, the next one sets the halted zombie going again. Setting
// objectIsUp_ also ends the hand's loop in FirstUnitUp or MergedUnitUp.
void Tutorial::UnitWentIntoHouse() {
    objectIsUp_ = true;
    if (secondTime_)
        ContinueZombie();
    else
        Run(SpawnZombie());
}

Routine Tutorial::SpawnZombie() {
    Begin(TutorialStep::SpawnZombie);
    ClearTap();
    ShowBubble(false);
    ShowOverlay(true);
    ShowNarratorFigure(true);
    co_await NarratorEnters(true);
    SetText(TutorialMessage::ZombieComing);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    OnTap([this] {
        ShowOverlay(false);
        // The step changes only if a zombie really was made, so the log does not tell of one that
        // never came.
        if (BringTutorialZombie()) Begin(TutorialStep::FirstZombie);
    });
}

GameObject* Tutorial::BringTutorialZombie() {
    ZombieSpawner& spawner = *ZombieSpawner::Instance;
    if (!firstZombie_.build) return nullptr;
    GameObject* zombie = scene().Instantiate(firstZombie_, Flat(spawner.GetRandomPosition()));
    if (!zombie) return nullptr;
    // Entered in the spawner's list of live zombies, since this one is made here and not by the
    // spawner.
    spawner.liveZombies.emplace_back(zombie);
    zombie->SetParent(spawner.parentForHealthBar.get(), true);
    firstZombieInStreet_ = zombie;
    return zombie;
}

// Undoes what FirstHit did: the animation runs, the zombie walks and the pause flag drops. The
// flag is set directly, as FirstHit sets it, and it is cleared even if the zombie no longer
// exists.
void Tutorial::ContinueZombie() {
    if (GameObject* z = firstZombieInStreet_.get())
        if (auto* zombie = z->GetComponent<TutorialZombie>()) {
            if (Skeleton* skeleton = zombie->skAnimation.get()) skeleton->timeScale = 1.0f;
            zombie->walk = true;
        }
    GamePause::Instance->pause = false;
}

Routine Tutorial::FirstHit() {
    // Once the second purchase has been introduced, later hits on the same zombie must not stop it
    // again.
    if (secondTime_) co_return;
    Begin(TutorialStep::FirstHit);
    ClearTap();
    // The shooters hold fire; nothing else of the pause.
    GamePause::Instance->pause = true;
    // The zombie goes on for 0.7 seconds after the hit and is then frozen in two parts: a time
    // scale of 0 stops its animation, and walk stops its movement.
    co_await Wait(0.7f);
    if (GameObject* z = firstZombieInStreet_.get())
        if (auto* zombie = z->GetComponent<TutorialZombie>()) {
            if (Skeleton* skeleton = zombie->skAnimation.get()) skeleton->timeScale = 0.0f;
            zombie->walk = false;
        }
    ShowBubble(false);
    ShowOverlay(true);
    Show(parts_.tapLabel.get(), true);
    SetText(TutorialMessage::BuyAnother);
    narratorIsActive_ = true;
    ShowNarratorFigure(true);
    co_await NarratorEnters(false);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    secondTime_ = true;
    OnTap([this] {
        Show(parts_.tapLabel.get(), false);
        ShowNarratorFigure(false);
        ShowBubble(false);
        SecondPurchase();
    });
}

void Tutorial::SecondPurchase() {
    Begin(TutorialStep::SecondPurchase);
    SetButtonSecondTime(parts_.buyButton.get());
    Show(parts_.buyFrame.get(), true);
    PutHand(AimOf(parts_.buyAim, parts_.buyButton), "ClickAnimation", Gesture::Tap, {});
    ClearTap();
    ShowTapButton(false);
}

// Arms no tap. The step ends when the player calls the unit back and unitRecalledFromHouse starts
// MergeLesson.
Routine Tutorial::RecallLesson(Button* button) {
    Begin(TutorialStep::RecallLesson);
    RemoveHand();
    // Its place is not kept for the script (the hand comes back to the first unit), only for the
    // merge's hand, which drags between the two.
    secondUnitPosition_ = SpawnItemForTutorial(button);
    Show(parts_.buyFrame.get(), false);
    ShowNarratorFigure(true);
    co_await NarratorEnters(true);
    SetText(TutorialMessage::CallBack);
    ShowBubble(true);
    if (GameObject* frame = parts_.recallFrame.get()) {
        frame->SetPosition(secondMousePosition_);
        frame->SetActive(true);
    }
    PutHand(secondMousePosition_, "ClickAnimation", Gesture::Tap, {});
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    narratorIsActive_ = false;
    allowPlayerToGetWeaponBack_ = true;
}

void Tutorial::MergeLesson() {
    Begin(TutorialStep::MergeLesson);
    Show(parts_.tapLabel.get(), false);
    Show(parts_.recallFrame.get(), false);
    if (GameObject* frame = parts_.mergeFrame.get()) {
        // Framed around both units, on their row.
        frame->SetPosition((secondMousePosition_ + secondUnitPosition_) * 0.5f);
        frame->SetActive(true);
    }
    mergeItems_ = true;
    SetText(TutorialMessage::Merge);
    PlayBubble("OpenMessage");
    PutHand(secondMousePosition_, "MouseMergeAnimation", Gesture::Drag, secondUnitPosition_);
    PlayNarrator("NarratorIdle");
    allowPlayerToGetWeaponBack_ = false;
}

Routine Tutorial::MergedUnitUp(Vec2 pos) {
    Begin(TutorialStep::MergedUnitUp);
    mergeItems_ = false;
    PutHand(pos, "MouseMovingUpSecondAnimation", Gesture::Drag, HouseDropPoint());
    ShowNarratorFigure(false);
    ShowBubble(false);
    Show(parts_.mergeFrame.get(), false);
    ShowBackground(false);
    // Still true from the first unit; without this reset the loop below would end on its first
    // pass and take the hand away before the merged unit had moved.
    objectIsUp_ = false;
    while (true) {
        if (objectIsUp_) {
            allowPlayerToGetWeaponBack_ = false;
            RemoveHand();
            co_return;
        }
        MoveHand(pos, "MouseMovingUpSecondAnimation");
        co_await Wait(HandSecondUpLoopTime());
        if (GameObject* hand = mouseObject_.get())
            if (auto* a = hand->GetComponent<Animator>()) a->SetTrigger("MouseMovingUpSecondTrigger");
    }
}

Routine Tutorial::ZombieDie() {
    // Dropped before any other check, so the reference is cleared for a finished player's test
    // zombie too.
    firstZombieInStreet_ = Ref<GameObject>();
    // A zombie brought to a player who has finished (a developer's test) tells nothing.
    if (tutorialIsFinished_) co_return;
    co_await Wait(1.5f);
    Begin(TutorialStep::ZombieDie);
    ClearTap();
    ShowOverlay(true);
    ShowBackground(true);
    Show(parts_.tapLabel.get(), true);
    narratorIsActive_ = true;
    ShowNarratorFigure(true);
    co_await NarratorEnters(true);
    SetText(TutorialMessage::GoodLuck);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    ShowTapButton(true);
    OnTap([this] {
        ShowOverlay(false);
        narratorIsActive_ = false;
        allowPlayerToGetWeaponBack_ = true;
        ContinueAfterTutorial();
    });
}

// ---- the lessons ----

Routine Tutorial::ShopTutorial() {
    // Its hand points at the shop button, which opens nothing while another panel is open (the
    // call for help, say, whose countdown the lesson's pause would hold for ever): it waits.
    co_await WaitWhile([] { return InputGate::Blocked() || OpenPanels::Any(); });
    // The lesson gives the player a unit, which needs a place on the board, so it looks for a tile
    // once a frame until there is one.
    while (!TileFinder::Instance->GetRandomTile())
        co_await NextFrame();
    Begin(TutorialStep::ShopTutorial, "shop");
    ClearTap();
    GamePause::Instance->Pause();
    tutorialIsActive_ = true;
    // Tells ShopOpened to take the next shop as the lesson's own, and makes Teaches answer yes for
    // the shop.
    shopLessonOpen_ = true;
    ShowBackground(true);
    ShowOverlay(true);
    ShowBubble(false);
    SetText(TutorialMessage::Shop);
    // Comes back on in SetTutorialOverlay when the shop opens, or in ShopButtonIsClicked at the
    // latest.
    EnableBuyButton(false);
    ShowTapButton(false);
    Show(parts_.tapLabel.get(), false);
    Show(parts_.shopFrame.get(), true);
    PutHand(AimOf(parts_.shopAim, parts_.shopButton), "ClickAnimation", Gesture::Tap, {});
    const bool tablet = StartCover::Instance->thisIsIPad;
    ShowNarratorFigure(true);
    PlayNarrator(tablet ? "NarattorLeftIPadAnimation" : "NarratorLeft");
    narratorIsActive_ = true;
    co_await Wait(NarratorLeftEntranceTime());
    PlayNarrator(tablet ? "NarratorLeftIdleIPadAnimation" : "NarratorIdleLeft");
    ShowBubble(true);
    PlayBubble("OpenMessage");
    // The bubble points left, at the narrator; its text, mirrored twice, still reads.
    if (GameObject* bubble = parts_.bubble.get()) bubble->localScale = {-1, 1};
    if (mf::Text* t = parts_.text.get()) t->gameObject()->localScale = {-1, 1};
    mirrored_ = true;
    co_await Wait(BubbleOpenTime());
}

// The gift is the second unit of the catalog, paid for by the video, and is left out when the
// catalog has fewer than two. The lesson is then wound up: pause and overlay state first, then the
// panel, then the flag.
void Tutorial::SpawnItemAfterShopTutorial() {
    const std::vector<Unit>& units = UnitCatalog::Instance->units;
    if (units.size() > 1)
        UnitSpawner::Instance->SpawnUnitOnClick(units[1], {UnitPayment::Video, UnitArrival::InBox});
    ShopButtonIsClicked();
    if (GameObject* shop = shopPanelInTutorial_.get()) scene().Destroy(shop);
    shopPanelInTutorial_ = Ref<GameObject>();
    shopLessonOpen_ = false;
}

// shopLessonOpen_ stays set here, because SetTutorialOverlay needs it to give the buy button back
// and PanelPointer needs it to find the shop's pointer.
void Tutorial::ShopOpened(GameObject* shop) {
    if (!shopLessonOpen_) return;
    shopPanelInTutorial_ = shop;
    // The shop shows its own pointer now: the overlay goes, and the narrator waits no more.
    if (tutorialIsActive_) {
        SetTutorialOverlay(false);
        narratorIsActive_ = false;
    }
}

// Takes back what ShopTutorial changed: the pause, the disabled buy button and the mirrored bubble
// and text, which would otherwise stay mirrored for the wave and boost lessons.
void Tutorial::ShopButtonIsClicked() {
    ShowBackground(false);
    if (GamePause::Instance->pause) GamePause::Instance->Continue();
    tutorialIsActive_ = false;
    step_ = TutorialStep::None;
    lesson_.clear();
    EnableBuyButton(true);
    if (GameObject* bubble = parts_.bubble.get()) bubble->localScale = {1, 1};
    if (mf::Text* t = parts_.text.get()) t->gameObject()->localScale = {1, 1};
    mirrored_ = false;
}

Routine Tutorial::TutorialBeforeWave() {
    // Told once: a lost first wave, or a start after a quit, runs the timer past 6 s again.
    if (waveLessonFirstBeatShown_) co_return;
    // Set before the first wait, so another countdown cannot start this beat twice.
    // startWaveTutorial_ is left alone, because the beat after the wave still depends on it.
    waveLessonFirstBeatShown_ = true;
    Begin(TutorialStep::TutorialBeforeWave, "wave");
    ClearTap();
    GamePause::Instance->Pause();
    narratorIsActive_ = true;
    // The pause and this hold last through NextStep and are both given up in EndWaveBeat, which
    // must therefore be reached for input to return.
    InputGate::Hold(this);
    Show(parts_.shopFrame.get(), false);
    ShowOverlay(true);
    ShowBubble(false);
    ShowBackground(true);
    Show(parts_.tapLabel.get(), true);
    ShowNarratorFigure(true);
    co_await NarratorEnters(true);
    SetText(TutorialMessage::WaveComing);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    ShowTapButton(true);
    OnTap([this] { Run(NextStep()); });
}

Routine Tutorial::NextStep() {
    Begin(TutorialStep::NextStep);
    ClearTap();
    Show(parts_.waveClockFrame.get(), true);
    Show(parts_.tapLabel.get(), false);
    co_await ChangeText(TutorialMessage::WaveClock);
    OnTap([this] {
        Show(parts_.waveClockFrame.get(), false);
        EndWaveBeat();
    });
}

void Tutorial::EndWaveBeat() {
    ShowOverlay(false);
    GamePause::Instance->Continue();
    narratorIsActive_ = false;
    InputGate::Release(this);
    step_ = TutorialStep::None;
    lesson_.clear();
}

Routine Tutorial::TutorialAfterWave() {
    Begin(TutorialStep::TutorialAfterWave, "wave");
    InputGate::Hold(this);
    // Cleared at the start and not at the end, so that another wave won cannot begin the lesson
    // again.
    startWaveTutorial_ = false;
    ClearTap();
    GamePause::Instance->Pause();
    narratorIsActive_ = true;
    ShowBubble(false);
    ShowOverlay(true);
    ShowNarratorFigure(true);
    ShowBackground(true);
    // The last beat of the lesson asks for a tap like every other.
    Show(parts_.tapLabel.get(), true);
    ShowTapButton(true);
    co_await NarratorEnters(true);
    SetText(TutorialMessage::WaveBeaten);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    OnTap([this] { EndWaveBeat(); });
}

Routine Tutorial::DoubleSpeed() {
    co_await WaitWhile([] { return InputGate::Blocked(); });
    Begin(TutorialStep::DoubleSpeed, "boost");
    GamePause::Instance->Pause();
    EnableBuyButton(false);
    tutorialIsActive_ = true;
    boostLessonOpen_ = true;
    ShowOverlay(true);
    ShowBubble(false);
    SetText(TutorialMessage::DoubleSpeed);
    Show(parts_.tapLabel.get(), false);
    ShowTapButton(false);
    Show(parts_.boostFrame.get(), true);
    PutHand(AimOf(parts_.boostAim, parts_.boostButton), "ClickAnimation", Gesture::Tap, {});
    ShowNarratorFigure(true);
    PlayNarrator("Narrator");
    narratorIsActive_ = true;
    co_await Wait(NarratorEntranceTime());
    PlayNarrator("NarratorIdle");
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
}

void Tutorial::BoostPanelOpened(GameObject* panel, bool made) {
    if (!boostLessonOpen_ || !panel) return;
    if (tutorialIsActive_) SetTutorialOverlay(false);
    // The class needs its namespace here, since inside Tutorial the plain name means the member
    // routine. With a boost already running there is nothing left to teach, so the lesson ends at
    // once.
    if (const mf::DoubleSpeed* boost = mf::DoubleSpeed::Instance.get(); boost && boost->boostIsRunning) {
        EndBoostLesson();
        return;
    }
    // With made false the overlay is gone but boostLessonOpen_ stays set, so a later opening with
    // made true still gets its pointer.
    if (!made) return;
    // The lesson now belongs to the panel. lesson_ keeps the value "boost", which is what lets
    // EndBoostLesson do its work later.
    boostLessonOpen_ = false;
    tutorialIsActive_ = false;
    boostPanelInTutorial_ = panel;
    // The panel has its own pointer now, on its diamonds button; the frame round the x2 button
    // goes.
    Show(parts_.boostFrame.get(), false);
    GameObject* diamonds = panel->FindDescendant("BoostDiamondsButton");
    if (diamonds && mouse_.build)
        if (GameObject* hand = scene().Instantiate(mouse_, diamonds))
            if (auto* a = hand->GetComponent<Animator>()) a->Play("ClickAnimation");
    // Its video, asked for or not, ends the lesson as well.
    if (GameObject* video = panel->FindDescendant("BoostVideoButton"))
        if (auto* button = video->GetComponent<Button>())
            button->onClick.AddListener([this] { EndBoostLesson(); });
}

// Several paths lead here: the panel closing, its video button, or a boost already running. The
// first call clears lesson_, so when the video button is pressed and the panel then closes, the
// second call returns at once and does not disturb a pause that someone else has started.
void Tutorial::EndBoostLesson() {
    if (lesson_ != "boost") return;
    if (GameObject* panel = boostPanelInTutorial_.get())
        if (GameObject* pointer = panel->FindDescendant("Mouse")) scene().Destroy(pointer);
    boostPanelInTutorial_ = Ref<GameObject>();
    boostLessonOpen_ = false;
    tutorialIsActive_ = false;
    narratorIsActive_ = false;
    ShowOverlay(false);
    RemoveHand();
    Show(parts_.boostFrame.get(), false);
    EnableBuyButton(true);
    if (GamePause::Instance->pause) GamePause::Instance->Continue();
    step_ = TutorialStep::None;
    lesson_.clear();
    LogInfo("tutorial: the boost lesson is over");
}

// Must run before the lesson flags are cleared, since they decide whether the buy button is
// enabled again.
void Tutorial::SetTutorialOverlay(bool x) {
    ShowOverlay(x);
    RemoveHand();
    // The boost lesson disabled the buy button as the shop lesson does; its panel's purchase hands
    // over without enabling it, so it comes back here for both.
    if (shopLessonOpen_ || boostLessonOpen_) EnableBuyButton(true);
}
} // namespace mf
