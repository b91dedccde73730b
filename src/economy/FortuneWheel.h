#pragma once
// The wheel of fortune: a panel with a wheel of eight reward slots. A spin costs 5 diamonds or a
// rewarded video watched to its end (three a day, counted by the time controller). The reward is drawn first,
// with fixed odds; then one of that reward's rotation curves turns the wheel so that it stops on the reward's
// slot; then the reward panel shows it, and its button pays it. The game is paused from the start of the spin
// until the reward panel is closed.
#include "economy/EconomyData.h"
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/services/Ads.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mf {
class Button;
class Curve;
class Random;
class Text;

// The wheel panel's pieces, handed by the template that makes it.
struct SpinParts {
    Ref<GameObject> wheel;
    // Each slot's amount label; only the coin slots have one.
    std::array<Ref<Text>, WheelData::Slots> slotAmounts;
    Ref<Button> videoButton;
    Ref<Text> videoCount; // the day's video spins left, on the video button
    Ref<Button> diamondsButton;
    Ref<Button> closeCross;
    Ref<Button> closeBackdrop; // a tap beside the frame
    Ref<Button> closeBottom;
    // Shown once the day's video spins are used up: its title, then the countdown.
    Ref<GameObject> overlay;
    Ref<GameObject> waitTitle;
    Ref<Text> countdown;
    // Over it all: the reward won, with its button and the frame the glow goes into.
    Ref<GameObject> rewardPanel;
    Ref<Button> rewardButton;
    Ref<GameObject> rewardFrame;
    Ref<Text> rewardCaption;
    Ref<GameObject> rewardIcons;
    Ref<GameObject> clockIcon;
    Ref<GameObject> coinsIcon;
    Ref<Text> coinsAmount;
    Ref<GameObject> diamondsIcon;
    Ref<Text> diamondsAmount;
    Ref<GameObject> boxesIcon;
};

class FortuneWheel : public Component {
  public:
    using Rewards = WheelReward;
    static constexpr int32_t DiamondsPerSpin = 5;
    static constexpr int32_t VideoSpinsPerDay = 3;
    // Curve time of a turn: the curve is read from 0 to this in fixed physics steps.
    static constexpr float TurnTime = 10.0f;
    static constexpr float SlotDegrees = 45.0f;
    // Four hours of the board's earnings.
    static constexpr uint64_t TimeWarpSeconds = 14400;

    SpinParts parts;
    Ref<GameObject> wheel;
    Ref<Button> diamondsButton;
    Ref<Button> adsRewardButton;
    Ref<Button> closeButton;
    Ref<Button> closeButton1;
    Ref<Button> closeButton2;
    Rewards reward = Rewards::None;
    // Editor data: which slot holds which reward, and each reward's rotation curves.
    WheelData wheelData;
    Vec2 secondPositionDiamondButton{0, -584};
    const Template* particle = nullptr;
    // The coin rewards' multiples of the price, low, mid and high.
    static constexpr std::array<double, 3> StandardMoneyConst{307, 614, 1530};
    std::array<double, 3> moneyConst = StandardMoneyConst;
    double moneyL = 0;
    double moneyM = 0;
    double moneyH = 0;
    Ref<Text> lowLabel;
    Ref<Text> midLabel;
    Ref<Text> highLabel;

    // ---- the pure pieces ----
    // 2.05^R, R the highest unit level reached.
    static double GetPrice();
    // The wheel's own short number form: one decimal at most (1234 -> "1.2K", 2.56e6 -> "2.6M").
    static std::string ToKMB(double num);
    static const char* RewardName(Rewards r);
    static std::optional<Rewards> ParseReward(std::string_view name);
    // The fixed odds: 41% diamonds (51/30/19), 40% coins (51/30/19), 19% boxes or hours (61/39).
    static Rewards DrawReward(Random& random, bool log = true);
    // The whole turn a curve gives: curve(t) summed for t = 0, step, 2 step, ... up to TurnTime.
    static double TotalTurn(const Curve& curve, float step);
    // The slot under the pointer (at the top) when the wheel stands at `rotation` degrees.
    static int SlotUnderPointer(double rotation);
    // Pays a reward into the wallets or onto the board; `money` the low, mid and high coin amounts
    // (by default the standard multiples of today's price).
    static void PayReward(Rewards r);
    static void PayReward(Rewards r, const std::array<double, 3>& money);

    // ---- the panel ----
    void Initialize();
    void FindPriceForGifts();
    void SetButtons();
    void GetRewardDiamonds();
    void GetRewardByWatchingVideo();
    void TakeReward();
    Routine StartRotating();
    const Curve* GetAnimationCurve();
    const Curve* GetRandomAnimationCurve(const std::vector<Curve>& curve);
    Routine ShowPanelForReward(std::function<void()> action);
    void GetSprite();
    void GetReward();
    void ButtonStats(bool x);
    void SpinStatus();
    Routine CheckSpinStatus(Ref<GameObject> obj);
    void ChangeTextForVideoButton();
    std::string VideoSpinStatus() const;
    void ClosePanel();

    bool Spinning() const { return spinning_; }
    // The reward of the spin under way or on the reward panel; None otherwise.
    Rewards Pending() const { return reward; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Unbind();
    void MoveDiamondsButton();
    // The day's video spins have come back while the wheel shows them used up: the video button
    // and the diamonds button go back to their places, the waiting overlay goes.
    void ShowVideoSpinsAgain();
    Ref<GameObject> overlay_;
    Ref<GameObject> rewardPanel_;
    Ref<GameObject> particleCopy_;
    Ads::HandlerId video_ = 0;
    bool videoAsked_ = false; // the wheel's video button asked for the video now showing
    bool spinning_ = false;
    bool paused_ = false;      // this spin paused the game and has not continued it yet
    bool usedUpShown_ = false; // the panel shows the day's video spins used up
    Vec2 diamondsAt_{0, 0};
    Vec2 diamondsScale_{1, 1};
};
} // namespace mf
