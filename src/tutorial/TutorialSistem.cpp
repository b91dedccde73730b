/*
 * Runs the opening tutorial and the later lessons as coroutines that hand over to one another.
 * Start reads the saved flags, then begins at ShowNarrator or goes straight to
 * ContinueAfterTutorial. A step usually shows its part of the overlay, waits for an animation and
 * wires the next step to the tap button or the buy button; others, such as SeventhPart, are
 * entered once the player has acted. The steps share ObjectIsUp and secondTime, which decide when
 * a hand's loop ends and where a raised unit leads. ContinueAfterTutorial ends the opening and
 * starts waves, earnings and spawning.
 */
#include "tutorial/TutorialSistem.h"

#include "board/TileManager.h"
#include "board/UnitManager.h"
#include "board/UnitPrice.h"
#include "board/UnitScript.h"
#include "board/UnitSpawner.h"
#include "defence/Spawner.h"
#include "defence/WaveManager.h"
#include "economy/BufferPrice.h"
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
#include "state/CheckPlayersDevice.h"
#include "state/Coins.h"
#include "state/InputGate.h"
#include "state/PauseGame.h"
#include "state/SaveBeat.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/ShowMessage.h"
#include "state/Statics.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/ZombieScriptTutorialSistem.h"

namespace mf {
namespace {
void InitializeAnalytics() {
    Analytics* analytics = Services::analytics;
    if (!analytics || analytics->IsInitialized()) return;
    analytics->Initialize([] { LogInfo("analytics initialized"); },
                          [](bool shown) { LogInfo("Is game shown: {}", shown ? "True" : "False"); });
}
} // namespace

TutorialSistem::TutorialSistem() = default;

void TutorialSistem::Awake() {
    Instance.Publish(this);
    InitializeAnalytics();
}

// The order matters: the overlay's parts must be bound before a step shows them, and Load must
// come before HoldProgress, the buy button and the choice of the first step, which depend on the
// finished flag.
void TutorialSistem::Start() {
    _waveManagerScript = WaveManager::Instance.get();
    _bufferPriceScript = BufferPrice::Instance.get();
    TakeOverlay();
    Load();
    if (SceneController* shell = SceneController::Instance.get())
        shell->HoldProgress = !TutorialSistemIsFinished;
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    // Wired before the narrator speaks, so the button shows the recommended unit from the start;
    // FourthPart wires it again, which replaces the listener instead of adding a second one.
    if (Button* b = MiddleButton.get(); b && !TutorialSistemIsFinished) SetButtonFirstTime(b);
    if (TutorialSistemIsFinished)
        ContinueAfterTutorial();
    else
        Run(ShowNarrator());
}

// Parts are found by their place among the children, not by name: background 0, narrator's holder
// 1, bubble 2, tap button 3, tap label 4, frames 5. The scene builder must create them in this
// order. A part that is not there leaves its reference empty, which the helpers below test before
// use.
void TutorialSistem::TakeOverlay() {
    GameObject* overlay = gameObject()->child(0);
    _obj = overlay;
    if (!overlay) return;
    auto part = [overlay](size_t k) { return overlay->child(k); };
    if (GameObject* bg = part(0)) _background = bg->GetComponent<Image>();
    if (GameObject* holder = part(1); holder && holder->child(0)) {
        _narator = holder->child(0)->GetComponent<Image>();
        _narratorAnimator = holder->child(0)->GetComponent<Animator>();
    }
    _messageObj = part(2);
    if (GameObject* bubble = part(2); bubble && bubble->child(0)) {
        _messageAnimator = bubble->child(0)->GetComponent<Animator>();
        if (GameObject* text = bubble->child(0)->child(0)) _textField = text->GetComponent<mf::Text>();
    }
    if (GameObject* b = part(3)) _button = b->GetComponent<Button>();
    _tapToContinue = part(4);
    if (GameObject* group = part(5)) {
        MiddleButtonClick = group->child(0);
        getItemBack = group->child(1);
        MergeItemsPanel = group->child(2);
        RedBarTop = group->child(3);
        DoubleSpeedPanel = group->child(4);
        OpenShopPanel = group->child(5);
    }
}

void TutorialSistem::OnDisable() {
    Save();
    if (shopVideoHandler && Services::ads) Services::ads->RemoveRewardedVideoClosedHandler(shopVideoHandler);
    shopVideoHandler = 0;
}

// ---- the hand-over and the saved flags ----

void TutorialSistem::ContinueAfterTutorial() {
    // Both ways into normal play pass here: a start with the tutorial finished, and the last tap
    // of ZombieDie. The tutorial stops guiding and a pause is lifted before the first wave, the
    // earnings and the spawning start.
    TutorialSistemIsActive = false;
    step_.clear();
    lesson_.clear();
    if (PauseGame::Instance->pause) PauseGame::Instance->Continue();
    WaveManager::Instance->FirstWave();
    UnitSpawner::Instance->SetButton();
    BufferPrice::Instance->StartEarningFirstTime();
    UnitSpawner::Instance->StartSpawning();
    // This test must stay ahead of the line that sets the flag: a returning player leaves here,
    // and the completion event is kept for the end of the opening.
    if (TutorialSistemIsFinished) return;
    // From here on what the player has is theirs: the next save keeps it.
    if (SceneController* shell = SceneController::Instance.get()) shell->HoldProgress = false;
    InitializeAnalytics();
    if (Analytics* analytics = Services::analytics) analytics->LogEvent("fb_mobile_tutorial_completion");
    TutorialSistemIsFinished = true;
    LogInfo("tutorial: finished");
}

void TutorialSistem::Load() {
    SaveReader flags("the tutorial");
    TutorialSistemIsFinished = flags.Bool(Statics::TutorialIsFinished, TutorialSistemIsFinished);
    StartWaveTutorial = flags.Bool(Statics::StartWaveTutorial, StartWaveTutorial);
    WaveLessonFirstBeatShown = flags.Bool(Statics::WaveLessonFirstBeatShown, WaveLessonFirstBeatShown);
}

void TutorialSistem::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveBool(Statics::TutorialIsFinished, TutorialSistemIsFinished);
    Services::save->SaveBool(Statics::StartWaveTutorial, StartWaveTutorial);
    Services::save->SaveBool(Statics::WaveLessonFirstBeatShown, WaveLessonFirstBeatShown);
}

// ---- the overlay's machinery ----

const std::string& TutorialSistem::MessageText(size_t index) const {
    // Returned by reference, so the empty text must outlive the call, as a static does. An index
    // past the list gives this text, for example 14 when the list holds 14.
    static const std::string none;
    return index < Messages.size() ? Messages[index] : none;
}

// The index follows the order in which the builder added the states: the narrator's 1 is its
// entrance of 0.6 s, the bubble's 0 its opening of 0.3 s. Without an animator or such a clip the
// length is 0.
float TutorialSistem::ClipLength(const Animator* a, size_t index) const {
    if (!a) return 0.0f;
    const std::vector<float> lengths = a->GetClipLengths();
    return index < lengths.size() ? lengths[index] : 0.0f;
}

float TutorialSistem::HandUpLoopTime() const {
    const GameObject* hand = _mouseObject.get();
    return ClipLength(hand ? hand->GetComponent<Animator>() : nullptr, 2);
}

float TutorialSistem::HandSecondUpLoopTime() const {
    const GameObject* hand = _mouseObject.get();
    return ClipLength(hand ? hand->GetComponent<Animator>() : nullptr, 3);
}

void TutorialSistem::PlayNarrator(const char* state) {
    if (Animator* a = _narratorAnimator.get()) a->Play(state);
}

void TutorialSistem::PlayBubble(const char* state) {
    if (Animator* a = _messageAnimator.get()) a->Play(state);
}

void TutorialSistem::SetText(size_t index) {
    if (mf::Text* t = _textField.get()) t->text = MessageText(index);
}

void TutorialSistem::Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void TutorialSistem::ShowNarratorFigure(bool on) {
    if (Image* n = _narator.get()) Show(n->gameObject()->parent(), on);
}

void TutorialSistem::ShowTapButton(bool on) {
    if (Button* b = _button.get()) Show(b->gameObject(), on);
}

void TutorialSistem::OnTap(std::function<void()> next) {
    Button* b = _button.get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    // The handler goes with its first run: one tap runs one step, however fast the taps come.
    b->onClick.AddListener([this, next = std::move(next)] {
        // Cleared before next runs, since next may wire a new handler, which a later clearing
        // would erase.
        if (Button* button = _button.get()) button->onClick.RemoveAllListeners();
        next();
    });
}

void TutorialSistem::ClearTap() {
    if (Button* b = _button.get()) b->onClick.RemoveAllListeners();
}

// The previous hand is destroyed first, so one hand at most is shown. hand_ keeps the gesture's
// two ends in screen pixels for Hand and WaitsFor; for a tap both ends are the same point and
// toWorld is ignored.
void TutorialSistem::PutHand(Vec2 world, const char* state, Gesture gesture, Vec2 toWorld) {
    RemoveHand();
    if (!Mouse.build) return;
    GameObject* hand = scene().Instantiate(Mouse, gameObject());
    if (!hand) return;
    hand->SetPosition(world);
    hand->localRotation = 0.0f;
    _mouseObject = hand;
    hand_ = {gesture, WorldToScreen(world), WorldToScreen(gesture == Gesture::Drag ? toWorld : world)};
    // A drag's hand travels from where it stands to its target, in the hand's own pixels.
    if (auto* a = hand->GetComponent<Animator>(); a && gesture == Gesture::Drag) {
        // Dividing by the holder's world scale turns world units into the hand's pixels: with a
        // scale of 0.01, a target (0, 2) away from the hand gives an offset of (0, 200). The new
        // clips must be set before MoveHand plays one of them.
        const Vec2 offset = (toWorld - world) * (1.0f / hand->lossyScale().x);
        for (const char* drag : {"MouseMergeAnimation", "MouseMovingUp", "MouseMovingUpSecondAnimation"})
            a->SetClip(drag, TutorialHand::Drag(drag, offset));
    }
    MoveHand(world, state);
}

void TutorialSistem::MoveHand(Vec2 world, const char* state) {
    GameObject* hand = _mouseObject.get();
    if (!hand) return;
    hand->SetPosition(world);
    if (auto* a = hand->GetComponent<Animator>()) a->Play(state);
}

void TutorialSistem::RemoveHand() {
    if (GameObject* hand = _mouseObject.get()) scene().Destroy(hand);
    _mouseObject = Ref<GameObject>();
    hand_ = {};
}

bool TutorialSistem::OwnHandVisible() const {
    const GameObject* hand = _mouseObject.get();
    return hand && !hand->IsDestroyed() && hand->activeInHierarchy();
}

// The shop's pointer counts during the shop lesson alone and goes before the boost panel's, which
// is looked up when the shop gave none. A destroyed or hidden pointer counts as none.
const GameObject* TutorialSistem::PanelPointer() const {
    GameObject* shop = ShopPanelInTutorial.get();
    const GameObject* pointer = shop && OpenShopSistem ? shop->FindDescendant("Mouse") : nullptr;
    if (GameObject* boost = BoostPanelInTutorial.get(); !pointer && boost)
        pointer = boost->FindDescendant("Mouse");
    return pointer && !pointer->IsDestroyed() && pointer->activeInHierarchy() ? pointer : nullptr;
}

bool TutorialSistem::HandVisible() const {
    return OwnHandVisible() || PanelPointer();
}

TutorialSistem::Awaited TutorialSistem::Hand() const {
    if (OwnHandVisible()) return hand_;
    if (const GameObject* pointer = PanelPointer()) {
        const Vec2 at = WorldToScreen(pointer->position());
        return {Gesture::Tap, at, at};
    }
    return {};
}

// The tap button counts when it is visible and has a handler. While ChangeText runs after a tap,
// the handler is already gone, so for that half second the answer comes from Hand instead of a
// Continue that would do nothing.
TutorialSistem::Awaited TutorialSistem::WaitsFor() const {
    const Button* b = _button.get();
    if (b && b->gameObject()->activeInHierarchy() && b->onClick.ListenerCount() > 0) {
        const Vec2 at = WorldToScreen(b->gameObject()->position());
        return {Gesture::Continue, at, at};
    }
    return Hand();
}

Vec2 TutorialSistem::AimOf(const Button* button, size_t child) const {
    if (!button) return {0, 0};
    const GameObject* o = button->gameObject();
    const GameObject* aim = o->child(child);
    return (aim ? aim : o)->position();
}

Vec2 TutorialSistem::HouseDropPoint() const {
    const GameObject* drop = scene().Find("Combat");
    return drop ? drop->position() : ScreenToWorld({210, 640});
}

void TutorialSistem::EnableBuyButton(bool on) {
    if (Button* b = MiddleButton.get()) b->interactable = on;
}

// A null lesson keeps the running one: NextStep passes none and so stays in "wave". The names are
// cleared where a lesson or the opening ends.
void TutorialSistem::Begin(const char* step, const char* lesson) {
    step_ = step;
    if (lesson) lesson_ = lesson;
    // A player's log then tells how far the tutorial got.
    LogInfo("tutorial: {}", step_);
}

Routine TutorialSistem::NarratorEnters(bool realTime) {
    PlayNarrator("Narrator");
    if (realTime)
        co_await WaitRealtime(NarratorEntranceTime());
    else
        co_await Wait(NarratorEntranceTime());
    PlayNarrator("NarratorIdle");
}

// The text is swapped while the bubble is shut, between its 0.2 s closing and its 0.3 s opening.
// Callers wait for the end before they wire the tap, so a text is up before it can be tapped away.
Routine TutorialSistem::ChangeText(size_t index) {
    PlayBubble("CloseMessage");
    co_await Wait(BubbleCloseTime());
    SetText(index);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
}

// ---- the opening tutorial ----

Routine TutorialSistem::ShowNarrator() {
    // Guiding lasts from here to ContinueAfterTutorial; narrating is dropped in between, first at
    // the tap that ends FifthPart.
    Begin("ShowNarrator");
    TutorialSistemIsActive = true;
    ShowOverlay(true);
    ShowNarratorFigure(true);
    PlayNarrator("Narrator");
    NarratorIsActive = true;
    co_await Wait(NarratorEntranceTime());
    PlayNarrator("NarratorIdle");
    Run(ShowFirstMessage());
}

Routine TutorialSistem::ShowFirstMessage() {
    Begin("ShowFirstMessage");
    SetText(0);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    OnTap([this] { Run(ShowSecondMessage()); });
}

Routine TutorialSistem::ShowSecondMessage() {
    Begin("ShowSecondMessage");
    co_await ChangeText(1);
    OnTap([this] { Run(ShowThirdMessage()); });
}

Routine TutorialSistem::ShowThirdMessage() {
    Begin("ShowThirdMessage");
    co_await ChangeText(2);
    // The tap button covers the whole screen, so it is hidden here; left on, it would take the
    // press meant for the buy button. FifthPart shows it again.
    OnTap([this] {
        ShowNarratorFigure(false);
        Show(_tapToContinue.get(), false);
        ShowBubble(false);
        ShowTapButton(false);
        Show(MiddleButtonClick.get(), true);
        Run(FourthPart());
    });
}

Routine TutorialSistem::FourthPart() {
    Begin("FourthPart");
    ClearTap();
    PutHand(AimOf(MiddleButton.get(), 2), "ClickAnimation", Gesture::Tap, {});
    SetButtonFirstTime(MiddleButton.get());
    co_await NextFrame();
}

// The button shows the recommended unit at its price in the catalog: the tutorial's purchase
// pays the price itself.
static void ShowRecommended(Button* button) {
    if (const Unit* item = UnitSpawner::Instance->RecomendedUnit())
        UnitSpawner::ShowOnButton(button, *item, double(item->Stats->Price));
}

// The button shows the recommended unit at its price and does only this when pressed.
static void WireBuyButton(Button* button, std::function<void(Button*)> onPress) {
    // Earlier listeners are removed, so a press does the tutorial's work alone. The new listener
    // holds a Ref and not the bare pointer, so it can tell when the button no longer exists.
    if (!button) return;
    ShowRecommended(button);
    button->onClick.RemoveAllListeners();
    Ref<Button> ref = button;
    button->onClick.AddListener([ref, onPress = std::move(onPress)] {
        if (ref) onPress(ref.get());
    });
}

// One purchase per wiring: the listeners are removed after the first press. The unit's place is
// kept because the hands of SixthPart, TenthPart and EleventhPart start there.
void TutorialSistem::SetButtonFirstTime(Button* CreateButton) {
    WireBuyButton(CreateButton, [this](Button* button) {
        _secondMousePosition = SpawnItemForTutorial(button);
        button->onClick.RemoveAllListeners();
        Run(FifthPart());
    });
}

void TutorialSistem::SetButtonSecondTime(Button* CreateButton) {
    WireBuyButton(CreateButton, [this](Button* button) {
        Run(TenthPart(button));
        button->onClick.RemoveAllListeners();
    });
}

// Tile, unit and coins are checked in this order before anything is taken, so a failed check costs
// nothing and returns the origin. After the payment the unit is made through UnitSpawner, the
// price is raised and the button is refreshed.
Vec2 TutorialSistem::SpawnItemForTutorial(Button* CreateButton) {
    Tile* tile = TileManager::Instance->GetTileForTutorial();
    if (!tile) {
        LogInfo("Tile je null");
        ShowMessage::Instance->NoMoreTiles();
        return {0, 0};
    }
    const Unit* unit = UnitSpawner::Instance->RecomendedUnit();
    if (!unit || !unit->ObjectToSpawn) return {0, 0};
    const float price = unit->Stats->Price;
    if (!Coins::Instance->CheckCoins(double(price))) {
        LogInfo("Nemas dovoljno novca!");
        ShowMessage::Instance->NotEnoughtCoins();
        return {0, 0};
    }
    Coins::Instance->Decrease(double(price));
    // On the board's list like every other unit: the merge hint can point at the two of them,
    // and the board saves what stands on it.
    UnitScript* made = UnitSpawner::Instance->MakeUnitAt(tile, *unit->ObjectToSpawn);
    UnitPrice::IncreasePriceOfItem(unit->Stats->Price);
    ShowRecommended(CreateButton);
    return made ? made->gameObject()->position() : Vec2{0, 0};
}

void TutorialSistem::Fifth() {
    Run(FifthPart());
}

Routine TutorialSistem::FifthPart() {
    Begin("FifthPart");
    RemoveHand();
    Show(MiddleButtonClick.get(), false);
    Show(_tapToContinue.get(), true);
    ShowNarratorFigure(true);
    ShowBubble(false);
    co_await NarratorEnters(false);
    SetText(3);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    ShowTapButton(true);
    OnTap([this] {
        ShowOverlay(false);
        Run(SixthPart());
        NarratorIsActive = false;
    });
}

Routine TutorialSistem::SixthPart() {
    Begin("SixthPart");
    PutHand(_secondMousePosition, "MouseMovingUp", Gesture::Drag, HouseDropPoint());
    while (true) {
        if (ObjectIsUp) {
            NarratorIsActive = true;
            RemoveHand();
            co_return;
        }
        MoveHand(_secondMousePosition, "MouseMovingUp");
        if (GameObject* hand = _mouseObject.get())
            if (auto* a = hand->GetComponent<Animator>()) a->SetTrigger("MovingUpTrigger");
        co_await Wait(HandUpLoopTime());
    }
}

// Entered twice in the opening. The first unit up finds secondTime false and brings the zombie;
// the merged unit, after the hit has been told, finds it true and lets the zombie walk on. Setting
// ObjectIsUp also ends the hand's loop in SixthPart or TwelfthPart.
void TutorialSistem::SeventhPart() {
    ObjectIsUp = true;
    if (secondTime)
        ContinueZombie();
    else
        Run(SpawnZombie());
}

Routine TutorialSistem::SpawnZombie() {
    Begin("SpawnZombie");
    ClearTap();
    ShowBubble(false);
    ShowOverlay(true);
    ShowNarratorFigure(true);
    co_await NarratorEnters(true);
    SetText(13);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    OnTap([this] {
        ShowOverlay(false);
        Spawner& spawner = *Spawner::Instance;
        if (!FirstZombie.build) return;
        GameObject* zombie = scene().Instantiate(FirstZombie, Flat(spawner.GetRandomPosition()));
        if (!zombie) return;
        spawner.ZombiesAlredyExist.emplace_back(zombie);
        zombie->SetParent(spawner.ParentForHealthBar.get(), true);
        FirstZombieInStreet = zombie;
        Begin("FirstZombie");
    });
}

// Undoes what EighthPart did to the animation speed, the walking and the pause flag. The flag is
// written directly, as it was set there, and not through Continue.
void TutorialSistem::ContinueZombie() {
    if (GameObject* z = FirstZombieInStreet.get())
        if (auto* zombie = z->GetComponent<ZombieScriptTutorialSistem>()) {
            if (Skeleton* skeleton = zombie->_skAnimation.get()) skeleton->timeScale = 1.0f;
            zombie->walk = true;
        }
    PauseGame::Instance->pause = false;
}

Routine TutorialSistem::EighthPart() {
    // Once secondTime is set, further hits on the zombie return here and the message is not told
    // again.
    if (secondTime) co_return;
    Begin("EighthPart");
    ClearTap();
    // The shooters hold fire; nothing else of the pause.
    PauseGame::Instance->pause = true;
    co_await Wait(0.7f);
    // Looked up after the wait, as the zombie may have gone in the meantime: ZombieDie empties the
    // reference. A time scale of 0 freezes its animation, and clearing walk stops its advance.
    if (GameObject* z = FirstZombieInStreet.get())
        if (auto* zombie = z->GetComponent<ZombieScriptTutorialSistem>()) {
            if (Skeleton* skeleton = zombie->_skAnimation.get()) skeleton->timeScale = 0.0f;
            zombie->walk = false;
        }
    ShowBubble(false);
    ShowOverlay(true);
    Show(_tapToContinue.get(), true);
    SetText(4);
    NarratorIsActive = true;
    ShowNarratorFigure(true);
    co_await NarratorEnters(false);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    secondTime = true;
    OnTap([this] {
        Show(_tapToContinue.get(), false);
        ShowNarratorFigure(false);
        ShowBubble(false);
        NinethPart();
    });
}

void TutorialSistem::NinethPart() {
    Begin("NinethPart");
    SetButtonSecondTime(MiddleButton.get());
    Show(MiddleButtonClick.get(), true);
    PutHand(AimOf(MiddleButton.get(), 2), "ClickAnimation", Gesture::Tap, {});
    ClearTap();
    ShowTapButton(false);
}

Routine TutorialSistem::TenthPart(Button* button) {
    Begin("TenthPart");
    RemoveHand();
    // Its place is not kept for the script (the hand comes back to the first unit), only for the
    // merge's hand, which drags between the two.
    secondUnitPosition_ = SpawnItemForTutorial(button);
    Show(MiddleButtonClick.get(), false);
    ShowNarratorFigure(true);
    co_await NarratorEnters(true);
    SetText(5);
    ShowBubble(true);
    if (GameObject* frame = getItemBack.get()) {
        frame->SetPosition(_secondMousePosition);
        frame->SetActive(true);
    }
    PutHand(_secondMousePosition, "ClickAnimation", Gesture::Tap, {});
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    NarratorIsActive = false;
    AllowPlayerToGetWeaponBack = true;
}

// Swaps the permissions of the last step: recalling is shut off, and MergeItems is set until
// TwelfthPart clears it. The hand now drags from the first unit's place to the second's.
void TutorialSistem::EleventhPart() {
    Begin("EleventhPart");
    Show(_tapToContinue.get(), false);
    Show(getItemBack.get(), false);
    if (GameObject* frame = MergeItemsPanel.get()) {
        // Framed around both units, on their row.
        frame->SetPosition((_secondMousePosition + secondUnitPosition_) * 0.5f);
        frame->SetActive(true);
    }
    MergeItems = true;
    SetText(6);
    PlayBubble("OpenMessage");
    PutHand(_secondMousePosition, "MouseMergeAnimation", Gesture::Drag, secondUnitPosition_);
    PlayNarrator("NarratorIdle");
    AllowPlayerToGetWeaponBack = false;
}

Routine TutorialSistem::TwelfthPart(Vec2 pos) {
    Begin("TwelfthPart");
    MergeItems = false;
    PutHand(pos, "MouseMovingUpSecondAnimation", Gesture::Drag, HouseDropPoint());
    ShowNarratorFigure(false);
    ShowBubble(false);
    Show(MergeItemsPanel.get(), false);
    if (Image* bg = _background.get()) Show(bg->gameObject(), false);
    // Still true from the first unit's way up; without this reset the loop below would end in its
    // first pass and remove the hand at once.
    ObjectIsUp = false;
    while (true) {
        if (ObjectIsUp) {
            AllowPlayerToGetWeaponBack = false;
            RemoveHand();
            co_return;
        }
        MoveHand(pos, "MouseMovingUpSecondAnimation");
        co_await Wait(HandSecondUpLoopTime());
        if (GameObject* hand = _mouseObject.get())
            if (auto* a = hand->GetComponent<Animator>()) a->SetTrigger("MouseMovingUpSecondTrigger");
    }
}

Routine TutorialSistem::ZombieDie() {
    FirstZombieInStreet = Ref<GameObject>();
    // A zombie brought to a player who has finished (a developer's test) tells nothing.
    if (TutorialSistemIsFinished) co_return;
    co_await Wait(1.5f);
    Begin("ZombieDie");
    ClearTap();
    ShowOverlay(true);
    if (Image* bg = _background.get()) Show(bg->gameObject(), true);
    Show(_tapToContinue.get(), true);
    NarratorIsActive = true;
    ShowNarratorFigure(true);
    co_await NarratorEnters(true);
    SetText(7);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    ShowTapButton(true);
    OnTap([this] {
        ShowOverlay(false);
        NarratorIsActive = false;
        AllowPlayerToGetWeaponBack = true;
        ContinueAfterTutorial();
    });
}

// ---- the lessons ----

Routine TutorialSistem::ShopTutorial() {
    // Two waits come before anything is shown: for the input gate to be free, so that the lesson
    // does not open over a wave beat that holds it, and for the board to have a tile, which the
    // unit given at the lesson's end will need.
    co_await WaitWhile([] { return InputGate::Blocked(); });
    while (!TileManager::Instance->GetRandomTile())
        co_await NextFrame();
    Begin("ShopTutorial", "shop");
    ClearTap();
    PauseGame::Instance->Pause();
    TutorialSistemIsActive = true;
    OpenShopSistem = true;
    if (Image* bg = _background.get()) Show(bg->gameObject(), true);
    ShowOverlay(true);
    ShowBubble(false);
    SetText(9);
    EnableBuyButton(false);
    ShowTapButton(false);
    Show(_tapToContinue.get(), false);
    Show(OpenShopPanel.get(), true);
    PutHand(AimOf(ShopButton.get(), 1), "ClickAnimation", Gesture::Tap, {});
    const bool tablet = CheckPlayersDevice::Instance->thisIsIPad;
    ShowNarratorFigure(true);
    PlayNarrator(tablet ? "NarattorLeftIPadAnimation" : "NarratorLeft");
    NarratorIsActive = true;
    // The tablet's entrance clip lasts 0.6 s like the ordinary one, so the length at index 2
    // serves for both.
    co_await Wait(NarratorLeftEntranceTime());
    PlayNarrator(tablet ? "NarratorLeftIdleIPadAnimation" : "NarratorIdleLeft");
    ShowBubble(true);
    PlayBubble("OpenMessage");
    // The bubble points left, at the narrator; its text, mirrored twice, still reads.
    if (GameObject* bubble = _messageObj.get()) bubble->localScale = {-1, 1};
    if (mf::Text* t = _textField.get()) t->gameObject()->localScale = {-1, 1};
    mirrored_ = true;
    co_await Wait(BubbleOpenTime());
}

// The gift is the second entry of the unit list, so a list of fewer than two gives none, but the
// lesson still ends: the normal state is restored, the shop is destroyed and the video handler
// removed.
void TutorialSistem::SpawnItemAfterShopTutorial() {
    const std::vector<Unit>& units = UnitManager::Instance->Units;
    if (units.size() > 1) UnitSpawner::Instance->SpawnUnitOnClick(units[1], true, false, false, 0);
    ShopButtonIsClicked();
    if (GameObject* shop = ShopPanelInTutorial.get()) scene().Destroy(shop);
    ShopPanelInTutorial = Ref<GameObject>();
    // Given once: the handler goes with its first run.
    if (shopVideoHandler && Services::ads) Services::ads->RemoveRewardedVideoClosedHandler(shopVideoHandler);
    shopVideoHandler = 0;
    OpenShopSistem = false;
}

// Restores what ShopTutorial changed: the background, the pause, the guiding flag, the buy button
// and the mirrored scales of bubble and text. Left at -1, the scales would also flip the next
// lesson's bubble.
void TutorialSistem::ShopButtonIsClicked() {
    if (Image* bg = _background.get()) Show(bg->gameObject(), false);
    if (PauseGame::Instance->pause) PauseGame::Instance->Continue();
    TutorialSistemIsActive = false;
    step_.clear();
    lesson_.clear();
    EnableBuyButton(true);
    if (GameObject* bubble = _messageObj.get()) bubble->localScale = {1, 1};
    if (mf::Text* t = _textField.get()) t->gameObject()->localScale = {1, 1};
    mirrored_ = false;
}

Routine TutorialSistem::TutorialBeforeWave() {
    // Told once: a lost first wave, or a start after a quit, runs the timer past 6 s again.
    if (WaveLessonFirstBeatShown) co_return;
    WaveLessonFirstBeatShown = true;
    Begin("TutorialBeforeWave", "wave");
    ClearTap();
    PauseGame::Instance->Pause();
    NarratorIsActive = true;
    // Held until EndWaveBeat releases it two taps later; ShopTutorial and DoubleSpeed wait on this
    // gate before they begin.
    InputGate::Hold(this);
    Show(OpenShopPanel.get(), false);
    ShowOverlay(true);
    ShowBubble(false);
    if (Image* bg = _background.get()) Show(bg->gameObject(), true);
    Show(_tapToContinue.get(), true);
    ShowNarratorFigure(true);
    co_await NarratorEnters(true);
    SetText(10);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    ShowTapButton(true);
    OnTap([this] { Run(NextStep()); });
}

Routine TutorialSistem::NextStep() {
    Begin("NextStep");
    ClearTap();
    Show(RedBarTop.get(), true);
    Show(_tapToContinue.get(), false);
    co_await ChangeText(11);
    OnTap([this] {
        Show(RedBarTop.get(), false);
        EndWaveBeat();
    });
}

// Both beats of the wave lesson end here. The gate is released by the same owner that held it; if
// it stayed held, a lesson waiting for it would not start.
void TutorialSistem::EndWaveBeat() {
    ShowOverlay(false);
    PauseGame::Instance->Continue();
    NarratorIsActive = false;
    InputGate::Release(this);
    step_.clear();
    lesson_.clear();
}

Routine TutorialSistem::TutorialAfterWave() {
    Begin("TutorialAfterWave", "wave");
    InputGate::Hold(this);
    StartWaveTutorial = false;
    ClearTap();
    PauseGame::Instance->Pause();
    NarratorIsActive = true;
    ShowBubble(false);
    ShowOverlay(true);
    ShowNarratorFigure(true);
    if (Image* bg = _background.get()) Show(bg->gameObject(), true);
    // The last beat of the lesson asks for a tap like every other.
    Show(_tapToContinue.get(), true);
    // Shown before the narrator enters, but taps do nothing until the bubble is open, because
    // ClearTap emptied the button and OnTap comes last.
    ShowTapButton(true);
    co_await NarratorEnters(true);
    SetText(12);
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
    OnTap([this] { EndWaveBeat(); });
}

Routine TutorialSistem::DoubleSpeed() {
    co_await WaitWhile([] { return InputGate::Blocked(); });
    Begin("DoubleSpeed", "boost");
    PauseGame::Instance->Pause();
    EnableBuyButton(false);
    TutorialSistemIsActive = true;
    OpenBoostSistem = true;
    ShowOverlay(true);
    ShowBubble(false);
    SetText(8);
    Show(_tapToContinue.get(), false);
    ShowTapButton(false);
    Show(DoubleSpeedPanel.get(), true);
    PutHand(AimOf(DoubleSpeedButton.get(), 1), "ClickAnimation", Gesture::Tap, {});
    ShowNarratorFigure(true);
    PlayNarrator("Narrator");
    NarratorIsActive = true;
    co_await Wait(NarratorEntranceTime());
    PlayNarrator("NarratorIdle");
    ShowBubble(true);
    PlayBubble("OpenMessage");
    co_await Wait(BubbleOpenTime());
}

// May be called from several ends of the lesson: the first call clears lesson_, and a later one
// finds it empty and returns without touching the pause or the overlay.
void TutorialSistem::EndBoostLesson() {
    if (lesson_ != "boost") return;
    // The pointer is found through the panel's reference, so it has to be destroyed before that
    // reference is dropped.
    if (GameObject* panel = BoostPanelInTutorial.get())
        if (GameObject* pointer = panel->FindDescendant("Mouse")) scene().Destroy(pointer);
    BoostPanelInTutorial = Ref<GameObject>();
    OpenBoostSistem = false;
    TutorialSistemIsActive = false;
    NarratorIsActive = false;
    ShowOverlay(false);
    RemoveHand();
    Show(DoubleSpeedPanel.get(), false);
    EnableBuyButton(true);
    if (PauseGame::Instance->pause) PauseGame::Instance->Continue();
    step_.clear();
    lesson_.clear();
    LogInfo("tutorial: the boost lesson is over");
}

// x switches the overlay alone; the hand is removed for either value.
void TutorialSistem::SetTutorialOverlay(bool x) {
    ShowOverlay(x);
    RemoveHand();
    // The boost lesson disabled the buy button as the shop lesson does; its panel's purchase hands
    // over without enabling it, so it comes back here for both.
    if (OpenShopSistem || OpenBoostSistem) EnableBuyButton(true);
}
} // namespace mf
