#include "app/GameScene.h"

namespace mf {
SceneBuild MakeGameScene() { return SmokeScene(); }
} // namespace mf
