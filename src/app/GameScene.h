#pragma once
// The scenes a run plays: the main menu, and the game scene, built from data/, with what the command line
// overrides.
#include "app/CommandLine.h"
#include "app/Session.h"

namespace mf {
SceneBuild MakeGameScene(const Options& options = {});
// The main menu the game opens on: Play and the sound settings.
SceneBuild MakeMenuScene(const Options& options = {});
} // namespace mf
