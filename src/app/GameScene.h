#pragma once
// The scene a run plays: the game scene, built from data/.
#include "app/Session.h"

namespace mf {
SceneBuild MakeGameScene();
} // namespace mf
