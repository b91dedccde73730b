#pragma once
// The values the scene is built from, read from data/units.json (the 35-level catalog),
// data/game.json (start values, switches, timings and the board layout), data/combat.json (the
// house and the shooters), data/zombies.json (the zombie templates and the spawner's curves),
// data/waves.json (the waves and their timer), data/helicopter.json (the rescue helicopter),
// data/economy.json (experience and level gifts, the upgrade ladders, the boost bar),
// data/wheel.json (the wheel of fortune's slots and rotation curves) and data/services.json (the network
// clock's server, probe and time-outs, the ad service's keys). Every field is checked when it is read, so a
// bad edit of a data file stops the game at start with a message that names the file and the field, instead
// of a half-built scene.
#include "board/BoardData.h"
#include "defence/DefenceData.h"
#include "defence/WaveData.h"
#include "defence/ZombieData.h"
#include "economy/EconomyData.h"
#include "presentation/SceneOptions.h"
#include "shop/ShopData.h"
#include "state/StartValues.h"
#include "tutorial/TutorialData.h"

#include <optional>
#include <string>
#include <vector>

namespace mf {
struct GameData {
    std::vector<UnitData> units;
    SceneControllerSwitches sceneController;
    SaveBeatTimings saveBeat;
    StartValues start;
    UnitSpawnerTimings unitSpawner;
    BoxData box;
    BoardLayout board;
    DefenceData defence;
    ZombieData zombies;
    WaveData waves;
    HelicopterData helicopter;
    EconomyData economy;
    ShopData shop;
    SceneFade fade;
    TutorialData tutorial;
};

struct GameDataResult {
    std::optional<GameData> data; // set when every file is complete and valid
    std::string error;            // otherwise: "<file>: <field>: <what is wrong>"

    explicit operator bool() const { return data.has_value(); }
};

// Reads dataDir/units.json, dataDir/game.json, dataDir/combat.json (with the window places of
// dataDir/art/houses.json), dataDir/zombies.json, dataDir/waves.json (whose zombies must be
// templates of zombies.json), dataDir/helicopter.json, dataDir/economy.json, dataDir/wheel.json and
// dataDir/services.json. Never throws; the first problem found is reported and nothing is returned.
GameDataResult LoadGameData(const std::string& dataDir);
} // namespace mf
