#include "scene/StandIns.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/storage/SaveStore.h"
#include "state/Statics.h"

namespace mf {
void StandIns::StartEarningFirstTime() {
    if (!startEarning) LogInfo("earning started at {}/s", EarningPerSecond);
    startEarning = true;
}
void StandIns::StopEarning() {
    startEarning = false;
}
void StandIns::DecreaseEarningPerSecond(uint64_t amount) {
    EarningPerSecond = EarningPerSecond > amount ? EarningPerSecond - amount : 0;
}
void StandIns::SetButton() {
    buyButtonSet = true;
}
void StandIns::StartSpawning() {
    freeBoxesRunning = true;
}
void StandIns::CreateButtonPressed() {
    ++buyPresses;
    LogInfo("buy button pressed (the spawner is not in yet)");
}
void StandIns::SpawnFreeItem(int level) {
    LogInfo("free unit of level {} asked for", level);
}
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
    LogInfo("sound {}", name);
}
void StandIns::Reset() {
    EarningPerSecond = 5;
    BufferMonay = 100;
    boostCoefficient = 1.0f;
    startEarning = false;
    buyButtonSet = false;
    freeBoxesRunning = false;
    buyPresses = 0;
    firstWaveTimerStarted = false;
    spawnerActive = true;
    zombieSaves = 0;
    offlineChecks = 0;
    openingTutorialStarted = false;
    bombsDropped = 0;
}
} // namespace mf
