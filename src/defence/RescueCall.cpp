#include "defence/RescueCall.h"

#include "defence/WaveManager.h"
#include "defence/ZombieSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"
#include "state/Diamonds.h"
#include "state/GamePause.h"
#include "state/OpenPanels.h"

#include <string>

namespace mf {
namespace {
bool Paused() {
    return GamePause::Instance->pause;
}
} // namespace

const Published<WaveManager>& RescueCall::WaveManagerSlot() {
    return WaveManager::Instance;
}

void RescueCall::Start() {
    Instance.Publish(this);
    secondsText = parts.seconds;
    if (GameObject* panel = parts.panel.get()) animatorPanel = panel->GetComponent<Animator>();
    if (Button* help = parts.help.get()) help->onClick.AddListener([this] { HelpNow(); });
    if (Text* text = parts.banner.get()) animatorText = text->gameObject()->GetComponent<Animator>();
}

GameObject* RescueCall::BombBay() const {
    const HelicopterParts* h = helicopterShown ? helicopterShown->GetComponent<HelicopterParts>() : nullptr;
    return h ? h->bombBay.get() : nullptr;
}

// The ribbon behind the words is shown while there are words on it.
void RescueCall::SetBanner(const std::string& text) {
    if (Text* banner = parts.banner.get()) banner->text = text;
    if (GameObject* ribbon = parts.ribbon.get()) ribbon->SetActive(!text.empty());
}

void RescueCall::ShowSOSpanel(bool waveZombie) {
    ++calls;
    if (waveZombie) ++waveCalls;
    // Only a wave zombie through loses its wave: a street zombie's call, and the bombs it brings,
    // leave a running wave to be won, by bombs too.
    if (rescuePanelAvailable) {
        PanelRoutine(waveZombie);
        return;
    }
    // A call is under way: a street zombie raises nothing more, a wave zombie still loses its
    // wave (the wave manager ignores it when there is none, or when it is already lost).
    if (waveZombie) waveManagerScript->StopWave();
}

void RescueCall::PanelRoutine(bool waveZombie) {
    ++ZombieSpawner::Instance->stats.sosCalls;
    if (sosObject) sosObject->SetActive(true);
    rescuePanelAvailable = false;
    if (GameObject* panel = parts.panel.get()) panel->SetActive(false);
    if (waveZombie) {
        SetBanner("YOU'VE BEEN DEFEATED BY ZOMBIE WAVE");
        waveManagerScript->StopWave();
    } else {
        SetBanner("ZOMBIES PASS BARRIERS");
    }
    if (Animator* a = animatorText.get()) a->Play("SOSCallText");
    GameObject* silhouette = helicopterBackground.get();
    if (!silhouette) {
        AfterSilhouette();
        return;
    }
    silhouette->SetActive(true);
    const Vec2 p = silhouette->localPosition;
    Ref<GameObject> ref = silhouette;
    scene()
        .tweens.LocalMove(silhouette, p - Vec2{1900.0f, 0.0f}, 3.5f)
        .SetEase(Ease::Linear)
        .SetOwner(this)
        .OnComplete([this, ref, p] {
            if (GameObject* s = ref.get()) {
                s->localPosition = p;
                s->SetActive(false);
            }
            AfterSilhouette();
        });
}

void RescueCall::AfterSilhouette() {
    if (Text* banner = parts.banner.get()) {
        GameObject* text = banner->gameObject();
        scene()
            .tweens.ColorTo(text, Color::White().WithAlpha(0.0f), 0.5f)
            .SetOwner(this)
            .OnComplete([banner = Ref<Text>(banner)] {
                if (Text* t = banner.get()) t->color = Color::White();
            });
    }
    if (GameObject* panel = parts.panel.get()) {
        panel->SetActive(true);
        if (Animator* a = animatorPanel.get()) a->Play("SosCall-Panel");
        // The call has no close: back over it does nothing (nor does it ask to quit). It leaves
        // the list of open panels as it hides.
        OpenPanels::Open(panel, "SOS", nullptr);
    }
    SetBanner("");
    countdown_ = StartRoutine(StartCountTime(waitTime));
}

Routine RescueCall::StartCountTime(int32_t time) {
    countdownRuns_ = true;
    int32_t t = time;
    while (true) {
        if (t <= 0) {
            countdownRuns_ = false;
            DestroyAllZombies();
            co_return;
        }
        secondsLeft_ = t;
        if (Text* seconds = secondsText.get()) seconds->text = std::to_string(t);
        t -= 1;
        if (Paused()) co_await WaitWhile(Paused);
        if (rescuePanelAvailable) break; // a bombing the button asked for has finished
        co_await Wait(1.0f);
    }
    countdownRuns_ = false;
}

void RescueCall::HelpNow() {
    if (!countdownRuns_) return;
    if (!Diamonds::Instance->TrySpend(HelpPrice)) return; // the wallet shows its message
    // The countdown ends here: left running it could reach 0 during this bombing and ask for a
    // second helicopter.
    StopRoutine(countdown_);
    countdownRuns_ = false;
    DestroyAllZombies();
}

void RescueCall::DestroyAllZombies() {
    SetBanner("");
    if (sosObject && sosObject->activeSelf()) {
        if (GameObject* panel = parts.panel.get()) panel->SetActive(false);
        sosObject->SetActive(false);
    }
    // One helicopter at a time: a request while one bombs is already being answered.
    if (bombing_) return;
    StartRoutine(HelicopterBombing([] {}));
}

void RescueCall::CreateHelicopter() {
    helicopterShown = scene().Instantiate(helicopterTemplate, Vec2{10.0f, 6.0f});
}

int RescueCall::BombsLeft() const {
    GameObject* bay = BombBay();
    return bay ? int(bay->children().size()) : 0;
}

Routine RescueCall::HelicopterBombing(std::function<void()> action) {
    bombing_ = true;
    ++ZombieSpawner::Instance->stats.bombings;
    if (!helicopterShown) CreateHelicopter();
    GameObject* helicopter = helicopterShown.get();
    bombs.clear();
    if (GameObject* bay = BombBay())
        for (GameObject* bomb : bay->children())
            bombs.emplace_back(bomb);
    float flight = 0.0f;
    if (Animator* a = helicopter ? helicopter->GetComponent<Animator>() : nullptr) {
        a->Play("Bombing");
        const std::vector<float> lengths = a->GetClipLengths();
        if (lengths.size() > 1) flight = lengths[1];
    }
    for (const Ref<GameObject>& ref : bombs) {
        if (GameObject* bomb = ref.get()) {
            // Off the helicopter first: a falling bomb no longer follows its flight.
            bomb->SetParent(nullptr, true);
            if (auto* body = bomb->GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Dynamic);
        }
        co_await Wait(BombInterval);
    }
    if (action) action();
    co_await Wait(flight);
    rescuePanelAvailable = true;
    bombs.clear();
    if (GameObject* h = helicopterShown.get()) scene().Destroy(h);
    helicopterShown = Ref<GameObject>();
    bombing_ = false;
}

Routine RescueCall::Banner(std::string text) {
    if (sosObject) sosObject->SetActive(true);
    const bool call = !rescuePanelAvailable;
    SetBanner(text);
    float length = 0.0f;
    if (Animator* a = animatorText.get()) {
        a->Play("SOSCallText");
        const std::vector<float> lengths = a->GetClipLengths();
        if (!lengths.empty()) length = lengths[0];
    }
    co_await Wait(length);
    // A call that began meanwhile keeps its panel: only the words of this banner go.
    if (rescuePanelAvailable && !call) {
        SetBanner("");
        if (sosObject) sosObject->SetActive(false);
    } else if (parts.banner && parts.banner->text == text) {
        SetBanner("");
    }
}

Routine RescueCall::WaveComing() {
    return Banner("WAVE IS COMING");
}

Routine RescueCall::WaveDefeated() {
    return Banner("WAVE DEFEATED");
}
} // namespace mf
