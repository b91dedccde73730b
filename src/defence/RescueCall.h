#pragma once
// The call for help when a zombie gets through to the house: a banner says what happened while a
// helicopter silhouette sweeps across the screen, then the call panel counts down 10 seconds
// with its help button (5 diamonds bring the helicopter at once). At the end of the countdown the
// helicopter comes anyway, flies its bombing run and drops its bombs one after the other; each
// kills the zombies around where it lands, and those of a running wave count toward its win. Only
// a wave zombie through loses the running wave. The same banner announces a wave's start and a
// won wave.
//
// From the banner to the end of the bombing the call is unavailable: more zombies through raise
// no second call (a wave zombie still loses its wave).
//
// The banner text's animator has "SOSCallText", the call panel's "SosCall-Panel". The helicopter
// template has the states "Hover" and "Bombing" (the second clip is the bombing flight) and hands
// its bomb bay on the helicopter.
#include "platform/core/Component.h"
#include "platform/core/Published.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mf {
class Animator;
class Button;
class Text;
class WaveManager;

// The call's pieces over the street, handed by the builder that makes them.
struct RescueCallParts {
    Ref<GameObject> ribbon; // behind the banner's words, with the helicopter's silhouette
    Ref<Text> banner;
    Ref<GameObject> panel; // the call panel
    Ref<Text> seconds;     // its countdown
    Ref<Button> help;
};

// On the helicopter the template makes: where its bombs hang.
struct HelicopterParts : Component {
    Ref<GameObject> bombBay;
};

class RescueCall : public Component {
  public:
    static inline Published<RescueCall> Instance{"RescueCall"};
    // The help button's price in diamonds.
    static constexpr int32_t HelpPrice = 5;
    // Seconds between two bombs leaving the helicopter.
    static constexpr float BombInterval = 0.13f;

    int32_t waitTime = 10;
    Ref<GameObject> sosObject;
    RescueCallParts parts;
    Ref<Text> secondsText;
    Ref<Animator> animatorText;
    Ref<Animator> animatorPanel;
    Template helicopterTemplate;
    Ref<GameObject> helicopterShown;
    Ref<GameObject> helicopterBackground;
    std::vector<Ref<GameObject>> bombs;
    bool rescuePanelAvailable = true;
    const Published<WaveManager>& waveManagerScript;

    // Zombies that got through since the scene began, and how many of them came with a wave.
    int32_t calls = 0;
    int32_t waveCalls = 0;

    RescueCall() : waveManagerScript(WaveManagerSlot()) {}

    // A zombie got through; WaveZombie is its wave flag.
    void ShowSOSpanel(bool waveZombie);
    // The help button.
    void HelpNow();
    // Closes the panel and starts the bombing.
    void DestroyAllZombies();
    Routine HelicopterBombing(std::function<void()> action);
    void CreateHelicopter();
    Routine WaveComing();
    Routine WaveDefeated();
    Routine StartCountTime(int32_t time);

    // Seconds the call panel shows, 0 while it is not counting.
    int32_t SecondsLeft() const { return countdownRuns_ ? secondsLeft_ : 0; }
    // Bombs still hanging under the helicopter.
    int BombsLeft() const;
    bool BombingRuns() const { return bombing_; }

    void Start() override;

  private:
    static const Published<WaveManager>& WaveManagerSlot();
    void PanelRoutine(bool waveZombie);
    void AfterSilhouette();
    void SetBanner(const std::string& text);
    Routine Banner(std::string text);
    GameObject* BombBay() const;

    RoutineId countdown_ = 0;
    bool countdownRuns_ = false;
    int32_t secondsLeft_ = 0;
    bool bombing_ = false;
};
} // namespace mf
