#include "economy/EconomySceneBuilder.h"

#include "economy/BufferPrice.h"
#include "economy/Experience.h"
#include "economy/TimeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiFactory.h"

#include <nlohmann/json.hpp>

namespace mf {
void EconomySceneBuilder::Build(Scene& s, const SceneRoots& roots, const StartValues& start) {
    Text* earningText = MakeLabel(s, roots.canvas, "EarningPerSecondField", "", {360, 80},
                                  CanvasPoint(200, 200), 52, TextAlign::Left);
    auto* buffer = s.CreateObject("BufferPrice", roots.managers)->AddComponent<BufferPrice>();
    buffer->bufferMoney = start.bufferMoney;
    buffer->EarningPerSecondField = earningText;
    s.CreateObject("TimeController", roots.managers)->AddComponent<TimeController>();
    s.CreateObject("Experience", roots.managers)->AddComponent<Experience>()->userExperience =
        start.userExperience;
}

void EconomySceneBuilder::Snapshot(const Scene&, nlohmann::json& j) {
    j["earning_per_second"] = BufferPrice::EarningPerSecond;
    j["buffer"] = BufferPrice::Instance ? BufferPrice::Instance->bufferMoney : 0;
    j["boost_coefficient"] = BufferPrice::boostCoefficient;
    const Experience* xp = Experience::instance;
    j["experience"] = {{"level", xp ? xp->LevelOfExperience : 1}, {"points", xp ? xp->userExperience : 1.0f}};
}
} // namespace mf
