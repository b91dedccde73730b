// The atlas index (atlas.json of a built atlas): the game's loader and the art sheet read it. The
// pages beside it are small real PNGs, so a sprite that fits them is drawn on a sheet for real.
#include "platform/render/Atlas.h"
#include "FuzzSupport.h"
#include "TinyPage.h"
#include "platform/render/ArtSheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mf::fuzz::QuietLog();
    static mf::fuzz::ScratchFolder folder("atlas");
    const std::string_view page(reinterpret_cast<const char*>(mf::fuzz::TinyPagePng),
                                sizeof mf::fuzz::TinyPagePng);
    for (const char* name : {"atlas_0.png", "atlas_1.png", "atlas_2.png", "atlas_3.png", "p.png"})
        mf::fuzz::WriteFile(folder / name, page);
    setenv("MF_FUZZ_ATLAS_DIR", folder.path().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = getenv("MF_FUZZ_ATLAS_DIR");
    mf::fuzz::WriteFile(dir + "/atlas.json", std::string_view(reinterpret_cast<const char*>(data), size));
    mf::Atlas atlas;
    std::string error;
    const bool loaded = atlas.Load(dir, &error);
    MF_FUZZ_CHECK(loaded || !error.empty(), "a refused atlas says why");
    MF_FUZZ_CHECK(loaded || atlas.empty(), "a refused atlas is empty");
    for (const auto& [name, sprite] : atlas.sprites()) {
        MF_FUZZ_CHECK(sprite.page >= 0 && size_t(sprite.page) < atlas.pages().size(), name);
        (void)atlas.Size(name);
    }
    // The sheet draws every sprite; a handful is enough to reach all of its code.
    if (loaded && atlas.sprites().size() <= 8) {
        std::vector<std::string> drawn;
        std::string sheetError;
        if (mf::DrawArtSheet(dir, dir + "/sheet.png", &sheetError, &drawn))
            MF_FUZZ_CHECK(drawn.size() == atlas.sprites().size(), "every sprite on the sheet");
        else
            MF_FUZZ_CHECK(!sheetError.empty(), "a refused sheet says why");
    }
    return 0;
}
