#include "economy/DoubleSpeed.h"

#include "ads/AdMediation.h"
#include "ads/RewardVideoSystem.h"
#include "board/EarningRate.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Diamonds.h"
#include "state/GameKernel.h"
#include "state/OnScreenMessage.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace mf {
std::string DoubleSpeed::TimeText(int32_t seconds, bool days) {
    const int32_t d = seconds / Day, h = seconds % Day / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    if (days && seconds > Day) return fmt::format("{} Days {}h:{}m:{}s", d, h, m, s);
    if (d > 0) return fmt::format("{}.{:02}:{:02}:{:02}", d, h, m, s);
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

int32_t DoubleSpeed::BlocksLit() const {
    return time <= 0 ? 0 : int32_t((int64_t(time) + addTime - 1) / addTime);
}

void DoubleSpeed::Awake() {
    Instance.Publish(this);
}

void DoubleSpeed::Start() {
    time = 0;
    sliderField.clear();
    Load();
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void DoubleSpeed::OnDisable() {
    Save();
    Unbind();
}

void DoubleSpeed::StartBoost() {
    if (!boostIsRunning) StartRoutine(RunBoost());
}

void DoubleSpeed::BoostDoubleSpeed() {
    if (FieldIsFree()) {
        // A block that starts from a whole minute (always so when no boost runs) brings Daz Eruv.
        if (time % 60 == 0) showJumper = true;
        time = int32_t(std::min<int64_t>(int64_t(time) + addTime, INT32_MAX));
        SetSlider();
        WriteTime(true);
    } else {
        LogInfo("Double speed is at its most ({} s left); no block is added", time);
        OnScreenMessage::Instance->NoMoreBoost();
    }
    StartBoost();
}

Routine DoubleSpeed::RunBoost() {
    if (routineRunning) co_return;
    routineRunning = true;
    LogInfo("Double speed starts: {} s", time);
    EarningRate::Instance->DoubleEarning();
    boostIsRunning = true;
    while (time > 0) {
        // The second is spent after it has been played, so a restart never costs one.
        co_await Wait(1.0f);
        time = std::max(0, time - 1);
        SetSlider();
        WriteTime(true);
    }
    LogInfo("Double speed is over");
    routineRunning = false;
    boostIsRunning = false;
    EarningRate::Instance->NormalEarning();
    // A panel kept hidden for the boost is made anew next time.
    if (speed2x && !speed2x->activeSelf()) {
        scene().Destroy(speed2x.get());
        speed2x = Ref<GameObject>();
    }
}

void DoubleSpeed::SetSlider() {
    BoostPanelParts* bar = sliderBar.get();
    if (!bar) return;
    const int32_t lit = std::min(BlocksLit(), fields);
    const int32_t r = time % addTime;
    // Past the bar's fields every field is full; within them the last one drains.
    x = time > fields * addTime || r == 0 ? 1.0 : double(r) / double(addTime);
    sliderField.clear();
    barFieldsLit = lit + 1;
    for (int32_t k = 1; k <= fields; ++k) {
        if (size_t(k) > bar->fills.size()) break;
        Image* image = bar->fills[size_t(k - 1)].get();
        if (!image) continue;
        GameObject* fill = image->gameObject();
        fill->SetActive(k <= lit);
        image->fillAmount = k < lit ? 1.0f : float(x);
        if (k <= lit) sliderField.emplace_back(fill);
    }
}

void DoubleSpeed::WriteTime(bool days) {
    if (Text* t = text.get()) t->text = TimeText(time, days);
}

void DoubleSpeed::OpenBoostPanel(const Template& obj) {
    Unbind();
    // Only the video this panel asked for pays, and only when watched to its end: an ad break
    // closing meanwhile, or a video closed early, adds nothing.
    video_ = Services::ads->AddRewardedVideoClosedHandler([this](bool rewarded) {
        if (!videoAsked_) return;
        videoAsked_ = false;
        if (rewarded) BoostDoubleSpeed();
    });
    // The boost lesson shows how a boost is started: with one running it has nothing to show (the
    // lesson ends as the panel shows), and the panel opens as it always does.
    const bool lesson = GameKernel::Guiding().Teaches(Guide::Lesson::Boost) && !boostIsRunning;
    if (speed2x) {
        speed2x->SetActive(true);
        SetSlider();
        WriteTime(false);
        GameKernel::Instance->events.boostPanelOpened.Invoke(speed2x.get(), false);
        return;
    }
    GameObject* panel = scene().Instantiate(obj, panelParent.get());
    speed2x = panel;
    sliderBar = panel->GetComponent<BoostPanelParts>();
    text = sliderBar ? sliderBar->time : nullptr;
    if (sliderBar) fields = std::max(1, int32_t(sliderBar->fills.size()));
    WriteTime(false);
    SetSlider();
    AddButtonsFunction(panel);
    if (lesson) WireLesson(panel);
    GameKernel::Instance->events.boostPanelOpened.Invoke(panel, true);
}

void DoubleSpeed::WireLesson(GameObject* panel) {
    // The lesson's pointer is on the diamonds button: they buy a block and close the panel, which
    // ends the lesson (see CloseBoostPanel); short of diamonds the panel stays and its video or its
    // close still end it.
    BoostPanelParts* parts = panel->GetComponent<BoostPanelParts>();
    GameObject* b = parts && parts->diamonds ? parts->diamonds->gameObject() : nullptr;
    if (auto* button = b ? b->GetComponent<Button>() : nullptr) {
        button->onClick.RemoveAllListeners();
        Ref<GameObject> self = panel;
        button->onClick.AddListener([this, self] {
            if (!self || !FieldIsFree() || !Diamonds::Instance->TrySpend(DiamondsPerBlock)) return;
            BoostDoubleSpeed();
            CloseBoostPanel(self.get());
            AddButtonsFunction(self.get());
        });
    }
}

void DoubleSpeed::AddButtonsFunction(GameObject* x) {
    Ref<GameObject> self = x;
    BoostPanelParts* parts = x->GetComponent<BoostPanelParts>();
    if (!parts) return;
    auto wire = [](const Ref<Button>& button, std::function<void()> fn) {
        if (Button* b = button.get()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(std::move(fn));
        }
    };
    wire(parts->video, [this] {
        if (FieldIsFree())
            PlayVideo();
        else
            OnScreenMessage::Instance->NoMoreBoost();
    });
    wire(parts->diamonds, [this] {
        if (!FieldIsFree())
            OnScreenMessage::Instance->NoMoreBoost();
        else if (Diamonds::Instance->TrySpend(DiamondsPerBlock))
            BoostDoubleSpeed();
    });
    for (const Ref<Button>& button : {parts->close, parts->ok})
        wire(button, [this, self] {
            if (self) CloseBoostPanel(self.get());
        });
}

void DoubleSpeed::PlayVideo() {
    if (AdMediation::Instance->PlayVideo()) videoAsked_ = true;
}

void DoubleSpeed::Unbind() {
    if (video_) Services::ads->RemoveRewardedVideoClosedHandler(video_);
    video_ = 0;
    videoAsked_ = false;
}

void DoubleSpeed::CloseBoostPanel(GameObject* x) {
    // However the lesson's panel closes, the lesson is over with it.
    GameKernel::Instance->events.boostPanelClosed.Invoke(x);
    Unbind();
    if (time <= 0) {
        scene().Destroy(x);
        speed2x = Ref<GameObject>();
        sliderBar = Ref<BoostPanelParts>();
        text = Ref<Text>();
    } else {
        x->SetActive(false);
    }
    if (showJumper) {
        SpawnJumper();
        showJumper = false;
    }
    // Closing the double-speed panel lets a due ad break show.
    if (RewardVideoSystem::Instance) RewardVideoSystem::Instance->StartVideo();
}

void DoubleSpeed::SpawnJumper() {
    if (!jumperTemplate.build) return;
    GameObject* mike = scene().Instantiate(jumperTemplate, jumperParent.get());
    mike->localPosition = {0, 0};
    scene().Destroy(mike, jumpSeconds + 1.0f);
}

void DoubleSpeed::GetExtraBoost24h() {
    GiveAtLeast(Day);
}

void DoubleSpeed::GetExtraBoost1Week() {
    GiveAtLeast(Week);
}

void DoubleSpeed::GiveAtLeast(int32_t seconds) {
    LogInfo("Paid double speed: {} s left, at least {} s from now on", time, seconds);
    // Paid double speed is never cut short: a day bought during a week leaves the week.
    time = std::max(time, seconds);
    SetSlider();
    StartBoost();
}

void DoubleSpeed::Load() {
    SaveReader read("the boost");
    // Below 0 reads as no boost, on purpose; the game never holds more than its longest, a week.
    const int32_t saved = read.Int(SaveKeys::DoubleSpeedSecondsLeft, 0, INT32_MIN, Week);
    if (saved <= 0) return;
    time = int32_t(std::min<int64_t>(int64_t(time) + saved, Week));
    LogInfo("Double speed restored: {} s saved, {} s left", saved, time);
    StartBoost();
}

void DoubleSpeed::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    Services::save->SaveInt(SaveKeys::DoubleSpeedSecondsLeft, time);
}
} // namespace mf
