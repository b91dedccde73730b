/*
 * Answers calls into other features with very little work: many entries just set a static flag or
 * raise a counter, while a few log or pass on to the save or audio service if there is one. The
 * state is static and outlives a scene, so Reset puts the recorded flags and counters back.
 */
#include "scene/StandIns.h"

#include "board/UnitController.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/AudioManager.h"
#include "platform/storage/SaveStore.h"
#include "state/Statics.h"

namespace mf {
void StandIns::FirstWave() {
    firstWaveTimerStarted = true;
}
void StandIns::SaveZombies() {
    ++zombieSaves;
}
void StandIns::StopZombiesAndSpawner() {
    spawnerActive = false;
}
void StandIns::ResumeZombiesAndSpawner() {
    spawnerActive = true;
}
void StandIns::StartOfflineEarningsCheck() {
    ++offlineChecks;
}
void StandIns::SaveLastTime(const std::string& utcNowIso) {
    if (Services::save) Services::save->SaveString(Statics::LastTime, utcNowIso);
}
void StandIns::StartOpeningTutorial() {
    openingTutorialStarted = true;
}
void StandIns::ShopTutorial() {
    LogInfo("shop lesson due");
}
void StandIns::SetTutorialOverlay(bool) {}
void StandIns::DropBomb() {
    ++bombsDropped;
}
void StandIns::RestartShooting() {}
void StandIns::PlaySound(const std::string& name) {
    if (Services::audio) Services::audio->PlaySFX(name);
}
void StandIns::StartSceneMusic() {
    // What the menus' scene glue will do: the game scene's own tune, if nothing plays yet.
    if (Services::audio && !Services::audio->IsMusicPlaying())
        Services::audio->PlayMusic("GameMusic", MusicTransition::Swift, 0.0f);
}
void StandIns::IncreaseExperience(int steps) {
    experienceGiven += steps;
    userExperience += float(steps);
}
bool StandIns::FindSlotForUnit(UnitScript*) {
    return false;
}
void StandIns::CallMyParrentBack(UnitScript*, float) {
    LogInfo("unit called back from the house (the house is not in yet)");
}
// Level 7 gives 1.6 - 0.5 = 1.1. Level 9 would give about 0.96, so from there on the lower limit
// of 1 applies.
float StandIns::QuarnKoeficijent() {
    const float k = 1.6f - float(UnitController::ReachLevel) / 14.0f;
    return k < 1.0f ? 1.0f : k;
}
void StandIns::TwelfthPart(Vec2) {
    ++mergeStepsStarted;
}
// The spawner's flag goes back to true, not false: it counts as running until something stops it.
void StandIns::Reset() {
    experienceGiven = 0;
    mergeStepsStarted = 0;
    firstWaveTimerStarted = false;
    spawnerActive = true;
    zombieSaves = 0;
    offlineChecks = 0;
    openingTutorialStarted = false;
    bombsDropped = 0;
}
} // namespace mf
