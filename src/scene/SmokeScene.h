#pragma once
// The smoke scene: a few sprites, a spinning weapon and a tap counter, showing the engine working
// without the game (the engine's own tests and a quick look at a new platform use it).
#include "platform/core/SceneBuild.h"

namespace mf {
SceneBuild SmokeScene();
} // namespace mf
