#include "economy/EconomySceneBuilder.h"

#include "economy/Android_Notification_Center.h"
#include "economy/BufferPrice.h"
#include "economy/CheckInternetConnection.h"
#include "economy/Experience.h"
#include "economy/OfflineEarning.h"
#include "economy/TimeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiFactory.h"

#include <nlohmann/json.hpp>

namespace mf {
void EconomySceneBuilder::Build(Scene& s, const SceneRoots& roots, const StartValues& start,
                                const EconomyData& economy) {
    CheckInternetConnection::Settings = economy.network;
    Text* earningText = MakeLabel(s, roots.canvas, "EarningPerSecondField", "", {360, 80},
                                  CanvasPoint(200, 200), 52, TextAlign::Left);
    auto* buffer = s.CreateObject("BufferPrice", roots.managers)->AddComponent<BufferPrice>();
    buffer->bufferMoney = start.bufferMoney;
    buffer->EarningPerSecondField = earningText;
    auto* time = s.CreateObject("TimeController", roots.managers)->AddComponent<TimeController>();
    time->MaxOfflineEarningPerSecond = economy.timeController.MaxOfflineEarningPerSecond;
    time->WaitSecondsToUnlockVideo = economy.timeController.WaitSecondsToUnlockVideo;
    time->StillRunningBeatSeconds = economy.timeController.StillRunningBeatSeconds;
    s.CreateObject("Android_Notification_Center", roots.managers)
        ->AddComponent<Android_Notification_Center>();
    s.CreateObject("Experience", roots.managers)->AddComponent<Experience>()->userExperience =
        start.userExperience;
}

void EconomySceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    j["earning_per_second"] = BufferPrice::EarningPerSecond;
    j["buffer"] = BufferPrice::Instance ? BufferPrice::Instance->bufferMoney : 0;
    j["boost_coefficient"] = BufferPrice::boostCoefficient;
    const Experience* xp = Experience::instance;
    j["experience"] = {{"level", xp ? xp->LevelOfExperience : 1}, {"points", xp ? xp->userExperience : 1.0f}};
    const TimeController* time = TimeController::Instance.get();
    const OfflineEarning* panel = time ? time->Panel() : nullptr;
    nlohmann::json offline = {
        {"last_time", nullptr}, {"panel", panel != nullptr}, {"amount", panel ? panel->totalEarning : 0.0f}};
    if (time && !time->LastTime.empty()) offline["last_time"] = time->LastTime;
    j["offline"] = offline;
}
} // namespace mf
