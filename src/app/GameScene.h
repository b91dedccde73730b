#pragma once
// The scene a run plays: the game scene, built from data/, with what the command line overrides.
#include "app/CommandLine.h"
#include "app/Session.h"

namespace mf {
SceneBuild MakeGameScene(const Options& options = {});
} // namespace mf
