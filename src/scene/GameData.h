#pragma once
// The values the scene is built from, read from data/units.json (the 35-level catalog) and
// data/game.json (start values, switches, timings and the board layout). Every field is checked
// when it is read, so a bad edit of a data file stops the game at start with a message that names
// the file and the field, instead of a half-built scene.
#include "board/UnitType.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mf {
// One catalog entry's editor-set values; index i of the catalog is level i + 1.
struct UnitData {
    UnitType type = UnitType::None;
    float price = 0.0f;             // starting coin price, before any purchase or discount
    uint64_t earningPerSecond = 0;  // added to the board's earning while the unit stands there
    float damage = 0.0f;            // of one shot
    float rateOfFire = 0.0f;        // shots per second
    std::string sprite;             // picture of the unit template
    float scale = 1.0f;             // its resting scale on a tile
    std::array<float, 3> positionOnTile{}; // offset from the tile centre, world units
    std::string startShootingParticle;
    std::string hitZombieParticle;
};

// The scene controller's switches.
struct SceneControllerSwitches {
    bool SavingEnabled = true;
    bool ShowUnlockedItem = true;
    bool ShowLevelUpPanel = true;
    bool ShowOfflineEarning = true;
};

// What a new player starts with, for the entries whose absence the save store leaves to us.
struct StartValues {
    int32_t Diamond = 10;
    float userExperience = 1.0f;
    int32_t watchedVideoCountSpinSistem = 0;
    int32_t houseNumber = 1;
    bool TutorialSistemIsFinished = false;
    bool StartWaveTutorial = true;
    uint64_t bufferMoney = 100;
    bool adsAreAvailable = false;
};

// Pause between two free boxes, in seconds, before the difficulty factor divides it.
struct UnitSpawnerTimings {
    float MinimumInterval = 0.0f;
    float MaximumInterval = 0.0f;
};

struct BoxData {
    float timeToOpenBox = 0.0f; // seconds before a box opens by itself
    float Scale = 1.0f;
    std::array<float, 3> PositionOnTile{};
};

// A point on the logical 1080 x 1920 screen, origin top left.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct BoardLayout {
    float tileSize = 0.0f;           // side of a tile, screen pixels
    std::vector<ScreenPoint> tiles;  // tile centres in child order: the first five open first
    ScreenPoint createButton;        // the buy button under the board
    ScreenPoint trash;
};

struct GameData {
    std::vector<UnitData> units;
    SceneControllerSwitches sceneController;
    StartValues start;
    UnitSpawnerTimings unitSpawner;
    BoxData box;
    BoardLayout board;
};

struct GameDataResult {
    std::optional<GameData> data; // set when both files are complete and valid
    std::string error;            // otherwise: "<file>: <field>: <what is wrong>"

    explicit operator bool() const { return data.has_value(); }
};

// Reads dataDir/units.json and dataDir/game.json. Never throws; the first problem found is
// reported and nothing is returned.
GameDataResult LoadGameData(const std::string& dataDir);
} // namespace mf
