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
    _secondsText = parts.seconds;
    if (GameObject* panel = parts.panel.get()) _animatorPanel = panel->GetComponent<Animator>();
    if (Button* help = parts.help.get()) help->onClick.AddListener([this] { HelpNow(); });
    if (Text* text = parts.banner.get()) _animatorText = text->gameObject()->GetComponent<Animator>();
}

GameObject* RescueCall::BombBay() const {
    const HelicopterParts* h = _helicopter ? _helicopter->GetComponent<HelicopterParts>() : nullptr;
    return h ? h->bombBay.get() : nullptr;
}

// The ribbon behind the words is shown while there are words on it.
void RescueCall::SetBanner(const std::string& text) {
    if (Text* banner = parts.banner.get()) banner->text = text;
    if (GameObject* ribbon = parts.ribbon.get()) ribbon->SetActive(!text.empty());
}

void RescueCall::ShowSOSpanel(bool WaveZombie) {
    ++calls;
    if (WaveZombie) ++waveCalls;
    // Only a wave zombie through loses its wave: a street zombie's call, and the bombs it brings,
    // leave a running wave to be won, by bombs too.
    if (rescuePanelAvailable) {
        PanelRoutine(WaveZombie);
        return;
    }
    // A call is under way: a street zombie raises nothing more, a wave zombie still loses its
    // wave (the wave manager ignores it when there is none, or when it is already lost).
    if (WaveZombie) _waveManagerScript->StopWave();
}

void RescueCall::PanelRoutine(bool WaveZombie) {
    ++ZombieSpawner::Instance->stats.sos_calls;
    if (SOSObject) SOSObject->SetActive(true);
    rescuePanelAvailable = false;
    if (GameObject* panel = parts.panel.get()) panel->SetActive(false);
    if (WaveZombie) {
        SetBanner("YOU'VE BEEN DEFEATED BY ZOMBIE WAVE");
        _waveManagerScript->StopWave();
    } else {
        SetBanner("ZOMBIES PASS BARRIERS");
    }
    if (Animator* a = _animatorText.get()) a->Play("SOSCallText");
    GameObject* silhouette = HelicopterBackground.get();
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
        if (Animator* a = _animatorPanel.get()) a->Play("SosCall-Panel");
        // The call has no close: back over it does nothing (nor does it ask to quit). It leaves
        // the list of open panels as it hides.
        OpenPanels::Open(panel, "SOS", nullptr);
    }
    SetBanner("");
    _countdown = StartRoutine(StartCountTime(_waitTime));
}

Routine RescueCall::StartCountTime(int32_t time) {
    _countdownRuns = true;
    int32_t t = time;
    while (true) {
        if (t <= 0) {
            _countdownRuns = false;
            DestroyAllZombies();
            co_return;
        }
        _secondsLeft = t;
        if (Text* seconds = _secondsText.get()) seconds->text = std::to_string(t);
        t -= 1;
        if (Paused()) co_await WaitWhile(Paused);
        if (rescuePanelAvailable) break; // a bombing the button asked for has finished
        co_await Wait(1.0f);
    }
    _countdownRuns = false;
}

void RescueCall::HelpNow() {
    if (!_countdownRuns) return;
    if (!Diamonds::Instance->TrySpend(HelpPrice)) return; // the wallet shows its message
    // The countdown ends here: left running it could reach 0 during this bombing and ask for a
    // second helicopter.
    StopRoutine(_countdown);
    _countdownRuns = false;
    DestroyAllZombies();
}

void RescueCall::DestroyAllZombies() {
    SetBanner("");
    if (SOSObject && SOSObject->activeSelf()) {
        if (GameObject* panel = parts.panel.get()) panel->SetActive(false);
        SOSObject->SetActive(false);
    }
    // One helicopter at a time: a request while one bombs is already being answered.
    if (_bombing) return;
    StartRoutine(HelicopterBombing([] {}));
}

void RescueCall::CreateHelicopter() {
    _helicopter = scene().Instantiate(HelicopterTemplate, Vec2{10.0f, 6.0f});
}

int RescueCall::BombsLeft() const {
    GameObject* bay = BombBay();
    return bay ? int(bay->children().size()) : 0;
}

Routine RescueCall::HelicopterBombing(std::function<void()> action) {
    _bombing = true;
    ++ZombieSpawner::Instance->stats.bombings;
    if (!_helicopter) CreateHelicopter();
    GameObject* helicopter = _helicopter.get();
    Bombs.clear();
    if (GameObject* bay = BombBay())
        for (GameObject* bomb : bay->children())
            Bombs.emplace_back(bomb);
    float flight = 0.0f;
    if (Animator* a = helicopter ? helicopter->GetComponent<Animator>() : nullptr) {
        a->Play("Bombing");
        const std::vector<float> lengths = a->GetClipLengths();
        if (lengths.size() > 1) flight = lengths[1];
    }
    for (const Ref<GameObject>& ref : Bombs) {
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
    Bombs.clear();
    if (GameObject* h = _helicopter.get()) scene().Destroy(h);
    _helicopter = Ref<GameObject>();
    _bombing = false;
}

Routine RescueCall::Banner(std::string text) {
    if (SOSObject) SOSObject->SetActive(true);
    const bool call = !rescuePanelAvailable;
    SetBanner(text);
    float length = 0.0f;
    if (Animator* a = _animatorText.get()) {
        a->Play("SOSCallText");
        const std::vector<float> lengths = a->GetClipLengths();
        if (!lengths.empty()) length = lengths[0];
    }
    co_await Wait(length);
    // A call that began meanwhile keeps its panel: only the words of this banner go.
    if (rescuePanelAvailable && !call) {
        SetBanner("");
        if (SOSObject) SOSObject->SetActive(false);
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
