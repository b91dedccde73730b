#pragma once
// Waves: a timer widget counts down to the next wave; then the board stops earning, the spawner
// stops, and the wave of the current level walks in part by part, 7.5 s apart, while the widget
// counts its kills. Every one of its zombies dead wins it (the level goes up, the next timer
// starts, the board earns again); a zombie through to the house loses it (the SOS call says so
// through StopWave): the same level comes again after a timer scaled by the next coefficient.
//
// The widget (WaveTimeObject) has the face as its image and the state "WaveTimeAnimation" on its
// animator. A wave template's children are its parts, in release order, each hidden until it
// is released; a part's children are its zombies, flagged as wave zombies.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mf {
class Animator;
class Image;
class ZombieSpawner;
class Text;

// The timer widget's texts, handed by the builder that makes the widget: the countdown and the
// wave's level, or, while a wave runs, its kills and its size.
struct WaveWidgetParts {
    Ref<Text> minutes;
    Ref<Text> seconds;
    Ref<Text> waveLevel;
    Ref<Text> killed;
    Ref<Text> waveSize;
};

class WaveManager : public Component {
  public:
    static inline Published<WaveManager> Instance{"WaveManager"};
    // The logical screen is 1080 wide; a wider one moves the parts right (see StartWave).
    static constexpr int ReferenceScreenWidth = 1080;

    // Parent of each wave and of its zombies once they walk: the street's zombie parent. Its
    // rectangle's height / 10 is the scale a released zombie takes.
    Ref<GameObject> parentCanvas;
    const Published<ZombieSpawner>& spawner;
    // The multiplier of the next timer; 0 while none is chosen.
    float currentTimeCoefficient = 0.0f;
    std::vector<float> timeCoefficient;
    // Seconds before the wave of level L, at L - 1.
    std::vector<int32_t> secondsToNextWave;
    // The wave of level L, at L - 1.
    std::vector<Template> waves;
    // Whole seconds left on the timer.
    int32_t countdownSeconds = 0;
    Ref<GameObject> waveTimeObject;
    WaveWidgetParts widget;
    std::string countZombiesSprite;
    std::string waveTimeSprite;
    int32_t zombieCount = 0;
    int32_t killedZombieInWave = 0;
    // The parts of the running wave not yet released.
    std::vector<Ref<GameObject>> waveParts;
    int32_t currentWaveLevel = 1;
    int32_t timeleft = 0;
    bool waveWasActive = false;
    bool lostCurrentWave = false;
    bool stopWave = false;
    bool lossHandled = false;
    Ref<Text> secondsTextField;
    Ref<Text> minutesTextField;
    Ref<Text> currentWaveTextField;
    Ref<Animator> waveAnimator;
    Ref<Image> waveImage; // NOLINT(bugprone-reserved-identifier): the field keeps its name
    // The screen's width in logical pixels (the game's is always 1080).
    int screenWidth = ReferenceScreenWidth;

    WaveManager() : spawner(SpawnerSlot()) {}

    void FirstWave();
    Routine StartTimeFirstWave(float timeToNextWave);
    Routine StartWave();
    // Loses the running wave; a signal while none runs, or a second one, is ignored.
    void StopWave();
    // A wave zombie died.
    void CountWaveKill();
    int32_t GetTimeForNextWave(int32_t time);
    void AddZombiesInListsForShooting(GameObject* part);
    Routine ChangeSpriteWaveTime();
    void ResetTimeCoefficient() { currentTimeCoefficient = 0.0f; }
    void LoadData();
    void Save();

    // A wave is under way: begun, and neither won nor lost yet.
    bool WaveIsRunning() const { return waveIsRunning_; }
    // Here and in the session, for the earning and the spawner that wait for it.
    void SetWaveRunning(bool running);
    // Timer routines counting down now (never more than one).
    int TimersRunning() const { return timersRunning_; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;

  private:
    static const Published<ZombieSpawner>& SpawnerSlot();
    void ShowTime();
    void ShowLevel();
    int32_t CountDeadOfThisWave() const;

    bool waveIsRunning_ = false;
    int timersRunning_ = 0;
    // The running wave's copy, and every zombie it brought (its kills are counted from these).
    Ref<GameObject> waveCopy_;
    std::vector<Ref<GameObject>> waveZombies_;
};
} // namespace mf
