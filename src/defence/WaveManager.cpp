#include "defence/WaveManager.h"

#include "ads/RewardVideoSystem.h"
#include "board/EarningRate.h"
#include "defence/RescueCall.h"
#include "defence/Zombie.h"
#include "defence/ZombieSpawner.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "state/GameKernel.h"
#include "state/GamePause.h"
#include "state/SaveBeat.h"
#include "state/SaveKeys.h"
#include "state/SaveReader.h"
#include "state/SceneController.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace mf {
namespace {
// Seconds between two parts. The first part goes out at once, so three parts leave at 0, 7.5 and
// 15 s when no pause intervenes.
constexpr float PartInterval = 7.5f;

void Show(const Ref<Text>& text, bool on) {
    if (text) text->gameObject()->SetActive(on);
}

bool Paused() {
    return GamePause::Instance->pause;
}
} // namespace

void WaveManager::SetWaveRunning(bool running) {
    waveIsRunning_ = running;
    if (GameKernel* kernel = GameKernel::Instance.get()) kernel->session.waveIsRunning = running;
}

const Published<ZombieSpawner>& WaveManager::SpawnerSlot() {
    return ZombieSpawner::Instance;
}

void WaveManager::Awake() {
    Instance.Publish(this);
    GameObject* widget = waveTimeObject.get();
    minutesTextField = this->widget.minutes;
    secondsTextField = this->widget.seconds;
    currentWaveTextField = this->widget.waveLevel;
    if (widget) {
        waveAnimator = widget->GetComponent<Animator>();
        waveImage = widget->GetComponent<Image>();
    }
    waveParts.clear();
    countdownSeconds = 0;
    LoadData();
}

void WaveManager::Start() {
    SaveBeat::Instance->saving.Subscribe(this, [this] { Save(); });
}

void WaveManager::OnDisable() {
    Save();
}

void WaveManager::FirstWave() {
    int32_t t = 0;
    if (waveWasActive)
        t = 1; // the interrupted wave comes again at once, from its first part
    else if (timeleft != 0)
        t = timeleft;
    else if (currentWaveLevel <= int32_t(secondsToNextWave.size()))
        t = secondsToNextWave[size_t(currentWaveLevel - 1)];
    else {
        LogInfo("No timer for wave {}: the wave list has {} timers", currentWaveLevel,
                secondsToNextWave.size());
        return;
    }
    StartRoutine(StartTimeFirstWave(float(t)));
}

Routine WaveManager::StartTimeFirstWave(float timeToNextWave) {
    ++timersRunning_;
    // The timers are whole seconds, so the count lands on 0 exactly.
    countdownSeconds += int32_t(std::lround(timeToNextWave));
    ShowLevel();
    while (countdownSeconds > 0) {
        countdownSeconds -= 1;
        ShowTime();
        co_await Wait(1.0f);
        // A wait for a condition that does not hold would still cost a frame: only awaited when
        // it holds, so the seconds stay a second long.
        if (Paused()) co_await WaitWhile(Paused);
        GameKernel::Instance->events.waveCountdown.Invoke(countdownSeconds);
    }
    countdownSeconds = 0;
    --timersRunning_;
    spawner->spawnerIsActive = false;
    EarningRate::Instance->startEarning = false;
    StartRoutine(StartWave());
}

Routine WaveManager::StartWave() {
    ZombieSpawner& sp = *spawner;
    sp.waveIsCalled = true;
    lostCurrentWave = false;
    lossHandled = false;
    zombieCount = 0;
    killedZombieInWave = 0;
    SetWaveRunning(true);
    GameKernel::Instance->events.waveBegun.Invoke(currentWaveLevel);
    waveParts.clear();
    waveZombies_.clear();
    RescueCall* sos = RescueCall::Instance.get();
    if (sos->rescuePanelAvailable) sos->StartRoutine(sos->WaveComing());

    const size_t index = size_t(std::max(currentWaveLevel, 1) - 1);
    GameObject* wave = index < waves.size() ? scene().Instantiate(waves[index], parentCanvas.get()) : nullptr;
    if (!wave) {
        // The data's checks keep a wave for every timer; a save from a longer list ends here.
        LogError("no wave of level {}: the wave is given up", currentWaveLevel);
        SetWaveRunning(false);
        sp.waveIsCalled = false;
        sp.spawnerIsActive = true;
        EarningRate::Instance->StartEarning();
        co_return;
    }
    waveCopy_ = wave;
    wave->localPosition = {0.0f, 0.0f};
    wave->localScale = {1.0f, 1.0f};
    const std::vector<GameObject*> parts = wave->children();
    if (screenWidth > ReferenceScreenWidth) {
        // A wider screen shows more street on the right: the parts start further out.
        // Whole pixels, as the street has always counted them.
        const int w = screenWidth;
        const int x = (w - w / 2) / 2;
        for (GameObject* part : parts)
            part->localPosition = {float(x), 0.0f};
    }
    for (GameObject* part : parts) {
        zombieCount += int32_t(part->children().size());
        for (GameObject* z : part->children())
            waveZombies_.emplace_back(z);
        waveParts.emplace_back(part);
    }
    StartRoutine(ChangeSpriteWaveTime());
    const size_t total = parts.size();
    size_t released = 0;
    if (total > 0) {
        parts[0]->SetActive(true);
        AddZombiesInListsForShooting(parts[0]);
        ++released;
    }
    while (released < total) {
        co_await Wait(PartInterval);
        if (Paused()) co_await WaitWhile(Paused);
        if (stopWave) {
            stopWave = false;
            sp.waveIsCalled = false;
            co_return;
        }
        GameObject* next = waveParts.empty() ? nullptr : waveParts.front().get();
        if (next) {
            next->SetActive(true);
            AddZombiesInListsForShooting(next);
        }
        ++released;
    }
    if (killedZombieInWave != zombieCount && !lostCurrentWave)
        co_await WaitWhile([this] { return killedZombieInWave != zombieCount && !lostCurrentWave; });
    if (lostCurrentWave) {
        stopWave = false;
        sp.waveIsCalled = false;
        co_return;
    }

    // Won.
    SetWaveRunning(false);
    waveZombies_.clear();
    sp.spawnerIsActive = true;
    ++currentWaveLevel;
    ++sp.stats.wavesWon;
    sp.stats.lossStreak = 0;
    Services::audio->PlaySFX("Victory");
    // A won wave lets a due ad break show.
    RewardVideoSystem::Instance->StartVideo();
    GameKernel::Instance->events.waveWon.Invoke(currentWaveLevel - 1);
    // The narrator may have a word on the won wave: the next wave's timer waits for it.
    if (GameKernel::Guiding().IsNarrating())
        co_await WaitWhile([] { return GameKernel::Guiding().IsNarrating(); });
    StartRoutine(ChangeSpriteWaveTime());
    sos->StartRoutine(sos->WaveDefeated());
    currentTimeCoefficient = 0.0f;
    if (int32_t(secondsToNextWave.size()) < currentWaveLevel)
        LogInfo("No timer for wave {}: the wave list has {} timers", currentWaveLevel,
                secondsToNextWave.size());
    else
        StartRoutine(
            StartTimeFirstWave(float(GetTimeForNextWave(secondsToNextWave[size_t(currentWaveLevel - 1)]))));
    EarningRate::Instance->StartEarning();
    sp.waveIsCalled = false;
}

void WaveManager::StopWave() {
    // Only a wave under way can be lost: a stray signal after its end (a wave zombie that
    // outlived its wave) must not start a second timer.
    if (!waveIsRunning_ || lossHandled) return;
    lossHandled = true;
    SetWaveRunning(false);
    lostCurrentWave = true;
    stopWave = true;
    StartRoutine(ChangeSpriteWaveTime());
    spawner->spawnerIsActive = true;
    killedZombieInWave = 0;
    ++spawner->stats.wavesLost;
    spawner->stats.longestLossStreak =
        std::max(spawner->stats.longestLossStreak, ++spawner->stats.lossStreak);
    GameKernel::Instance->events.waveLost.Invoke(currentWaveLevel);
    const size_t index = size_t(std::max(currentWaveLevel, 1) - 1);
    if (index < secondsToNextWave.size())
        StartRoutine(StartTimeFirstWave(float(GetTimeForNextWave(secondsToNextWave[index]))));
    else
        LogInfo("No timer for wave {}: the wave list has {} timers", currentWaveLevel,
                secondsToNextWave.size());
    EarningRate::Instance->StartEarning();
    // The parts still waiting go; the zombies already out keep walking.
    if (!waveParts.empty())
        if (GameObject* wave = waveCopy_.get()) scene().Destroy(wave);
    waveParts.clear();
    waveZombies_.clear();
}

void WaveManager::CountWaveKill() {
    if (!waveIsRunning_) return;
    // Only this wave's own zombies count: one left over from a lost wave dying now does not bring
    // the win closer while this wave's zombies still walk.
    killedZombieInWave = CountDeadOfThisWave();
    if (Text* killed = widget.killed.get(); killed && killed->gameObject()->activeSelf())
        killed->text = std::to_string(killedZombieInWave);
}

int32_t WaveManager::CountDeadOfThisWave() const {
    int32_t dead = 0;
    for (const Ref<GameObject>& z : waveZombies_) {
        const Zombie* script = z ? z->GetComponent<Zombie>() : nullptr;
        // Gone without passing (passing loses the wave) means it died and was cleared away.
        if (!script || script->enableRagdollCalled) ++dead;
    }
    return dead;
}

int32_t WaveManager::GetTimeForNextWave(int32_t time) {
    if (timeCoefficient.empty()) return time;
    if (currentTimeCoefficient == 0.0f) {
        currentTimeCoefficient = timeCoefficient[0];
    } else {
        auto it = std::find(timeCoefficient.begin(), timeCoefficient.end(), currentTimeCoefficient);
        if (it != timeCoefficient.end() && it + 1 != timeCoefficient.end())
            currentTimeCoefficient = *(it + 1);
    }
    LogInfo("The next wave's timer: {} s at {} of its length", int32_t(currentTimeCoefficient * float(time)),
            currentTimeCoefficient);
    return int32_t(currentTimeCoefficient * float(time));
}

void WaveManager::AddZombiesInListsForShooting(GameObject* part) {
    ZombieSpawner& sp = *spawner;
    const std::vector<GameObject*> zombies = part->children();
    for (GameObject* z : zombies)
        sp.liveZombies.emplace_back(z);
    std::erase_if(waveParts, [part](const Ref<GameObject>& p) { return p.get() == part; });
    GameObject* canvas = parentCanvas.get();
    const RectTransform* rect = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
    const float s = rect ? rect->size.y / 10.0f : 1.0f;
    for (GameObject* z : zombies) {
        z->SetParent(canvas, true);
        z->localScale = {s, s};
        const Vec2 at = z->position();
        const Vector3 walk = sp.GetPositionForWaveZombie({at.x, at.y, 0.0f});
        z->SetPosition({walk.x, walk.y});
    }
    GameObject* wave = part->parent();
    if (wave && wave->children().size() <= 1) scene().Destroy(wave, 1.0f);
    scene().Destroy(part);
}

Routine WaveManager::ChangeSpriteWaveTime() {
    Animator* animator = waveAnimator.get();
    if (animator) {
        animator->Play("WaveTimeAnimation");
        const std::vector<float> lengths = animator->GetClipLengths();
        if (!lengths.empty()) co_await Wait(lengths[0] / 2.0f);
    }
    Image* face = waveImage.get();
    if (!face) co_return;
    if (face->sprite == waveTimeSprite) {
        face->sprite = countZombiesSprite;
        for (const Ref<Text>* t : {&widget.minutes, &widget.seconds, &widget.waveLevel})
            Show(*t, false);
        Show(widget.killed, true);
        Show(widget.waveSize, true);
        if (Text* killed = widget.killed.get()) killed->text = std::to_string(killedZombieInWave);
        if (Text* size = widget.waveSize.get()) size->text = std::to_string(zombieCount);
    } else {
        ShowLevel();
        face->sprite = waveTimeSprite;
        for (const Ref<Text>* t : {&widget.minutes, &widget.seconds, &widget.waveLevel})
            Show(*t, true);
        Show(widget.killed, false);
        Show(widget.waveSize, false);
    }
}

void WaveManager::ShowTime() {
    // Without leading zeros: one minute five reads 1 and 5.
    if (Text* m = minutesTextField.get()) m->text = std::to_string(countdownSeconds / 60);
    if (Text* sec = secondsTextField.get()) sec->text = std::to_string(countdownSeconds % 60);
}

void WaveManager::ShowLevel() {
    if (Text* level = currentWaveTextField.get()) level->text = std::to_string(currentWaveLevel);
}

void WaveManager::LoadData() {
    if (!Services::save) return;
    SaveReader reader("the waves");
    // The game writes 1 up to one past the last wave (every wave won); a level beyond that, as a
    // longer list of an earlier data file could leave, reads as every wave won.
    const auto levels = int32_t(std::min(secondsToNextWave.size(), waves.size()));
    currentWaveLevel = reader.Int(SaveKeys::WaveManagerCurrentLevel, currentWaveLevel, 1, levels + 1,
                                  SaveReader::OutOfRange::Clamp);
    // The timer is saved as whole seconds, at most the longest countdown the waves can give.
    float longest = 0.0f;
    for (const int32_t t : secondsToNextWave)
        longest = std::max(longest, float(t));
    float coefficient = timeCoefficient.empty() ? 1.0f : 0.0f;
    for (const float c : timeCoefficient)
        coefficient = std::max(coefficient, c);
    const auto highest = int32_t(std::min(longest * coefficient, 1e9f));
    if (reader.Has(SaveKeys::WaveManagerCurrentTime)) {
        const std::string text = reader.String(SaveKeys::WaveManagerCurrentTime, "0");
        int32_t seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (error != std::errc() || end != text.data() + text.size() || seconds < 0)
            reader.Damaged(fmt::format("{}: '{}' is not a number of seconds, read as absent",
                                       SaveKeys::WaveManagerCurrentTime, text));
        else if (seconds > highest)
            reader.Damaged(fmt::format("{}: {} is above {}, read as absent", SaveKeys::WaveManagerCurrentTime,
                                       seconds, highest));
        else
            timeleft = seconds;
    }
    waveWasActive = reader.Bool(SaveKeys::WaveWasRunning, waveWasActive);
}

void WaveManager::Save() {
    SaveStore* store = Services::save;
    if (!SceneController::SavingIsOn() || !store) return;
    store->SaveInt(SaveKeys::WaveManagerCurrentLevel, currentWaveLevel);
    store->SaveString(SaveKeys::WaveManagerCurrentTime, std::to_string(countdownSeconds));
    // A wave that is already lost (its routine not yet ended) or already won is not running: the
    // next start must not send it again at once.
    const ZombieSpawner* sp = spawner.get();
    store->SaveBool(SaveKeys::WaveWasRunning, sp && sp->waveIsCalled && waveIsRunning_);
}
} // namespace mf
