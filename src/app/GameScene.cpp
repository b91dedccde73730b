#include "app/GameScene.h"

#include "scene/GameSceneBuilder.h"

namespace mf {
SceneBuild MakeGameScene() {
    return GameSceneBuilder::Make();
}
} // namespace mf
