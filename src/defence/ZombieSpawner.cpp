#include "defence/ZombieSpawner.h"

#include "board/EarningRate.h"
#include "defence/WaveManager.h"
#include "defence/Zombie.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/anim/Skeleton.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveMoment.h"
#include "platform/storage/SaveStore.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"
#include "state/UpgradeSteps.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace mf {
namespace {
// To the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
int RoundToInt(float v) {
    return int(std::nearbyint(v));
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void ZombieSpawner::Awake() {
    GameKernel::Instance->session.streetPace = StreetPace();
    Instance.Publish(this);
    wait = true;
    liveZombies.clear();
    allZombies.clear();
    // Held, the street stands still: no new zombie, and every one on the street stops. It goes
    // on when the game does; a wave under way keeps the spawner held until it is won or lost.
    GameEvents& events = GameKernel::Instance->events;
    events.gamePaused.Subscribe(this, [this] {
        spawnerIsActive = false;
        for (const Ref<GameObject>& z : liveZombies)
            if (auto* zombie = z ? z->GetComponent<Zombie>() : nullptr) zombie->Freeze();
    });
    // The back key's quit keeps the street as it stands at that moment.
    events.quitByBackKey.Subscribe(this, [this] { SaveZombies(); });
    events.gameResumed.Subscribe(this, [this] {
        if (const WaveManager* waves = WaveManager::Instance.get(); !waves || !waves->WaveIsRunning())
            spawnerIsActive = true;
        for (const Ref<GameObject>& z : liveZombies)
            if (auto* zombie = z ? z->GetComponent<Zombie>() : nullptr) zombie->Resume();
    });
}

void ZombieSpawner::Start() {
    for (const Template& t : scene().LoadAll("Zombies")) {
        auto values = std::find_if(templateValues.begin(), templateValues.end(),
                                   [&t](const ZombieTemplateData& v) { return v.name == t.name; });
        if (values == templateValues.end()) {
            LogError("zombie template '{}' has no price: it is left out", t.name);
            continue;
        }
        allZombies.push_back({t, ZombieStats{nullptr, values->price, values->health, values->speed}});
    }
    std::stable_sort(
        allZombies.begin(), allZombies.end(),
        [](const ZombieTemplate& a, const ZombieTemplate& b) { return a.values.price < b.values.price; });
    if (allZombies.empty()) LogError("the resource folder 'Zombies' holds no zombie: the street stays empty");
    Load();
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
    SaveBeat::Instance->saving.Subscribe(this, [this] { SaveZombies(); });
    LoadZombies();
}

void ZombieSpawner::Update() {
    Spawn();
}

void ZombieSpawner::OnDisable() {
    // The looting multiplier only: the street zombies are kept at a pause and at every quit,
    // not when the scene merely ends for another.
    Save();
}

void ZombieSpawner::OnApplicationQuit() {
    // Loading used the saved street up, so a quit before the first save beat (a closed window,
    // a run's end) must write it again, or the street the player left is gone at the next start.
    SaveZombies();
}

float ZombieSpawner::StreetPace(int reachLevel) {
    return std::max(StartingStreetPace - float(reachLevel) / 14.0f, 1.0f);
}

float ZombieSpawner::StreetPace() const {
    return std::max(pace, 1.0f);
}

float ZombieSpawner::ZombieValueCoefficient() const {
    return lootingCoefficient != 0 ? pace * float(lootingCoefficient) : pace;
}

int ZombieSpawner::CountLiveZombies() const {
    return int(std::count_if(liveZombies.begin(), liveZombies.end(),
                             [](const Ref<GameObject>& z) { return bool(z); }));
}

void ZombieSpawner::Spawn() {
    if (!Services::audio->IsMusicPlaying())
        Services::audio->PlayMusic("Spooky", MusicTransition::LinearFade, 4.0f);
    // A zombie destroyed by anything but its own death leaves an empty entry: drop it, so the
    // count is the street's.
    std::erase_if(liveZombies, [](const Ref<GameObject>& z) { return !z; });

    if (GameKernel::Guiding().IsGuiding() || !spawnerIsActive) return;
    const int32_t reachLevel = GameKernel::Instance->session.reachLevel;
    pace = StreetPace(reachLevel);
    GameKernel::Instance->session.streetPace = StreetPace();
    if (allZombies.empty()) return;

    const int last = int(allZombies.size()) - 1;
    const int r = std::clamp(RoundToInt(float(reachLevel) / 3.0f), 0, last);
    const float p = float(allZombies[size_t(r)].values.price);
    const float buffer = EarningRate::Instance->GetBufferMoney();
    spawnIndex = p != 0.0f ? buffer / p : buffer / 100.0f;

    if (!wait) return;
    const int n = CountLiveZombies();
    if (n >= maxZombies) return;
    wait = false;
    const float interval =
        std::max(spawnInterval.Evaluate(spawnIndex) - spawnIntervalByLiveZombies.Evaluate(float(n)), 0.3f);
    StartRoutine(Timeleft(interval, n));
}

Routine ZombieSpawner::Timeleft(float timeResult, int32_t z) {
    float t = scene().random.Range(timeResult, timeResult + minOffset.Evaluate(float(z)));
    // Time stands still while the game is paused or a wave runs. A wait for a condition that
    // does not hold would still cost a frame, so it is only awaited when it holds: the steps stay
    // 0.1 s long.
    while (t > 0.0f) {
        co_await Wait(0.1f);
        if (GamePause::Instance->pause) co_await WaitWhile([] { return GamePause::Instance->pause; });
        if (waveIsCalled) co_await WaitWhile([this] { return waveIsCalled; });
        t -= 0.1f;
    }
    const ZombieTemplate* zombie = FindCurrentZombie();
    if (!zombie || !SpawnZombie(*zombie, GetRandomPosition(), 0.0f)) wait = true;
}

const ZombieTemplate* ZombieSpawner::FindCurrentZombie() {
    if (allZombies.empty()) return nullptr;
    float s = spawnIndex / 8.0f;
    if (s > 3.0f) s = 4.0f;
    const int last = int(allZombies.size()) - 1;
    int k = RoundToInt(float(GameKernel::Instance->session.reachLevel) / 3.0f +
                       float(scene().random.Range(-3, 2)) + s);
    if (k < 0) k = 1;
    if (k > last) k = last;
    EarningRate* buffer = EarningRate::Instance.get();
    for (int i = k; i >= 1; --i) {
        const float price = float(allZombies[size_t(i)].values.price);
        if (buffer->GetBufferMoney() > price) {
            buffer->DecreseBuffer(uint64_t(price));
            return &allZombies[size_t(i)];
        }
    }
    return &allZombies[0];
}

GameObject* ZombieSpawner::MakeZombie(const ZombieTemplate& zombie, Vector3 position, float health) {
    GameObject* copy = scene().Instantiate(zombie.blueprint, Flat(position));
    if (!copy) return nullptr;
    liveZombies.emplace_back(copy);
    if (auto* script = copy->GetComponent<Zombie>()) {
        script->property.zombies = &liveZombies;
        if (health != 0.0f && health != script->property.health) script->property.health = health;
    }
    copy->name = zombie.name();
    copy->SetParent(parentForHealthBar.get(), true);
    return copy;
}

GameObject* ZombieSpawner::SpawnZombie(const ZombieTemplate& zombie, Vector3 position, float health) {
    GameObject* copy = MakeZombie(zombie, position, health);
    wait = true;
    return copy;
}

GameObject* ZombieSpawner::SpawnSavedZombies(const ZombieTemplate& zombie, Vector3 position, float health,
                                             float animationSpeed) {
    GameObject* copy = MakeZombie(zombie, position, health);
    if (copy) {
        if (auto* script = copy->GetComponent<Zombie>()) script->timeScaleAnimation = animationSpeed;
        copy->localPosition = Flat(position);
    }
    wait = true;
    return copy;
}

Vector3 ZombieSpawner::GetRandomPosition() {
    const Vec2 at = objectForGettingPosition ? objectForGettingPosition->position() : Vec2{};
    return {at.x, at.y + scene().random.Range(-0.03f, 0.1f), 0.0f};
}

Vector3 ZombieSpawner::GetPositionForWaveZombie(Vector3 position) {
    const Vec2 at = objectForGettingPosition ? objectForGettingPosition->position() : Vec2{};
    return {position.x, at.y + scene().random.Range(-0.1f, 0.1f), 0.0f};
}

const ZombieTemplate* ZombieSpawner::FindZombieByName(const std::string& name) const {
    for (const ZombieTemplate& t : allZombies)
        if (t.name() == name) return &t;
    return nullptr;
}

void ZombieSpawner::Load() {
    // 0 while no looting is bought, else a step of the ladder: one above what any ladder may
    // give would pay every kill many times over. A step an earlier ladder had reads as today's
    // step below it, so the player keeps the looting that was bought.
    const std::string what = "the looting upgrade";
    SaveReader reader(what);
    const int32_t stored =
        reader.Int(SaveKeys::LootingCoefficientKey, lootingCoefficient, 0, MaxLootingCoefficient);
    if (stored == 0) {
        lootingCoefficient = stored;
        return;
    }
    if (const std::optional<int32_t> step =
            ReadUpgradeStep(reader, what, SaveKeys::LootingCoefficientKey, lootingSteps, stored))
        lootingCoefficient = *step;
}

void ZombieSpawner::Save() {
    SaveStore* store = Services::save;
    if (!SceneController::SavingIsOn() || !store) return;
    store->SaveInt(SaveKeys::LootingCoefficientKey, lootingCoefficient);
}

void ZombieSpawner::SaveZombies() {
    SaveStore* store = Services::save;
    if (!SceneController::SavingIsOn() || !store || !GameKernel::Guiding().OpeningIsFinished()) return;
    std::vector<const Zombie*> street;
    for (const Ref<GameObject>& z : liveZombies)
        if (const Zombie* script = z ? z->GetComponent<Zombie>() : nullptr;
            script && !script->thisIsWaveZombie)
            street.push_back(script);
    SaveMoment moment(*store);
    store->SaveInt(SaveKeys::SpawnerCountNumberOfZombies, int32_t(street.size()));
    for (size_t i = 0; i < street.size(); ++i) {
        const Zombie* script = street[i];
        const GameObject* o = script->gameObject();
        const int32_t index = int32_t(i);
        store->SaveString(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieName, index), o->name);
        store->SaveVector3(SaveKeys::IndexedKey(SaveKeys::SpawnerZombiePosition, index),
                           {o->localPosition.x, o->localPosition.y, 0.0f});
        store->SaveFloat(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieHealth, index), script->property.health);
        // The speed a continue gives back: while a panel pauses the street the skeleton itself
        // stands at 0, and a zombie restored with 0 would never walk its legs again.
        store->SaveFloat(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieSpeedAnimation, index),
                         script->timeScaleAnimation);
    }
    moment.Commit();
}

void ZombieSpawner::LoadZombies() {
    SaveStore* store = Services::save;
    if (!store || !store->KeyExists(SaveKeys::SpawnerCountNumberOfZombies)) return;
    const LoadResult<int32_t> count = store->LoadInt(SaveKeys::SpawnerCountNumberOfZombies);
    if (count && *count <= 0) {
        LogInfo("No street zombies saved (count {})", *count);
        return;
    }
    // The game never keeps more street zombies than the spawner lets live; a count beyond that
    // (or of the wrong type) is a damaged store: read what the game could have written, say so
    // once, and go on.
    bool damaged = !count || *count > maxZombies;
    const int32_t n = count ? std::min(*count, maxZombies) : 0;
    SaveMoment moment(*store);
    for (int32_t i = 0; i < n; ++i) {
        const std::string name =
            store->LoadString(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieName, i)).ValueOr("");
        const Vector3 position =
            store->LoadVector3(SaveKeys::IndexedKey(SaveKeys::SpawnerZombiePosition, i)).ValueOr(Vector3{});
        const float health =
            store->LoadFloat(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieHealth, i)).ValueOr(0.0f);
        float speed =
            store->LoadFloat(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieSpeedAnimation, i)).ValueOr(0.0f);
        if (!Finite(position) || !std::isfinite(health) || !std::isfinite(speed)) {
            damaged = true;
            continue;
        }
        const ZombieTemplate* zombie = FindZombieByName(name);
        if (!zombie) continue;
        GameObject* copy = SpawnSavedZombies(*zombie, position, health, speed);
        // No speed on record: the legs keep the template's pace rather than stopping for good
        // at the next continue.
        if (auto* script = copy && speed <= 0.0f ? copy->GetComponent<Zombie>() : nullptr)
            if (const Skeleton* skeleton = copy->GetComponent<Skeleton>())
                script->timeScaleAnimation = skeleton->timeScale;
    }
    for (int32_t i = 0; i < n; ++i) {
        store->DeleteKey(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieName, i));
        store->DeleteKey(SaveKeys::IndexedKey(SaveKeys::SpawnerZombiePosition, i));
        store->DeleteKey(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieHealth, i));
        store->DeleteKey(SaveKeys::IndexedKey(SaveKeys::SpawnerZombieSpeedAnimation, i));
    }
    moment.Commit();
    if (damaged)
        LogWarning("the saved street zombies are damaged (count {}): at most {} were read",
                   count ? std::to_string(*count) : std::string("unreadable"), maxZombies);
}
} // namespace mf
