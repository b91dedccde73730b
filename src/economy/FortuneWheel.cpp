#include "economy/FortuneWheel.h"

#include "ads/AdMediation.h"
#include "ads/RewardVideoSystem.h"
#include "board/UnitSpawner.h"
#include "economy/TimeController.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/anim/Animator.h"
#include "platform/core/Curve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Coins.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/OpenPanels.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace mf {
namespace {
// The rewards' names as the save holds them, in the order of Rewards.
constexpr const auto& Names = SaveKeys::WheelRewardNames;

float FirstClipLength(const GameObject* o, size_t index) {
    const Animator* a = o ? o->GetComponent<Animator>() : nullptr;
    if (!a) return 0.0f;
    const std::vector<float> lengths = a->GetClipLengths();
    return index < lengths.size() ? lengths[index] : 0.0f;
}

void PlayState(GameObject* o, const std::string& state) {
    if (Animator* a = o ? o->GetComponent<Animator>() : nullptr) a->Play(state);
}
} // namespace

// ---- the pure pieces ----

double FortuneWheel::GetPrice() {
    return std::pow(2.05, double(GameKernel::Instance->session.reachLevel));
}

std::string FortuneWheel::ToKMB(double num) {
    struct Band {
        double above;
        double divisor;
        const char* suffix;
    };
    static constexpr Band Bands[] = {{1e18, 1e18, "ab"},          {999999999999999.0, 1e15, "aa"},
                                     {999999999999.0, 1e12, "T"}, {999999999.0, 1e9, "B"},
                                     {999999.0, 1e6, "M"},        {999.0, 1e3, "K"}};
    for (const Band& b : Bands) {
        if (!(num > b.above)) continue;
        // One decimal at most, rounded half away from zero; a whole number shows without a point.
        const double tenths = std::round(num / b.divisor * 10.0);
        if (std::fmod(tenths, 10.0) == 0.0) return fmt::format("{:.0f}{}", tenths / 10.0, b.suffix);
        return fmt::format("{:.1f}{}", tenths / 10.0, b.suffix);
    }
    if (!std::isfinite(num)) return "0";
    return fmt::format("{}", int64_t(num));
}

const char* FortuneWheel::RewardName(Rewards r) {
    const auto i = size_t(r);
    // Each name is a whole literal, so its view ends at its terminating zero.
    return i < std::size(Names) ? Names[i].data() : Names[0].data();
}

std::optional<FortuneWheel::Rewards> FortuneWheel::ParseReward(std::string_view name) {
    for (size_t i = 0; i < std::size(Names); ++i)
        if (name == Names[i]) return Rewards(int32_t(i));
    return std::nullopt;
}

FortuneWheel::Rewards FortuneWheel::DrawReward(Random& random, bool log) {
    const int a = random.Range(0, 100);
    const int b = random.Range(0, 100);
    const char* line = nullptr;
    Rewards r;
    if (a <= 40) {
        r = b <= 50 ? Rewards::DiamondsLow : b <= 80 ? Rewards::DiamondsMid : Rewards::DiamondsHigh;
        line = b <= 50 ? "a few diamonds" : b <= 80 ? "more diamonds" : "the most diamonds";
    } else if (a <= 80) {
        r = b <= 50 ? Rewards::MoneyLow : b <= 80 ? Rewards::MoneyMid : Rewards::MoneyHigh;
        line = b <= 50 ? "a few coins" : b <= 80 ? "more coins" : "the most coins";
    } else {
        r = b <= 60 ? Rewards::Box4X : Rewards::TimeWarp;
        line = b <= 60 ? "four boxes" : "four hours of earnings";
    }
    if (log) LogInfo("The wheel draws {} and {}: {} ({})", a, b, line, RewardName(r));
    return r;
}

double FortuneWheel::TotalTurn(const Curve& curve, float step) {
    // Counted in whole steps, so float sums of the step never decide whether the last one is in.
    double total = 0;
    const int steps = int(std::floor(double(TurnTime) / double(step) + 1e-6));
    for (int k = 0; k <= steps; ++k)
        total += double(curve.Evaluate(float(k) * step));
    return total;
}

int FortuneWheel::SlotUnderPointer(double rotation) {
    // Slot k sits k x 45 degrees clockwise from the top; turning the wheel by r (anticlockwise
    // positive) brings the slot at r degrees under the pointer.
    const double slots = std::round(rotation / double(SlotDegrees));
    const int k = int(std::fmod(slots, double(WheelData::Slots)));
    return (k + WheelData::Slots) % WheelData::Slots;
}

// ---- the panel ----

void FortuneWheel::Start() {
    TimeController::Instance->ShowWheel(this);
    Initialize();
    FindPriceForGifts();
    StartRoutine(CheckSpinStatus(overlay_));
    SetButtons();
    // Only the video this wheel asked for spins, and only when watched to its end: an ad break
    // closing meanwhile, or a video closed early, turns nothing.
    video_ = Services::ads->AddRewardedVideoClosedHandler([this](bool rewarded) {
        if (!videoAsked_) return;
        videoAsked_ = false;
        if (rewarded) TakeReward();
    });
}

void FortuneWheel::Initialize() {
    wheel = parts.wheel;
    diamondsButton = parts.diamondsButton;
    if (Button* b = diamondsButton.get()) {
        diamondsAt_ = b->gameObject()->localPosition;
        diamondsScale_ = b->gameObject()->localScale;
    }
    adsRewardButton = parts.videoButton;
    closeButton = parts.closeCross;
    closeButton1 = parts.closeBackdrop;
    closeButton2 = parts.closeBottom;
    overlay_ = parts.overlay;
    rewardPanel_ = parts.rewardPanel;
    // The coin amounts sit on slots 1, 6 and 3.
    lowLabel = parts.slotAmounts[1];
    midLabel = parts.slotAmounts[6];
    highLabel = parts.slotAmounts[3];
    particle = scene().LoadResource("Particle", "ParticleSpinReward");
}

void FortuneWheel::FindPriceForGifts() {
    const double price = GetPrice();
    moneyL = moneyConst[0] * price;
    moneyM = moneyConst[1] * price;
    moneyH = moneyConst[2] * price;
    if (Text* t = lowLabel.get()) t->text = ToKMB(moneyL);
    if (Text* t = midLabel.get()) t->text = ToKMB(moneyM);
    if (Text* t = highLabel.get()) t->text = ToKMB(moneyH);
}

void FortuneWheel::SetButtons() {
    if (Button* b = diamondsButton.get()) b->onClick.AddListener([this] { GetRewardDiamonds(); });
    if (Button* b = adsRewardButton.get()) b->onClick.AddListener([this] { GetRewardByWatchingVideo(); });
    for (const Ref<Button>* close : {&closeButton, &closeButton1, &closeButton2})
        if (Button* b = close->get()) b->onClick.AddListener([this] { ClosePanel(); });
}

void FortuneWheel::Update() {
    if (usedUpShown_ && TimeController::Instance->spinIsAvailable) ShowVideoSpinsAgain();
}

void FortuneWheel::ShowVideoSpinsAgain() {
    usedUpShown_ = false;
    TimeController::Instance->SetTextFieldForSpin(nullptr);
    if (GameObject* overlay = overlay_.get()) overlay->SetActive(false);
    if (Button* video = adsRewardButton.get()) video->gameObject()->SetActive(true);
    if (Button* diamonds = diamondsButton.get()) {
        GameObject* b = diamonds->gameObject();
        scene().tweens.Kill(b);
        b->localPosition = diamondsAt_;
        b->localScale = diamondsScale_;
    }
    ChangeTextForVideoButton();
}

void FortuneWheel::GetRewardDiamonds() {
    if (spinning_ || reward != Rewards::None) return;
    // Too few diamonds: the wallet says so, and nothing turns.
    if (!Diamonds::Instance->TrySpend(DiamondsPerSpin)) return;
    ButtonStats(false);
    spinning_ = true;
    StartRoutine(StartRotating());
}

void FortuneWheel::GetRewardByWatchingVideo() {
    if (AdMediation::Instance->PlayVideo()) videoAsked_ = true;
}

void FortuneWheel::TakeReward() {
    TimeController& time = *TimeController::Instance;
    // One spin at a time, and only while video spins are left today: a video closed (or the
    // developer key pressed) mid-spin or after the third gives nothing more.
    if (spinning_ || reward != Rewards::None) return;
    if (!time.spinIsAvailable) {
        LogInfo("No video spins left today");
        return;
    }
    ++time.fortuneWheelVideosWatched;
    time.VideoIsViewed();
    SpinStatus();
    ButtonStats(false);
    spinning_ = true;
    StartRoutine(StartRotating());
}

Routine FortuneWheel::StartRotating() {
    spinning_ = true;
    GamePause::Instance->Pause(this);
    paused_ = true;
    GameObject* w = wheel.get();
    if (w) w->localRotation = 0;
    const Curve* curve = GetAnimationCurve();
    // The fixed physics step, not the frame's time: the whole turn is the same at any frame rate.
    const float step = scene().time.fixedDeltaTime;
    const int steps = int(std::floor(double(TurnTime) / double(step) + 1e-6));
    double turned = 0;
    for (int k = 0; k <= steps; ++k) {
        if (curve) turned += double(curve->Evaluate(float(k) * step));
        if ((w = wheel.get())) w->localRotation = float(std::fmod(turned, 360.0));
        co_await NextFrame();
    }
    co_await Wait(0.2f);
    spinning_ = false;
    StartRoutine(ShowPanelForReward([this] { GetReward(); }));
}

const Curve* FortuneWheel::GetAnimationCurve() {
    reward = DrawReward(scene().random);
    // The reward drawn is owed from now on, saved in the same moment as the diamonds or the video
    // spin it cost: a kill or a quit before the reward button pays it at the next start.
    TimeController::Instance->wheelRewardOwed = reward;
    if (SaveBeat::Instance) SaveBeat::Instance->Beat("wheel spin");
    return GetRandomAnimationCurve(wheelData.curves[size_t(reward)]);
}

const Curve* FortuneWheel::GetRandomAnimationCurve(const std::vector<Curve>& curve) {
    if (curve.empty()) {
        LogWarning("The wheel has no curve for {}", RewardName(reward));
        return nullptr;
    }
    const int index = scene().random.Range(0, int(curve.size()));
    LogInfo("The wheel turns along curve {} of {} for {}", index, curve.size(), RewardName(reward));
    return &curve[size_t(index)];
}

Routine FortuneWheel::ShowPanelForReward(std::function<void()> action) {
    GameObject* panel = rewardPanel_.get();
    if (!panel) {
        // No reward panel to show: pay at once rather than keep the game paused.
        if (paused_) GamePause::Instance->Continue(this);
        paused_ = false;
        action();
        ButtonStats(true);
        co_return;
    }
    Button* button = parts.rewardButton.get();
    // Nothing is paid from the button until this reward is on it.
    if (button) button->onClick.RemoveAllListeners();
    panel->SetActive(true);
    PlayState(panel, "WheelOfFortune");
    co_await Wait(FirstClipLength(panel, 0));
    GameObject* frame = parts.rewardFrame.get();
    if (particle && frame) {
        GameObject* copy = scene().Instantiate(*particle, frame);
        copy->localPosition = {0, 0};
        copy->SetSiblingIndex(3);
        particleCopy_ = copy;
    }
    GetSprite();
    PlayState(panel, "Rotating");
    if (!button) co_return;
    button->onClick.AddListener([this, action = std::move(action)] {
        GameObject* p = rewardPanel_.get();
        if (!p || !p->activeSelf()) return;
        if (GameObject* icons = parts.rewardIcons.get())
            for (GameObject* icon : icons->children())
                icon->SetActive(false);
        if (GameObject* copy = particleCopy_.get()) scene().Destroy(copy);
        particleCopy_ = Ref<GameObject>();
        p->SetActive(false);
        GamePause::Instance->Continue(this);
        paused_ = false;
        action();
        // The wheel's buttons come back once the reward is paid: closing the wheel with the reward
        // panel still up would leave the game paused and the reward unpaid.
        ButtonStats(true);
    });
    // Over the wheel now: back collects as the reward's button does.
    OpenPanels::Open(panel, "SpinReward", [b = Ref<Button>(button)] {
        if (b) b->Press();
    });
}

void FortuneWheel::GetSprite() {
    if (!parts.rewardIcons) return;
    std::string caption;
    auto show = [](const Ref<GameObject>& icon) {
        if (icon) icon->SetActive(true);
    };
    auto write = [](const Ref<Text>& amount, const std::string& text) {
        if (Text* t = amount.get()) t->text = text;
    };
    switch (reward) {
    case Rewards::DiamondsLow:
    case Rewards::DiamondsMid:
    case Rewards::DiamondsHigh: {
        const int n = reward == Rewards::DiamondsLow ? 3 : reward == Rewards::DiamondsMid ? 5 : 7;
        show(parts.diamondsIcon);
        write(parts.diamondsAmount, fmt::format("x{}", n));
        caption = fmt::format("{} diamonds", n);
        break;
    }
    case Rewards::MoneyLow:
    case Rewards::MoneyMid:
    case Rewards::MoneyHigh: {
        const double amount = reward == Rewards::MoneyLow   ? moneyL
                              : reward == Rewards::MoneyMid ? moneyM
                                                            : moneyH;
        show(parts.coinsIcon);
        write(parts.coinsAmount, ToKMB(amount));
        caption = ToKMB(amount) + " coins";
        break;
    }
    case Rewards::Box4X:
        show(parts.boxesIcon);
        caption = "4 boxes of weapons";
        break;
    case Rewards::TimeWarp:
        show(parts.clockIcon);
        caption = "4 hours of earnings";
        break;
    case Rewards::None:
        break;
    }
    if (Text* t = parts.rewardCaption.get()) t->text = caption;
}

void FortuneWheel::PayReward(Rewards r) {
    const double price = GetPrice();
    PayReward(r,
              {StandardMoneyConst[0] * price, StandardMoneyConst[1] * price, StandardMoneyConst[2] * price});
}

void FortuneWheel::PayReward(Rewards r, const std::array<double, 3>& money) {
    switch (r) {
    case Rewards::None:
        LogInfo("The wheel has no reward to pay; nothing is paid");
        break;
    case Rewards::DiamondsLow:
        Diamonds::Instance->IncreaseDiamonds(3);
        break;
    case Rewards::DiamondsMid:
        Diamonds::Instance->IncreaseDiamonds(5);
        break;
    case Rewards::DiamondsHigh:
        Diamonds::Instance->IncreaseDiamonds(7);
        break;
    case Rewards::MoneyLow:
        Coins::Instance->Increase(money[0]);
        break;
    case Rewards::MoneyMid:
        Coins::Instance->Increase(money[1]);
        break;
    case Rewards::MoneyHigh:
        Coins::Instance->Increase(money[2]);
        break;
    case Rewards::Box4X:
        // Each box onto a random free tile, or onto the waiting list when the board is full.
        UnitSpawner::Instance->SpawnExtraItems(4, nullptr);
        break;
    case Rewards::TimeWarp:
        Coins::Instance->Increase(double(GameKernel::Instance->session.earningPerSecond * TimeWarpSeconds));
        break;
    }
}

void FortuneWheel::GetReward() {
    PayReward(reward, {moneyL, moneyM, moneyH});
    const bool paid = reward != Rewards::None;
    reward = Rewards::None;
    TimeController::Instance->wheelRewardOwed = Rewards::None;
    // What the player spun for is never lost to a kill: the payment and the cleared debt land in
    // one save moment.
    if (paid) SaveBeat::Instance->Beat("wheel");
}

void FortuneWheel::ButtonStats(bool x) {
    for (const Ref<Button>* b :
         {&diamondsButton, &adsRewardButton, &closeButton, &closeButton1, &closeButton2})
        if (Button* button = b->get()) button->interactable = x;
}

std::string FortuneWheel::VideoSpinStatus() const {
    switch (TimeController::Instance->fortuneWheelVideosWatched) {
    case 0:
        return "3/3";
    case 1:
        return "2/3";
    case 2:
        return "1/3";
    default:
        return "";
    }
}

void FortuneWheel::ChangeTextForVideoButton() {
    Text* count = parts.videoCount.get();
    if (!count) return;
    GameObject* label = count->gameObject();
    count->text = VideoSpinStatus();
    label->localScale = {0, 0};
    scene().tweens.Scale(label, {1, 1}, 0.4f).SetOwner(this);
}

void FortuneWheel::MoveDiamondsButton() {
    usedUpShown_ = true;
    if (Button* video = adsRewardButton.get()) video->gameObject()->SetActive(false);
    Button* diamonds = diamondsButton.get();
    if (!diamonds) return;
    GameObject* b = diamonds->gameObject();
    b->localPosition = secondPositionDiamondButton;
    b->localScale = {0, 0};
    Ref<GameObject> self = b;
    scene().tweens.Scale(b, {1.3f, 1.3f}, 0.2f).SetOwner(this).OnComplete([this, self] {
        if (self) scene().tweens.Scale(self.get(), {1.12f, 1.28f}, 0.1f).SetOwner(this);
    });
}

Routine FortuneWheel::CheckSpinStatus(Ref<GameObject> obj) {
    TimeController& time = *TimeController::Instance;
    if (time.spinIsAvailable) {
        ChangeTextForVideoButton();
        co_return;
    }
    GameObject* overlay = obj.get();
    if (!overlay) co_return;
    time.SetTextFieldForSpin(parts.countdown.get());
    MoveDiamondsButton();
    overlay->SetActive(true);
    if (GameObject* first = parts.waitTitle.get()) first->SetActive(true);
    PlayState(overlay, "WheelTextPopFirst");
    co_await Wait(FirstClipLength(overlay, 0));
    // By reference: g++ 12 destroys a Ref captured by copy in a co_await's temporary twice, which
    // takes a count from the overlay's lifetime token.
    co_await WaitUntil([&obj, this] {
        const Text* t = obj ? parts.countdown.get() : nullptr;
        return !t || !t->text.empty();
    });
    if (!obj) co_return;
    if (Text* second = parts.countdown.get()) second->gameObject()->SetActive(true);
    PlayState(obj.get(), "WheelTextPopSecond");
    co_await Wait(FirstClipLength(obj.get(), 1));
}

void FortuneWheel::SpinStatus() {
    TimeController& time = *TimeController::Instance;
    time.CheckSpinAvailability();
    if (time.spinIsAvailable) {
        if (GameObject* overlay = overlay_.get()) overlay->SetActive(false);
        ChangeTextForVideoButton();
        return;
    }
    StartRoutine(CheckSpinStatus(overlay_));
}

void FortuneWheel::ClosePanel() {
    if (spinning_ || reward != Rewards::None || gameObject()->IsDestroyed()) return;
    // The panel marker clears the open-panel flag as the panel goes.
    scene().Destroy(gameObject());
}

void FortuneWheel::Unbind() {
    if (video_) Services::ads->RemoveRewardedVideoClosedHandler(video_);
    video_ = 0;
    videoAsked_ = false;
}

void FortuneWheel::OnDisable() {
    Unbind();
}

void FortuneWheel::OnDestroy() {
    if (scene().quit()) return;
    // Gone with a spin under way (not by its own buttons): the game goes on and the reward is paid.
    if (reward != Rewards::None) GetReward();
    if (paused_ && GamePause::Instance) GamePause::Instance->Continue(this);
    paused_ = false;
    // Closing the wheel lets a due ad break show.
    if (RewardVideoSystem::Instance) RewardVideoSystem::Instance->StartVideo();
}
} // namespace mf
