#include "economy/BoostSistem.h"

#include "economy/BufferPrice.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "shop/AdMediationScript.h"
#include "shop/RewardVideoSystem.h"
#include "state/Diamonds.h"
#include "state/SaveBeat.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/ShowMessage.h"
#include "state/Statics.h"
#include "tutorial/TutorialSistem.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace mf {
namespace {
// Depth first: a match inside an earlier child wins over a later sibling. The starting object
// itself is not tested and must not be null.
GameObject* Deep(const GameObject* o, const std::string& name) {
    for (GameObject* c : o->children()) {
        if (c->name == name) return c;
        if (GameObject* d = Deep(c, name)) return d;
    }
    return nullptr;
}
} // namespace

// The wordy form needs more than one full day: with days set, 86400 gives "1.00:00:00" and 86401
// gives "1 Days 0h:0m:1s". Without it, 90061 gives "1.01:01:01".
std::string BoostSistem::TimeText(int32_t seconds, bool days) {
    const int32_t d = seconds / Day, h = seconds % Day / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    if (days && seconds > Day) return fmt::format("{} Days {}h:{}m:{}s", d, h, m, s);
    if (d > 0) return fmt::format("{}.{:02}:{:02}:{:02}", d, h, m, s);
    return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

int32_t BoostSistem::BlocksLit() const {
    return time <= 0 ? 0 : int32_t((int64_t(time) + addTime - 1) / addTime);
}

void BoostSistem::Awake() {
    Instance.Publish(this);
}

void BoostSistem::Start() {
    time = 0;
    SliderField.clear();
    Load();
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void BoostSistem::OnDisable() {
    Save();
    Unbind();
}

void BoostSistem::StartBoost() {
    if (!corutineIsAlredyActivated) StartRoutine(DoubleSpeed());
}

void BoostSistem::BoostDoubleSpeed() {
    if (FieldIsFree()) {
        // A block that starts from a whole minute (always so when no boost runs) brings Daz Eruv.
        if (time % 60 == 0) ShowMadMike = true;
        time = int32_t(std::min<int64_t>(int64_t(time) + addTime, INT32_MAX));
        SetSlider();
        WriteTime(true);
    } else {
        LogInfo("Maxsimuuuum!! ");
        ShowMessage::Instance->NoMoreBoost();
    }
    StartBoost();
}

Routine BoostSistem::DoubleSpeed() {
    // A second routine ends here at once, so the seconds are not drained twice and each
    // DoubleEarning is matched by one NormalEarning.
    if (corutineIsCalled) co_return;
    corutineIsCalled = true;
    LogInfo("Boost!");
    BufferPrice::Instance->DoubleEarning();
    corutineIsAlredyActivated = true;
    // The counter is read anew each round, so time added or replaced during the run carries on in
    // this same routine.
    while (time > 0) {
        // The second is spent after it has been played, so a restart never costs one.
        co_await Wait(1.0f);
        time = std::max(0, time - 1);
        SetSlider();
        WriteTime(true);
    }
    LogInfo("Boost is stopped");
    corutineIsCalled = false;
    corutineIsAlredyActivated = false;
    BufferPrice::Instance->NormalEarning();
    // A panel kept hidden for the boost is made anew next time.
    if (Speed2x && !Speed2x->activeSelf()) {
        scene().Destroy(Speed2x.get());
        Speed2x = Ref<GameObject>();
    }
}

void BoostSistem::SetSlider() {
    GameObject* bar = SliderBar.get();
    if (!bar) return;
    // With 400 s left, three fields are lit and r is 100: the first two are full, the third is
    // filled to 100 / 150 = 0.67 and PoljeUBaru is 4.
    const int32_t lit = std::min(BlocksLit(), fields);
    const int32_t r = time % addTime;
    // Past the bar's fields every field is full; within them the last one drains.
    x = time > fields * addTime || r == 0 ? 1.0 : double(r) / double(addTime);
    SliderField.clear();
    PoljeUBaru = lit + 1;
    for (int32_t k = 1; k <= fields; ++k) {
        GameObject* field = bar->child(size_t(k));
        if (!field) break;
        GameObject* fill = field->child(0);
        if (!fill) continue;
        fill->SetActive(k <= lit);
        if (auto* image = fill->GetComponent<Image>()) image->fillAmount = k < lit ? 1.0f : float(x);
        if (k <= lit) SliderField.emplace_back(fill);
    }
}

void BoostSistem::WriteTime(bool days) {
    if (Text* t = text.get()) t->text = TimeText(time, days);
}

void BoostSistem::OpenBoostPanel(const Template& obj) {
    Unbind();
    if (Services::ads)
        // Only the video this panel asked for pays, and only when watched to its end: an ad
        // break closing meanwhile, or a video closed early, adds nothing.
        _video = Services::ads->AddRewardedVideoClosedHandler([this](bool rewarded) {
            if (!videoAsked_) return;
            videoAsked_ = false;
            if (rewarded) BoostDoubleSpeed();
        });
    TutorialSistem* tutorial = TutorialSistem::Instance;
    // The boost lesson shows how a boost is started: with one running it has nothing to show, and
    // the panel opens as it always does.
    if (tutorial->OpenBoostSistem && corutineIsAlredyActivated) tutorial->EndBoostLesson();
    if (Speed2x) {
        Speed2x->SetActive(true);
        SetSlider();
        WriteTime(false);
        return;
    }
    GameObject* panel = scene().Instantiate(obj, PanelParent.get());
    Speed2x = panel;
    SliderBar = Deep(panel, "SliderBar");
    GameObject* label = SliderBar ? SliderBar->child(0) : nullptr;
    text = label ? label->GetComponent<Text>() : nullptr;
    if (SliderBar) fields = std::max(1, int32_t(SliderBar->children().size()) - 1);
    WriteTime(false);
    SetSlider();
    AddButtonsFunction(panel);
    if (tutorial->OpenBoostSistem) WireLesson(panel);
}

void BoostSistem::WireLesson(GameObject* panel) {
    TutorialSistem* tutorial = TutorialSistem::Instance;
    tutorial->OpenBoostSistem = false;
    tutorial->TutorialSistemIsActive = false;
    tutorial->BoostPanelInTutorial = panel;
    // The panel has its own pointer now; the tutorial's frame round the x2 button goes.
    if (GameObject* frame = tutorial->DoubleSpeedPanel.get()) frame->SetActive(false);
    GameObject* b = Deep(panel, "BoostDiamondsButton");
    if (b && tutorial->Mouse.build)
        if (GameObject* hand = scene().Instantiate(tutorial->Mouse, b))
            if (auto* a = hand->GetComponent<Animator>()) a->Play("ClickAnimation");
    // The diamonds buy a block and close the panel, which ends the lesson (see DestrojObject);
    // short of diamonds the panel stays and its video or its close still end it.
    if (auto* button = b ? b->GetComponent<Button>() : nullptr) {
        button->onClick.RemoveAllListeners();
        Ref<GameObject> self = panel;
        button->onClick.AddListener([this, self] {
            if (!self || !FieldIsFree() || !Diamonds::Instance->CheckDiamonds(DiamondsPerBlock)) return;
            BoostDoubleSpeed();
            DestrojObject(self.get());
            AddButtonsFunction(self.get());
        });
    }
    if (GameObject* video = Deep(panel, "BoostVideoButton"))
        if (auto* button = video->GetComponent<Button>())
            button->onClick.AddListener([] { TutorialSistem::Instance->EndBoostLesson(); });
}

void BoostSistem::AddButtonsFunction(GameObject* x) {
    Ref<GameObject> self = x;
    auto wire = [x](const char* name, std::function<void()> fn) {
        GameObject* o = Deep(x, name);
        if (auto* b = o ? o->GetComponent<Button>() : nullptr) {
            // Clearing first keeps a button from acting twice when it is wired again, as happens
            // after the tutorial lesson.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener(std::move(fn));
        }
    };
    wire("BoostVideoButton", [this] {
        // Nothing is added here; the block comes from the closed handler bound in OpenBoostPanel.
        if (FieldIsFree())
            PlayVideo();
        else
            ShowMessage::Instance->NoMoreBoost();
    });
    wire("BoostDiamondsButton", [this] {
        if (!FieldIsFree())
            ShowMessage::Instance->NoMoreBoost();
        else if (Diamonds::Instance->CheckDiamonds(DiamondsPerBlock))
            BoostDoubleSpeed();
    });
    for (const char* name : {"BoostCloseButton", "BoostOkButton"})
        wire(name, [this, self] {
            if (self) DestrojObject(self.get());
        });
}

void BoostSistem::PlayVideo() {
    if (AdMediationScript::Instance->PlayVideo()) videoAsked_ = true;
}

void BoostSistem::Unbind() {
    if (_video && Services::ads) Services::ads->RemoveRewardedVideoClosedHandler(_video);
    _video = 0;
    videoAsked_ = false;
}

void BoostSistem::DestrojObject(GameObject* x) {
    // However the lesson's panel closes, the lesson is over with it.
    if (TutorialSistem* tutorial = TutorialSistem::Instance; tutorial->BoostPanelInTutorial.get() == x)
        tutorial->EndBoostLesson();
    Unbind();
    if (time <= 0) {
        scene().Destroy(x);
        Speed2x = Ref<GameObject>();
        SliderBar = Ref<GameObject>();
        text = Ref<Text>();
    } else {
        x->SetActive(false);
    }
    if (ShowMadMike) {
        SpawnMadMike();
        ShowMadMike = false;
    }
    // Closing the double-speed panel lets a due ad break show.
    if (RewardVideoSystem::Instance) RewardVideoSystem::Instance->StartVideo();
}

void BoostSistem::SpawnMadMike() {
    if (!MadMikeTemplate.build) return;
    GameObject* mike = scene().Instantiate(MadMikeTemplate, CanvasParentMadMike.get());
    mike->localPosition = {0, 0};
    scene().Destroy(mike, madMikeSeconds + 1.0f);
}

void BoostSistem::GetExtraBoost24h() {
    GiveAtLeast(Day);
}

void BoostSistem::GetExtraBoost1Week() {
    GiveAtLeast(Week);
}

void BoostSistem::GiveAtLeast(int32_t seconds) {
    LogInfo("Timeeeeeeeeeee {}", time);
    // Paid double speed is never cut short: a day bought during a week leaves the week.
    time = std::max(time, seconds);
    SetSlider();
    StartBoost();
}

void BoostSistem::Load() {
    SaveReader read("the boost");
    // Below 0 reads as no boost, on purpose; the game never holds more than its longest, a week.
    const int32_t saved = read.Int(Statics::BoostSistemTotalTimeLeft, 0, INT32_MIN, Week);
    if (saved <= 0) return;
    LogInfo("{}", saved);
    time = int32_t(std::min<int64_t>(int64_t(time) + saved, Week));
    LogInfo("{} total seconds ", time);
    StartBoost();
}

void BoostSistem::Save() {
    if (!SceneController::SavingIsOn() || !Services::save) return;
    // Zero is written too, so a boost that has run out does not return at the next start.
    Services::save->SaveInt(Statics::BoostSistemTotalTimeLeft, time);
}
} // namespace mf
