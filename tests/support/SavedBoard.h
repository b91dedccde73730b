#pragma once
// A board written into a save folder before the game starts, as a returning player's save holds
// it: the unit count, then each unit's type, tile and place in the house.
#include "platform/storage/SaveStore.h"
#include "state/SaveKeys.h"

#include <string>
#include <vector>

namespace mf::test {
struct SavedUnit {
    std::string type;
    int tile = 0;
    bool inHouse = false; // standing in one of the house's windows instead of on its tile
    int window = 0;
};

// The keys of board unit `i`, whatever the count says.
inline void SaveBoardUnit(SaveStore& s, int i, const SavedUnit& unit) {
    s.SaveString(SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i), unit.type);
    s.SaveInt(SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, i), unit.tile);
    s.SaveBool(SaveKeys::IndexedKey(SaveKeys::UnitIsInHouse, i), unit.inHouse);
    s.SaveInt(SaveKeys::IndexedKey(SaveKeys::UnitWindowIndex, i), unit.window);
}

// The whole board: the count and every unit in order.
inline void SaveBoard(SaveStore& s, const std::vector<SavedUnit>& units) {
    s.SaveInt(SaveKeys::UnitSpawnerUnitsCount, int32_t(units.size()));
    for (size_t i = 0; i < units.size(); ++i)
        SaveBoardUnit(s, int(i), units[i]);
}

// A board earning 100 a second: the base 5, a Fifth (64) and a Fourth (31).
inline void HundredASecondBoard(SaveStore& s) {
    SaveBoard(s, {{"Fifth", 0}, {"Fourth", 1}});
}
} // namespace mf::test

#ifdef MF_BINARY
#include "support/ChildProcess.h"

namespace mf::test {
// The same board written with the game's save tool, for a test that plays the binary itself.
inline void SaveBoardWithTool(const std::filesystem::path& saveDir, const std::vector<SavedUnit>& units,
                              const std::filesystem::path& runFolder = {}) {
    SetWithSaveTool(saveDir, SaveKeys::UnitSpawnerUnitsCount, "int", std::to_string(units.size()), runFolder);
    for (size_t n = 0; n < units.size(); ++n) {
        const int i = int(n);
        SetWithSaveTool(saveDir, SaveKeys::IndexedKey(SaveKeys::UnitSpawnerUnitType, i), "string",
                        units[n].type, runFolder);
        SetWithSaveTool(saveDir, SaveKeys::IndexedKey(SaveKeys::UnitTileNumber, i), "int",
                        std::to_string(units[n].tile), runFolder);
        SetWithSaveTool(saveDir, SaveKeys::IndexedKey(SaveKeys::UnitIsInHouse, i), "bool",
                        units[n].inHouse ? "true" : "false", runFolder);
        SetWithSaveTool(saveDir, SaveKeys::IndexedKey(SaveKeys::UnitWindowIndex, i), "int",
                        std::to_string(units[n].window), runFolder);
    }
}
} // namespace mf::test
#endif
