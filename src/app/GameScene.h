#pragma once
// The scene a run plays: the game scene once it exists, the engine's smoke scene until then.
#include "app/Session.h"

namespace mf {
SceneBuild MakeGameScene();
} // namespace mf
