// The data files, read strictly at start. The input is one file's name on the first line (units.json,
// game.json, ... or art/houses.json) and that file's new contents after it; the other files stay as
// data/ has them, so the mutation reaches as deep into the loader as that one file lets it.
#include "FuzzSupport.h"
#include "scene/GameData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace {
constexpr const char* Files[] = {"units.json",    "game.json",       "combat.json",  "zombies.json",
                                 "waves.json",    "helicopter.json", "economy.json", "wheel.json",
                                 "services.json", "art/houses.json"};

struct DataCopy {
    mf::fuzz::ScratchFolder folder{"data"};
    std::map<std::string, std::string> original;

    DataCopy() {
        std::filesystem::create_directories(folder / "art");
        for (const char* name : Files) {
            original[name] = mf::fuzz::ReadFile(std::string(MF_DATA_DIR) + "/" + name);
            mf::fuzz::WriteFile(folder / name, original[name]);
        }
    }
};

DataCopy& Data() {
    static DataCopy copy;
    return copy;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mf::fuzz::QuietLog();
    // The data as shipped loads: otherwise every run below would stop at the first file.
    const mf::GameDataResult shipped = mf::LoadGameData(Data().folder.path());
    MF_FUZZ_CHECK(shipped, shipped.error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string name(input.substr(0, newline));
    DataCopy& data = Data();
    auto it = data.original.find(name);
    if (it == data.original.end()) return -1; // not one of the files: keep it out of the corpus
    mf::fuzz::WriteFile(data.folder / name, input.substr(newline + 1));
    const mf::GameDataResult result = mf::LoadGameData(data.folder.path());
    MF_FUZZ_CHECK(result || !result.error.empty(), "a refused data set says why");
    MF_FUZZ_CHECK(!result || result.error.empty(), result.error);
    mf::fuzz::WriteFile(data.folder / name, it->second);
    return 0;
}
